#pragma once

#include "fit/FitInputs.h"
#include "report/ReportContent.h"
#include "shown/ShownResults.h"

#include <QList>
#include <QString>

// The fitted curve of every row of the results (each series, or each
// subject of a group) and, for the two series of an individual experiment,
// their curves compared: the figures as the fit window lists them, each row
// with its own counts, guess rate and seed, so the same results give the
// same report. The graph, where the content has one, is drawn again with
// the fitted curves over its points; a group's without a pair compared shows
// the group's curve.
// Subjects are fitted on all cores at once.
void AddFits(ReportContent& content, const ShownResults& shown);
