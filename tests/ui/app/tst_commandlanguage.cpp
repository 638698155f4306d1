// The real program's texts on the command line, in the language it chooses
// at start (the user's first interface language, the lab's setting over
// it): its help, its error lines and the timing check's table.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

namespace {

struct Run {
    int status = -1;
    QString out;
    QString err;
};

// The program run with `environment` over ours, no display of the caller's.
Run run(const QStringList& arguments, const QStringList& environment) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LANG",
                             "LC_MESSAGES", "XDG_CONFIG_DIRS"})
        env.remove(QString::fromLatin1(name));
    for (const QString& setting : environment)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PERCEPTION_PROGRAM), arguments);
    Run r;
    if (!p.waitForFinished(240000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

bool russian(const QString& text) {
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return text.contains(cyrillic);
}

} // namespace

class TestCommandLanguage : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    void environments(bool all) {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("english");
        const QString ru =
            QStringLiteral("XDG_CONFIG_DIRS=") + dir.filePath(QStringLiteral("xdg-ru"));
        const QString en =
            QStringLiteral("XDG_CONFIG_DIRS=") + dir.filePath(QStringLiteral("xdg-en"));
        QTest::newRow("ru_RU, C numbers")
            << QStringList{"LANG=ru_RU.UTF-8", "LC_ALL=C.UTF-8"} << false;
        QTest::newRow("LANGUAGE=en") << QStringList{"LC_ALL=C.UTF-8", "LANGUAGE=en"} << true;
        QTest::newRow("lab's en over ru_RU") << QStringList{"LC_ALL=ru_RU.UTF-8", en} << true;
        QTest::newRow("lab's ru over en_US") << QStringList{"LC_ALL=en_US.UTF-8", ru} << false;
        if (!all)
            return;
        QTest::newRow("en_US") << QStringList{"LC_ALL=en_US.UTF-8"} << true;
        QTest::newRow("ru_RU") << QStringList{"LC_ALL=ru_RU.UTF-8"} << false;
        QTest::newRow("C") << QStringList{"LC_ALL=C"} << false;
        QTest::newRow("POSIX") << QStringList{"LC_ALL=POSIX"} << false;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        for (const char* value : {"ru", "en"}) {
            const QString path = dir.filePath(QStringLiteral("xdg-%1/perception").arg(value));
            QVERIFY(QDir().mkpath(path));
            QFile conf(path + QStringLiteral("/perception.conf"));
            QVERIFY(conf.open(QIODevice::WriteOnly));
            conf.write(QByteArray("[interface]\nlanguage=") + value + "\n");
        }
    }

    // Every line says its words in the language; only the usage's further
    // forms are the program's name and options alone.
    void help_data() { environments(true); }
    void help() {
        QFETCH(QStringList, environment);
        QFETCH(bool, english);
        const Run r = run({QStringLiteral("--help")}, environment);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 10);
        QCOMPARE(lines.first().startsWith(QStringLiteral("Usage: perception ")), english);
        static const QRegularExpression usageForm(QStringLiteral("^ +perception "));
        for (const QString& line : lines)
            if (!usageForm.match(line).hasMatch())
                QVERIFY2(russian(line) != english, qPrintable(line));
    }

    // One line on the standard error output, status 2, naming what it read.
    void errorLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("english");
        const QString en =
            QStringLiteral("XDG_CONFIG_DIRS=") + dir.filePath(QStringLiteral("xdg-en"));
        const QList<std::pair<const char*, QStringList>> places{
            {"ru", {"LANG=ru_RU.UTF-8", "LC_ALL=C.UTF-8"}},
            {"POSIX", {"LC_ALL=POSIX"}},
            {"en", {"LANGUAGE=en", "LC_ALL=en_US.UTF-8"}},
            {"lab's en", {"LC_ALL=ru_RU.UTF-8", en}}};
        const QList<std::pair<QStringList, QString>> commands{
            {{"--bogus"}, "--bogus"},
            {{"--check-timing", "--trials"}, "--trials"},
            {{"--check-timing", "--trials", "0"}, "\"0\""},
            {{"--report", "a.csv"}, "--output"}};
        for (const auto& [place, environment] : places)
            for (const auto& [arguments, named] : commands)
                QTest::addRow("%s: %s", place, qPrintable(arguments.join(u' ')))
                    << arguments << named << environment << (QByteArray(place).contains("en"));
    }
    void errorLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        QFETCH(QStringList, environment);
        QFETCH(bool, english);
        const Run r = run(arguments, environment);
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.endsWith(u'\n') && r.err.count(u'\n') == 1, qPrintable(r.err));
        QVERIFY2(r.err.startsWith(QStringLiteral("perception: ")), qPrintable(r.err));
        // Russian quotes a value «so», English "so".
        QString quoted = r.err;
        quoted.replace(u'«', u'"').replace(u'»', u'"');
        QVERIFY2(quoted.contains(named), qPrintable(r.err));
        QVERIFY2(russian(r.err) != english, qPrintable(r.err));
    }

    // No display to show the window on, or one that does not answer: one
    // line, status 1, before Qt is asked.
    void displayLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("english");
        int unused = 199;
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unused)) ||
               QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(unused)))
            ++unused;
        const QString unreachable = QStringLiteral(":%1").arg(unused);
        for (const auto& [place, environment, english] :
             {std::tuple{"ru", QStringList{"LANG=ru_RU.UTF-8", "LC_ALL=C.UTF-8"}, false},
              std::tuple{"en", QStringList{"LANGUAGE=en", "LC_ALL=en_US.UTF-8"}, true}}) {
            QTest::addRow("%s: none", place)
                << QStringList{} << QString() << environment << english;
            QTest::addRow("%s: xcb without one", place)
                << QStringList{"-platform", "xcb"} << QString() << environment << english;
            QTest::addRow("%s: unreachable", place)
                << QStringList{"--check-timing"} << unreachable
                << environment + QStringList{QStringLiteral("DISPLAY=") + unreachable} << english;
        }
    }
    void displayLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, display);
        QFETCH(QStringList, environment);
        QFETCH(bool, english);
        const Run r = run(arguments, environment);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.endsWith(u'\n') && r.err.count(u'\n') == 1, qPrintable(r.err));
        QVERIFY2(r.err.startsWith(QStringLiteral("perception: ")), qPrintable(r.err));
        QVERIFY2(r.err.contains(display), qPrintable(r.err));
        QVERIFY2(russian(r.err) != english, qPrintable(r.err));
    }

    // --report's line on standard error for a journal it cannot read.
    void reportLine_data() { environments(false); }
    void reportLine() {
        QFETCH(QStringList, environment);
        QFETCH(bool, english);
        const QString missing = dir.filePath(QStringLiteral("no-such-journal.csv"));
        const Run r = run({QStringLiteral("--report"), missing, QStringLiteral("--output"),
                           dir.filePath(QStringLiteral("r.pdf"))},
                          environment);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith(QStringLiteral("perception: ")), qPrintable(r.err));
        QVERIFY2(r.err.count(u'\n') == 1, qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("no-such-journal.csv")), qPrintable(r.err));
        QVERIFY2(russian(r.err) != english, qPrintable(r.err));
    }

    // The check's lines for people in the language, the numbers with a
    // point; its table's header above rows it lines up with.
    void checkTable_data() { environments(false); }
    void checkTable() {
        QFETCH(QStringList, environment);
        QFETCH(bool, english);
        const Run r =
            run({QStringLiteral("-platform"), QStringLiteral("offscreen"),
                 QStringLiteral("--check-timing"), QStringLiteral("--trials"), QStringLiteral("1")},
                environment);
        QVERIFY2(r.status == 0 || r.status == 1, qPrintable(r.err));
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        static const QRegularExpression row(
            QStringLiteral("^ *(\\d+) +(\\d+) \\S+ +\\d+ +\\d+\\.\\d{3} +\\d+\\.\\d{3} +\\d+/1$"));
        const auto first = std::find_if(lines.begin(), lines.end(),
                                        [](const QString& l) { return row.match(l).hasMatch(); });
        QVERIFY2(first != lines.end() && first != lines.begin(), qPrintable(r.out));
        QCOMPARE(std::count_if(lines.begin(), lines.end(),
                               [](const QString& l) { return row.match(l).hasMatch(); }),
                 18);
        const QString header = *(first - 1);
        QCOMPARE(header.simplified() ==
                     QStringLiteral("step nominal frames median ms worst ms missed"),
                 english);
        // The header is as wide as the rows but for the last column's count.
        QCOMPARE(header.size(), first->size() + 1);
        for (const QString& line : lines) {
            // A row's unit (ms) is in the language too.
            QVERIFY2(russian(line) != english, qPrintable(line));
            QVERIFY2(!line.contains(QRegularExpression(QStringLiteral("\\d,\\d"))),
                     qPrintable(line));
        }
    }
};

QTEST_GUILESS_MAIN(TestCommandLanguage)
#include "tst_commandlanguage.moc"
