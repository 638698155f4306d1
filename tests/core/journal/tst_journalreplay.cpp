// The results of a journal counted again: the same table, to the last digit,
// as the experiment that wrote it; what a crash leaves; and the trials that
// cannot be where they are.

#include "JournalRuns.h"
#include "Shares.h"
#include "journal/JournalReplay.h"
#include "params/ExposureMethod.h"
#include "results/ComparisonTest.h"
#include "results/Csv.h"
#include "trial/ExposureOrder.h"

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

// A fixed offset keeps the recorded times the same on any machine.
const QDateTime kStart(QDate(2026, 12, 23), QTime(9, 0, 0, 0), QTimeZone(3 * 3600));

// For tests whose subject is the replay: a journal that does not open ends the program with the
// reader's message, since there would be nothing to go on with. The journal is moved out of the
// local reading.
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

// Compares bits, with no tolerance: two sums that differ in the last digit are different, and so
// are 0.0 and -0.0, which == would call equal.
bool sameCells(const ExperimentState& a, const ExperimentState& b) {
    return std::memcmp(&a.ResultMatrix, &b.ResultMatrix, sizeof a.ResultMatrix) == 0;
}

// Each cell from the file's verdicts alone: k right answers of N at a step
// give the k-th sum of N-ths.
ResultRows sharesFromVerdicts(const Journal& j, int trialsPerStep, int subjects) {
    // Starts as zeros, and the column of step 0 and the rows of absent subjects stay so, as the
    // whole matrix is compared.
    ResultRows rows{};
    // Rows count subjects from 0, columns are the step numbers themselves; hence one column more
    // than there are steps.
    std::array<std::array<int, kMaxExposureStep + 1>, kMaxSubjects> right{};
    for (const JournalTrial& t : j.trials)
        if (t.record.subject <= subjects && t.record.right)
            ++right[std::size_t(t.record.subject - 1)][std::size_t(t.record.step)];
    // The share is not k divided by N in one go: adding N-ths one by one rounds differently, and
    // the results are expected to carry just that rounding.
    for (int r = 0; r < subjects; ++r)
        for (int s = 1; s <= kMaxExposureStep; ++s)
            rows[std::size_t(r)][std::size_t(s)] =
                share(right[std::size_t(r)][std::size_t(s)], trialsPerStep);
    return rows;
}

// Lines count from 1, as in the reader's messages. Splitting at LF leaves each CR with its line,
// and the empty piece after the last LF restores the final ending. A failed QVERIFY leaves just
// this helper, not the test that called it.
void removeLine(const QString& path, int line) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    lines.removeAt(line - 1);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join('\n'));
}

// A text that is not there fails the check, so an edit that changes nothing does not go unnoticed.
// Each occurrence is replaced, so the caller has to give enough context to hit one place.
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
    // The CR goes off first; with it the name of the last column would not be found.
    const qsizetype at = lines[0].chopped(1).split(',').indexOf(column);
    if (at < 0)
        return;
    QList<QByteArray> cells = lines[line - 1].chopped(1).split(',');
    cells[at] = value;
    // Puts back the CR taken off above; the LF comes from the join below.
    lines[line - 1] = cells.join(',') + '\r';
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join('\n'));
}

// The file's records, each without its CR LF (a quoted cell may hold one);
// line n is lines[n - 1].
QList<QByteArray> linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QList<QByteArray> lines;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '"')
            quoted = !quoted;
        else if (!quoted && bytes[i] == '\n') {
            lines << bytes.mid(start, i - 1 - start);
            start = i + 1;
        }
    }
    return lines;
}

// The line of the file records[index] begins on.
int lineOf(const QList<QByteArray>& records, int index) {
    int line = 1;
    for (int i = 0; i < index; ++i)
        line += 1 + int(records[i].count('\n'));
    return line;
}

void writeLines(const QString& path, const QList<QByteArray>& lines) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QByteArray& line : lines)
        file.write(line + "\r\n");
}

// A trial line's subject, step and trial (its 2nd to 4th cells).
int cellOf(const QByteArray& line, int cell) {
    return line.split(',')[cell].toInt();
}

} // namespace

class TestJournalReplay : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;

