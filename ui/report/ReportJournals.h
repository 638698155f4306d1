#pragma once

#include "report/ReportBuilder.h"
#include "report/ReportContent.h"
#include "report/ReportFits.h"
#include "shown/ShownResults.h"

#include <cstdint>
#include <utility>

// The report of the results on show: an experiment run in the window, one
// journal replayed, or several group journals merged, exactly as the window
// shows them. `pair` is the pair of subjects whose graph is on show (both
// 101: the default pair).
ReportContent ReportFromShown(const ShownResults& shown,
                              std::pair<std::uint8_t, std::uint8_t> pair = {kNoSubject,
                                                                            kNoSubject});

// What the results tell of their run besides the table: when it started, its
// run id, the files, the notes, each series' parameters and refresh rate.
ReportRun RunOfShown(const ShownResults& shown);
