/*
 * Decides where the program goes when a series ends or a question panel is answered, and shows or
 * hides the panels to match. FinishSeries asks SeriesEndingFor for the way on, then runs either
 * ShowResults or ReturnToParameters. The click handlers share f.state, chiefly SubjectNo,
 * SeriesEnd and ResultsShown; a handler that changes these does so before it calls FinishSeries,
 * because the way on is chosen from them.
 */
#include "flow/Flow.h"

#include "app/ExperimentState.h"
#include "app/TfmForm.h"
#include "params/Preview.h"
#include "platform/Conversions.h"
#include "platform/MessageBox.h"
#include "results/Comparison.h"
#include "results/ResultsGraph.h"
#include "results/ResultsTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The order of the tests matters: finished results win over the other two endings. Otherwise the
// individual form with subjectNo 1 and seriesEnd 1 gives SecondSeries, while the same series with
// seriesEnd 2 gives Parameters.
SeriesEnding SeriesEndingFor(bool groupForm, std::int32_t subjectNo, std::int16_t seriesEnd) {
    if (ResultsReady(groupForm, subjectNo))
        return SeriesEnding::ShowResults;
    if (!groupForm && subjectNo == 1 && seriesEnd == 1)
        return SeriesEnding::SecondSeries;
    return SeriesEnding::Parameters;
}

// The bounds are tested only once the text has parsed. With subjectNo 3, "3" is accepted, "0" and
// "4" are not; with subjectNo 0 no number passes.
std::optional<std::int32_t> SubjectNumber(const QString& text, std::int32_t subjectNo) {
    const std::optional<std::int32_t> number = TryStrToInt(text);
    if (!number || *number < 1 || *number > subjectNo)
        return std::nullopt;
    return number;
}

namespace {

bool GroupForm(const TfmForm& f) {
    return f.rbFoEx2->isChecked();
}

// Turns the lowest exposure chosen, in milliseconds, into whole timer ticks; a remainder is
// dropped.
std::int32_t MinStep(const TfmForm& f) {
    // Validated before the series and locked while it runs.
    return StrToInt(f.cbPaEx2->currentText()) / kTimerTickMs;
}

void ShowResults(TfmForm& f) {
    // From here on a repaint may draw the graph: the experiment has ended.
    f.state.ResultsShown = true;
    FillResultsTable(f);
    f.gbMenu3->hide();
    f.gbMenu4->hide();
    f.gbMenu5->hide();
    f.gbMenu7->hide();
    f.gbMenu6->show();
    // The verdict compares two series of one person, so the group form goes without it.
    if (!GroupForm(f) && f.state.SubjectNo == 2)
        ShowComparisonConclusion(f);
}

void ReturnToParameters(TfmForm& f, SeriesEnding ending) {
    f.state.ResultsShown = false;
    f.gbMenu4->hide();
    f.gbMenu5->hide();
    f.gbMenu6->hide();
    f.gbMenu7->hide();
    f.gbMenu3->show();
    // lbOk4Click turns these two on again.
    f.btOk3->setEnabled(false);
    f.btClose3->setEnabled(false);

    f.cbPaEx1->setEnabled(true);
    f.cbPaEx5->setEnabled(true);
    f.cbPaEx6->setEnabled(true);
    const QString layout = f.cbPaEx6->currentText();
    // Only a row or a column gets this box back; for another layout it stays as it was.
    if (layout == QStringLiteral("Строка") || layout == QStringLiteral("Столбец"))
        f.cbPaEx7->setEnabled(true);
    for (QWidget* control :
         std::initializer_list<QWidget*>{f.ckbPaEx1, f.ckbPaEx2, f.ckbPaEx3, f.ckbPaEx4, f.ckbPaEx5,
                                         f.btCv1, f.btCv2, f.btCv3, f.btOk2})
        control->setEnabled(true);

    if (ending == SeriesEnding::SecondSeries) {
        // Same exposures and trials per step for the second series; the
        // presentation and the confidence probability may change.
        f.cbPaEx8->setEnabled(true);
        ShowMessage(QStringLiteral("Первая серия завершена."));
    } else {
        f.cbPaEx2->setEnabled(true);
        f.cbPaEx3->setEnabled(true);
        f.cbPaEx4->setEnabled(true);
        f.btClose2->setEnabled(true);
        // Starts the count afresh. The SecondSeries branch leaves SubjectNo at 1, so the next
        // series still belongs to the same experiment.
        f.state.SubjectNo = 0;
    }
    DrawWorkArea(f);
}

} // namespace

void FinishSeries(TfmForm& f) {
    // Taken before either branch runs, since ReturnToParameters may set SubjectNo to 0.
    const SeriesEnding ending = SeriesEndingFor(GroupForm(f), f.state.SubjectNo, f.state.SeriesEnd);
    if (ending == SeriesEnding::ShowResults)
        ShowResults(f);
    else
        ReturnToParameters(f, ending);
}

void btClose3Click(TfmForm& f) {
    // Any value but 1 keeps SeriesEndingFor from offering the second series.
    f.state.SeriesEnd = 2;
    FinishSeries(f);
}

void lbOk4Click(TfmForm& f) {
    f.btOk3->setEnabled(true);
    f.btClose3->setEnabled(true);
    f.gbMenu3->show();
    f.gbMenu4->hide();
    // The next run begins at the lowest exposure again, with no trial counted.
    f.state.ExposureStep = std::int16_t(MinStep(f));
    f.state.TrialNo = 0;
}

void btClose4Click(TfmForm& f) {
    FinishSeries(f);
}

void btOk6Click(TfmForm& f) {
    f.gbMenu6->hide();
    // With more than two subjects the operator first picks the pair to compare; btOk8Click reads
    // that choice.
    if (f.state.SubjectNo > 2)
        f.gbMenu8->show();
    else
        f.gbMenu7->show();
    // Uncovering the paint box makes the window system repaint it, and the
    // repaint draws the graph.
    f.sgTab->hide();
}

void btClose6Click(TfmForm& f) {
    f.gbMenu6->hide();
    // Cleared before FinishSeries, so the SecondSeries case, which needs subject 1, cannot match.
    f.state.SubjectNo = 0;
    f.state.ResultsShown = false;
    f.sgTab->hide();
    FinishSeries(f);
}

void btOk7Click(TfmForm& f) {
    f.gbMenu7->hide();
    // SubjectNo is kept here, so the operator can go round again with another pair.
    if (f.state.SubjectNo > 2) {
        f.gbMenu6->show();
        return;
    }
    f.state.SubjectNo = 0;
    f.state.ResultsShown = false;
    FinishSeries(f);
}

void btOk8Click(TfmForm& f) {
    const std::optional<std::int32_t> first = SubjectNumber(f.edM81->text(), f.state.SubjectNo);
    const std::optional<std::int32_t> second = SubjectNumber(f.edM82->text(), f.state.SubjectNo);
    // Both numbers are checked before the state changes: a bad entry leaves the panel open and the
    // earlier pair in place. The same number in both boxes passes.
    if (!first || !second) {
        ShowMessage(QStringLiteral("Некорректные номера испытуемых."));
        return;
    }
    f.state.CompareFirst = std::uint8_t(*first);
    f.state.CompareSecond = std::uint8_t(*second);
    f.gbMenu8->hide();
    f.gbMenu7->show();
    ShowGraph(f, f.state.CompareFirst, f.state.CompareSecond);
}
