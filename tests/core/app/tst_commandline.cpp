#include "app/CommandLine.h"

#include <QTest>

Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data() {
        QTest::addColumn<QStringList>("arguments"); // after the program's name
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<int>("trials");
        QTest::addColumn<QString>("error");
        using A = CommandLine::Action;
        const QString none;
        QTest::newRow("nothing") << QStringList{} << A::Run << 3 << none;
        QTest::newRow("help") << QStringList{"--help"} << A::Help << 3 << none;
        QTest::newRow("-h") << QStringList{"-h"} << A::Help << 3 << none;
        QTest::newRow("version") << QStringList{"--version"} << A::Version << 3 << none;
        QTest::newRow("help before version")
            << QStringList{"--version", "--help"} << A::Help << 3 << none;
        QTest::newRow("check, default trials")
            << QStringList{"--check-timing"} << A::CheckTiming << 3 << none;
        QTest::newRow("check, 1 trial")
            << QStringList{"--check-timing", "--trials", "1"} << A::CheckTiming << 1 << none;
        QTest::newRow("trials first")
            << QStringList{"--trials", "12", "--check-timing"} << A::CheckTiming << 12 << none;
        QTest::newRow("trials=") << QStringList{"--check-timing", "--trials=7"} << A::CheckTiming
                                 << 7 << none;
        QTest::newRow("the most trials")
            << QStringList{"--check-timing", "--trials", "1000"} << A::CheckTiming << 1000 << none;
        QTest::newRow("Qt's -platform and its value")
            << QStringList{"-platform", "xcb"} << A::Run << 3 << none;
        QTest::newRow("Qt's -style=")
            << QStringList{"-style=fusion", "--check-timing"} << A::CheckTiming << 3 << none;
        // Qt would ignore it without a word.
        QTest::newRow("-platform= is no option of Qt's")
            << QStringList{"-platform=offscreen"} << A::Error << 3
            << "perception: unknown option -platform=offscreen (see --help)";
        QTest::newRow("Qt's -display before ours")
            << QStringList{"-display", ":1", "--check-timing", "--trials", "2"} << A::CheckTiming
            << 2 << none;
        QTest::newRow("Qt's flags")
            << QStringList{"-reverse", "-sync", "-nograb"} << A::Run << 3 << none;
        QTest::newRow("a value that looks like ours belongs to Qt")
            << QStringList{"-style", "--help"} << A::Run << 3 << none;
        QTest::newRow("unknown option") << QStringList{"--bogus"} << A::Error << 3
                                        << "perception: unknown option --bogus (see --help)";
        QTest::newRow("unknown single-dash option")
            << QStringList{"-x"} << A::Error << 3 << "perception: unknown option -x (see --help)";
        QTest::newRow("unknown after a good one")
            << QStringList{"--check-timing", "--fast"} << A::Error << 3
            << "perception: unknown option --fast (see --help)";
        QTest::newRow("unknown wins over help")
            << QStringList{"--help", "--bogus"} << A::Error << 3
            << "perception: unknown option --bogus (see --help)";
        QTest::newRow("a stray argument")
            << QStringList{"results.txt"} << A::Error << 3
            << "perception: unexpected argument results.txt (see --help)";
        QTest::newRow("a Qt flag takes no value")
            << QStringList{"-reverse=1"} << A::Error << 3
            << "perception: unknown option -reverse=1 (see --help)";
        QTest::newRow("trials without a number")
            << QStringList{"--check-timing", "--trials"} << A::Error << 3
            << "perception: --trials needs a number";
        QTest::newRow("Qt's option without its value")
            << QStringList{"-platform"} << A::Error << 3 << "perception: -platform needs a value";
        QTest::newRow("trials 0")
            << QStringList{"--check-timing", "--trials", "0"} << A::Error << 3
            << "perception: --trials takes a whole number from 1 to 1000, not \"0\"";
        QTest::newRow("trials 1001")
            << QStringList{"--check-timing", "--trials", "1001"} << A::Error << 3
            << "perception: --trials takes a whole number from 1 to 1000, not \"1001\"";
        QTest::newRow("trials not a number")
            << QStringList{"--check-timing", "--trials", "three"} << A::Error << 3
            << "perception: --trials takes a whole number from 1 to 1000, not \"three\"";
        QTest::newRow("trials negative")
            << QStringList{"--check-timing", "--trials", "-2"} << A::Error << 3
            << "perception: --trials takes a whole number from 1 to 1000, not \"-2\"";
        QTest::newRow("trials with a sign")
            << QStringList{"--check-timing", "--trials", "+2"} << A::Error << 3
            << "perception: --trials takes a whole number from 1 to 1000, not \"+2\"";
        QTest::newRow("trials with a blank")
            << QStringList{"--check-timing", "--trials", " 2"} << A::Error << 3
            << "perception: --trials takes a whole number from 1 to 1000, not \" 2\"";
        QTest::newRow("trials=empty")
            << QStringList{"--check-timing", "--trials="} << A::Error << 3
            << "perception: --trials takes a whole number from 1 to 1000, not \"\"";
        QTest::newRow("trials without the check")
            << QStringList{"--trials", "2"} << A::Error << 3
            << "perception: --trials belongs to --check-timing";
    }
    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(int, trials);
        QFETCH(QString, error);
        arguments.prepend(QStringLiteral("perception"));
        const CommandLine c = ParseCommandLine(arguments);
        QCOMPARE(c.action, action);
        QCOMPARE(c.trials, trials);
        QCOMPARE(c.error, error);
    }
    // The program's name is never read as an option.
    void programNameIsNotAnOption() {
        QCOMPARE(ParseCommandLine({QStringLiteral("--help")}).action, CommandLine::Action::Run);
    }
    void usageNamesEveryOption() {
        const QString usage = UsageText();
        for (const char* option : {"--check-timing", "--trials N", "--help", "--version"})
            QVERIFY2(usage.contains(QLatin1String(option)), option);
    }
};

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
