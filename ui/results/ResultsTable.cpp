#include "results/ResultsTable.h"

#include "params/ParameterRules.h"
#include "platform/Conversions.h"
#include "platform/StringGrid.h"
#include "results/TableText.h"
#include "shown/AdaptiveRows.h"

namespace {

// The row of the results on show that the table's row r (from 1) is; none
// without them.
const ShownRow* shownRow(const ShownResults* shown, int r) {
    return shown && r >= 1 && std::size_t(r) <= shown->rows.size()
               ? &shown->rows[std::size_t(r - 1)]
               : nullptr;
}

} // namespace

QList<QStringList> ResultsTableRows(const ExperimentState& results, QChar decimalSeparator,
                                    const ShownResults* shown) {
    const ExperimentParameters& p = results.Params;
    const std::int32_t minStep = MinStep(p);
    const std::int32_t steps = StepCount(p);
    const int rows = results.subjectRow();

    // Column c holds exposure step minStep + c - 1.
    QList<QStringList> table;
    QStringList header{QStringLiteral("N\\P(t)")};
    for (int c = 1; c <= steps; ++c)
        header << StepHeader(minStep + c - 1);
    table << header;
    for (int r = 1; r <= rows; ++r) {
        QStringList row{QString::number(r)};
        const ShownRow* of = shownRow(shown, r);
        for (int c = 1; c <= steps; ++c)
            row << ((of && !StepShown(*of, minStep + c - 1))
                        ? QString()
                        : ShareCellText(results.ResultMatrix[static_cast<std::size_t>(
                                            r - 1)][static_cast<std::size_t>(minStep + c - 1)],
                                        decimalSeparator));
        table << row;
    }
    return table;
}

void FillResultsTable(TStringGrid& grid, const ExperimentState& results,
                      const ShownResults* shown) {
    // Bounds first, so nothing of an earlier, larger table is left.
    grid.setColCount(StepCount(results.Params) + 1);
    grid.setRowCount(results.SubjectNo + 1);
    // A selection left from an earlier table would make a copy take only part of this one.
    grid.clearSelection();

    const QList<QStringList> table = ResultsTableRows(results, DecimalSeparator(), shown);
    const std::int32_t minStep = MinStep(results.Params);
    for (int r = 0; r < table.size(); ++r) {
        const ShownRow* of = shownRow(shown, r);
        for (int c = 0; c < table[r].size(); ++c) {
            grid.setCell(c, r, table[r][c]);
            grid.setCellToolTip(
                c, r, of && c >= 1 ? StepCountText(CountsAt(*of, minStep + c - 1)) : QString());
        }
    }
}
