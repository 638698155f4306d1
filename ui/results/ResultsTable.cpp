#include "results/ResultsTable.h"

#include "app/TfmForm.h"
#include "params/ParameterRules.h"
#include "platform/Conversions.h"
#include "results/TableText.h"

QList<QStringList> ResultsTableRows(const TfmForm& f, QChar decimalSeparator) {
    return ResultsTableTexts(f.state, decimalSeparator);
}

void FillResultsTable(TfmForm& f) {
    TStringGrid& grid = *f.sgTab;
    grid.setVisible(true);

    // Bounds first, so nothing of an earlier, larger table is left.
    grid.setColCount(StepCount(f.state.Params) + 1);
    grid.setRowCount(f.state.SubjectNo + 1);
    // A selection left from an earlier table would make a copy take only part of this one.
    grid.clearSelection();

    const QList<QStringList> table = ResultsTableRows(f, DecimalSeparator());
    for (int r = 0; r < table.size(); ++r)
        for (int c = 0; c < table[r].size(); ++c)
            grid.setCell(c, r, table[r][c]);
}
