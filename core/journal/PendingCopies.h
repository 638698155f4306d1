#pragma once

#include "journal/JournalCollector.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

// The copies to the collection folder still owed, kept in the journal folder
// so that the program's next start tries them again: which journal, since
// when, and why the last try failed. A CSV file readable by the user alone;
// every change is made under a lock, so several programs of the same user
// may share it.
struct PendingCopy {
    CollectRequest request;
    QDateTime since;
    QString reason;
};

// Hidden: the journal folder's file dialogs show journals only.
QString PendingRecordPath(const QString& journalFolder);

// The record as it stands; empty when there is none or it cannot be read.
std::vector<PendingCopy> ReadPendingCopies(const QString& record);

// The record changed under its lock and written again whole; false when it
// could not be.
bool ChangePendingCopies(const QString& record,
                         const std::function<void(std::vector<PendingCopy>&)>& change);

// A copy failed (again): its reason is the latest, its time the first.
bool RecordPendingCopy(const QString& record, const PendingCopy& copy);
// A copy arrived.
bool ClearPendingCopy(const QString& record, const QString& trialPath);
