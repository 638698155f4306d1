// A journal read back from the files the writer made: every value as it was
// recorded, columns found by name, and a clear answer for each way a file can
// be wrong.

#include "JournalRuns.h"
#include "TestFiles.h"
#include "journal/JournalReader.h"
#include "results/Csv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <random>

using namespace TestSupport;

namespace {

// The offset is given in seconds, three hours, so the moment does not depend on the time zone of
// the machine. The 250 ms make a reader that drops the milliseconds fail the comparisons with it.
const QDateTime kStart(QDate(2026, 12, 23), QTime(13, 5, 7, 250), QTimeZone(3 * 3600));

// A wrong answer gets a text different from the stimulus, so the answer and the flag agree with
// each other. Step and trial number are the caller's part: they must fit the exposures of the
// series file the trial is read with.
TrialRecord trial(int step, int no, bool right) {
    TrialRecord r;
    r.form = ExperimentForm::Group;
    r.subject = 1;
    r.step = step;
    r.trial = no;
    r.window = 3;
    r.stimulus = QStringLiteral("4711");
    r.answer = right ? r.stimulus : QStringLiteral("4712");
    r.right = right;
    r.confirmed = kStart;
    return r;
}

// The bytes of one whole line, its CR LF included; the tests about torn lines cut these bytes.
QByteArray trialLine(const TrialRecord& r) {
    return CsvLine(TrialRecordCells(r));
}

// The texts of the run's label are not set here, so a test that needs them adds the columns
// itself.
SeriesRecord seriesRecord(const ExperimentParameters& p) {
    SeriesRecord r;
    r.series = 1;
    r.started = kStart;
    r.params = p;
    return r;
}

QByteArray seriesFile(const ExperimentParameters& p) {
    return CsvLine(SeriesRecordHeader()) + CsvLine(SeriesRecordCells(seriesRecord(p)));
}

QByteArray seriesFile(ExperimentForm form) {
    return seriesFile(JournalParams(form, "110", "165", "2"));
}

// The bytes of a literal, its NULs included.
template <std::size_t N> QByteArray literal(const char (&bytes)[N]) {
    return QByteArray(bytes, qsizetype(N - 1));
}

// A group of all steps, 5 trials each (90 lines a subject), as a lab's PC
// writes it, its stimuli needing no quotes: the header, then line k + 1
// holds trial k.
const ExperimentParameters kAllSteps = JournalParams(ExperimentForm::Group, "55", "990", "5");
QList<QByteArray> groupLines(int subjects) {
    QList<QByteArray> lines{CsvLine(TrialRecordHeader())};
    for (int subject = 1; subject <= subjects; ++subject)
        for (int step = 1; step <= kMaxExposureStep; ++step)
            for (int no = 1; no <= 5; ++no) {
                TrialRecord r = trial(step, no, (subject + step + no) % 3 != 0);
                r.subject = subject;
                lines << trialLine(r);
            }
    return lines;
}

// Replaces one cell of a CSV line (no quoted cells) by name.
QByteArray withCell(const QByteArray& line, const QStringList& header, const QString& column,
                    const QByteArray& cell) {
    // The CR LF comes off before the split; otherwise it would be part of the last cell and be
    // lost when that cell is the one replaced.
    QList<QByteArray> cells = line.chopped(2).split(',');
    // A column the line does not have is left so.
    if (const qsizetype at = header.indexOf(column); at >= 0)
        cells[at] = cell;
    // With its ending back, the line counts as whole; without it the reader would leave it out as
    // torn and the changed cell would never be judged.
    return cells.join(',') + "\r\n";
}

} // namespace

class TestJournalReader : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // The reader's errors are compared with this very string, so the tests pass the same form of
    // the path to the reader and to the comparison.
    QString path(const QString& name) const { return dir->path() + QLatin1Char('/') + name; }

