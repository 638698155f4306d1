#include "results/ResultsTable.h"

#include "app/TfmForm.h"
#include "params/Parameters.h"

void FillResultsTable(TfmForm& f) {
    TStringGrid& grid = *f.sgTab;
    grid.setVisible(true);

    const std::int32_t minExposure = MinExposure(f);
    const std::int32_t maxExposure = MaxExposure(f);
    const int minStep = ExposureStepOf(minExposure);
    const int maxStep = ExposureStepOf(maxExposure);
    const int rows = f.state.subjectRow();

    // Bounds first, so nothing of an earlier, larger table is left.
    grid.setColCount((maxExposure - minExposure) / kTimerTickMs + 2);
    grid.setRowCount(f.state.SubjectNo + 1);
    // A selection left from an earlier table would make a copy take only part of this one.
    grid.clearSelection();

    grid.setCell(0, 0, QStringLiteral("N\\P(t)"));
    for (int c = 1; c <= maxStep - minStep + 1; ++c)
        grid.setCell(c, 0, QStringLiteral("P(%1)").arg(minExposure + (c - 1) * kTimerTickMs));
    for (int r = 1; r <= rows; ++r)
        grid.setCell(0, r, QString::number(r));
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= maxStep - minStep + 1; ++c)
            grid.setCell(c, r,
                         ShareCellText(f.state.ResultMatrix[static_cast<std::size_t>(
                             r - 1)][static_cast<std::size_t>(minStep + c - 1)]));
}
