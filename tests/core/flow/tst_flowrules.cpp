// How a series ends and which subject numbers a comparison takes, without a
// window.

#include "flow/FlowRules.h"
#include "state/ExperimentState.h"

#include <QTest>

// Drives the flow rules with tables of plain values and compares their answers, so no experiment
// has to be run. A slot ending in _data fills the columns, and the slot of the same name without
// that ending runs once for each row and fetches the columns by name and type. SeriesEndingFor and
// ResultsReady are checked from the same rows because they must agree, while SubjectNumber and
// JournalsMayOpen have tables of their own. The two metatype declarations let SeriesEnding and
// FlowState be stored as column values.
Q_DECLARE_METATYPE(SeriesEnding)
Q_DECLARE_METATYPE(FlowState)

class TestFlowRules : public QObject {
    Q_OBJECT
private slots:
    // In these rows seriesEnd is 1 for a series that ended and 2 for one broken off. The end
    // matters in the individual form: with subjectNo 1 it leads to the second series or back to
    // the parameters. In the group form one finished subject is enough for results, whichever way
    // the series ended.
    void seriesEnding_data() {
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("subjectNo");
        QTest::addColumn<int>("seriesEnd");
        QTest::addColumn<SeriesEnding>("ending");
        QTest::newRow("individual, first series broken off")
            << false << 0 << 2 << SeriesEnding::Parameters;
        QTest::newRow("individual, first series ended")
            << false << 1 << 1 << SeriesEnding::SecondSeries;
        QTest::newRow("individual, second series broken off")
            << false << 1 << 2 << SeriesEnding::Parameters;
        QTest::newRow("individual, second series ended")
            << false << 2 << 1 << SeriesEnding::ShowResults;
        QTest::newRow("individual, results left") << false << 0 << 1 << SeriesEnding::Parameters;
        QTest::newRow("group, none done, broken off") << true << 0 << 2 << SeriesEnding::Parameters;
        QTest::newRow("group, one done") << true << 1 << 1 << SeriesEnding::ShowResults;
        QTest::newRow("group, one done, broken off") << true << 1 << 2 << SeriesEnding::ShowResults;
        QTest::newRow("group, hundred done") << true << 100 << 1 << SeriesEnding::ShowResults;
        QTest::newRow("group, results left") << true << 0 << 1 << SeriesEnding::Parameters;
    }
    void seriesEnding() {
        QFETCH(bool, group);
        QFETCH(int, subjectNo);
        QFETCH(int, seriesEnd);
        QFETCH(SeriesEnding, ending);
        QCOMPARE(SeriesEndingFor(group, subjectNo, std::int16_t(seriesEnd)), ending);
        // ResultsReady is not told how the series ended, so it must give one answer for both ends.
        // Individual with subjectNo 1 is false for SecondSeries and for Parameters, and group with
        // subjectNo 1 is true both times.
        QCOMPARE(ResultsReady(group, subjectNo), ending == SeriesEnding::ShowResults);
    }

    // The accepted range is 1 to subjectNo, both included, so with a count of 3 the texts 0 and 4
    // fall just outside it.
    void subjectNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("subjectNo");
        QTest::addColumn<int>("number"); // 0: rejected
        QTest::newRow("first") << "1" << 3 << 1;
        QTest::newRow("last") << "3" << 3 << 3;
        QTest::newRow("zero") << "0" << 3 << 0;
        QTest::newRow("negative") << "-1" << 3 << 0;
        QTest::newRow("above the count") << "4" << 3 << 0;
        QTest::newRow("257, a byte away from 1") << "257" << 100 << 0;
        // 65537 is 65536 + 1 and would turn into 1 if cut to 16 bits; the next row is 2^32 + 1 and
        // would do the same at 32 bits. A range check made after such a cut would let both
        // through.
        QTest::newRow("65537") << "65537" << 100 << 0;
        QTest::newRow("beyond 32 bits") << "4294967297" << 100 << 0;
        QTest::newRow("hundred of hundred") << "100" << 100 << 100;
        QTest::newRow("empty") << "" << 3 << 0;
        QTest::newRow("letters") << "abc" << 3 << 0;
        QTest::newRow("trailing blank") << "2 " << 3 << 0;
        QTest::newRow("decimal") << "2,0" << 3 << 0;
        QTest::newRow("leading blank") << " 2" << 3 << 2;
        QTest::newRow("plus sign") << "+2" << 3 << 2;
        // The digit 3 has the same value in both bases, so this row shows that the dollar prefix
        // is taken, not how larger hexadecimal numbers come out.
        QTest::newRow("hexadecimal") << "$3" << 3 << 3;
    }
    void subjectNumber() {
        QFETCH(QString, text);
        QFETCH(int, subjectNo);
        QFETCH(int, number);
        const std::optional<std::int32_t> got = SubjectNumber(text, subjectNo);
        QCOMPARE(got.value_or(0), number);
        // An optional that holds 0 would pass the comparison above, as value_or(0) gives 0 for it
        // too. This one demands that a rejected text leaves the optional empty.
        QCOMPARE(got.has_value(), number != 0);
    }

    // Journals open only where no experiment is under way: every state of
    // the flow, with and without a subject done, and never over an exposure.
    void journalsMayOpen_data() {
        QTest::addColumn<FlowState>("flow");
        QTest::addColumn<int>("subjectNo");
        QTest::addColumn<bool>("exposure");
        QTest::addColumn<bool>("mayOpen");
        QTest::newRow("form choice") << FlowState::FormChoice << 0 << false << true;
        QTest::newRow("new experiment's parameters") << FlowState::Parameters << 0 << false << true;
        // Differs from the row above in subjectNo alone: the same state stops being free for
        // journals once a subject is done.
        QTest::newRow("parameters after a subject") << FlowState::Parameters << 1 << false << false;
        QTest::newRow("second series' parameters")
            << FlowState::SecondSeriesParameters << 1 << false << false;
        QTest::newRow("ready for a trial") << FlowState::Ready << 0 << false << false;
        QTest::newRow("exposure") << FlowState::Exposure << 0 << true << false;
        QTest::newRow("answer") << FlowState::Answer << 0 << false << false;
        QTest::newRow("another subject ?") << FlowState::AnotherSubject << 1 << false << false;
        QTest::newRow("results") << FlowState::ResultsQuestion << 2 << false << true;
        QTest::newRow("graph question") << FlowState::GraphResultsQuestion << 2 << false << true;
        QTest::newRow("graph") << FlowState::Graph << 2 << false << true;
        QTest::newRow("pair choice") << FlowState::PairChoice << 3 << false << true;
        // Repeats the results row with the exposure flag set, which shows that the flag overrides
        // a state that would otherwise allow opening.
        QTest::newRow("results, an exposure still on")
            << FlowState::ResultsQuestion << 2 << true << false;
    }
    void journalsMayOpen() {
        QFETCH(FlowState, flow);
        QFETCH(int, subjectNo);
        QFETCH(bool, exposure);
        QFETCH(bool, mayOpen);
        QCOMPARE(JournalsMayOpen(flow, subjectNo, exposure), mayOpen);
    }
};

QTEST_GUILESS_MAIN(TestFlowRules)
#include "tst_flowrules.moc"
