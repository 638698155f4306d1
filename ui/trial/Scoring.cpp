#include "trial/Scoring.h"

#include "app/TfmForm.h"
#include "flow/Flow.h"
#include "flow/FlowState.h"
#include "params/Parameters.h"
#include "platform/MessageBox.h"
#include "results/Journal.h"
#include "trial/Presentation.h"

#include <QLineEdit>

namespace {

// The verdict is written in the symbol font at a fixed 21 points.
constexpr long long kVerdictPoints = 21;

void WriteVerdict(TfmForm& f, bool right) {
    TCanvas& canvas = f.pbGraph->Canvas();
    const ExperimentParameters& p = f.state.Params;
    canvas.Brush.Color = ColourOf(p.windowColour);
    canvas.Font = SymbolFontAt(kVerdictPoints, ColourOf(p.symbolColour));
    const QString verdict = right ? QStringLiteral("ПРАВИЛЬНО") : QStringLiteral("НЕПРАВИЛЬНО");
    const int x = (f.pbGraph->Width() - canvas.TextWidth(verdict)) / 2;
    const int y = (f.pbGraph->Height() - canvas.TextHeight(verdict)) / 2;
    canvas.TextOut(x, y, verdict);
}

} // namespace

void ScoreAnswer(TfmForm& f, bool announce) {
    const ExperimentParameters& p = f.state.Params;

    const QString answer = f.edMenu5->text();
    const bool right = AnswerIsRight(answer, f.state.Stimulus);
    // On the disk before the verdict is on the screen.
    JournalAnswer(f, answer, right);
    const AnswerOutcome outcome = CountAnswer(f.state, right, p.trialsPerStep, MaxStep(p));
    WriteVerdict(f, right);
    f.edMenu5->setText(QString());

    if (outcome == AnswerOutcome::NextTrial) {
        EnterState(f, FlowState::Ready);
        return;
    }
    ReportMissedFrames(f);
    if (p.groupForm() && f.state.SubjectNo < kMaxSubjects) {
        if (announce)
            ShowMessage(QStringLiteral("Испытание человека завершено."));
        TellJournalFailure(f);
        EnterState(f, FlowState::AnotherSubject);
        return;
    }
    FinishSeries(f);
}

void btOk5Click(TfmForm& f) {
    ScoreAnswer(f, false);
}

void OnKeyDown(TfmForm& f, int key) {
    // The shift state plays no part: Enter with Shift or Ctrl scores as well.
    if (key == TfmForm::kKeyEnter)
        ScoreAnswer(f, true);
}
