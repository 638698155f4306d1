// The results of a journal counted again: the same table, to the last digit,
// as the experiment that wrote it; what a crash leaves; and the trials that
// cannot be where they are.

#include "JournalRuns.h"
#include "Shares.h"
#include "journal/JournalReplay.h"
#include "results/ComparisonTest.h"
#include "results/Csv.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <cstring>
#include <random>

using namespace TestSupport;

namespace {

const QDateTime kStart(QDate(2026, 12, 23), QTime(9, 0, 0, 0), QTimeZone(3 * 3600));

Journal read(const QString& path) {
    JournalReading r = ReadJournal(path);
    if (!r.journal)
        qFatal("%s", qPrintable(r.error->text()));
    return std::move(*r.journal);
}

// A replay of a journal, or the reading's refusal: the trials' order is
// checked as they are read.
ReplayReading replayOf(const QString& path) {
    JournalReading r = ReadJournal(path);
    if (!r.journal)
        return {std::nullopt, r.error};
    return ReplayJournal(*r.journal);
}

bool sameCells(const ExperimentState& a, const ExperimentState& b) {
    return std::memcmp(&a.ResultMatrix, &b.ResultMatrix, sizeof a.ResultMatrix) == 0;
}

// Each cell from the file's verdicts alone: k right answers of N at a step
// give the k-th sum of N-ths.
ResultRows sharesFromVerdicts(const Journal& j, int trialsPerStep, int subjects) {
    ResultRows rows{};
    std::array<std::array<int, kMaxExposureStep + 1>, kMaxSubjects> right{};
    for (const JournalTrial& t : j.trials)
        if (t.record.subject <= subjects && t.record.right)
            ++right[std::size_t(t.record.subject - 1)][std::size_t(t.record.step)];
    for (int r = 0; r < subjects; ++r)
        for (int s = 1; s <= kMaxExposureStep; ++s)
            rows[std::size_t(r)][std::size_t(s)] =
                share(right[std::size_t(r)][std::size_t(s)], trialsPerStep);
    return rows;
}

void removeLine(const QString& path, int line) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    lines.removeAt(line - 1);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join('\n'));
}

void replaceText(const QString& path, const QByteArray& from, const QByteArray& to) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    QVERIFY(bytes.contains(from));
    bytes.replace(from, to);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// One cell of a series line (whose cells need no quotes), by its column; a
// column the file does not have is left so.
void setSeriesCell(const QString& path, int line, const QByteArray& column,
                   const QByteArray& value) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    const qsizetype at = lines[0].chopped(1).split(',').indexOf(column);
    if (at < 0)
        return;
    QList<QByteArray> cells = lines[line - 1].chopped(1).split(',');
    cells[at] = value;
    lines[line - 1] = cells.join(',') + '\r';
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join('\n'));
}

} // namespace

class TestJournalReplay : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;

