// A classroom's group journals made one group: the subjects in the order the
// runs began, each run's together, a run copied twice counted once, and the
// files that cannot make one table refused by name.

#include "JournalRuns.h"
#include "Shares.h"
#include "TestFiles.h"
#include "journal/CsvReader.h"
#include "journal/JournalMerge.h"
#include "results/ComparisonTest.h"
#include "shown/ShownResults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <sys/stat.h>

using namespace TestSupport;

namespace {

// Writes group journals with known answers into a temporary folder, opens several at once with
// OpenJournals and checks the table, file order, notes or refusal that comes back. The expected
// table is worked out separately by expectedRows, which counts verdicts in the trial files, so the
// merge is not checked against itself. plainRun supplies files simple enough for that count, and
// labelRun and copyJournal then alter or duplicate them to stage the same run under two names. A
// last group of checks writes a merged journal and opens it again. This start time is the base
// from which runs are set apart by seconds.
const QDateTime kNine(QDate(2026, 12, 23), QTime(9, 0, 0, 0), QTimeZone(3 * 3600));

// Gives a journal's series this value, in its column or in one added; or
// takes the column out, as in a file of an earlier version.
void editSeries(const QString& seriesPath, const QByteArray& column, const QByteArray& value,
                bool remove = false) {
    QList<QByteArray> lines = contents(seriesPath).split('\n');
    const int at = int(lines[0].chopped(1).split(',').indexOf(column));
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        QList<QByteArray> cells = lines[i].chopped(1).split(',');
        if (remove) {
            if (at >= 0)
                cells.removeAt(at);
        } else if (at < 0) {
            cells << (i == 0 ? column : value);
        } else if (i > 0) {
            cells[at] = value;
        }
        lines[i] = cells.join(',') + '\r';
    }
    write(seriesPath, lines.join('\n'));
}

// Marks a journal's series adaptive, of this length, as by hand.
void markAdaptive(const QString& seriesPath, int trials) {
    editSeries(seriesPath, "method", "adaptive");
    editSeries(seriesPath, "adaptive_trials", QByteArray::number(trials));
}

// Gives a journal's series this run id, in its column or in one added.
void labelRun(const QString& seriesPath, const QByteArray& runId) {
    editSeries(seriesPath, "run_id", runId);
}

// A journal copied under another name, its first `lines` lines (all: -1).
QString copyJournal(const QString& trialPath, const QString& to, int lines = -1) {
    const JournalPaths from = JournalPathsOf(trialPath);
    const JournalPaths into = JournalPathsOf(to);
    QByteArray trials = contents(from.trials);
    // The header counts as a line, so 1 keeps the header alone. The file must hold at least this
    // many line ends, as each step searches on from the end of the line before.
    if (lines >= 0) {
        qsizetype end = 0;
        for (int i = 0; i < lines; ++i)
            end = trials.indexOf("\r\n", end) + 2;
        trials.truncate(end);
    }
    write(into.trials, trials);
    // The series file is copied whole even when the trials are cut, so a shortened copy still
    // carries the run id of its source.
    write(into.series, contents(from.series));
    return into.trials;
}

// The table of one experiment with all the files' subjects, in the given
// order, worked out from the trials' verdicts alone.
ResultRows expectedRows(const QStringList& filesInOrder, int trialsPerStep, int* subjects) {
    ResultRows rows{};
    // Starts before the first row because flush moves on before it writes. The count of subjects
    // is therefore row + 1, which is 0 when no trial was found.
    int row = -1;
    for (const QString& path : filesInOrder) {
        QList<QByteArray> lines = contents(path).split('\n');
        int lastSubject = 0;
        // Indexed by exposure step from 1, hence the extra element; index 0 stays unused. It is
        // declared inside the loop together with lastSubject, so each file starts afresh and its
        // subject 1 opens a new row even if the file before also ended with subject 1.
        std::array<int, kMaxExposureStep + 1> right{};
        const auto flush = [&] {
            // 0 means that no trial has been read yet in this file. Without this the first change
            // of subject would write an empty row.
            if (lastSubject == 0)
                return;
            ++row;
            for (int s = 1; s <= kMaxExposureStep; ++s)
                rows[std::size_t(row)][std::size_t(s)] =
                    share(right[std::size_t(s)], trialsPerStep);
            right = {};
        };
        // Lines of the files the suites write hold no quoted line ends when
        // the stimuli are plain, as plainRun makes them.
        for (int i = 1; i < lines.size(); ++i) {
            // The cells used are 1 for the subject, 2 for the step and 11 for the verdict. A line
            // with fewer than 12 cells, such as the empty piece after the last line end, is passed
            // over.
            const QList<QByteArray> cells = lines[i].split(',');
            if (cells.size() < 12)
                continue;
            const int subject = cells[1].toInt();
            if (subject != lastSubject) {
                flush();
                lastSubject = subject;
            }
            if (cells[11] == "right")
                ++right[std::size_t(cells[2].toInt())];
        }
        // A row is otherwise written when the next subject appears, and the last subject of a file
        // has none after it.
        flush();
    }
    *subjects = row + 1;
    return rows;
}

} // namespace

