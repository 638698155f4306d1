#include "app/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <algorithm>

#include <unistd.h>

// Lets the enum be a column type, as addColumn and QFETCH need.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {
// What the parser says of an option it does not know, for `option`.
QString unknownOptionError(const QString& option) {
    const QString stranger = QStringLiteral("--no-such-option-at-all");
    return ParseCommandLine({QStringLiteral("perception"), stranger})
        .error.replace(stranger, option);
}
} // namespace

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
            << "perception: неизвестный параметр -platform=offscreen (см. --help)";
        QTest::newRow("Qt's -display before ours")
            << QStringList{"-display", ":1", "--check-timing", "--trials", "2"} << A::CheckTiming
            << 2 << none;
        QTest::newRow("Qt's flags")
            << QStringList{"-reverse", "-sync", "-nograb"} << A::Run << 3 << none;
        QTest::newRow("a value that looks like ours belongs to Qt")
            << QStringList{"-style", "--help"} << A::Run << 3 << none;
        QTest::newRow("unknown option") << QStringList{"--bogus"} << A::Error << 3
                                        << "perception: неизвестный параметр --bogus (см. --help)";
        QTest::newRow("unknown single-dash option")
            << QStringList{"-x"} << A::Error << 3
            << "perception: неизвестный параметр -x (см. --help)";
        QTest::newRow("unknown after a good one")
            << QStringList{"--check-timing", "--fast"} << A::Error << 3
            << "perception: неизвестный параметр --fast (см. --help)";
        QTest::newRow("unknown wins over help")
            << QStringList{"--help", "--bogus"} << A::Error << 3
            << "perception: неизвестный параметр --bogus (см. --help)";
        QTest::newRow("a journal to open is no error")
            << QStringList{"results.txt"} << A::Run << 3 << none;
        QTest::newRow("a Qt flag takes no value")
            << QStringList{"-reverse=1"} << A::Error << 3
            << "perception: неизвестный параметр -reverse=1 (см. --help)";
        QTest::newRow("trials without a number")
            << QStringList{"--check-timing", "--trials"} << A::Error << 3
            << "perception: после --trials нужно число";
        QTest::newRow("Qt's option without its value")
            << QStringList{"-platform"} << A::Error << 3
            << "perception: после -platform нужно значение";
        QTest::newRow("trials 0")
            << QStringList{"--check-timing", "--trials", "0"} << A::Error << 3
            << "perception: --trials принимает целое число от 1 до 1000, а не «0»";
        QTest::newRow("trials 1001")
            << QStringList{"--check-timing", "--trials", "1001"} << A::Error << 3
            << "perception: --trials принимает целое число от 1 до 1000, а не «1001»";
        QTest::newRow("trials not a number")
            << QStringList{"--check-timing", "--trials", "three"} << A::Error << 3
            << "perception: --trials принимает целое число от 1 до 1000, а не «three»";
        QTest::newRow("trials negative")
            << QStringList{"--check-timing", "--trials", "-2"} << A::Error << 3
            << "perception: --trials принимает целое число от 1 до 1000, а не «-2»";
        QTest::newRow("trials with a sign")
            << QStringList{"--check-timing", "--trials", "+2"} << A::Error << 3
            << "perception: --trials принимает целое число от 1 до 1000, а не «+2»";
        QTest::newRow("trials with a blank")
            << QStringList{"--check-timing", "--trials", " 2"} << A::Error << 3
            << "perception: --trials принимает целое число от 1 до 1000, а не « 2»";
        QTest::newRow("trials=empty")
            << QStringList{"--check-timing", "--trials="} << A::Error << 3
            << "perception: --trials принимает целое число от 1 до 1000, а не «»";
        QTest::newRow("trials without the check")
            << QStringList{"--trials", "2"} << A::Error << 3
            << "perception: --trials задаётся только вместе с --check-timing";
        QTest::newRow("trials given twice")
            << QStringList{"--check-timing", "--trials", "3", "--trials", "7"} << A::Error << 3
            << "perception: параметр --trials задан дважды";
        QTest::newRow("trials given twice, the same")
            << QStringList{"--check-timing", "--trials=3", "--trials", "3"} << A::Error << 3
            << "perception: параметр --trials задан дважды";
        QTest::newRow("an option taken for the number")
            << QStringList{"--trials", "--check-timing"} << A::Error << 3
            << "perception: после --trials нужно число, а не параметр --check-timing";
        QTest::newRow("Qt's option taken for the number")
            << QStringList{"--check-timing", "--trials", "-platform", "xcb"} << A::Error << 3
            << "perception: после --trials нужно число, а не параметр -platform";
        QTest::newRow("help taken for the number")
            << QStringList{"--check-timing", "--trials", "-h"} << A::Error << 3
            << "perception: после --trials нужно число, а не параметр -h";
        QTest::newRow("the check twice means it once")
            << QStringList{"--check-timing", "--check-timing"} << A::CheckTiming << 3 << none;
        QTest::newRow("the check opens no journal")
            << QStringList{"--check-timing", "a.csv"} << A::Error << 3
            << "perception: --check-timing не открывает журналов (a.csv)";
        QTest::newRow("the check and the report")
            << QStringList{"--check-timing", "--report", "a.csv", "--output", "r.pdf"} << A::Error
            << 3 << "perception: --check-timing и --report несовместимы";
        QTest::newRow("output without the report")
            << QStringList{"a.csv", "--output", "r.pdf"} << A::Error << 3
            << "perception: --output задаётся только вместе с --report";
        QTest::newRow("trials with the report")
            << QStringList{"--report", "a.csv", "--output", "r.pdf", "--trials", "2"} << A::Error
            << 3 << "perception: --trials задаётся только вместе с --check-timing";
        QTest::newRow("a report of nothing")
            << QStringList{"--report", "--output", "r.pdf"} << A::Error << 3
            << "perception: для --report нужен хотя бы один журнал (FILE.csv)";
        QTest::newRow("a report to nowhere") << QStringList{"--report", "a.csv"} << A::Error << 3
                                             << "perception: для --report нужен --output FILE.pdf";
        QTest::newRow("output without a name")
            << QStringList{"--report", "a.csv", "--output"} << A::Error << 3
            << "perception: после --output нужно имя файла";
        QTest::newRow("output=empty") << QStringList{"--report", "a.csv", "--output="} << A::Error
                                      << 3 << "perception: после --output нужно имя файла";
        QTest::newRow("an option taken for the output")
            << QStringList{"--report", "a.csv", "--output", "--check-timing"} << A::Error << 3
            << "perception: после --output нужно имя файла, а не параметр --check-timing";
        QTest::newRow("output given twice")
            << QStringList{"--report", "a.csv", "--output", "r.pdf", "--output=s.pdf"} << A::Error
            << 3 << "perception: параметр --output задан дважды";
        QTest::newRow("a report over its own journal")
            << QStringList{"--report", "a.csv", "b.csv", "--output", "./b.csv"} << A::Error << 3
            << "perception: --output ./b.csv заменил бы журнал b.csv";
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
    // The journals to open, or to report on, with Qt's options anywhere
    // among them.
    void files_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("output");
        using A = CommandLine::Action;
        QTest::newRow("none") << QStringList{} << A::Run << QStringList{} << "";
        QTest::newRow("one") << QStringList{"2026-12-23_13-05-07.csv"} << A::Run
                             << QStringList{"2026-12-23_13-05-07.csv"} << "";
        QTest::newRow("a classroom, Qt's options between")
            << QStringList{"pc1/a.csv", "-platform", "xcb", "pc2/a.csv", "-sync", "pc3/a.csv"}
            << A::Run << QStringList{"pc1/a.csv", "pc2/a.csv", "pc3/a.csv"} << "";
        QTest::newRow("Qt's value is no journal")
            << QStringList{"-display", ":1", "a.csv"} << A::Run << QStringList{"a.csv"} << "";
        QTest::newRow("a report") << QStringList{"--report", "a.csv", "b.csv", "--output", "r.pdf"}
                                  << A::Report << QStringList{"a.csv", "b.csv"} << "r.pdf";
        QTest::newRow("a report, output first, inline")
            << QStringList{"--output=out/r.pdf", "a.csv", "--report", "-style", "fusion"}
            << A::Report << QStringList{"a.csv"} << "out/r.pdf";
        QTest::newRow("help wins over the files")
            << QStringList{"a.csv", "--help"} << A::Help << QStringList{} << "";
    }
    void files() {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QStringList, files);
        QFETCH(QString, output);
        arguments.prepend(QStringLiteral("perception"));
        const CommandLine c = ParseCommandLine(arguments);
        QCOMPARE(c.error, QString());
        QCOMPARE(c.action, action);
        QCOMPARE(c.files, files);
        QCOMPARE(c.output, output);
    }

    // An output that is either file of a journal given, whichever file names
    // the journal, however the path is spelled and through symbolic links, is
    // refused, naming the file it would replace. Real files in a folder of
    // their own, made as users make them (links to a share, ".." typed).
    void outputOverAJournal_data() {
        QTest::addColumn<QStringList>("journals");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("replaced"); // empty: the report may be written
        QTest::newRow("the trials, the series file given")
            << QStringList{"lab/X_series.csv"} << "lab/X.csv"
            << "lab/X.csv";
        QTest::newRow("the series file, the trials given")
            << QStringList{"lab/X.csv"} << "lab/X_series.csv"
            << "lab/X_series.csv";
        QTest::newRow("./ in the output") << QStringList{"lab/X.csv"} << "./lab/./X_series.csv"
                                          << "lab/X_series.csv";
        QTest::newRow("../ in the output")
            << QStringList{"lab/X.csv"} << "empty/../lab/X_series.csv"
            << "lab/X_series.csv";
        QTest::newRow("../ through a linked folder")
            << QStringList{"lab/X.csv"} << "deep/../X_series.csv"
            << "lab/X_series.csv";
        QTest::newRow("the journal given absolute")
            << QStringList{"@/lab/X_series.csv"} << "lab/X.csv"
            << "@/lab/X.csv";
        QTest::newRow("a link to the trials") << QStringList{"lab/X_series.csv"} << "lab/link.pdf"
                                              << "lab/X.csv";
        QTest::newRow("a link to the folder") << QStringList{"lab/X.csv"} << "share/X_series.csv"
                                              << "lab/X_series.csv";
        QTest::newRow("the journal through the linked folder")
            << QStringList{"share/X.csv"} << "lab/X_series.csv"
            << "share/X_series.csv";
        QTest::newRow("a dangling link to a file of the journal")
            << QStringList{"lab/Y.csv"} << "lab/dangling.pdf"
            << "lab/Y_series.csv";
        QTest::newRow("the second journal of two")
            << QStringList{"lab/Y.csv", "lab/X.csv"} << "lab/X_series.csv"
            << "lab/X_series.csv";
        QTest::newRow("beside the journal") << QStringList{"lab/X.csv"} << "lab/X.pdf"
                                            << "";
        QTest::newRow("the same name in another folder")
            << QStringList{"lab/X.csv"} << "empty/X.csv"
            << "";
        QTest::newRow("a dangling link elsewhere")
            << QStringList{"lab/X.csv"} << "lab/elsewhere.pdf"
            << "";
        QTest::newRow("a folder not made yet") << QStringList{"lab/X.csv"} << "new/../lab/X.pdf"
                                               << "";
    }
    void outputOverAJournal() {
        QFETCH(QStringList, journals);
        QFETCH(QString, output);
        QFETCH(QString, replaced);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path();
        QVERIFY(QDir(root).mkpath(QStringLiteral("lab/deeper")));
        QVERIFY(QDir(root).mkpath(QStringLiteral("empty")));
        for (const char* name : {"lab/X.csv", "lab/X_series.csv", "lab/Y.csv"}) {
            QFile file(root + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("form,subject\r\n") > 0);
        }
        const auto link = [&root](const char* target, const char* name) {
            return ::symlink(target,
                             QFile::encodeName(root + QLatin1Char('/') + QLatin1String(name))
                                 .constData()) == 0;
        };
        QVERIFY(link("X.csv", "lab/link.pdf"));
        QVERIFY(link("Y_series.csv", "lab/dangling.pdf"));
        QVERIFY(link("report.pdf", "lab/elsewhere.pdf"));
        QVERIFY(link("lab", "share"));
        QVERIFY(link("lab/deeper", "deep"));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(root));
        const auto back = [&before] { QDir::setCurrent(before); };
        QStringList arguments{"perception", "--report"};
        for (const QString& journal : journals)
            arguments << QString(journal).replace(u'@', root);
        arguments << "--output" << output;
        const CommandLine c = ParseCommandLine(arguments);
        back();
        replaced.replace(u'@', root);
        if (replaced.isEmpty()) {
            QCOMPARE(c.error, QString());
            QCOMPARE(c.action, CommandLine::Action::Report);
        } else {
            QCOMPARE(c.action, CommandLine::Action::Error);
            QCOMPARE(c.error, QStringLiteral("perception: --output %1 заменил бы журнал %2")
                                  .arg(output, replaced));
        }
    }

    // Which arguments Qt reads as its own, and the value it takes for one.
    void qtOptionValue_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value"); // "(none)" when not given
        QTest::newRow("not given") << QStringList{"--check-timing"} << "display"
                                   << "(none)";
        QTest::newRow("-display") << QStringList{"-display", ":1"} << "display"
                                  << ":1";
        // Qt accepts its options with one dash or two, so both spellings must be found.
        QTest::newRow("--display") << QStringList{"--display", ":3"} << "display"
                                   << ":3";
        // The later value replaces the earlier one.
        QTest::newRow("the last of two")
            << QStringList{"-display", ":1", "-display", ":2"} << "display"
            << ":2";
        // Here -display is the value of -style, so it is no option and :1 belongs to nothing.
        QTest::newRow("the value of another option")
            << QStringList{"-style", "-display", ":1"} << "display"
            << "(none)";
        // Our own option and its number are passed over on the way to Qt's.
        QTest::newRow("after our number")
            << QStringList{"--check-timing", "--trials", "2", "-platform", "offscreen"}
            << "platform"
            << "offscreen";
        // The name must match as a whole; a match on its beginning would return gtk3 as the
        // platform.
        QTest::newRow("-platformtheme is another option")
            << QStringList{"-platformtheme", "gtk3"} << "platform"
            << "(none)";
        QTest::newRow("without its value") << QStringList{"-display"} << "display"
                                           << "(none)";
        // Without a dash the word is an ordinary argument, even when it equals the name looked
        // for.
        QTest::newRow("a journal named like it") << QStringList{"a.csv", "display"} << "display"
                                                 << "(none)";
    }
    void qtOptionValue() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, name);
        QFETCH(QString, value);
        arguments.prepend(QStringLiteral("perception"));
        // A text column cannot hold a missing value, so an empty optional is turned into "(none)"
        // before comparing.
        QCOMPARE(QtOptionValue(arguments, name).value_or(QStringLiteral("(none)")), value);
    }

    // The program's name is never read as an option.
    void programNameIsNotAnOption() {
        // The list holds one element, which stands in the place of the program's name, so the
        // action stays Run.
        QCOMPARE(ParseCommandLine({QStringLiteral("--help")}).action, CommandLine::Action::Run);
    }
    void usageNamesEveryOption() {
        const QString usage = UsageText();
        // Each text must occur in the usage word for word, placeholders such as N and FILE.pdf
        // included; a failure prints the one that was not found.
        for (const char* option : {"--check-timing", "--trials N", "--report", "--output FILE.pdf",
                                   "FILE.csv", "--help", "--version", "-platform", "-display"})
            QVERIFY2(usage.contains(QLatin1String(option)), option);
    }

    // Each option has an entry of its own: its line begins with the option,
    // its description starts beside it and goes on in lines indented under
    // it. What the parser says of the option given alone names the options
    // it belongs to or needs; its entry names them too.
    void usageEntry_data() {
        QTest::addColumn<QString>("entry");     // the option as the usage writes it
        QTest::addColumn<QStringList>("alone"); // after the program's name
        QTest::newRow("check") << "--check-timing" << QStringList{"--check-timing"};
        QTest::newRow("trials") << "--trials N" << QStringList{"--trials", "3"};
        QTest::newRow("report") << "--report" << QStringList{"--report", "a.csv"};
        QTest::newRow("output") << "--output FILE.pdf" << QStringList{"--output", "a.pdf"};
        QTest::newRow("help") << "-h, --help" << QStringList{"-h"};
        QTest::newRow("version") << "--version" << QStringList{"--version"};
        QTest::newRow("platform") << "-platform NAME" << QStringList{"-platform", "xcb"};
        QTest::newRow("display") << "-display :N" << QStringList{"-display", ":1"};
    }
    void usageEntry() {
        QFETCH(QString, entry);
        QFETCH(QStringList, alone);
        const QStringList lines = UsageText().split(u'\n');
        const QString head = QStringLiteral("  ") + entry + QStringLiteral("  ");
        const auto first = std::find_if(lines.begin(), lines.end(),
                                        [&](const QString& l) { return l.startsWith(head); });
        QVERIFY2(first != lines.end(), qPrintable(entry));
        QString text = first->mid(head.size()).trimmed();
        QVERIFY2(!text.isEmpty(), "the description starts beside the option");
        for (auto l = first + 1; l != lines.end() && l->startsWith(QStringLiteral("    ")); ++l)
            text += u' ' + l->trimmed();

        const CommandLine c = ParseCommandLine(QStringList{QStringLiteral("perception")} + alone);
        QVERIFY2(c.error != unknownOptionError(alone.first()), qPrintable(c.error));
        static const QRegularExpression option(QStringLiteral("--[a-z-]+"));
        for (const QRegularExpressionMatch& m : option.globalMatch(c.error))
            if (m.captured() != alone.first())
                QVERIFY2(text.contains(m.captured()),
                         qPrintable(entry + QStringLiteral(": ") + text));
    }

    // Every entry names an option the parser takes.
    void usageEntriesAreOptions() {
        static const QRegularExpression entry(QStringLiteral("^  (-[a-z-]+)"));
        int entries = 0;
        for (const QString& line : UsageText().split(u'\n')) {
            const QRegularExpressionMatch m = entry.match(line);
            if (!m.hasMatch())
                continue;
            ++entries;
            const CommandLine c = ParseCommandLine({QStringLiteral("perception"), m.captured(1)});
            QVERIFY2(c.error != unknownOptionError(m.captured(1)), qPrintable(line));
        }
        QVERIFY(entries > 0);
    }

    void usageFitsEightyColumns() {
        for (const QString& line : UsageText().split(u'\n'))
            QVERIFY2(line.size() < 80, qPrintable(line));
    }

    // The help goes to the translator line by line, so it can be translated.
    void usageIsTranslatedLineByLine() {
        struct Marking : QTranslator {
            QString translate(const char*, const char* source, const char*, int) const override {
                return QStringLiteral("> ") + QString::fromUtf8(source);
            }
            bool isEmpty() const override { return false; }
        } marking;
        QVERIFY(QCoreApplication::installTranslator(&marking));
        const QStringList lines = UsageText().split(u'\n', Qt::SkipEmptyParts);
        QCoreApplication::removeTranslator(&marking);
        QVERIFY(!lines.isEmpty());
        for (const QString& line : lines)
            QVERIFY2(line.startsWith(QStringLiteral("> ")), qPrintable(line));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
