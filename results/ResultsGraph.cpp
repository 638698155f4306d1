/*
 * The axes, the curves and the whole graph each have an entry point that returns without drawing
 * anything.
 */
#include "results/ResultsGraph.h"

#include "app/TfmForm.h"

void DrawGraphAxes(TfmForm& f) {
    Q_UNUSED(f);
}

void DrawSubjectCurves(TfmForm& f, std::uint8_t First, std::uint8_t Second) {
    Q_UNUSED(f);
    Q_UNUSED(First);
    Q_UNUSED(Second);
}

void ShowGraph(TfmForm& f, std::uint8_t First, std::uint8_t Second) {
    Q_UNUSED(f);
    Q_UNUSED(First);
    Q_UNUSED(Second);
}