private slots:
    // Qt Test calls this before each test function and again before each data row. Assigning the
    // new directory deletes the old one with its files, so a series file of one row cannot be
    // found by the next.
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    // Written again from what was read, every line is the line on the disk:
    // nothing is lost or changed, the guarded and quoted cells included.
    void readsWhatTheWriterWrote() {
        // Both files are created in the test's own directory; the run then tells their paths.
        JournalRun run(dir->path(), kStart);
        // Steps 2, 3 and 4 with 3 trials each: 9 trials in a series.
        ExperimentParameters first = JournalParams(ExperimentForm::Individual, "110", "220", "3");
        first.symbolColour = 0xFF12AB34;
        // Windows switched on and off in turn show a list that is read back shifted or in the
        // wrong order.
        first.windows = {true, false, true, false, true};
        run.series(first);
        run.subject(0.5);
        ExperimentParameters second = first;
        second.texts.confidence = QStringLiteral("0,9900");
        // The confidence is kept as typed text, chosen text, number and factor. All four are
        // changed together, since the parameters are compared whole at the end.
        second.confidenceText = second.texts.confidence;
        second.confidenceFactor = 2.577;
        second.confidence = 0.99;
        // A series has to be announced before its trials are run.
        run.series(second);
        run.subject(0.5);

        // Only the path of the trial file is given; the series file is found from it.
        const JournalReading reading = ReadJournal(run.trialPath());
        QVERIFY2(reading.journal, qPrintable(reading.error ? reading.error->text() : QString()));
        // A reference into the reading, which therefore has to stay alive until the end of the
        // test.
        const Journal& j = *reading.journal;
        QCOMPARE(j.path, run.trialPath());
        QCOMPARE(j.seriesPath, run.seriesPath());
        // Two series of 3 steps with 3 trials: 18 lines.
        QCOMPARE(int(j.trials.size()), 2 * 3 * 3);
        QVERIFY(j.notes.isEmpty());

        // The comparison is of bytes, so a change in quoting, line endings or number format fails
        // too, not just a changed value.
        QByteArray trials = CsvLine(TrialRecordHeader());
        for (const JournalTrial& t : j.trials)
            trials += trialLine(t.record);
        QCOMPARE(trials, contents(run.trialPath()));
        QCOMPARE(j.trials[4].line, 6);

        // The header is written from the current list of columns, so the series file is expected
        // to hold exactly these, in this order.
        QByteArray series = CsvLine(SeriesRecordHeader());
        for (const JournalSeries& s : j.series)
            series += CsvLine(SeriesRecordCells(s.record));
        QCOMPARE(series, contents(run.seriesPath()));
        QCOMPARE(int(j.series.size()), 2);
        // The parameters as the reader of the boxes made them at "Далее".
        QCOMPARE(j.series[0].record.params, first);
        // The second series differs from the first in its confidence alone, so this also shows
        // that the two were not swapped or merged.
        QCOMPARE(j.series[1].record.params, second);
        QCOMPARE(j.started(), kStart);
        QCOMPARE(j.form(), ExperimentForm::Individual);
    }

    // Given the series file, the reader must still name the trial file as the journal's path. The
    // single exposure, 990 ms, with 2 trials makes the 2 lines expected.
    void eitherFileOpensTheJournal() {
        JournalRun run(dir->path(), kStart);
        run.series(JournalParams(ExperimentForm::Group, "990", "990", "2"));
        run.subject(1.0);
        const JournalReading reading = ReadJournal(run.seriesPath());
        QVERIFY(reading.journal);
        QCOMPARE(reading.journal->path, run.trialPath());
        QCOMPARE(int(reading.journal->trials.size()), 2);
    }

    // Columns by name: reordered, added at the end (the parsed values and
    // the run's label), or unknown to this version.
    void columnsByName() {
        // The order of the trial columns is reversed whole, so a reader that goes by position
        // would find hardly a value in its place.
        const QStringList trialHeader = TrialRecordHeader();
        QStringList reordered = trialHeader;
        std::reverse(reordered.begin(), reordered.end());
        QByteArray trials = CsvLine(reordered + QStringList{"future"});
        // Steps 2 and 3 are the 110 and 165 ms of the series below. Trial 1 of each step is right
        // and trial 2 wrong, which gives the checks below two different verdicts to find.
        for (int step = 2; step <= 3; ++step)
            for (int no = 1; no <= 2; ++no) {
                // The cells are turned round in the same way as the header, and the extra one
                // keeps their number equal to the header's; a line with a different number is
                // refused.
                QStringList cells = TrialRecordCells(trial(step, no, no == 1));
                std::reverse(cells.begin(), cells.end());
                trials += CsvLine(cells + QStringList{"=x"});
            }
        write(path("a.csv"), trials);

        // Five trials are typed here, while the column of parsed values says 2. The difference
        // shows which of the two the reader counts with.
        ExperimentParameters p = JournalParams(ExperimentForm::Group, "110", "165", "5");
        // Names and values are matched by position: a name inserted here needs its value at the
        // same place in the list below, and the indexes used for the run's label move with it.
        const QStringList added{"symbol_size_value",
                                "min_exposure_value_ms",
                                "max_exposure_value_ms",
                                "trials_per_step_value",
                                "symbol_count_value",
                                "confidence_value",
                                "run_id",
                                "program_version",
                                "host",
                                "display_vendor",
                                "display_version",
                                "xwayland",
                                "exposure_path",
                                "refresh_hz",
                                "later"};
        // The parsed values stand in for the typed texts.
        const QStringList values{"4",
                                 "110",
                                 "165",
                                 "2",
                                 "1",
                                 "0.99",
                                 "0b7c53a4-5d5e-4a4b-9d59-0d6c0c8e6f11",
                                 "1.2.0",
                                 "lab-pc-07",
                                 "The X.Org Foundation",
                                 "12101007",
                                 "no",
                                 "frame-locked",
                                 "60.000",
                                 "?"};
        // The columns the first journals had, then the added ones.
        const QStringList original = RequiredSeriesColumns();
        // Cutting the cells to the first so many is right because the required columns stand first
        // in the writer's own order. The name has to be the trial file's with "_series" before the
        // extension, or the pair is not found.
        write(path("a_series.csv"),
              CsvLine(original + added) +
                  CsvLine(SeriesRecordCells(seriesRecord(p)).mid(0, original.size()) + values));

        const JournalReading reading = ReadJournal(path("a.csv"));
        QVERIFY2(reading.journal, qPrintable(reading.error ? reading.error->text() : QString()));
        const Journal& j = *reading.journal;
        QCOMPARE(int(j.trials.size()), 4);
        // Index 2 is the first trial of step 3, after the two of step 2.
        QCOMPARE(j.trials[2].record.step, 3);
        QCOMPARE(j.trials[2].record.trial, 1);
        QVERIFY(j.trials[2].record.right);
        QVERIFY(!j.trials[3].record.right);
        QCOMPARE(j.trials[3].record.stimulus, QStringLiteral("4711"));
        const ExperimentParameters& read = j.series[0].record.params;
        QCOMPARE(read.symbolSize, 4);
        // The value column wins over the typed 5.
        QCOMPARE(read.trialsPerStep, 2);
        QCOMPARE(read.confidenceText, QStringLiteral("0,9900"));
        // The file has no column for the factor among those added; it follows from the confidence
        // of 0.99.
        QCOMPARE(read.confidenceFactor, 2.577);
        // The texts stay as typed.
        QCOMPARE(read.texts, p.texts);
        // The eight texts from run_id to refresh_hz, in the order of the fields. The last value,
        // of the column "later", belongs to no field and is passed over.
        const RunTexts label{values[6],  values[7],  values[8],  values[9],
                             values[10], values[11], values[12], values[13]};
        QCOMPARE(j.series[0].run, label);
        QCOMPARE(j.runId(), values[6]);
    }

    // If a required column were missing from the writer's header, the reader would refuse files
    // the program had just made. The name is printed because the check stops at the first one that
    // fails.
    void requiredColumnsAreTheWritersOwn() {
        for (const QString& name : RequiredTrialColumns())
            QVERIFY2(TrialRecordHeader().contains(name), qPrintable(name));
        for (const QString& name : RequiredSeriesColumns())
            QVERIFY2(SeriesRecordHeader().contains(name), qPrintable(name));
    }

    // The last line cut off: the whole lines open, and a note says which
    // line was left out.
    void tornLastLineIsLeftOut() {
        const QByteArray whole = CsvLine(TrialRecordHeader()) + trialLine(trial(2, 1, true)) +
                                 trialLine(trial(2, 2, false));
        // Twenty bytes end inside the line, before its CR LF. The missing ending is what marks it
        // as torn, not the number of its cells.
        write(path("t.csv"), whole + trialLine(trial(3, 1, true)).left(20));
        write(path("t_series.csv"), seriesFile(ExperimentForm::Group));
        const JournalReading reading = ReadJournal(path("t.csv"));
        QVERIFY(reading.journal);
        QCOMPARE(int(reading.journal->trials.size()), 2);
        // The number of notes is checked first, so that the index on the next line exists.
        QCOMPARE(reading.journal->notes.size(), 1);
        QCOMPARE(reading.journal->notes[0],
                 QStringLiteral("Файл «t.csv», строка 4: строка оборвана (нет конца строки), "
                                "она не учтена."));
    }

    // A quote opened and never closed runs to the end of the file. Only on
    // the last line is that a line cut off; further up it would hide every
    // line below it, so the file is refused at the quote's line.
    void unclosedQuote_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("trials"); // -1: refused
        QTest::addColumn<QString>("text");
        QTest::newRow("line 100 of 271") << 100 << -1
                                         << "Файл «j.csv», строка 100: кавычка ячейки, открытая в "
                                            "этой строке, не закрыта до конца строки.";
        QTest::newRow("the line before the last")
            << 270 << -1
            << "Файл «j.csv», строка 270: кавычка ячейки, открытая в этой строке, не закрыта до "
               "конца строки.";
        QTest::newRow("the last line")
            << 271 << 269
            << "Файл «j.csv», строка 271: строка оборвана (нет конца строки), она не учтена.";
    }
    void unclosedQuote() {
        QFETCH(int, line);
        QFETCH(int, trials);
        QFETCH(QString, text);
        QList<QByteArray> lines = groupLines(3);
        QCOMPARE(lines.size(), 271);
        // A stray quote before the step's cell.
        QByteArray& bad = lines[line - 1];
        bad.insert(bad.indexOf(',', bad.indexOf(',') + 1) + 1, '"');
        write(path("j.csv"), lines.join());
        write(path("j_series.csv"), seriesFile(kAllSteps));
        const JournalReading reading = ReadJournal(path("j.csv"));
        if (trials < 0) {
            QVERIFY(!reading.journal);
            QCOMPARE(reading.error->line, line);
            QCOMPARE(reading.error->text(), text);
        } else {
            QVERIFY2(reading.journal, qPrintable(reading.error->text()));
            QCOMPARE(int(reading.journal->trials.size()), trials);
            QCOMPARE(reading.journal->notes, QStringList{text});
        }
    }

    // A cell of 4 KiB, and a line of 64 KiB, are still read.
    void longestCellAndLineAreRead() {
        const QStringList h = TrialRecordHeader();
        const QByteArray good = trialLine(trial(2, 1, true));
        QByteArray line = withCell(good, h, "stimulus", QByteArray(4096, '7')).chopped(2);
        const int more = (65536 - int(line.size())) / 4097;
        QStringList header = h;
        for (int i = 0; i < more; ++i) {
            header << QStringLiteral("more%1").arg(i);
            line += ',' + QByteArray(4096, 'x');
        }
        header << QStringLiteral("last");
        line += ',' + QByteArray(65536 - int(line.size()) - 1, 'y');
        QCOMPARE(line.size(), 65536);
        write(path("j.csv"), CsvLine(header) + line + "\r\n");
        write(path("j_series.csv"), seriesFile(ExperimentForm::Group));
        const JournalReading reading = ReadJournal(path("j.csv"));
        QVERIFY2(reading.journal, qPrintable(reading.error->text()));
        QCOMPARE(reading.journal->trials.front().record.stimulus, QString(4096, u'7'));
    }

    // A journal saved again by a spreadsheet or an editor: a byte order
    // mark, LF alone, every cell quoted; and a long one, read in many chunks.
    void journalSavedAgainOpens_data() {
        QTest::addColumn<int>("subjects");
        QTest::addColumn<bool>("resaved");
        QTest::newRow("as written, 30 subjects") << 30 << false;
        QTest::newRow("saved again, 30 subjects") << 30 << true;
    }
    void journalSavedAgainOpens() {
        QFETCH(int, subjects);
        QFETCH(bool, resaved);
        QList<QByteArray> lines = groupLines(subjects);
        if (resaved) {
            for (QByteArray& line : lines)
                line = '"' + line.chopped(2).replace(",", "\",\"") + "\"\n";
            lines.front().prepend("\xEF\xBB\xBF");
        }
        write(path("j.csv"), lines.join());
        write(path("j_series.csv"), seriesFile(kAllSteps));
        const JournalReading reading = ReadJournal(path("j.csv"));
        QVERIFY2(reading.journal, qPrintable(reading.error->text()));
        QVERIFY(reading.journal->notes.isEmpty());
        QCOMPARE(int(reading.journal->trials.size()), subjects * 90);
        const JournalTrial& last = reading.journal->trials.back();
        QCOMPARE(last.line, subjects * 90 + 1);
        QCOMPARE(last.record.subject, subjects);
        QCOMPARE(last.record.step, kMaxExposureStep);
        QCOMPARE(last.record.trial, 5);
    }

    // A trial out of place is refused at its line as the file is read: what
    // comes after it (here a byte that is not text) is never looked at.
    void trialOutOfOrderStopsTheReading() {
        QList<QByteArray> lines = groupLines(25);
        const QList<QByteArray> expected = lines[328].split(',');
        lines[328] = lines[327]; // a trial repeated
        lines[1999].insert(20, "\xff");
        write(path("j.csv"), lines.join());
        write(path("j_series.csv"), seriesFile(kAllSteps));
        const JournalReading reading = ReadJournal(path("j.csv"));
        QVERIFY(!reading.journal);
        QCOMPARE(reading.error->text(),
                 QStringLiteral("Файл «j.csv», строка 329: опыт не на своём месте: ожидался "
                                "испытуемый (серия) %1, шаг %2, опыт %3.")
                     .arg(expected[1], expected[2], expected[3]));
    }

    // Files that are no journal at all get that one answer, not an account
    // of their quotes or their bytes.
    void otherFilesAreNoJournals_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("SVG") << QByteArray(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "
            "xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>\n");
        QTest::newRow("SVG on one line")
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M0 0\"/></svg>");
        QTest::newRow("PDF") << QByteArray("%PDF-1.7\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type "
                                           "/Catalog >>\nendobj\n");
        QTest::newRow("PNG") << literal("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01");
        QTest::newRow("ELF") << literal("\x7f"
                                        "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0");
        QByteArray noise(200000, '\0');
        std::mt19937 random(7);
        for (char& c : noise)
            c = char(random());
        QTest::newRow("random bytes") << noise;
        QTest::newRow("a journal's header with the rest of a PNG")
            << "\"" + CsvLine(TrialRecordHeader()) + "\x89PNG\r\n";
        QTest::newRow("UTF-16") << literal("\xff\xfe"
                                           "f\0o\0r\0m\0,\0s\0\r\0\n\0");
    }
    void otherFilesAreNoJournals() {
        QFETCH(QByteArray, bytes);
        write(path("j.csv"), bytes);
        write(path("j_series.csv"), seriesFile(ExperimentForm::Group));
        const JournalReading reading = ReadJournal(path("j.csv"));
        QVERIFY(!reading.journal);
        QCOMPARE(reading.error->text(), QStringLiteral("Файл «j.csv»: это не журнал опытов."));
    }

    void badInput_data() {
        QTest::addColumn<QByteArray>("trials");
        QTest::addColumn<QByteArray>("series");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("problem");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");

        const QStringList h = TrialRecordHeader();
        const QByteArray header = CsvLine(h);
        const QByteArray good = trialLine(trial(2, 1, true));
        const QByteArray series = seriesFile(ExperimentForm::Group);
        const auto row = [&](const char* name, const QByteArray& trials, const QByteArray& s,
                             const char* file, JournalProblem problem, int line,
                             const QString& message) {
            QTest::newRow(name) << trials << s << QString::fromLatin1(file) << int(problem) << line
                                << message;
        };
        row("empty file", "", series, "j.csv", JournalProblem::NotAJournal, 0,
            "Файл «j.csv»: это не журнал опытов.");
        row("not text", "\x89PNG\r\n\x1a\n\0\0\xff", series, "j.csv", JournalProblem::NotAJournal,
            0, "Файл «j.csv»: это не журнал опытов.");
        row("some other table", "name,age\r\nA,3\r\n", series, "j.csv", JournalProblem::NotAJournal,
            0, "Файл «j.csv»: это не журнал опытов.");
        row("no header", good + good, series, "j.csv", JournalProblem::NoHeader, 1,
            "Файл «j.csv», строка 1: нет строки заголовка с именами столбцов.");
        row("a column missing", CsvLine(QStringList(h).replaceInStrings("verdict", "v")) + good,
            series, "j.csv", JournalProblem::MissingColumn, 1,
            "Файл «j.csv», строка 1: в заголовке нет столбца «verdict».");
        row("step 0", header + good + withCell(good, h, "step", "0"), series, "j.csv",
            JournalProblem::StepOutOfRange, 3,
            "Файл «j.csv», строка 3: шаг экспозиции «0» вне 1..18.");
        row("step 19", header + withCell(good, h, "step", "19"), series, "j.csv",
            JournalProblem::StepOutOfRange, 2,
            "Файл «j.csv», строка 2: шаг экспозиции «19» вне 1..18.");
        row("step not a number", header + withCell(good, h, "step", "x"), series, "j.csv",
            JournalProblem::StepOutOfRange, 2,
            "Файл «j.csv», строка 2: шаг экспозиции «x» вне 1..18.");
        row("verdict",
            header + good + trialLine(trial(2, 2, false)) +
                withCell(trialLine(trial(3, 1, true)), h, "verdict", "RIGHT"),
            series, "j.csv", JournalProblem::BadVerdict, 4,
            "Файл «j.csv», строка 4: ответ оценён «RIGHT», а не right или wrong.");
        row("nominal exposure of another step", header + withCell(good, h, "nominal_ms", "165"),
            series, "j.csv", JournalProblem::BadValue, 2,
            "Файл «j.csv», строка 2: в столбце «nominal_ms» неверное значение «165».");
        row("time", header + withCell(good, h, "time", "yesterday"), series, "j.csv",
            JournalProblem::BadValue, 2,
            "Файл «j.csv», строка 2: в столбце «time» неверное значение «yesterday».");
        row("a cell too few", header + good.left(good.lastIndexOf(',')) + "\r\n", series, "j.csv",
            JournalProblem::CellCount, 2,
            "Файл «j.csv», строка 2: в строке 13 ячеек, а в заголовке 14.");
        row("broken quotes", header + good + "group,1,2,\"3\"x\r\n", series, "j.csv",
            JournalProblem::BrokenQuotes, 3, "Файл «j.csv», строка 3: кавычки ячейки нарушены.");
        // A second verdict column of all right, where the last one would win.
        row("a column twice",
            CsvLine(h + QStringList{"verdict"}) + withCell(good, h, "verdict", "wrong").chopped(2) +
                ",right\r\n",
            series, "j.csv", JournalProblem::DuplicateColumn, 1,
            "Файл «j.csv», строка 1: столбец «verdict» в заголовке дважды.");
        row("a byte that is not UTF-8",
            header + good +
                withCell(good, h, "answer",
                         "47\xff"
                         "1"),
            series, "j.csv", JournalProblem::InvalidText, 3,
            "Файл «j.csv», строка 3: текст строки не в кодировке UTF-8.");
        // The most a cell and a line may hold, and a byte more.
        QStringList wide = h;
        for (int i = 0; i < 16; ++i)
            wide << QStringLiteral("more%1").arg(i);
        QByteArray wideLine = good.chopped(2);
        for (int i = 0; i < 16; ++i)
            wideLine += ',' + QByteArray(4096, 'x');
        const QByteArray four = QByteArray(4096, '7');
        row("a cell of 4 KiB and one byte",
            header + good + withCell(good, h, "stimulus", four + "7"), series, "j.csv",
            JournalProblem::CellTooLong, 3, "Файл «j.csv», строка 3: ячейка длиннее 4096 байт.");
        row("a line over 64 KiB", CsvLine(wide) + wideLine + "\r\n", series, "j.csv",
            JournalProblem::LineTooLong, 2, "Файл «j.csv», строка 2: строка длиннее 65536 байт.");
        row("torn header", header.left(30), series, "j.csv", JournalProblem::NotAJournal, 0,
            "Файл «j.csv»: это не журнал опытов.");
        row("no series file", header + good, QByteArray("(none)"), "j_series.csv",
            JournalProblem::Unreadable, 0, {});
        row("series file of a trial file", header + good, header + good, "j_series.csv",
            JournalProblem::MissingColumn, 1,
            "Файл «j_series.csv», строка 1: в заголовке нет столбца «series».");
        const QStringList sh = SeriesRecordHeader();
        const QByteArray seriesLine = series.mid(series.indexOf("\r\n") + 2);
        row("series parameters", header + good,
            CsvLine(sh) + withCell(withCell(seriesLine, sh, "min_exposure_ms", "56"), sh,
                                   "min_exposure_value_ms", "56"),
            "j_series.csv", JournalProblem::BadParameters, 2,
            "Файл «j_series.csv», строка 2: параметры серии неверны: Минимальная экспозиция "
            "некорректна.");
        row("a colour", header + good,
            CsvLine(sh) + withCell(seriesLine, sh, "window_colour", "red"), "j_series.csv",
            JournalProblem::BadValue, 2,
            "Файл «j_series.csv», строка 2: в столбце «window_colour» неверное значение «red».");
    }
    void badInput() {
        QFETCH(QByteArray, trials);
        QFETCH(QByteArray, series);
        QFETCH(QString, file);
        QFETCH(int, problem);
        QFETCH(int, line);
        QFETCH(QString, message);
        write(path("j.csv"), trials);
        if (series != "(none)")
            write(path("j_series.csv"), series);
        const JournalReading reading = ReadJournal(path("j.csv"));
        QVERIFY(!reading.journal);
        QVERIFY(reading.error);
        QCOMPARE(int(reading.error->problem), problem);
        QCOMPARE(reading.error->file, path(file));
        QCOMPARE(reading.error->line, line);
        if (!message.isEmpty())
            QCOMPARE(reading.error->text(), message);
        else
            QVERIFY2(reading.error->text().startsWith(
                         QStringLiteral("Файл «%1»: файл не читается (").arg(file)),
                     qPrintable(reading.error->text()));
    }

    // Both must end in the same kind of error, with the path reported just as it was passed in.
    void unreadable() {
        // No such file, and a folder where a file should be.
        for (const QString& p : {path("none.csv"), dir->path()}) {
            const JournalReading reading = ReadJournal(p);
            QVERIFY(reading.error);
            QCOMPARE(reading.error->problem, JournalProblem::Unreadable);
            QCOMPARE(reading.error->file, p);
        }
    }
};

// No window is needed, so the tests run without a display. The include after it brings in the
// meta-object code, which a Q_OBJECT class defined in a .cpp file needs.
QTEST_GUILESS_MAIN(TestJournalReader)
#include "tst_journalreader.moc"
