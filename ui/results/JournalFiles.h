#pragma once

#include "platform/Seams.h"
#include "shown/ShownResults.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Trial journals chosen to be opened, and the trials of merged journals saved
// as one journal, through the file dialogs' seams.

// The journals the operator chooses (several at once for a merge), in a
// dialog that starts in `folder`, the journal's; none when cancelled.
QStringList ChooseJournals(const Seams& seams, const QString& folder);

// The trials of the results, each with the file it came from, as one journal
// where the operator says (proposed beside the table, named by their start);
// a failure is told.
void SaveMergedJournal(const Seams& seams, const ShownResults& shown);
