#include "trial/Scoring.h"

#include "platform/SymbolFont.h"

#include <QCoreApplication>

namespace {
// The verdict is written in the symbol font at a fixed 21 points.
constexpr long long kVerdictPoints = 21;
} // namespace

void WriteVerdict(TCanvas& canvas, int w, int h, const ExperimentParameters& p, bool right) {
    canvas.Brush.Color = ColourOf(p.windowColour);
    canvas.Font = SymbolFontAt(kVerdictPoints, ColourOf(p.symbolColour));
    const QString verdict = right ? QCoreApplication::translate("Scoring", "ПРАВИЛЬНО")
                                  : QCoreApplication::translate("Scoring", "НЕПРАВИЛЬНО");
    const int x = (w - canvas.TextWidth(verdict)) / 2;
    const int y = (h - canvas.TextHeight(verdict)) / 2;
    canvas.TextOut(x, y, verdict);
}