class TestJournalMerge : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    QString path(const QString& name) const { return dir->path() + QLatin1Char('/') + name; }

    // A group run whose trials all show "4711", so that each line of its file
    // is one trial.
    QString plainRun(const QString& folder, const QDateTime& start, int subjects,
                     const ExperimentParameters& p, unsigned seed) {
        QDir().mkpath(folder);
        JournalRun run(folder, start, seed);
        run.series(p);
        std::mt19937 random(seed);
        for (int k = 0; k < subjects; ++k) {
            if (k)
                run.nextSubject();
            std::bernoulli_distribution right(0.25 + 0.1 * k);
            AnswerOutcome outcome;
            do {
                run.journal.TrialStarts(start);
                run.state.Stimulus = "4711";
                const bool r = right(random);
                run.journal.TrialAnswered(RecordTrial(run.state, r ? "4711" : "", r, start));
                outcome = CountAnswer(run.state, r, p, run.state.Steps);
            } while (outcome != AnswerOutcome::SubjectComplete);
        }
        return run.trialPath();
    }

    // A journal of the given kind: "ascending", "random" as the program
    // writes them; "adaptive" an ascending one marked adaptive, its length
    // its trials (an adaptive series whose steps came in that order); "old"
    // an ascending one of a version before the method column.
    QString journalOfKind(const QString& kind, const QString& folder, const QDateTime& start,
                          unsigned seed) {
        ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "330", "4");
        if (kind == u"random")
            p.method = ExposureMethod::Random;
        const QString trials = plainRun(folder, start, 2, p, seed);
        const QString series = JournalPathsOf(trials).series;
        if (kind == u"adaptive")
            markAdaptive(series, StepCount(p) * p.trialsPerStep);
        if (kind == u"old")
            editSeries(series, "method", {}, true);
        return trials;
    }

