#pragma once

#include "journal/JournalMerge.h"
#include "report/ReportBuilder.h"
#include "report/ReportContent.h"
#include "report/ReportFits.h"

#include <vector>

// The report of journals opened again: one experiment replayed, or several
// group journals merged, with the results exactly as the window shows them
// opened. The results must be there (opened.results).
ReportContent ReportFromJournals(const OpenedJournals& opened);

// What the journals tell of their run besides the results: when it started,
// its run id(s), the files, the notes, each series' parameters and refresh
// rate; and the trials counted, numbered as the table numbers the subjects.
ReportRun RunOfJournals(const OpenedJournals& opened, std::vector<TrialRecord>& trials);
