#pragma once

// A row of the trial file read into a trial: the columns it needs, and each
// cell checked (the step within 1..18, the verdict, the columns added since
// where the file has them). Used by the journal reader's own files alone.

#include "journal/JournalTable.h"

namespace journal {

// The columns a trial file cannot do without.
const QStringList& TrialColumns();
JournalTrial ReadTrialRow(const Cells& c);

} // namespace journal
