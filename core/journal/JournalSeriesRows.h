#pragma once

// A row of the series file read into a series: the columns it needs, the
// parameters read again as the boxes held them (their parsed values standing
// in where the file has them), the colours and windows, and how and where the
// run was made. Used by the journal reader's own files alone.

#include "journal/JournalTable.h"

namespace journal {

// The columns a series file cannot do without.
const QStringList& SeriesColumns();
JournalSeries ReadSeriesRow(const Cells& c);

} // namespace journal
