#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The file of a journal that writing `output` would replace: either file of
// any journal given (each named by either of its two files, see
// JournalPathsOf), as the journal's path spells it; none when it replaces
// none. Paths are compared where they lead, so an output spelled with ./ or
// ../, through a link to the file or to a folder on the way, or a dangling
// link to where a journal's file is to be, is found as well.
std::optional<QString> JournalReplacedBy(const QString& output, const QStringList& journals);
