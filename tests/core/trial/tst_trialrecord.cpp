// A trial and a series as the journal writes them, from the experiment state.

#include "params/ParameterReader.h"
#include "trial/StimulusGenerator.h"
#include "trial/TrialRecord.h"

#include <QTest>
#include <QTimeZone>

namespace {
// Hour, minute and second have one digit and the milliseconds two, so missing zero padding would
// show. The offset fixes the zone without moving the clock time, which keeps the results free of
// the machine's own time zone.
QDateTime at(int offsetSeconds) {
    return QDateTime(QDate(2026, 12, 23), QTime(9, 5, 7, 25), QTimeZone(offsetSeconds));
}
} // namespace

class TestTrialRecord : public QObject {
    Q_OBJECT
private slots:
    void isoTime_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("text");
        // A zero offset is written as +00:00 and not as Z.
        QTest::newRow("UTC") << 0 << "2026-12-23T09:05:07.025+00:00";
        QTest::newRow("Moscow") << 3 * 3600 << "2026-12-23T09:05:07.025+03:00";
        // The brackets put the half hour on the same side as the hours: -(32400 + 1800) seconds is
        // -09:30, while without them the sum would be -08:30.
        QTest::newRow("west, half hours") << -(9 * 3600 + 1800) << "2026-12-23T09:05:07.025-09:30";
        QTest::newRow("east, quarter hours") << 5 * 3600 + 2700 << "2026-12-23T09:05:07.025+05:45";
    }
    void isoTime() {
        QFETCH(int, offset);
        QFETCH(QString, text);
        QCOMPARE(IsoTime(at(offset)), text);
    }

    void timeStem() {
        // The 600 ms are dropped and not rounded, so the stem ends in 05 and not 06.
        const QDateTime local(QDate(2026, 1, 2), QTime(3, 4, 5, 600));
        QCOMPARE(TimeStem(local), QStringLiteral("2026-01-02_03-04-05"));
    }

    void windowPlace_data() {
        QTest::addColumn<int>("boxes"); // bit b: window box b + 1 checked
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("place");
        QTest::newRow("centre alone") << 0b00100 << 1 << 3;
        // 0b10010 has bits 1 and 4 set, which are boxes 2 and 5. The entry counts from 1 among the
        // checked boxes, and the place is the number of the box itself.
        QTest::newRow("first of 2 and 5") << 0b10010 << 1 << 2;
        QTest::newRow("second of 2 and 5") << 0b10010 << 2 << 5;
        QTest::newRow("all, the fourth") << 0b11111 << 4 << 4;
        // An entry with no checked box behind it gives 0, which is no box number, since boxes
        // count from 1.
        QTest::newRow("beyond the chosen") << 0b00100 << 2 << 0;
        QTest::newRow("no trial yet") << 0b00100 << 0 << 0;
    }
    void windowPlace() {
        QFETCH(int, boxes);
        QFETCH(int, entry);
        QFETCH(int, place);
        std::array<bool, 5> windows{};
        // The masked bit is 0 or a power of two, and its conversion to bool turns a nonzero value
        // into true.
        for (int b = 0; b < 5; ++b)
            windows[std::size_t(b)] = boxes & (1 << b);
        QCOMPARE(WindowPlace(windows, entry), place);
    }

    // The trial just answered, before CountAnswer moves the counters on. Its
    // exposure is judged as the program judges one (at 60 Hz), so each row is
    // a state an experiment reaches.
    void recordFromState_data() {
        QTest::addColumn<bool>("group");
        QTest::addColumn<qint64>("frames");
        QTest::addColumn<double>("lengthMs");
        // The outcome travels as the enum's int value, and the test casts its own result the same
        // way before comparing.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("cells");
        // 220.0044 ms is within 1 ms of 4 * 55 = 220 ms, hence "ok". The length is written with
        // three decimals. A timed exposure leaves the frames cell empty and does not write 0. The
        // quotation mark stays as it is, so these cells are not yet quoted for a file.
        QTest::newRow("individual, timed")
            << false << qint64(0) << 220.0044 << int(ExposureOutcome::Ok)
            << QStringList{"individual",
                           "2",
                           "4",
                           "3",
                           "220",
                           "timed",
                           "",
                           "220.004",
                           "5",
                           "-1\"",
                           "-1\"",
                           "right",
                           "2026-12-23T09:05:07.025+03:00",
                           "ok"};
        // 13 frames are 216.667 ms; past half a frame (8.333 ms) beyond is a missed frame.
        QTest::newRow("group, frame-locked, a missed frame")
            << true << qint64(13) << 226.0044 << int(ExposureOutcome::MissedFrame)
            << QStringList{"group",
                           "2",
                           "4",
                           "3",
                           "220",
                           "frame-locked",
                           "13",
                           "226.004",
                           "5",
                           "-1\"",
                           "-1\"",
                           "right",
                           "2026-12-23T09:05:07.025+03:00",
                           "missed frame"};
    }
    void recordFromState() {
        QFETCH(bool, group);
        QFETCH(qint64, frames);
        QFETCH(double, lengthMs);
        QFETCH(int, outcome);
        QFETCH(QStringList, cells);
        TrueExposure shown{4, frames, lengthMs};
        shown.outcome = JudgeExposure(shown, RefreshRate{60, 1}, {});
        // Ties the row to JudgeExposure: should the rule change, the test stops here and does not
        // go on with a state the row no longer describes.
        QCOMPARE(int(shown.outcome), outcome);
        ExperimentState s;
        s.Params.form = group ? ExperimentForm::Group : ExperimentForm::Individual;
        s.Params.windows = {false, true, false, false, true};
        // SubjectNo and TrialNo count from 0 and are recorded one higher: 1 becomes subject "2",
        // and the TrialNo of 2 below becomes trial "3". ExposureStep counts from 1 and is written
        // unchanged.
        s.SubjectNo = 1;
        s.ExposureStep = 4;
        s.TrialNo = 2;
        // This is the second checked window, not box 2. With boxes 2 and 5 checked the record has
        // to say "5".
        s.WindowNo = 2;
        s.Stimulus = "-1\"";
        // An earlier exposure that differs in step, frames, length and outcome, so a record taken
        // from the wrong end of the list would show in several cells.
        s.Exposures.push_back({3, 7, 1.0, ExposureOutcome::Late});
        s.Exposures.push_back(shown);
        const TrialRecord r = RecordTrial(s, QStringLiteral("-1\""), true, at(3 * 3600));
        QCOMPARE(TrialRecordCells(r), cells);
        // Cells and header come from separate functions; a column added to just one of them would
        // shift the journal's columns against their names.
        QCOMPARE(TrialRecordCells(r).size(), TrialRecordHeader().size());
    }

    // An empty answer to a stimulus of "Все символы" with small letters (which
    // no typed answer can match) at the last step, after the step before it:
    // the record is the last exposure's.
    void wrongAnswerAtTheLastStep() {
        // The other members keep their defaults, which are recorded as an individual experiment,
        // subject 1 and trial 1. The first checked window by default is box 3.
        ExperimentState s;
        s.ExposureStep = 18;
        s.WindowNo = 1;
        s.Stimulus = "ab";
        s.Exposures.push_back({17, 0, 935.2});
        // Step 18 is nominally 990 ms, so 991.4 ms is past the tolerance of 1 ms. The late outcome
        // does not keep the trial out of the record.
        s.Exposures.push_back({18, 0, 991.4, ExposureOutcome::Late});
        // The empty answer is recorded as an empty cell, and the verdict passed in as false
        // appears as "wrong".
        const TrialRecord r = RecordTrial(s, QString(), false, at(0));
        QCOMPARE(TrialRecordCells(r),
                 (QStringList{"individual", "1", "18", "1", "990", "timed", "", "991.400", "3",
                              "ab", "", "wrong", "2026-12-23T09:05:07.025+00:00", "late"}));
    }

    void header() {
        QCOMPARE(TrialRecordHeader().join(u','),
                 QStringLiteral("form,subject,step,trial,nominal_ms,path,frames,length_ms,window,"
                                "stimulus,answer,verdict,time,outcome"));
        QCOMPARE(SeriesRecordHeader().join(u','),
                 QStringLiteral("series,form,started,symbol_size,min_exposure_ms,max_exposure_ms,"
                                "trials_per_step,symbol_set,layout,symbol_count,confidence,"
                                "background_colour,window_colour,symbol_colour,windows,"
                                "symbol_size_value,min_exposure_value_ms,max_exposure_value_ms,"
                                "trials_per_step_value,symbol_count_value,confidence_value,"
                                "run_id,program_version,host,display_vendor,display_version,"
                                "xwayland,exposure_path,refresh_hz,method,adaptive_trials"));
    }

    void seriesCells() {
        SeriesRecord r;
        r.series = 2;
        r.started = at(3 * 3600);
        r.params.form = ExperimentForm::Group;
        r.params.backgroundColour = 0xFF00FF80;
        r.params.windowColour = 0xFF000000;
        r.params.symbolColour = 0xFFFFFFFF;
        r.params.windows = {true, false, true, false, true};
        r.params.texts = {" 4", "110", "165", "3", "Все символы", "Строка", "9", "0,9900"};
        r.params.symbolSize = 4;
        r.params.minExposureMs = 110;
        r.params.maxExposureMs = 165;
        r.params.trialsPerStep = 3;
        r.params.symbolCount = 9;
        r.params.confidence = 0.99;
        r.runId = QUuid(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
        r.label = {"1.0", "lab-pc-07", "The X.Org Foundation", "1.21.1.7", true};
        r.path = ExposurePath::FrameLocked;
        r.refresh = {60000, 1001};
        QCOMPARE(SeriesRecordCells(r), (QStringList{"2",
                                                    "group",
                                                    "2026-12-23T09:05:07.025+03:00",
                                                    " 4",
                                                    "110",
                                                    "165",
                                                    "3",
                                                    "Все символы",
                                                    "Строка",
                                                    "9",
                                                    "0.9900",
                                                    "#00FF80",
                                                    "#000000",
                                                    "#FFFFFF",
                                                    "1 3 5",
                                                    "4",
                                                    "110",
                                                    "165",
                                                    "3",
                                                    "9",
                                                    "0.99",
                                                    "0f8fad5b-d9cb-469f-a165-70867728950e",
                                                    "1.0",
                                                    "lab-pc-07",
                                                    "The X.Org Foundation",
                                                    "1.21.1.7",
                                                    "yes",
                                                    "frame-locked",
                                                    "59.940",
                                                    "ascending",
                                                    ""}));
        // Timed: no refresh rate; not on X11: no server.
        r.path = ExposurePath::Timed;
        r.refresh = {};
        r.label = {"1.0", "lab-pc-07", "", "", false};
        QCOMPARE(SeriesRecordCells(r).mid(SeriesRecordHeader().indexOf(u"display_vendor")),
                 (QStringList{"", "", "no", "timed", "", "ascending", ""}));
        // The length is the adaptive method's alone.
        r.params.adaptiveTrials = 137;
        r.params.method = ExposureMethod::Random;
        QCOMPARE(SeriesRecordCells(r).mid(SeriesRecordHeader().indexOf(u"method")),
                 (QStringList{"random", ""}));
        r.params.method = ExposureMethod::Adaptive;
        QCOMPARE(SeriesRecordCells(r).mid(SeriesRecordHeader().indexOf(u"method")),
                 (QStringList{"adaptive", "137"}));
    }

    // The texts as typed stay; the values the series ran with stand beside
    // them, as the reader of the boxes took them.
    void seriesValues_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("as listed")
            << QStringList{"3", "55", "990", "5", "Цифры", "Матрица", "1", "0,9545"}
            << QStringList{"3", "55", "990", "5", "1", "0.9545"};
        // A dollar sign marks hexadecimal: $37 is 3 * 16 + 7 = 55 and $A is 10. A leading plus or
        // blank does not change the value.
        QTest::newRow("hexadecimal, signs, blanks")
            << QStringList{"8", "$37", "+165", " $A", "Все символы", "Строка", "$9", "0,9973"}
            << QStringList{"8", "55", "165", "10", "9", "0.9973"};
        // A leading zero does not mean octal: "0110" is 110 and not 72, and "020" is 20 and not
        // 16.
        QTest::newRow("leading zeros")
            << QStringList{"1", "0110", "0990", "020", "Буквы", "Столбец", "02", "0,9000"}
            << QStringList{"1", "110", "990", "20", "2", "0.9"};
    }
    void seriesValues() {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, values);
        ParameterInputs in;
        // The order is symbol size, shortest and longest exposure, trials per step, symbol set,
        // layout, symbol count and confidence. Symbol set and layout have no value column, so a
        // row has eight texts but six values.
        in.texts = {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[7]};
        in.windowColour = 0xFF000000;
        in.symbolColour = 0xFFFFFFFF;
        in.windows = {false, false, true, false, false};
        in.workWidth = 4000;
        in.workHeight = 4000;
        // The callback gives a fixed extent of 10 by 10 for whatever size it is asked, so the
        // reading does not depend on installed fonts.
        const ParameterReading reading = ReadParameters(in, [](std::int32_t) {
            return SymbolExtent{10, 10};
        });
        // Has to come before the dereference below, since reading an empty optional is undefined.
        // When it fails, the test ends here and shows the reader's refusal.
        QVERIFY2(reading.params.has_value(), qPrintable(reading.refusal));
        SeriesRecord r;
        r.params = *reading.params;
        const QStringList header = SeriesRecordHeader();
        const QStringList cells = SeriesRecordCells(r);
        QCOMPARE(cells.size(), header.size());
        // Cells 3 to 6 are symbol size, shortest and longest exposure and trials per step. For "
        // $A" the typed text has to appear here, while its value 10 appears in the value columns.
        QCOMPARE(cells.mid(3, 4), texts.mid(0, 4)); // as typed
        // The six value columns stand side by side from symbol_size_value on, in the order of the
        // row's values.
        QCOMPARE(cells.mid(header.indexOf(u"symbol_size_value"), 6), values);
    }
};

QTEST_GUILESS_MAIN(TestTrialRecord)
#include "tst_trialrecord.moc"
