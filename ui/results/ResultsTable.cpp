#include "results/ResultsTable.h"

#include "app/TfmForm.h"
#include "params/ParameterRules.h"
#include "results/TableText.h"

void FillResultsTable(TfmForm& f) {
    TStringGrid& grid = *f.sgTab;
    grid.setVisible(true);

    const ExperimentParameters& p = f.state.Params;
    const std::int32_t minStep = MinStep(p);
    const std::int32_t steps = StepCount(p);
    const int rows = f.state.subjectRow();

    // Bounds first, so nothing of an earlier, larger table is left.
    grid.setColCount(steps + 1);
    grid.setRowCount(f.state.SubjectNo + 1);
    // A selection left from an earlier table would make a copy take only part of this one.
    grid.clearSelection();

    // Column c holds exposure step minStep + c - 1.
    grid.setCell(0, 0, QStringLiteral("N\\P(t)"));
    for (int c = 1; c <= steps; ++c)
        grid.setCell(c, 0, StepHeader(minStep + c - 1));
    for (int r = 1; r <= rows; ++r)
        grid.setCell(0, r, QString::number(r));
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= steps; ++c)
            grid.setCell(c, r,
                         ShareCellText(f.state.ResultMatrix[static_cast<std::size_t>(
                             r - 1)][static_cast<std::size_t>(minStep + c - 1)]));
}