private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void groupTableIsTheExperiments_data() {
        QTest::addColumn<QString>("minMs");
        QTest::addColumn<QString>("maxMs");
        QTest::addColumn<QString>("trials");
        QTest::addColumn<int>("subjects");
        QTest::newRow("all steps, 5 trials") << "55"
                                             << "990"
                                             << "5" << 4;
        QTest::newRow("3 trials, thirds") << "110"
                                          << "440"
                                          << "3" << 3;
        QTest::newRow("6 trials, a hair below 1") << "55"
                                                  << "330"
                                                  << "6" << 2;
        QTest::newRow("9 trials, a hair above 1") << "495"
                                                  << "990"
                                                  << "9" << 3;
        QTest::newRow("10 trials") << "55"
                                   << "990"
                                   << "10" << 2;
        QTest::newRow("20 trials") << "550"
                                   << "825"
                                   << "20" << 2;
        QTest::newRow("one step") << "550"
                                  << "550"
                                  << "2" << 5;
    }
    void groupTableIsTheExperiments() {
        QFETCH(QString, minMs);
        QFETCH(QString, maxMs);
        QFETCH(QString, trials);
        QFETCH(int, subjects);
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, minMs, maxMs, trials);
        ExperimentState live;
        const QString path = GroupJournal(dir->path(), kStart, subjects, p, 7, &live);
        const QByteArray before = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        const Journal j = read(path);
        const ReplayReading replay = ReplayJournal(j);
        QVERIFY(replay.results);
        const ExperimentState& s = replay.results->state;
        QCOMPARE(s.SubjectNo, subjects);
        QCOMPARE(s.SubjectNo, live.SubjectNo);
        QVERIFY(sameCells(s, live));
        QCOMPARE(s.ResultMatrix, sharesFromVerdicts(j, p.trialsPerStep, subjects));
        QCOMPARE(s.Params, p);
        QCOMPARE(s.Flow, FlowState::ResultsQuestion);
        QVERIFY(ResultsReady(true, s.SubjectNo));
        QVERIFY(!replay.results->comparison());
        QVERIFY(!replay.results->secondSeriesIncomplete);
        QCOMPARE(replay.results->files, QStringList{path});
        QVERIFY(replay.results->notes.isEmpty());
        // Nothing is written to the file opened.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void individualWithBothSeries() {
        JournalRun run(dir->path(), kStart, 3);
        ExperimentParameters first = JournalParams(ExperimentForm::Individual, "165", "660", "4");
        run.series(first);
        run.subject(0.7);
        ExperimentParameters second = first;
        second.symbolSet = SymbolSetKind::AllSymbols;
        second.texts.symbolSet = QStringLiteral("Все символы");
        second.layout = LayoutKind::Cross;
        second.texts.layout = QStringLiteral("Крест");
        second.texts.confidence = second.confidenceText = QStringLiteral("0,9973");
        second.confidence = 0.9973;
        second.confidenceFactor = 3;
        run.series(second);
        run.subject(0.3);

        const ReplayReading replay = ReplayJournal(read(run.trialPath()));
        QVERIFY(replay.results);
        const JournalResults& r = *replay.results;
        QCOMPARE(r.state.SubjectNo, 2);
        QVERIFY(sameCells(r.state, run.state));
        QVERIFY(r.comparison());
        QVERIFY(!r.secondSeriesIncomplete);
        // The comparison reads the second series' confidence.
        QCOMPARE(r.params(), second);
        QVERIFY(ResultsReady(false, r.state.SubjectNo));
    }

    void individualWithSecondSeriesCutShort_data() {
        QTest::addColumn<int>("answers"); // of series II before the end
        QTest::newRow("crash in series II") << 7;
        QTest::newRow("series II never begun") << -1;
        QTest::newRow("series II begun, no answer") << 0;
    }
    void individualWithSecondSeriesCutShort() {
        QFETCH(int, answers);
        JournalRun run(dir->path(), kStart, 5);
        const ExperimentParameters p = JournalParams(ExperimentForm::Individual, "55", "220", "5");
        run.series(p);
        run.subject(0.5);
        const ExperimentState afterFirst = run.state;
        if (answers >= 0) {
            run.series(p);
            run.journal.TrialStarts(kStart.addSecs(3600)); // the series' line
            run.partOfSubject(answers, 0.5);
        }

        const ReplayReading replay = ReplayJournal(read(run.trialPath()));
        QVERIFY(replay.results);
        const JournalResults& r = *replay.results;
        QCOMPARE(r.state.SubjectNo, 1);
        QVERIFY(r.secondSeriesIncomplete);
        QVERIFY(!r.comparison());
        QVERIFY(sameCells(r.state, afterFirst));
        QCOMPARE(r.notes, QStringList{SecondSeriesIncompleteText()});
        QCOMPARE(r.notes.front(),
                 QStringLiteral("Вторая серия не завершена: показана первая серия, без "
                                "сравнения серий."));
    }

    // kill -9 in the middle of a subject: the complete subjects, the row of
    // the one cut short empty.
    void groupCutShortKeepsItsCompleteSubjects() {
        JournalRun run(dir->path(), kStart, 11);
        run.series(JournalParams(ExperimentForm::Group, "55", "990", "2"));
        for (int k = 0; k < 3; ++k) {
            if (k)
                run.nextSubject();
            run.subject(0.6);
        }
        const ExperimentState complete = run.state;
        run.nextSubject();
        run.partOfSubject(35, 0.9);

        const ReplayReading replay = ReplayJournal(read(run.trialPath()));
        QVERIFY(replay.results);
        QCOMPARE(replay.results->state.SubjectNo, 3);
        QVERIFY(sameCells(replay.results->state, complete));
        QCOMPARE(replay.results->notes, QStringList{SubjectLeftOutText(run.trialPath(), 4)});
        QVERIFY(replay.results->notes.front().contains(QStringLiteral("испытуемый 4")));
    }

    // A file cut anywhere (a power cut in the middle of a line, a copy cut
    // short): every subject whose lines are whole is in the results, with
    // the cells the experiment had for it, at each of twenty cuts.
    void cutAnywhereKeepsEveryWholeSubject() {
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "330", "3");
        ExperimentState live;
        const QString path = GroupJournal(dir->path(), kStart, 6, p, 21, &live);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        file.close();
        const Journal full = read(path);
        // Where each trial's line ends in the file.
        std::vector<qsizetype> ends;
        qsizetype end = CsvLine(TrialRecordHeader()).size();
        for (const JournalTrial& t : full.trials)
            ends.push_back(end += CsvLine(TrialRecordCells(t.record)).size());
        QCOMPARE(end, whole.size());

        const int perSubject = StepCount(p) * p.trialsPerStep;
        std::mt19937 random(5);
        std::uniform_int_distribution<qsizetype> at(ends[std::size_t(perSubject) - 1],
                                                    whole.size() - 1);
        for (int cut = 0; cut < 20; ++cut) {
            const qsizetype size = at(random);
            const QString copy = dir->path() + QStringLiteral("/cut.csv");
            QFile out(copy);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(whole.left(size));
            out.close();
            QFile::remove(dir->path() + QStringLiteral("/cut_series.csv"));
            QVERIFY(QFile::copy(JournalPathsOf(path).series, dir->path() + "/cut_series.csv"));

            const int wholeLines =
                int(std::upper_bound(ends.begin(), ends.end(), size) - ends.begin());
            const ReplayReading replay = ReplayJournal(read(copy));
            QVERIFY2(replay.results, qPrintable(replay.error ? replay.error->text() : ""));
            const ExperimentState& s = replay.results->state;
            QCOMPARE(s.SubjectNo, wholeLines / perSubject);
            for (int r = 0; r < kMaxSubjects; ++r)
                QCOMPARE(s.ResultMatrix[std::size_t(r)],
                         r < s.SubjectNo ? live.ResultMatrix[std::size_t(r)]
                                         : decltype(live.ResultMatrix)::value_type{});
            const bool torn = std::find(ends.begin(), ends.end(), size) == ends.end();
            QCOMPARE(replay.results->notes.size(), int(torn) + int(wholeLines % perSubject != 0));
        }
    }

    void trialsOutOfPlace_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("edit");
        QTest::addColumn<int>("problem");
        QTest::addColumn<bool>("inSeriesFile");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        enum Edit {
            DropTrial,
            DropSeriesII,
            OtherSteps,
            OtherForm,
            FirstIncomplete,
            NoneComplete,
            OneStep
        };
        QTest::newRow("a trial missing")
            << "group" << int(DropTrial) << int(JournalProblem::OutOfOrder) << false << 3
            << "строка 3: опыт не на своём месте: ожидался испытуемый (серия) 1, шаг 1, опыт 2.";
        QTest::newRow("series II without its line")
            << "individual" << int(DropSeriesII) << int(JournalProblem::NoSeries) << true << 0
            << ": нет строки параметров серии 2.";
        QTest::newRow("series II with other steps")
            << "individual" << int(OtherSteps) << int(JournalProblem::SecondSeriesDiffers) << true
            << 3
            << "строка 3: вторая серия проведена не с теми же экспозициями и количеством "
               "опытов, что первая (разные экспозиции (55–165 мс и 55–220 мс)).";
        // A range of one step is named by that step alone.
        QTest::newRow("series II at one step")
            << "individual" << int(OneStep) << int(JournalProblem::SecondSeriesDiffers) << true << 3
            << "строка 3: вторая серия проведена не с теми же экспозициями и количеством "
               "опытов, что первая (разные экспозиции (55–165 мс и 55 мс)).";
        QTest::newRow("a trial of the other form")
            << "group" << int(OtherForm) << int(JournalProblem::FormDiffers) << false << 3
            << "строка 3: форма опыта не совпадает с формой его серии.";
        QTest::newRow("series I incomplete")
            << "individual" << int(FirstIncomplete) << int(JournalProblem::NoCompleteSeries)
            << false << 0 << ": первая серия не завершена.";
        QTest::newRow("no subject complete")
            << "group" << int(NoneComplete) << int(JournalProblem::NoCompleteSubject) << false << 0
            << ": ни один испытуемый не прошёл все экспозиции.";
    }
    void trialsOutOfPlace() {
        QFETCH(QString, form);
        QFETCH(int, edit);
        QFETCH(int, problem);
        QFETCH(bool, inSeriesFile);
        QFETCH(int, line);
        QFETCH(QString, message);
        const bool group = form == u"group";
        const ExperimentParameters p = JournalParams(
            group ? ExperimentForm::Group : ExperimentForm::Individual, "55", "165", "3");
        JournalRun run(dir->path(), kStart, 2);
        run.series(p);
        if (edit == 4 || edit == 5) {
            run.partOfSubject(5, 0.5);
        } else {
            run.subject(0.5);
            if (group)
                run.nextSubject();
            else
                run.series(p);
            run.subject(0.5);
        }
        switch (edit) {
        case 0:
            removeLine(run.trialPath(), 3);
            break;
        case 1:
            removeLine(run.seriesPath(), 3);
            break;
        case 2:
            setSeriesCell(run.seriesPath(), 3, "max_exposure_ms", "220");
            setSeriesCell(run.seriesPath(), 3, "max_exposure_value_ms", "220");
            break;
        case 3:
            replaceText(run.trialPath(), "\r\ngroup,1,1,2,", "\r\nindividual,1,1,2,");
            break;
        case 6:
            setSeriesCell(run.seriesPath(), 3, "max_exposure_ms", "55");
            setSeriesCell(run.seriesPath(), 3, "max_exposure_value_ms", "55");
            break;
        default:
            break;
        }
        const ReplayReading replay = replayOf(run.trialPath());
        QVERIFY(!replay.results);
        QVERIFY(replay.error);
        QCOMPARE(int(replay.error->problem), problem);
        QCOMPARE(replay.error->file, inSeriesFile ? run.seriesPath() : run.trialPath());
        QCOMPARE(replay.error->line, line);
        const QString name = QFileInfo(replay.error->file).fileName();
        QCOMPARE(replay.error->text(), QStringLiteral("Файл «%1»").arg(name) +
                                           (line ? QStringLiteral(", ") : QString()) + message);
    }
};

QTEST_GUILESS_MAIN(TestJournalReplay)
#include "tst_journalreplay.moc"
