// The program's printed numbers: a decimal point under any locale, the
// process's own locale untouched. Run under C.UTF-8 and ru_RU.UTF-8.
#include "platform/DotFormat.h"

#include <QTest>

#include <clocale>
#include <cstdio>
#include <string>
#include <thread>

class TestDotFormat : public QObject {
    Q_OBJECT
private slots:
    // QCoreApplication has set the locale from the environment, as the
    // program's QApplication does; under ru_RU.UTF-8 printf's own decimal
    // separator is a comma, so the rows below would show one.
    void initTestCase() {
        if (qgetenv("LC_ALL").startsWith("ru_RU"))
            QCOMPARE(std::localeconv()->decimal_point, ",");
    }

    void numbers_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("refresh rate") << "%.3f Hz" << 60.0 << "60.000 Hz";
        QTest::newRow("table column") << "%11.3f|" << 62.55 << "     62.550|";
        QTest::newRow("signed, padded") << "%+7.3f" << -0.25 << " -0.250";
        QTest::newRow("no decimals") << "within %.0f ms" << 1.0 << "within 1 ms";
        QTest::newRow("shortest") << "%g" << 0.5 << "0.5";
        QTest::newRow("exponent") << "%.2e" << 1234.5 << "1.23e+03";
    }
    void numbers() {
        QFETCH(QString, pattern);
        QFETCH(double, value);
        QFETCH(QString, text);
        const QByteArray p = pattern.toLatin1();
        QCOMPARE(QString::fromStdString(DotFormat(p.constData(), value)), text);
    }

    void integersAndTextsAsPrintfHasThem() {
        QCOMPARE(DotFormat("%4d %5d ms %7lld %s %4d/%d", 1, 55, 3ll, "ü", 0, 2),
                 std::string("   1    55 ms       3 ü    0/2"));
    }

    // However long the line, it is not cut.
    void longLines() {
        const std::string long_(900, 'x');
        const std::string text = DotFormat("%s %.1f", long_.c_str(), 2.5);
        QCOMPARE(text.size(), 904u);
        QVERIFY(text.ends_with("x 2.5"));
    }

    // The locale of the process, and of this thread, stays as it was.
    void theLocaleIsLeftAsItWas() {
        const std::string before = std::localeconv()->decimal_point;
        (void)DotFormat("%.1f", 0.5);
        QCOMPARE(std::string(std::localeconv()->decimal_point), before);
        char own[16];
        std::snprintf(own, sizeof own, "%.1f", 0.5);
        QCOMPARE(std::string(own), "0" + before + "5");
    }

    void onAnotherThread() {
        std::string text;
        std::thread([&] { text = DotFormat("%.3f", 8.3333); }).join();
        QCOMPARE(text, std::string("8.333"));
    }

    void toAStream() {
        std::FILE* file = std::tmpfile();
        QVERIFY(file);
        DotPrint(file, "path: frame-locked at %.3f Hz (%.3f ms a frame)\n", 60.0, 1000.0 / 60);
        std::rewind(file);
        char line[128] = {};
        QVERIFY(std::fgets(line, sizeof line, file));
        std::fclose(file);
        QCOMPARE(QString::fromLatin1(line),
                 QStringLiteral("path: frame-locked at 60.000 Hz (16.667 ms a frame)\n"));
    }
};

QTEST_GUILESS_MAIN(TestDotFormat)
#include "tst_dotformat.moc"
