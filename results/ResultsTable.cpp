/*
 * FillResultsTable takes the form and returns with it unchanged.
 */
#include "results/ResultsTable.h"

#include "app/TfmForm.h"

void FillResultsTable(TfmForm& f) {
    Q_UNUSED(f);
}
