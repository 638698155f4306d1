/*
 * Checks the conversions between text and numbers: integers read from text, halves rounded to
 * even, and doubles written with a chosen or regional decimal separator. Three of the slots are
 * fed by a _data partner, one run per row, and compare the result with the expected column. The
 * last slot has no table: it changes the default locale, which the whole process shares, and so
 * sets it again before it ends.
 */
#include "platform/Conversions.h"

#include <QTest>

#include <limits>

class TestConversions : public QObject {
    Q_OBJECT
private slots:
    // Rows that do not convert carry 0 as a filler; strToInt compares the value only when converts
    // is true.
    void strToInt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("converts");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "55" << true << 55;
        QTest::newRow("leading blanks") << " 55" << true << 55;
        QTest::newRow("leading zero") << "055" << true << 55;
        QTest::newRow("hex") << "$37" << true << 55;
        QTest::newRow("hex lower case") << "$ff" << true << 255;
        QTest::newRow("plus sign") << "+5" << true << 5;
        QTest::newRow("minus sign") << "-5" << true << -5;
        QTest::newRow("blanks then sign") << "  -12" << true << -12;
        // The sign comes before the dollar, and the digits after it are hexadecimal: -$10 is -16.
        QTest::newRow("signed hex") << "-$10" << true << -16;
        QTest::newRow("largest") << "2147483647" << true << std::numeric_limits<int>::max();
        QTest::newRow("smallest") << "-2147483648" << true << std::numeric_limits<int>::min();
        // 65536 + 55 has to come through whole, not cut down to 55.
        QTest::newRow("beyond 16 bits") << "65591" << true << 65591;
        QTest::newRow("hex largest") << "$7FFFFFFF" << true << std::numeric_limits<int>::max();
        // Blanks are skipped in front only; one after the digits refuses the text.
        QTest::newRow("trailing blank") << "5 " << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("blanks only") << "   " << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("dollar only") << "$" << false << 0;
        QTest::newRow("beyond 32 bits") << "2147483648" << false << 0;
        QTest::newRow("below 32 bits") << "-2147483649" << false << 0;
        // One above $7FFFFFFF. It must be refused, not wrapped round to the smallest negative
        // number.
        QTest::newRow("hex beyond 32 bits") << "$80000000" << false << 0;
        // Far longer than any integer type holds, so the overflow has to be noticed while the
        // digits are read.
        QTest::newRow("very long") << QString(500, u'9') << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("hex digit without dollar") << "1F" << false << 0;
        QTest::newRow("decimal comma") << "0,5" << false << 0;
        QTest::newRow("two signs") << "+-5" << false << 0;
        QTest::newRow("blank after sign") << "- 5" << false << 0;
        // Just the space counts as a leading blank; a tab does not.
        QTest::newRow("tab before") << "\t5" << false << 0;
        QTest::newRow("cyrillic") << "пять" << false << 0;
        // U+0665 is a digit five in Unicode, and so is the fullwidth one below. Only ASCII digits
        // may convert, so a test by Unicode digit class would wrongly accept them.
        QTest::newRow("arabic-indic digit") << QString::fromUtf8("\u0665") << false << 0;
        QTest::newRow("fullwidth digit") << QString::fromUtf8("\uff15") << false << 0;
    }
    void strToInt() {
        QFETCH(QString, text);
        QFETCH(bool, converts);
        QFETCH(int, value);
        // The two functions must agree: where TryStrToInt returns no value, StrToInt throws
        // EConvertError.
        const auto result = TryStrToInt(text);
        QCOMPARE(result.has_value(), converts);
        if (converts) {
            QCOMPARE(*result, value);
            QCOMPARE(StrToInt(text), value);
        } else {
            QVERIFY_THROWS_EXCEPTION(EConvertError, StrToInt(text));
        }
    }

    void round_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("rounded");
        // Ties go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. Rounding halves up
        // would fail the first, and truncation the second.
        QTest::newRow("2.5 to even") << 2.5 << qint64(2);
        QTest::newRow("3.5 to even") << 3.5 << qint64(4);
        QTest::newRow("-2.5 to even") << -2.5 << qint64(-2);
        QTest::newRow("-3.5 to even") << -3.5 << qint64(-4);
        QTest::newRow("0.5") << 0.5 << qint64(0);
        QTest::newRow("172.5") << 172.5 << qint64(172);
        QTest::newRow("188.5") << 188.5 << qint64(188);
        // Not a tie: 258.75 is nearer to 259, so evenness plays no part.
        QTest::newRow("258.75") << 258.75 << qint64(259);
        QTest::newRow("12.5") << 12.5 << qint64(12);
        QTest::newRow("37.5") << 37.5 << qint64(38);
        QTest::newRow("just below a half") << 2.4999999999 << qint64(2);
        // The smallest excess over the half decides: this gives 3, although the exact tie gives 2.
        QTest::newRow("just above a half") << 2.5000000001 << qint64(3);
        QTest::newRow("negative fraction") << -0.4 << qint64(0);
    }
    void round() {
        QFETCH(double, value);
        QFETCH(qint64, rounded);
        QCOMPARE(Round(value), rounded);
    }

    void floatToStr_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("comma");
        QTest::addColumn<QString>("point");
        QTest::newRow("zero") << 0.0 << "0"
                              << "0";
        QTest::newRow("one") << 1.0 << "1"
                             << "1";
        QTest::newRow("two decimals") << 0.12 << "0,12"
                                      << "0.12";
        QTest::newRow("no trailing zeros") << 0.4 << "0,4"
                                           << "0.4";
        QTest::newRow("rounded hundredths") << 0.38 << "0,38"
                                            << "0.38";
        // Output stops at 15 significant digits; the leading zero does not count as one.
        QTest::newRow("15 significant digits") << 1.0 / 3.0 << "0,333333333333333"
                                               << "0.333333333333333";
        // The sum is stored as about 0.30000000000000004. At 15 digits the error disappears, and
        // the trailing zeros are dropped.
        QTest::newRow("sum that is not exact") << 0.1 + 0.2 << "0,3"
                                               << "0.3";
        QTest::newRow("negative") << -0.5 << "-0,5"
                                  << "-0.5";
        QTest::newRow("integer") << 275.0 << "275"
                                 << "275";
    }
    void floatToStr() {
        QFETCH(double, value);
        QFETCH(QString, comma);
        QFETCH(QString, point);
        // The separator is passed in, so these results do not depend on the default locale.
        QCOMPARE(FloatToStr(value, u','), comma);
        QCOMPARE(FloatToStr(value, u'.'), point);
    }

    // Without a separator argument, FloatToStr must look up the locale at each call: the same 0.25
    // changes from comma to point as soon as the default does. A separator remembered from the
    // first call would fail the second check.
    void floatToStrFollowsTheRegionalSeparator() {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QCOMPARE(FloatToStr(0.25), QStringLiteral("0,25"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(FloatToStr(0.25), QStringLiteral("0.25"));
        // Leaves Russian, not English, as the default for whatever runs later in this process.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }
};

QTEST_GUILESS_MAIN(TestConversions)
#include "tst_conversions.moc"