private slots:
    // A fresh directory for each test and data row, so journals written earlier are out of reach.
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    // Exposures and trial counts are texts, as they are typed. The rows vary the number of trials
    // because 1/N is seldom exact in binary, and its sum may miss 1 by the last digit.
    void groupTableIsTheExperiments_data() {
        QTest::addColumn<QString>("minMs");
        QTest::addColumn<QString>("maxMs");
        QTest::addColumn<QString>("trials");
        QTest::addColumn<int>("subjects");
        // 55 to 990 ms are all 18 steps: 90 trials for each of the 4 subjects.
        QTest::newRow("all steps, 5 trials") << "55"
                                             << "990"
                                             << "5" << 4;
        QTest::newRow("3 trials, thirds") << "110"
                                          << "440"
                                          << "3" << 3;
        // Six times 1/6 added up in doubles gives 0.9999999999999999, so a cell with all answers
        // right need not be exactly 1.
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
        // Lowest and highest exposure are the same: step 10 alone, with 2 trials for each subject.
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
        // The experiment's own state comes back through the last argument.
        const QString path = GroupJournal(dir->path(), kStart, subjects, p, 7, &live);
        // The bytes are taken before the journal is opened for the check at the end. The lambda
        // closes the file again before the reader gets to it.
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
        // The cells are checked twice: against the experiment that wrote the file, and then
        // against a count of the verdicts that uses none of the replay's code.
        QVERIFY(sameCells(s, live));
        QCOMPARE(s.ResultMatrix, sharesFromVerdicts(j, p.trialsPerStep, subjects));
        QCOMPARE(s.Params, p);
        // The state is left where the experiment stands when its results can be shown, so the code
        // after it need not know that it came from a file.
        QCOMPARE(s.Flow, FlowState::ResultsQuestion);
        QVERIFY(ResultsReady(true, s.SubjectNo));
        // A comparison is of the two series of an individual experiment; a group has none.
        QVERIFY(!replay.results->comparison());
        QVERIFY(!replay.results->secondSeriesIncomplete);
        QCOMPARE(replay.results->files, QStringList{path});
        QVERIFY(replay.results->notes.isEmpty());
        // Nothing is written to the file opened.
        QFile f(path);
        // Checked on its own, as a file that does not open would read as empty.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void individualWithBothSeries() {
        JournalRun run(dir->path(), kStart, 3);
        // 165 to 660 ms are steps 3 to 12, so each series has 10 steps of 4 trials, 40 lines.
        ExperimentParameters first = JournalParams(ExperimentForm::Individual, "165", "660", "4");
        run.series(first);
        run.subject(0.7);
        // Starting from a copy keeps the exposures and the number of trials, which both series
        // must share. Symbols, layout and confidence may differ, and do so here.
        ExperimentParameters second = first;
        second.symbolSet = SymbolSetKind::AllSymbols;
        second.texts.symbolSet = QStringLiteral("Все символы");
        second.layout = LayoutKind::Cross;
        second.texts.layout = QStringLiteral("Крест");
        // Text and number are set together, as they are compared with the parameters read back.
        second.texts.confidence = second.confidenceText = QStringLiteral("0,9973");
        second.confidence = 0.9973;
        second.confidenceFactor = 3;
        run.series(second);
        run.subject(0.3);

        const ReplayReading replay = ReplayJournal(read(run.trialPath()));
        QVERIFY(replay.results);
        const JournalResults& r = *replay.results;
        // In an individual experiment the rows of the table are the series, so two complete series
        // count as 2.
        QCOMPARE(r.state.SubjectNo, 2);
        QVERIFY(sameCells(r.state, run.state));
        QVERIFY(r.comparison());
        QVERIFY(!r.secondSeriesIncomplete);
        // The comparison reads the second series' confidence.
        QCOMPARE(r.params(), second);
        // The first argument tells a group from an individual experiment; the group test passes
        // true.
        QVERIFY(ResultsReady(false, r.state.SubjectNo));
    }

    void individualWithSecondSeriesCutShort_data() {
        QTest::addColumn<int>("answers"); // of series II before the end
        // Seven of 20 answers: 55 to 220 ms are 4 steps, with 5 trials each.
        QTest::newRow("crash in series II") << 7;
        // The negative number stands for a second series that was not even announced, unlike 0,
        // where its line is in the series file.
        QTest::newRow("series II never begun") << -1;
        QTest::newRow("series II begun, no answer") << 0;
    }
    void individualWithSecondSeriesCutShort() {
        QFETCH(int, answers);
        JournalRun run(dir->path(), kStart, 5);
        const ExperimentParameters p = JournalParams(ExperimentForm::Individual, "55", "220", "5");
        run.series(p);
        run.subject(0.5);
        // Copied before the second series begins, since the run goes on changing its own state.
        const ExperimentState afterFirst = run.state;
        // With -1 the journal ends after the first series and its series file has one line.
        if (answers >= 0) {
            run.series(p);
            // The line of a series is written when its first trial starts, not when the series is
            // announced. Without this call the case of no answer would leave the same files as the
            // case of no second series.
            run.journal.TrialStarts(kStart.addSecs(3600)); // the series' line
            run.partOfSubject(answers, 0.5);
        }

        const ReplayReading replay = ReplayJournal(read(run.trialPath()));
        QVERIFY(replay.results);
        const JournalResults& r = *replay.results;
        // The unfinished series is not counted, and by the comparison of cells below its answers
        // leave no trace in the second row.
        QCOMPARE(r.state.SubjectNo, 1);
        QVERIFY(r.secondSeriesIncomplete);
        QVERIFY(!r.comparison());
        QVERIFY(sameCells(r.state, afterFirst));
        QCOMPARE(r.notes, QStringList{SecondSeriesIncompleteText()});
        // The function's text is compared with itself above; here the wording the user sees is
        // fixed.
        QCOMPARE(r.notes.front(),
                 QStringLiteral("Вторая серия не завершена: показана первая серия, без "
                                "сравнения серий."));
    }

    // kill -9 in the middle of a subject: the complete subjects, the row of
    // the one cut short empty.
    void groupCutShortKeepsItsCompleteSubjects() {
        JournalRun run(dir->path(), kStart, 11);
        // All 18 steps with 2 trials: 36 lines for a subject.
        run.series(JournalParams(ExperimentForm::Group, "55", "990", "2"));
        for (int k = 0; k < 3; ++k) {
            // The run starts with subject 1 in place, so moving on is needed just between
            // subjects.
            if (k)
                run.nextSubject();
            run.subject(0.6);
        }
        // Taken before the fourth subject starts, so its row is still empty in the copy.
        const ExperimentState complete = run.state;
        run.nextSubject();
        // One answer short of the 36, the closest a subject can come without being complete.
        run.partOfSubject(35, 0.9);

        const ReplayReading replay = ReplayJournal(read(run.trialPath()));
        QVERIFY(replay.results);
        QCOMPARE(replay.results->state.SubjectNo, 3);
        QVERIFY(sameCells(replay.results->state, complete));
        // The subject is named by its number, counted from 1: three are complete, the fourth is
        // left out.
        QCOMPARE(replay.results->notes, QStringList{SubjectLeftOutText(run.trialPath(), 4)});
        QVERIFY(replay.results->notes.front().contains(QStringLiteral("испытуемый 4")));
    }

    // A file cut anywhere (a power cut in the middle of a line, a copy cut
    // short): every subject whose lines are whole is in the results, with
    // the cells the experiment had for it, at each of twenty cuts.
    void cutAnywhereKeepsEveryWholeSubject() {
        // 6 steps with 3 trials: 18 lines a subject and 108 for the six.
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
        // The offset starts behind the header, so each entry is the position just after a trial's
        // CR LF.
        qsizetype end = CsvLine(TrialRecordHeader()).size();
        for (const JournalTrial& t : full.trials)
            ends.push_back(end += CsvLine(TrialRecordCells(t.record)).size());
        // The lines written again add up to the size of the file. If they did not, the offsets
        // would be wrong and the expectations below with them.
        QCOMPARE(end, whole.size());

        const int perSubject = StepCount(p) * p.trialsPerStep;
        // A fixed seed, so a cut that fails comes again at the next run.
        std::mt19937 random(5);
        // The lowest cut is just after the first subject's last line, as with no complete subject
        // there would be no results. The highest leaves at least one byte off. Both ends can be
        // drawn.
        std::uniform_int_distribution<qsizetype> at(ends[std::size_t(perSubject) - 1],
                                                    whole.size() - 1);
        for (int cut = 0; cut < 20; ++cut) {
            const qsizetype size = at(random);
            const QString copy = dir->path() + QStringLiteral("/cut.csv");
            QFile out(copy);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(whole.left(size));
            out.close();
            // QFile::copy does not overwrite, so the copy of the round before has to go first. The
            // series file is copied whole; the cut concerns the trials.
            QFile::remove(dir->path() + QStringLiteral("/cut_series.csv"));
            QVERIFY(QFile::copy(JournalPathsOf(path).series, dir->path() + "/cut_series.csv"));

            // Counts the lines that end at or before the cut. One that ends exactly there is
            // whole, while a cut between CR and LF leaves it torn.
            const int wholeLines =
                int(std::upper_bound(ends.begin(), ends.end(), size) - ends.begin());
            const ReplayReading replay = ReplayJournal(read(copy));
            QVERIFY2(replay.results, qPrintable(replay.error ? replay.error->text() : ""));
            const ExperimentState& s = replay.results->state;
            // Whole-number division: 40 whole lines are 2 subjects of 18, and the 4 lines over
            // belong to the one left out.
            QCOMPARE(s.SubjectNo, wholeLines / perSubject);
            // Goes through all rows of the matrix, so trials of a subject left out cannot hide in
            // a row beyond the count.
            for (int r = 0; r < kMaxSubjects; ++r)
                QCOMPARE(s.ResultMatrix[std::size_t(r)],
                         r < s.SubjectNo ? live.ResultMatrix[std::size_t(r)]
                                         : decltype(live.ResultMatrix)::value_type{});
            // The line is torn unless the cut falls exactly on the end of one.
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
            run.next(p);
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
    // A random order's journal: its table is the experiment's, each subject
    // (series) ran its own order, the one its run id and number give.
    void randomOrderTableIsTheExperiments_data() {
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("minMs");
        QTest::addColumn<QString>("maxMs");
        QTest::addColumn<QString>("trials");
        QTest::addColumn<int>("subjects");
        QTest::newRow("group, all steps, 5 trials") << true << "55"
                                                    << "990"
                                                    << "5" << 3;
        QTest::newRow("group, 3 trials") << true << "110"
                                         << "440"
                                         << "3" << 4;
        QTest::newRow("group, 20 trials") << true << "550"
                                          << "825"
                                          << "20" << 2;
        QTest::newRow("group, one step") << true << "550"
                                         << "550"
                                         << "2" << 2;
        QTest::newRow("individual, 4 trials") << false << "165"
                                              << "660"
                                              << "4" << 2;
        QTest::newRow("individual, 10 trials") << false << "55"
                                               << "990"
                                               << "10" << 2;
    }
    void randomOrderTableIsTheExperiments() {
        QFETCH(bool, group);
        QFETCH(QString, minMs);
        QFETCH(QString, maxMs);
        QFETCH(QString, trials);
        QFETCH(int, subjects);
        ExperimentParameters p = JournalParams(
            group ? ExperimentForm::Group : ExperimentForm::Individual, minMs, maxMs, trials);
        p.method = ExposureMethod::Random;
        JournalRun run(dir->path(), kStart, 11);
        run.series(p);
        for (int k = 0; k < subjects; ++k) {
            if (k)
                run.next(p);
            run.subject(0.3 + 0.2 * k);
        }
        const Journal j = read(run.trialPath());
        for (int k = 1; k <= subjects; ++k) {
            std::vector<std::int16_t> steps;
            for (const JournalTrial& t : j.trials)
                if (t.record.subject == k)
                    steps.push_back(std::int16_t(t.record.step));
            QCOMPARE(steps, SeriesSteps(p, run.journal.runId(), k));
        }
        const ReplayReading replay = ReplayJournal(j);
        QVERIFY2(replay.results, replay.error ? qPrintable(replay.error->text()) : "");
        const ExperimentState& s = replay.results->state;
        QCOMPARE(s.SubjectNo, subjects);
        QVERIFY(sameCells(s, run.state));
        QCOMPARE(s.ResultMatrix, sharesFromVerdicts(j, p.trialsPerStep, subjects));
        QCOMPARE(s.Params, p);
        QCOMPARE(s.Params.method, ExposureMethod::Random);
        QCOMPARE(replay.results->comparison(), !group);
        QVERIFY(replay.results->notes.isEmpty());
    }

    // Any order of the steps in a random series is counted, each step's
    // trials numbered as they come; a series of the ascending order (and a
    // journal written before there was a method) keeps to its order.
    void anyOrderOfARandomSeries_data() {
        QTest::addColumn<QByteArray>("method"); // the series file's cell; empty: no column
        QTest::addColumn<bool>("accepted");
        QTest::newRow("random") << QByteArray("random") << true;
        QTest::newRow("adaptive") << QByteArray("adaptive") << true;
        QTest::newRow("ascending") << QByteArray("ascending") << false;
        QTest::newRow("no method column") << QByteArray() << false;
    }
    void anyOrderOfARandomSeries() {
        QFETCH(QByteArray, method);
        QFETCH(bool, accepted);
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "330", "4");
        JournalRun run(dir->path(), kStart, 5);
        run.series(p);
        run.subject(0.5);
        run.nextSubject();
        run.subject(0.6);
        const ExperimentState live = run.state;
        // Subject 1's trials step by step in turn: 1 2 3 … 6 1 2 3 … and so on.
        QList<QByteArray> lines = linesOf(run.trialPath());
        std::stable_sort(
            lines.begin() + 1, lines.begin() + 1 + 24,
            [](const QByteArray& a, const QByteArray& b) { return cellOf(a, 3) < cellOf(b, 3); });
        writeLines(run.trialPath(), lines);
        if (method.isEmpty()) {
            QList<QByteArray> series = linesOf(run.seriesPath());
            const qsizetype at = series[0].split(',').indexOf("method");
            QVERIFY(at > 0);
            for (QByteArray& line : series)
                line = line.split(',').mid(0, at).join(',');
            writeLines(run.seriesPath(), series);
        } else {
            setSeriesCell(run.seriesPath(), 2, "method", method);
            // An adaptive series of its 24 trials: its steps as they come.
            if (method == "adaptive")
                setSeriesCell(run.seriesPath(), 2, "adaptive_trials", "24");
        }
        const ReplayReading replay = replayOf(run.trialPath());
        QCOMPARE(bool(replay.results), accepted);
        if (accepted) {
            QVERIFY(sameCells(replay.results->state, live));
            QCOMPARE(replay.results->state.SubjectNo, 2);
            return;
        }
        QCOMPARE(replay.error->problem, JournalProblem::OutOfOrder);
        QCOMPARE(replay.error->line, 3);
        QVERIFY(replay.error->text().endsWith(QStringLiteral(
            "строка 3: опыт не на своём месте: ожидался испытуемый (серия) 1, шаг 1, опыт 2.")));
    }

    // A random series' journal edited by hand or broken is refused at the
    // line where its count goes wrong.
    void randomOrderFaults_data() {
        QTest::addColumn<int>("edit");
        QTest::addColumn<int>("problem");
        enum Edit { DropLastOfAStep, RepeatATrial, StepOutsideTheSeries, TrialNumberSkipped };
        QTest::newRow("a step missing a trial")
            << int(DropLastOfAStep) << int(JournalProblem::OutOfOrder);
        QTest::newRow("a step with an extra trial")
            << int(RepeatATrial) << int(JournalProblem::ExtraTrial);
        QTest::newRow("a step outside the series")
            << int(StepOutsideTheSeries) << int(JournalProblem::OutOfOrder);
        QTest::newRow("a trial numbered past its turn")
            << int(TrialNumberSkipped) << int(JournalProblem::OutOfOrder);
    }
    void randomOrderFaults() {
        QFETCH(int, edit);
        QFETCH(int, problem);
        ExperimentParameters p = JournalParams(ExperimentForm::Group, "110", "330", "3");
        p.method = ExposureMethod::Random;
        JournalRun run(dir->path(), kStart, 9);
        run.series(p);
        run.subject(0.5);
        run.nextSubject();
        run.subject(0.5);
        QList<QByteArray> lines = linesOf(run.trialPath());
        const int perSubject = 5 * 3;
        // Subject 1's last trial and the step it completes.
        const int last = perSubject; // lines[last] is line last + 1
        const int step = cellOf(lines[last], 2);
        int line = 0;
        QString detail;
        switch (edit) {
        case 0:
            lines.removeAt(last);
            // Subject 2 begins where subject 1 still owes that step's last trial.
            line = lineOf(lines, last);
            detail = QStringLiteral("опыт не на своём месте: ожидался испытуемый (серия) 1, "
                                    "шаг %1, опыт 3")
                         .arg(step);
            break;
        case 1: {
            // The first trial that completes its step, once more.
            int full = 1;
            while (cellOf(lines[full], 3) != 3)
                ++full;
            QVERIFY(full < last);
            lines.insert(full + 1, lines[full]);
            line = lineOf(lines, full + 1);
            detail = QStringLiteral("лишний опыт: у испытуемого (серии) 1 шаг %1 уже прошёл все "
                                    "свои 3 опытов")
                         .arg(cellOf(lines[full], 2));
            break;
        }
        case 2: {
            QList<QByteArray> cells = lines[last].split(',');
            cells[2] = "7";
            cells[4] = "385";
            lines[last] = cells.join(',');
            line = lineOf(lines, last);
            detail = QStringLiteral("опыт не на своём месте: ожидался испытуемый (серия) 1, "
                                    "шаг %1, опыт 3")
                         .arg(step);
            break;
        }
        case 3: {
            // The first trial of line 2's step numbered 2.
            QList<QByteArray> cells = lines[1].split(',');
            cells[3] = "2";
            lines[1] = cells.join(',');
            line = lineOf(lines, 1);
            detail = QStringLiteral("опыт не на своём месте: ожидался испытуемый (серия) 1, "
                                    "шаг %1, опыт 1")
                         .arg(cellOf(lines[1], 2));
            break;
        }
        default:
            break;
        }
        writeLines(run.trialPath(), lines);
        const ReplayReading replay = replayOf(run.trialPath());
        QVERIFY(!replay.results);
        QCOMPARE(int(replay.error->problem), problem);
        QCOMPARE(replay.error->line, line);
        QCOMPARE(replay.error->text(), QStringLiteral("Файл «%1», строка %2: %3.")
                                           .arg(QFileInfo(run.trialPath()).fileName())
                                           .arg(line)
                                           .arg(detail));
    }

    // An adaptive journal: each subject (series) its length of trials at the
    // engine's steps; the replay is the live state, cell for cell, each cell
    // the step's rights over its trials.
    void adaptiveTableIsTheExperiments_data() {
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("minMs");
        QTest::addColumn<QString>("maxMs");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("subjects");
        QTest::newRow("group of three, 20, all steps") << true << "55"
                                                       << "990" << 20 << 3;
        QTest::newRow("group of two, 31, steps 4..9") << true << "220"
                                                      << "495" << 31 << 2;
        QTest::newRow("individual, 25") << false << "110"
                                        << "880" << 25 << 2;
    }
    void adaptiveTableIsTheExperiments() {
        QFETCH(bool, group);
        QFETCH(QString, minMs);
        QFETCH(QString, maxMs);
        QFETCH(int, length);
        QFETCH(int, subjects);
        ExperimentParameters p = JournalParams(
            group ? ExperimentForm::Group : ExperimentForm::Individual, minMs, maxMs, "5");
        p.method = ExposureMethod::Adaptive;
        p.adaptiveTrials = length;
        JournalRun run(dir->path(), kStart, 17);
        run.series(p);
        for (int k = 0; k < subjects; ++k) {
            if (k)
                run.next(p);
            run.subject(0.35 + 0.25 * k);
        }
        const ExperimentState& live = run.state;
        QCOMPARE(live.SubjectNo, subjects);
        const Journal j = read(run.trialPath());
        QCOMPARE(int(j.trials.size()), subjects * length);
        for (const JournalSeries& series : j.series)
            QCOMPARE(series.record.params, p);
        // From the verdicts alone: rights over trials, 0 where never run.
        ResultRows shares{};
        std::array<std::array<int, kMaxExposureStep + 1>, kMaxSubjects> right{}, trials{};
        for (const JournalTrial& t : j.trials) {
            const auto r = std::size_t(t.record.subject - 1), step = std::size_t(t.record.step);
            QVERIFY(t.record.step >= MinStep(p) && t.record.step <= MaxStep(p));
            QCOMPARE(t.record.trial, trials[r][step] + 1);
            ++trials[r][step];
            right[r][step] += t.record.right ? 1 : 0;
            shares[r][step] = double(right[r][step]) / trials[r][step];
        }
        const ReplayReading replay = ReplayJournal(j);
        QVERIFY2(replay.results, replay.error ? qPrintable(replay.error->text()) : "");
        const ExperimentState& s = replay.results->state;
        QCOMPARE(s.SubjectNo, live.SubjectNo);
        QVERIFY(sameCells(s, live));
        QCOMPARE(s.ResultMatrix, shares);
        QCOMPARE(s.ExposureStep, live.ExposureStep);
        QCOMPARE(s.TrialNo, live.TrialNo);
        QCOMPARE(s.StepsDone, live.StepsDone);
        QCOMPARE(s.Params, p);
        QCOMPARE(replay.results->comparison(), !group);
        QVERIFY(replay.results->notes.isEmpty());
    }

    // An adaptive series cut short is handled as the other methods' are: a
    // group's subject left out, an individual second series not compared.
    void adaptiveCutShort_data() {
        QTest::addColumn<bool>("group");
        QTest::newRow("group") << true;
        QTest::newRow("individual") << false;
    }
    void adaptiveCutShort() {
        QFETCH(bool, group);
        ExperimentParameters p = JournalParams(
            group ? ExperimentForm::Group : ExperimentForm::Individual, "55", "660", "5");
        p.method = ExposureMethod::Adaptive;
        p.adaptiveTrials = 21;
        JournalRun run(dir->path(), kStart, 4);
        run.series(p);
        run.subject(0.6);
        const ExperimentState live = run.state;
        run.next(p);
        run.partOfSubject(20, 0.6);
        const ReplayReading replay = replayOf(run.trialPath());
        QVERIFY2(replay.results, replay.error ? qPrintable(replay.error->text()) : "");
        QCOMPARE(replay.results->state.SubjectNo, 1);
        QVERIFY(sameCells(replay.results->state, live));
        QCOMPARE(replay.results->secondSeriesIncomplete, !group);
        QCOMPARE(int(replay.results->notes.size()), 1);
        const CompleteSubjects complete = SubjectsOf(read(run.trialPath()));
        QCOMPARE(int(complete.subjects.size()), 1);
        QCOMPARE(int(complete.subjects.front().count), 21);
        QCOMPARE(complete.incompleteSubject, 2);
    }

    // An adaptive journal edited by hand: a step out of its range, a trial
    // numbered past its turn, a subject's trials run into the next.
    void adaptiveFaults_data() {
        QTest::addColumn<int>("edit");
        QTest::newRow("a step outside the series") << 0;
        QTest::newRow("a trial numbered past its turn") << 1;
        QTest::newRow("the first subject a trial short") << 2;
    }
    void adaptiveFaults() {
        QFETCH(int, edit);
        ExperimentParameters p = JournalParams(ExperimentForm::Group, "165", "440", "5");
        p.method = ExposureMethod::Adaptive;
        p.adaptiveTrials = 20;
        JournalRun run(dir->path(), kStart, 8);
        run.series(p);
        run.subject(0.5);
        run.nextSubject();
        run.subject(0.5);
        QList<QByteArray> lines = linesOf(run.trialPath());
        // Record 10 is subject 1's tenth trial.
        QList<QByteArray> cells = lines[10].split(',');
        const int step = cells[2].toInt();
        int trials = 0;
        for (int i = 1; i < 11; ++i)
            trials += cellOf(lines[i], 2) == step ? 1 : 0;
        int line = lineOf(lines, 10);
        QString expected;
        switch (edit) {
        case 0:
            cells[2] = "9";
            cells[4] = "495";
            lines[10] = cells.join(',');
            // The nearest step it might have had, 8, and that step's next trial.
            trials = 1;
            for (int i = 1; i < 10; ++i)
                trials += cellOf(lines[i], 2) == 8 ? 1 : 0;
            expected = QStringLiteral("1, шаг 8, опыт %1").arg(trials);
            break;
        case 1:
            cells[3] = QByteArray::number(trials + 1);
            lines[10] = cells.join(',');
            expected = QStringLiteral("1, шаг %1, опыт %2").arg(step).arg(trials);
            break;
        default: {
            lines.removeAt(20);
            line = lineOf(lines, 20);
            const int next = cellOf(lines[20], 2);
            int done = 1;
            for (int i = 1; i < 20; ++i)
                done += cellOf(lines[i], 2) == next ? 1 : 0;
            expected = QStringLiteral("1, шаг %1, опыт %2").arg(next).arg(done);
            break;
        }
        }
        writeLines(run.trialPath(), lines);
        const ReplayReading replay = replayOf(run.trialPath());
        QVERIFY(!replay.results);
        QCOMPARE(replay.error->problem, JournalProblem::OutOfOrder);
        QCOMPARE(replay.error->line, line);
        QVERIFY2(replay.error->text().endsWith(
                     QStringLiteral("опыт не на своём месте: ожидался испытуемый (серия) ") +
                     expected + "."),
                 qPrintable(replay.error->text()));
    }

    // The length's cell: written for an adaptive series alone and read back;
    // a file from before it opens; a hand-edited value the settings would
    // refuse is refused here too, and an adaptive series cannot do without.
    void adaptiveTrialsCellIsRead_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("cell"); // "-": no such column
        QTest::addColumn<int>("length");      // 0: refused
        QTest::newRow("adaptive, as written") << QByteArray("adaptive") << QByteArray("20") << 20;
        QTest::newRow("adaptive, 400") << QByteArray("adaptive") << QByteArray("400") << 400;
        QTest::newRow("adaptive, blanks") << QByteArray("adaptive") << QByteArray(" 64 ") << 64;
        QTest::newRow("adaptive, 19") << QByteArray("adaptive") << QByteArray("19") << 0;
        QTest::newRow("adaptive, 401") << QByteArray("adaptive") << QByteArray("401") << 0;
        QTest::newRow("adaptive, a fraction") << QByteArray("adaptive") << QByteArray("20.5") << 0;
        QTest::newRow("adaptive, a formula") << QByteArray("adaptive") << QByteArray("'=20+1") << 0;
        QTest::newRow("adaptive, empty") << QByteArray("adaptive") << QByteArray("") << 0;
        QTest::newRow("adaptive, no column") << QByteArray("adaptive") << QByteArray("-") << 0;
        QTest::newRow("ascending, empty") << QByteArray("ascending") << QByteArray("") << 90;
        QTest::newRow("random, empty") << QByteArray("random") << QByteArray("") << 90;
        QTest::newRow("ascending, old file") << QByteArray("ascending") << QByteArray("-") << 90;
        QTest::newRow("random, old file") << QByteArray("random") << QByteArray("-") << 90;
        QTest::newRow("random, garbage") << QByteArray("random") << QByteArray("many") << 0;
    }
    void adaptiveTrialsCellIsRead() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, cell);
        QFETCH(int, length);
        ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "110", "2");
        p.method = *MethodOfKey(QString::fromLatin1(method));
        p.adaptiveTrials = 20;
        JournalRun run(dir->path(), kStart, 3);
        run.series(p);
        run.subject(0.5);
        const QList<QByteArray> written = linesOf(run.seriesPath());
        QVERIFY(written[0].endsWith(",method,adaptive_trials"));
        QVERIFY(written[1].endsWith("," + method + (method == "adaptive" ? ",20" : ",")));
        if (cell == "-") {
            QList<QByteArray> series = written;
            for (QByteArray& line : series)
                line.truncate(line.lastIndexOf(','));
            writeLines(run.seriesPath(), series);
        } else {
            setSeriesCell(run.seriesPath(), 2, "adaptive_trials", cell);
        }
        const JournalReading reading = ReadJournal(run.trialPath());
        QCOMPARE(bool(reading.journal), length > 0);
        if (length > 0) {
            const ExperimentParameters& read = reading.journal->series.front().record.params;
            QCOMPARE(read.method, p.method);
            QCOMPARE(read.adaptiveTrials, length);
            return;
        }
        QCOMPARE(reading.error->problem, JournalProblem::BadValue);
        QCOMPARE(reading.error->file, run.seriesPath());
        QCOMPARE(reading.error->line, 2);
        QVERIFY(reading.error->text().contains(QStringLiteral("«adaptive_trials»")));
    }

    // The method's cell holds one of the two; an old file has none.
    void methodCellIsRead_data() {
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<bool>("read");
        QTest::newRow("ascending") << QByteArray("ascending") << true;
        QTest::newRow("random") << QByteArray("random") << true;
        QTest::newRow("empty: as before") << QByteArray("") << true;
        QTest::newRow("capitals") << QByteArray("Random") << false;
        QTest::newRow("another word") << QByteArray("shuffled") << false;
        QTest::newRow("a formula") << QByteArray("'=1+1") << false;
    }
    void methodCellIsRead() {
        QFETCH(QByteArray, cell);
        QFETCH(bool, read);
        JournalRun run(dir->path(), kStart, 3);
        run.series(JournalParams(ExperimentForm::Group, "55", "110", "2"));
        run.subject(0.5);
        setSeriesCell(run.seriesPath(), 2, "method", cell);
        const JournalReading reading = ReadJournal(run.trialPath());
        QCOMPARE(bool(reading.journal), read);
        if (read) {
            QCOMPARE(reading.journal->series.front().record.params.method,
                     cell == "random" ? ExposureMethod::Random : ExposureMethod::Ascending);
            return;
        }
        QCOMPARE(reading.error->problem, JournalProblem::BadValue);
        QCOMPARE(reading.error->file, run.seriesPath());
        QCOMPARE(reading.error->line, 2);
    }
};

// The replay needs no window either. Running the tests directly with a function's name, and a
// row's name after a colon, repeats a single case.
QTEST_GUILESS_MAIN(TestJournalReplay)
#include "tst_journalreplay.moc"
