#pragma once

#include "results/ShareText.h"

class TfmForm;

// The results as a table in the grid over the work area.
void FillResultsTable(TfmForm& f);