private slots:
    // Runs before each test function and each data row. Replacing the pointer deletes the folder
    // before it with its files, so tests can reuse names such as pc1.
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    // An adaptive journal merges with adaptive ones alone: beside any other,
    // earlier or later, one of an older version too, it is refused by name.
    void adaptiveMergesOnlyWithAdaptive_data() {
        QTest::addColumn<QStringList>("kinds"); // in the order the runs began
        QTest::addColumn<int>("differs");       // the first that differs from the first
        QTest::addColumn<QString>("methods");
        const QString ascending = QStringLiteral("по возрастанию и адаптивный (QUEST+)");
        const QString adaptive = QStringLiteral("адаптивный (QUEST+) и по возрастанию");
        QTest::newRow("ascending, then adaptive")
            << QStringList{"ascending", "adaptive"} << 1 << ascending;
        QTest::newRow("adaptive, then ascending")
            << QStringList{"adaptive", "ascending"} << 1 << adaptive;
        QTest::newRow("random, then adaptive")
            << QStringList{"random", "adaptive"} << 1
            << QStringLiteral("в случайном порядке и адаптивный (QUEST+)");
        QTest::newRow("adaptive, then random")
            << QStringList{"adaptive", "random"} << 1
            << QStringLiteral("адаптивный (QUEST+) и в случайном порядке");
        QTest::newRow("two adaptive, then ascending")
            << QStringList{"adaptive", "adaptive", "ascending"} << 2 << adaptive;
        QTest::newRow("adaptive, then a file before the method column")
            << QStringList{"adaptive", "old"} << 1 << adaptive;
        QTest::newRow("ascending, random, then adaptive")
            << QStringList{"ascending", "random", "adaptive"} << 2 << ascending;
        QTest::newRow("a file before the method column, then adaptive")
            << QStringList{"old", "adaptive"} << 1 << ascending;
    }
    void adaptiveMergesOnlyWithAdaptive() {
        QFETCH(QStringList, kinds);
        QFETCH(int, differs);
        QFETCH(QString, methods);
        QStringList files;
        for (int i = 0; i < kinds.size(); ++i)
            files << journalOfKind(kinds[i], path(QStringLiteral("pc%1").arg(i)),
                                   kNine.addSecs(60 * i), unsigned(i + 1));
        std::reverse(files.begin(), files.end());
        const OpenedJournals opened = OpenJournals(files);
        QVERIFY(!opened.results);
        const QString first = QFileInfo(files.back()).fileName();
        const QString other = QFileInfo(files[files.size() - 1 - differs]).fileName();
        QCOMPARE(opened.error, QStringLiteral("Файлы «%1» и «%2» нельзя объединить: разные методы "
                                              "(%3); журналы адаптивного метода объединяются "
                                              "только между собой.")
                                   .arg(first, other, methods));
    }

    // Adaptive journals of different lengths make one group: each row counts
    // the trials its journal has at each step, whatever the box of N held.
    void adaptiveJournalsOfDifferentLengthsMerge_data() {
        QTest::addColumn<int>("firstN"); // trials per step, 4 steps
        QTest::addColumn<int>("secondN");
        QTest::newRow("20 and 32 trials") << 5 << 8;
        QTest::newRow("32 and 20 trials") << 8 << 5;
        QTest::newRow("both 24 trials") << 6 << 6;
    }
    void adaptiveJournalsOfDifferentLengthsMerge() {
        QFETCH(int, firstN);
        QFETCH(int, secondN);
        // Ascending trials, each step its N, so that each row's counts are
        // known from its file.
        const ExperimentParameters p1 =
            JournalParams(ExperimentForm::Group, "55", "220", QString::number(firstN));
        const ExperimentParameters p2 =
            JournalParams(ExperimentForm::Group, "55", "220", QString::number(secondN));
        const QString a = plainRun(path("pc1"), kNine, 2, p1, 1);
        const QString b = plainRun(path("pc2"), kNine.addSecs(60), 3, p2, 2);
        markAdaptive(JournalPathsOf(a).series, 4 * firstN);
        markAdaptive(JournalPathsOf(b).series, 4 * secondN);
        const OpenedJournals opened = OpenJournals({b, a});
        QVERIFY2(opened.results, qPrintable(opened.error));
        QCOMPARE(opened.results->files, (QStringList{a, b}));
        QCOMPARE(opened.results->state.SubjectNo, 5);
        int first = 0;
        int second = 0;
        const ResultRows rowsA = expectedRows({a}, firstN, &first);
        const ResultRows rowsB = expectedRows({b}, secondN, &second);
        QCOMPARE(first, 2);
        QCOMPARE(second, 3);
        for (int row = 0; row < 5; ++row)
            QCOMPARE(opened.results->state.ResultMatrix[std::size_t(row)],
                     row < 2 ? rowsA[std::size_t(row)] : rowsB[std::size_t(row - 2)]);
        const ShownResultsPtr shown = ShownFromJournals(opened);
        QCOMPARE(int(shown->rows.size()), 5);
        for (int row = 0; row < 5; ++row) {
            QCOMPARE(shown->rows[std::size_t(row)].method(), ExposureMethod::Adaptive);
            for (const StepCounts& c : shown->rows[std::size_t(row)].counts)
                QCOMPARE(c.trials, row < 2 ? firstN : secondN);
        }
    }

    void threeRunsMakeOneExperiment() {
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, "110", "550", "4");
        ExperimentParameters other = p;
        other.symbolColour = 0xFF00FF00;
        other.layout = LayoutKind::Cross;
        other.texts.layout = QStringLiteral("Крест");
        // Three PCs; the second began first. Given in no particular order.
        const QString a = plainRun(path("pc1"), kNine.addSecs(600), 2, p, 1);
        const QString b = plainRun(path("pc2"), kNine, 3, other, 2);
        const QString c = plainRun(path("pc3"), kNine.addSecs(1200), 4, p, 3);
        const OpenedJournals opened = OpenJournals({a, c, b});
        QVERIFY2(opened.results, qPrintable(opened.error));
        const JournalResults& r = *opened.results;

        int subjects = 0;
        const ResultRows expected = expectedRows({b, a, c}, 4, &subjects);
        QCOMPARE(subjects, 9);
        QCOMPARE(r.state.SubjectNo, 9);
        QCOMPARE(r.state.ResultMatrix, expected);
        QCOMPARE(r.files, (QStringList{b, a, c}));
        QCOMPARE(r.params(), other); // the first run's
        QCOMPARE(int(opened.subjects.size()), 9);
        QCOMPARE(opened.subjects[3].journal, 1); // a's first subject is the fourth
        QCOMPARE(opened.subjects[3].subject, 1);
        // What differs but leaves the table as it is, listed.
        const QString first = QFileInfo(b).fileName();
        QCOMPARE(r.notes,
                 (QStringList{QStringLiteral("Файлы «%1» и «%2» различаются: цвета, тип формуляра, "
                                             "вероятность угадывания (каждый испытуемый "
                                             "аппроксимирован со своей).")
                                  .arg(first, QFileInfo(a).fileName()),
                              QStringLiteral("Файлы «%1» и «%2» различаются: цвета, тип формуляра, "
                                             "вероятность угадывания (каждый испытуемый "
                                             "аппроксимирован со своей).")
                                  .arg(first, QFileInfo(c).fileName())}));
    }

    // A group of the random order merges with one of the ascending of the
    // same steps and N: the same table as each alone, the difference
    // listed, each row with its own method, in the merged journal too.
    void randomOrderMergesWithAscending() {
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "330", "3");
        ExperimentParameters random = p;
        random.method = ExposureMethod::Random;
        const QString a = plainRun(path("pc1"), kNine, 2, p, 1);
        const QString b = plainRun(path("pc2"), kNine.addSecs(60), 3, random, 2);
        const OpenedJournals opened = OpenJournals({b, a});
        QVERIFY2(opened.results, qPrintable(opened.error));
        int subjects = 0;
        QCOMPARE(opened.results->state.ResultMatrix, expectedRows({a, b}, 3, &subjects));
        QCOMPARE(subjects, 5);
        QCOMPARE(opened.results->notes,
                 QStringList{QStringLiteral("Файлы «%1» и «%2» различаются: порядок экспозиций.")
                                 .arg(QFileInfo(a).fileName(), QFileInfo(b).fileName())});
        const ShownResultsPtr shown = ShownFromJournals(opened);
        QList<ExposureMethod> methods;
        for (const ShownRow& row : shown->rows)
            methods << row.method();
        const QList<ExposureMethod> expected{ExposureMethod::Ascending, ExposureMethod::Ascending,
                                             ExposureMethod::Random, ExposureMethod::Random,
                                             ExposureMethod::Random};
        QCOMPARE(methods, expected);
        QCOMPARE(MethodsLine(*shown), QStringLiteral("Порядок экспозиций: по возрастанию (1, 2), "
                                                     "в случайном порядке (3, 4, 5)"));

        const QString out = path("merged.csv");
        QVERIFY(!WriteMergedJournal(*shown, out));
        const OpenedJournals again = OpenJournals({out});
        QVERIFY2(again.results, qPrintable(again.error));
        QCOMPARE(again.results->state.ResultMatrix, opened.results->state.ResultMatrix);
        methods.clear();
        const ShownResultsPtr reopened = ShownFromJournals(again);
        for (const ShownRow& row : reopened->rows)
            methods << row.method();
        QCOMPARE(methods, expected);
    }

    // Two groups of the adaptive method: each subject's row as its run left
    // it, its counts its own trials step by step; the merged journal keeps
    // the method and the length, and opens again to the same table.
    void adaptiveGroupsMerge() {
        ExperimentParameters p = JournalParams(ExperimentForm::Group, "110", "770", "5");
        p.method = ExposureMethod::Adaptive;
        p.adaptiveTrials = 22;
        ExperimentState liveA, liveB;
        const QString a = GroupJournal(path("pc1"), kNine, 2, p, 3, &liveA);
        const QString b = GroupJournal(path("pc2"), kNine.addSecs(60), 3, p, 4, &liveB);
        const OpenedJournals opened = OpenJournals({b, a});
        QVERIFY2(opened.results, qPrintable(opened.error));
        const ExperimentState& s = opened.results->state;
        QCOMPARE(s.SubjectNo, 5);
        for (int k = 0; k < 5; ++k)
            QCOMPARE(s.ResultMatrix[std::size_t(k)], k < 2
                                                         ? liveA.ResultMatrix[std::size_t(k)]
                                                         : liveB.ResultMatrix[std::size_t(k - 2)]);
        const ShownResultsPtr shown = ShownFromJournals(opened);
        QCOMPARE(int(shown->rows.size()), 5);
        for (const ShownRow& row : shown->rows) {
            QCOMPARE(row.method(), ExposureMethod::Adaptive);
            int trials = 0;
            for (const StepCounts& c : row.counts) {
                QCOMPARE(exact(s.ResultMatrix[std::size_t(row.number - 1)][std::size_t(c.step)]),
                         exact(double(c.right) / c.trials));
                trials += c.trials;
            }
            QCOMPARE(trials, 22);
        }
        QCOMPARE(MethodsLine(*shown), QStringLiteral("Порядок экспозиций: адаптивный (QUEST+)"));

        const QString out = path("merged.csv");
        QVERIFY(!WriteMergedJournal(*shown, out));
        const OpenedJournals again = OpenJournals({out});
        QVERIFY2(again.results, qPrintable(again.error));
        QCOMPARE(again.results->state.ResultMatrix, s.ResultMatrix);
        QCOMPARE(again.results->params().method, ExposureMethod::Adaptive);
        QCOMPARE(again.results->params().adaptiveTrials, 22);
        const ShownResultsPtr reopened = ShownFromJournals(again);
        for (std::size_t k = 0; k < 5; ++k)
            QCOMPARE(reopened->rows[k].counts, shown->rows[k].counts);
    }

    // One file named twice (either of its two files), read once.
    void oneFileNamedTwice() {
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "110", "2");
        const QString a = plainRun(path("pc1"), kNine, 2, p, 8);
        // Three names lead to one journal: its trials, its series file and its trials again.
        // Counting them separately would give 6 subjects instead of 2.
        const OpenedJournals opened = OpenJournals({a, JournalPathsOf(a).series, a});
        QVERIFY(opened.results);
        QCOMPARE(opened.results->state.SubjectNo, 2);
        QCOMPARE(opened.results->files, QStringList{a});
    }

    // Equal start times: the file names decide.
    void sameStartOrderedByName() {
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "110", "2");
        // The run passed first gets the later name, so neither the order of the list nor the equal
        // start can put a.csv in front. The runs have 1 and 2 subjects, which makes a wrong order
        // visible in the table.
        const QString x = copyJournal(plainRun(path("x"), kNine, 1, p, 4), path("b.csv"));
        const QString y = copyJournal(plainRun(path("y"), kNine, 2, p, 5), path("a.csv"));
        const OpenedJournals opened = OpenJournals({x, y});
        QVERIFY(opened.results);
        QCOMPARE(opened.results->files, (QStringList{y, x}));
        int subjects = 0;
        QCOMPARE(opened.results->state.ResultMatrix, expectedRows({y, x}, 2, &subjects));
        QCOMPARE(opened.results->state.SubjectNo, 3);
    }

    // The same file under two names (one an earlier copy with fewer
    // subjects): counted once, from the fuller one, and said so.
    void sameRunCountedOnce() {
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "165", "2");
        const QString run = plainRun(path("pc1"), kNine, 3, p, 6);
        // The id must be set before the copy is made, since copyJournal takes the series file as
        // it stands and both names then carry the same run.
        labelRun(JournalPathsOf(run).series, "5f0c1d2e-0000-4000-8000-00000000abcd");
        // One header line and two whole subjects of 3 steps (55, 110 and 165 ms) with 2 trials
        // each: 1 + 12 = 13 lines. The full run has three subjects.
        const QString early = copyJournal(run, path("early.csv"), 1 + 2 * 3 * 2);
        const QString other = plainRun(path("pc2"), kNine.addSecs(60), 2, p, 7);
        labelRun(JournalPathsOf(other).series, "11111111-2222-4333-8444-555555555555");
        const OpenedJournals opened = OpenJournals({early, other, run});
        QVERIFY2(opened.results, qPrintable(opened.error));
        // 3 from the full run and 2 from the other; adding the early copy as well would give 7.
        // The early copy is passed first, so its place in the list does not make it the one that
        // is kept.
        QCOMPARE(opened.results->state.SubjectNo, 5);
        QCOMPARE(opened.results->files, (QStringList{run, other}));
        int subjects = 0;
        QCOMPARE(opened.results->state.ResultMatrix, expectedRows({run, other}, 2, &subjects));
        const QString runName = QFileInfo(run).fileName();
        // A single arg call fills both places, because it replaces every occurrence of the lowest
        // numbered marker.
        QCOMPARE(opened.results->notes,
                 QStringList{QStringLiteral("Файлы «%1», «early.csv» — записи одного и того же "
                                            "опыта; он учтён один раз (по файлу «%1»).")
                                 .arg(runName)});
    }

    // The times and the trial count describe the third run alone. The first two are always group
    // runs of 55 to 165 ms with 2 trials, so the third is the one that does not fit, except in the
    // last row, where the total is too large.
    void refusals_data() {
        QTest::addColumn<QString>("minMs");
        QTest::addColumn<QString>("maxMs");
        QTest::addColumn<QString>("trials");
        QTest::addColumn<bool>("individual");
        QTest::addColumn<int>("subjects");    // of each of three runs
        QTest::addColumn<QString>("message"); // %1, %2: the first file and the one that differs
        QTest::newRow("steps") << "55"
                               << "220"
                               << "2" << false << 1
                               << "Файлы «%1» и «%2» нельзя объединить: разные экспозиции (55–165 "
                                  "мс и 55–220 мс).";
        QTest::newRow("steps, the first") << "110"
                                          << "165"
                                          << "2" << false << 1
                                          << "Файлы «%1» и «%2» нельзя объединить: разные "
                                             "экспозиции (55–165 мс и 110–165 мс).";
        QTest::newRow("trials per step") << "55"
                                         << "165"
                                         << "3" << false << 1
                                         << "Файлы «%1» и «%2» нельзя объединить: разное "
                                            "количество опытов (2 и 3).";
        QTest::newRow("an individual journal")
            << "55"
            << "165"
            << "2" << true << 1
            << "Объединить можно только журналы групповой формы; файл «%2» — журнал "
               "индивидуальной формы.";
        // Three runs of 34 make 102 subjects, while 33 each would make 99 and still fit. The
        // settings are equal here, so nothing but the size can cause the refusal.
        QTest::newRow("101 subjects") << "55"
                                      << "165"
                                      << "2" << false << 34
                                      << "В выбранных журналах 102 испытуемых, а таблица "
                                         "вмещает не более 100.";
    }
    void refusals() {
        QFETCH(QString, minMs);
        QFETCH(QString, maxMs);
        QFETCH(QString, trials);
        QFETCH(bool, individual);
        QFETCH(int, subjects);
        QFETCH(QString, message);
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "165", "2");
        const ExperimentParameters odd = JournalParams(
            individual ? ExperimentForm::Individual : ExperimentForm::Group, minMs, maxMs, trials);
        const QString first = plainRun(path("pc1"), kNine, subjects, p, 1);
        const QString second = plainRun(path("pc2"), kNine.addSecs(60), subjects, p, 2);
        QString third;
        if (individual) {
            JournalRun run(path("pc3"), kNine.addSecs(120));
            QDir().mkpath(path("pc3"));
            run.series(odd);
            run.subject(0.5);
            third = run.trialPath();
        } else {
            third = plainRun(path("pc3"), kNine.addSecs(120), subjects, odd, 3);
        }
        // Passed in reverse, yet the message must name the earliest run as the first file: the
        // comparison follows the start times.
        const OpenedJournals opened = OpenJournals({third, second, first});
        QVERIFY(!opened.results);
        // The markers are replaced by hand because arg fills the lowest one present. In the row
        // for an individual journal, whose text has only %2, it would put the first file's name
        // there.
        QCOMPARE(opened.error, QString(message)
                                   .replace(QStringLiteral("%1"), QFileInfo(first).fileName())
                                   .replace(QStringLiteral("%2"), QFileInfo(third).fileName()));
    }

    void nothingToShow() {
        // An empty list gets a message of its own and names no file.
        QCOMPARE(OpenJournals({}).error, QStringLiteral("Не выбрано ни одного журнала."));
        // Two PCs that crashed in their first subject.
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "110", "2");
        QStringList crashed;
        for (int k = 0; k < 2; ++k) {
            QDir().mkpath(path(QString::number(k)));
            // The starts lie one second apart, so it is settled which file is the earliest and
            // therefore named in the error below.
            JournalRun run(path(QString::number(k)), kNine.addSecs(k));
            run.series(p);
            run.partOfSubject(3, 0.5);
            crashed << run.trialPath();
        }
        const OpenedJournals opened = OpenJournals(crashed);
        QVERIFY(!opened.results);
        QCOMPARE(opened.error,
                 QStringLiteral("Файл «%1»: ни один испытуемый не прошёл все экспозиции.")
                     .arg(QFileInfo(crashed[0]).fileName()));
    }

    // A file that cannot be read is named with its fault: alone it is the
    // answer, beside one that can it is left out and listed.
    void aFileThatCannotBeReadIsNamed() {
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "165", "2");
        const QString good = plainRun(path("pc1"), kNine, 1, p, 1);
        write(path("bad.csv"), "form,subject\r\n");
        const QString fault =
            QStringLiteral("Файл «bad.csv», строка 1: в заголовке нет столбца «step».");
        const OpenedJournals alone = OpenJournals({path("bad.csv")});
        QVERIFY(!alone.results);
        QCOMPARE(alone.error, fault);
        const OpenedJournals opened = OpenJournals({good, path("bad.csv")});
        QVERIFY(opened.results);
        QCOMPARE(opened.results->files, QStringList{good});
        QCOMPARE(opened.results->notes,
                 (QStringList{QStringLiteral("Файлы, которые не удалось прочитать, не открыты:"),
                              fault}));
    }

    // The merged trials as one journal, with the file each came from; it
    // opens again to the same table.
    void mergedTrialsWrittenAsOneJournal() {
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "330", "3");
        const QString a = GroupJournal(path("."), kNine, 2, p, 1);
        const QString b = GroupJournal(path("."), kNine.addSecs(60), 3, p, 2);
        const OpenedJournals merged = OpenJournals({a, b});
        QVERIFY(merged.results);
        const QString out = path("merged.csv");
        const std::optional<QString> error = WriteMergedJournal(*ShownFromJournals(merged), out);
        QVERIFY2(!error, qPrintable(error.value_or(QString())));

        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(out).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 0777), 0600);
        QVERIFY(QDir(dir->path())
                    .entryList(QStringList{".*part*"}, QDir::Hidden | QDir::Files)
                    .isEmpty());

        const JournalReading reading = ReadJournal(out);
        QVERIFY2(reading.journal, qPrintable(reading.error ? reading.error->text() : QString()));
        QCOMPARE(contents(out).left(contents(out).indexOf("\r\n")),
                 (TrialRecordHeader() << "source"
                                      << "source_run_id"
                                      << "source_subject")
                     .join(',')
                     .toUtf8());
        const OpenedJournals again = OpenJournals({out});
        QVERIFY(again.results);
        QCOMPARE(again.results->state.SubjectNo, 5);
        QCOMPARE(again.results->state.ResultMatrix, merged.results->state.ResultMatrix);
        QCOMPARE(again.results->params(), merged.results->params());

        // Each line names its file; the subjects numbered as in the table.
        const CsvTable table = ReadCsv(contents(out));
        QCOMPARE(int(table.rows.size()), 1 + 5 * 6 * 3);
        const QString aName = QFileInfo(a).fileName(), bName = QFileInfo(b).fileName();
        const QString aRun = ReadJournal(a).journal->runId(),
                      bRun = ReadJournal(b).journal->runId();
        const qsizetype source = TrialRecordHeader().size();
        // The file, the run and the subject there each trial was recorded as.
        const auto origin = [&](std::size_t row) { return table.rows[row].cells.mid(source); };
        QCOMPARE(origin(1), (QStringList{aName, aRun, "1"}));
        QCOMPARE(table.rows[1].cells[1], QStringLiteral("1"));
        QCOMPARE(origin(2 * 18 + 1), (QStringList{bName, bRun, "1"}));
        QCOMPARE(table.rows[2 * 18 + 1].cells[1], QStringLiteral("3"));
        QCOMPARE(origin(table.rows.size() - 1), (QStringList{bName, bRun, "3"}));
        QCOMPARE(table.rows.back().cells[1], QStringLiteral("5"));
    }

    // A teacher selects every file of the collection folder: the merged
    // journal saved earlier and the journals it was made of. Each subject is
    // counted once, and the files that overlapped are named.
    void mergedJournalOpenedWithItsSources() {
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "165", "2");
        const QString a = GroupJournal(path("."), kNine, 2, p, 1);
        const QString b = GroupJournal(path("."), kNine.addSecs(60), 3, p, 2);
        const OpenedJournals merged = OpenJournals({a, b});
        QVERIFY(merged.results);
        const QString out = path("merged.csv");
        QCOMPARE(WriteMergedJournal(*ShownFromJournals(merged), out), std::nullopt);

        const OpenedJournals all = OpenJournals({out, a, b});
        QVERIFY2(all.results, qPrintable(all.error));
        QCOMPARE(all.results->state.SubjectNo, 5);
        QCOMPARE(all.results->state.ResultMatrix, merged.results->state.ResultMatrix);
        QCOMPARE(all.results->notes,
                 QStringList{QStringLiteral("Файл «merged.csv» содержит испытуемых, которые уже "
                                            "есть в файлах «%1», «%2»; каждый учтён один раз.")
                                 .arg(QFileInfo(a).fileName(), QFileInfo(b).fileName())});

        // Saved twice, the same merge is one run.
        const QString again = path("again.csv");
        QCOMPARE(WriteMergedJournal(*ShownFromJournals(merged), again), std::nullopt);
        const JournalReading first = ReadJournal(out), second = ReadJournal(again);
        QVERIFY(first.journal && second.journal);
        QVERIFY(!first.journal->runId().isEmpty());
        QCOMPARE(first.journal->runId(), second.journal->runId());
        QVERIFY(first.journal->runId() != ReadJournal(a).journal->runId());
        const OpenedJournals twice = OpenJournals({out, again});
        QVERIFY2(twice.results, qPrintable(twice.error));
        QCOMPARE(twice.results->state.SubjectNo, 5);
    }

    // A merged journal saved before its sources were recorded (a `source`
    // column of file names alone, a run id of its own) still opens.
    void mergedJournalOfEarlierVersionOpens() {
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "165", "2");
        const QString a = plainRun(path("pc1"), kNine, 2, p, 1);
        const QString b = plainRun(path("pc2"), kNine.addSecs(60), 1, p, 2);
        const QString out = path("old.csv");
        // Trials of today's columns and `source`; a series line of the group.
        QByteArray trials = (TrialRecordHeader() << "source").join(',').toUtf8() + "\r\n";
        int subject = 0;
        for (const QString& from : {a, b}) {
            const QList<QByteArray> lines = contents(from).split('\n');
            int last = 0;
            for (int i = 1; i < lines.size(); ++i) {
                if (lines[i].isEmpty())
                    continue;
                QList<QByteArray> cells = lines[i].chopped(1).split(',');
                if (cells[1].toInt() != last) {
                    last = cells[1].toInt();
                    ++subject;
                }
                cells[1] = QByteArray::number(subject);
                trials += cells.join(',') + ',' + QFileInfo(from).fileName().toUtf8() + "\r\n";
            }
        }
        write(out, trials);
        write(JournalPathsOf(out).series, contents(JournalPathsOf(a).series));
        labelRun(JournalPathsOf(out).series, "0b1e0000-0000-4000-8000-000000000001");
        const OpenedJournals opened = OpenJournals({out});
        QVERIFY2(opened.results, qPrintable(opened.error));
        QCOMPARE(opened.results->state.SubjectNo, 3);
        const OpenedJournals sources = OpenJournals({a, b});
        QCOMPARE(opened.results->state.ResultMatrix, sources.results->state.ResultMatrix);
    }

    // Thirty files chosen at once, one of them broken: the other twenty-nine
    // open, and the broken one is named with its line and fault.
    void oneBrokenFileOfThirty() {
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "110", "2");
        QStringList files;
        for (int k = 0; k < 29; ++k)
            files << plainRun(path(QString::number(k)), kNine.addSecs(60 * k), 1, p, unsigned(k));
        const QString broken = plainRun(path("broken"), kNine.addSecs(3600), 1, p, 99);
        QByteArray bytes = contents(broken);
        bytes.replace(",right,", ",maybe,");
        bytes.replace(",wrong,", ",maybe,");
        write(broken, bytes);
        files.insert(13, broken);
        const OpenedJournals opened = OpenJournals(files);
        QVERIFY2(opened.results, qPrintable(opened.error));
        QCOMPARE(opened.results->state.SubjectNo, 29);
        QCOMPARE(opened.results->files.size(), 29);
        QVERIFY(!opened.results->files.contains(broken));
        const JournalReading alone = ReadJournal(broken);
        QVERIFY(alone.error);
        QVERIFY(alone.error->line > 1);
        QVERIFY2(opened.results->notes.contains(alone.error->text()),
                 qPrintable(opened.results->notes.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestJournalMerge)
#include "tst_journalmerge.moc"
