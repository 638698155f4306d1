// The language the real program chooses at start, seen in the report it
// writes with --report: the user's first interface language, the lab's
// setting over it. The journal the report reads is the same in every row.

#include "JournalRuns.h"
#include "PdfText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace TestSupport;

namespace {

// What the program prints and writes, run with `environment` over ours
// (no display: the report needs none).
QString reportText(const QString& journal, const QString& output, const QStringList& environment) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    for (const QString& setting : environment)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PERCEPTION_PROGRAM),
            {QStringLiteral("--report"), journal, QStringLiteral("--output"), output});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return pdfText(output);
}

} // namespace

class TestReportLanguage : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString journal;
    QString labSettings; // a folder with perception/perception.conf saying language=ru

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        JournalRun run(dir.path(),
                       QDateTime(QDate(2026, 12, 24), QTime(9, 15), QTimeZone(3 * 3600)), 7);
        const ExperimentParameters p = JournalParams(ExperimentForm::Individual, "110", "440", "4");
        run.series(p);
        run.subject(0.5);
        run.series(p);
        run.subject(0.8);
        journal = run.trialPath();
        for (const auto& [folder, value] : {std::pair{"ru", "ru"}, std::pair{"en", "en"}}) {
            const QString path = dir.filePath(QStringLiteral("xdg-%1/perception").arg(folder));
            QVERIFY(QDir().mkpath(path));
            QFile conf(path + QStringLiteral("/perception.conf"));
            QVERIFY(conf.open(QIODevice::WriteOnly));
            conf.write(QByteArray("[interface]\nlanguage=") + value + "\n");
        }
    }

    void chosenAtStart_data() {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("english");
        const QString ru =
            QStringLiteral("XDG_CONFIG_DIRS=") + dir.filePath(QStringLiteral("xdg-ru"));
        const QString en =
            QStringLiteral("XDG_CONFIG_DIRS=") + dir.filePath(QStringLiteral("xdg-en"));
        QTest::newRow("en_US") << QStringList{"LC_ALL=en_US.UTF-8"} << true;
        QTest::newRow("en_GB by LANG") << QStringList{"LC_ALL=", "LANG=en_GB.UTF-8"} << true;
        QTest::newRow("ru_RU") << QStringList{"LC_ALL=ru_RU.UTF-8"} << false;
        QTest::newRow("C") << QStringList{"LC_ALL=C.UTF-8"} << false;
        QTest::newRow("POSIX") << QStringList{"LC_ALL=POSIX"} << false;
        QTest::newRow("English first of Russian's languages")
            << QStringList{"LC_ALL=", "LANG=ru_RU.UTF-8", "LANGUAGE=en_GB:ru"} << true;
        QTest::newRow("lab's ru over en_US") << QStringList{"LC_ALL=en_US.UTF-8", ru} << false;
        QTest::newRow("lab's en over ru_RU") << QStringList{"LC_ALL=ru_RU.UTF-8", en} << true;
        QTest::newRow("lab's en over C") << QStringList{"LC_ALL=C.UTF-8", en} << true;
    }
    void chosenAtStart() {
        QFETCH(QStringList, environment);
        QFETCH(bool, english);
        const QString text =
            reportText(journal, dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag())),
                       environment);
        const QString title =
            english ? QStringLiteral("Visual information perception: lab report")
                    : QStringLiteral("Восприятие зрительной информации: отчёт о работе");
        QVERIFY2(text.simplified().contains(title), qPrintable(text));
        // In English nothing Russian is left but the journal's own values
        // (none in this one: digits in a matrix are shown translated).
        const bool russian =
            text.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]")));
        QCOMPARE(russian, !english);
    }
};

QTEST_GUILESS_MAIN(TestReportLanguage)
#include "tst_reportlanguage.moc"
