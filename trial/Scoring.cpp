/*
 * Turns a typed answer into a score and decides how the series goes on. The button and the Enter
 * key both lead to ScoreAnswer, which compares the answer with the stimulus, has CountAnswer
 * update the matrix and counters, and writes the verdict. It then readies the next trial, offers
 * another subject or finishes the series.
 */
#include "trial/Scoring.h"

#include "app/TfmForm.h"
#include "flow/Flow.h"
#include "platform/Conversions.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

QChar AnswerBoxCase(QChar c) {
    return c.toUpper();
}

QString AsAnswerBoxShows(const ShortString<9>& symbols) {
    QString text = QString::fromLatin1(symbols.view().data(), qsizetype(symbols.length()));
    for (QChar& c : text)
        c = AnswerBoxCase(c);
    return text;
}

// Only the stimulus is upcased; the answer is compared as it stands, so a stray space or a missing
// symbol makes it wrong.
bool AnswerIsRight(const QString& answer, const ShortString<9>& stimulus) {
    return answer == AsAnswerBoxShows(stimulus);
}

AnswerOutcome CountAnswer(ExperimentState& s, bool right, std::int32_t trialsPerStep,
                          std::int32_t maxStep) {
    ++s.TrialNo;
    if (right) {
        double& cell = s.ResultMatrix[s.subjectRow()][s.ExposureStep];
        // Each right answer adds an equal share, so a cell that starts at 0 ends as the fraction
        // right: 3 of 4 trials give 0.75.
        cell = cell + 1.0 / trialsPerStep;
    }
    if (std::int32_t(s.TrialNo) < trialsPerStep)
        return AnswerOutcome::NextTrial;
    ++s.ExposureStep;
    s.TrialNo = 0;
    if (std::int32_t(s.ExposureStep) <= maxStep)
        return AnswerOutcome::NextTrial;
    // ExposureStep is left at maxStep + 1 here; the unsigned addition makes an overflow wrap
    // instead of being undefined.
    s.SubjectNo = std::int32_t(std::uint32_t(s.SubjectNo) + 1u);
    return AnswerOutcome::SubjectComplete;
}

namespace {

void EnterReadyState(TfmForm& f) {
    f.gbMenu3->setVisible(true);
    f.btOk3->setEnabled(true);
    f.btClose3->setEnabled(true);
    f.gbMenu5->setVisible(false);
}

void WriteVerdict(TfmForm& f, bool right) {
    TCanvas& canvas = f.pbGraph->Canvas();
    canvas.Brush.Color = f.cgCv2.Color;
    canvas.Font.Name = QStringLiteral("Courier");
    canvas.Font.Color = f.cgCv3.Color;
    canvas.Font.Bold = true;
    canvas.Font.Size = 21;
    const QString verdict = right ? QStringLiteral("ПРАВИЛЬНО") : QStringLiteral("НЕПРАВИЛЬНО");
    // Measured only after the font is set, since the centring depends on its size.
    const int x = (f.pbGraph->Width() - canvas.TextWidth(verdict)) / 2;
    const int y = (f.pbGraph->Height() - canvas.TextHeight(verdict)) / 2;
    canvas.TextOut(x, y, verdict);
}

} // namespace

void ScoreAnswer(TfmForm& f, bool announce) {
    // Validated before the series and locked while it runs.
    const std::int32_t trialsPerStep = StrToInt(f.cbPaEx4->currentText());
    // Integer division keeps whole ticks: at 55 ms a tick, 990 gives 18 steps.
    const std::int32_t maxStep = StrToInt(f.cbPaEx3->currentText()) / kTimerTickMs;

    const bool right = AnswerIsRight(f.edMenu5->text(), f.state.Stimulus);
    const AnswerOutcome outcome = CountAnswer(f.state, right, trialsPerStep, maxStep);
    WriteVerdict(f, right);
    f.edMenu5->setText(QString());

    if (outcome == AnswerOutcome::NextTrial) {
        EnterReadyState(f);
        return;
    }
    // CountAnswer has already advanced SubjectNo, so the limit is tested against the new number.
    if (f.rbFoEx2->isChecked() && f.state.SubjectNo < kMaxSubjects) {
        if (announce)
            ShowMessage(QStringLiteral("Испытание человека завершено."));
        f.gbMenu4->setVisible(true);
        f.gbMenu5->setVisible(false);
        return;
    }
    FinishSeries(f);
}

void btOk5Click(TfmForm& f) {
    // No completion message on this path; only Enter asks for it.
    ScoreAnswer(f, false);
}

void OnKeyDown(TfmForm& f, int key) {
    // The shift state plays no part: Enter with Shift or Ctrl scores as well.
    if (key == TfmForm::kKeyEnter)
        ScoreAnswer(f, true);
}
