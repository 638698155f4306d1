#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Writes a whole file under a temporary name in its folder, puts it on the
// disk and renames it over `path`: a reader finds the old file or the new one,
// never a part. The file gets `mode` whatever the umask. An error text (the
// file and the system's reason) when it cannot; the temporary file is gone
// then and `path` is as it was. When `stillWanted` says no just before the
// rename (a copy given up meanwhile), nothing replaces `path` either.
std::optional<QString> WriteFileAtomically(const QString& path, const QByteArray& bytes,
                                           unsigned mode,
                                           const std::function<bool()>& stillWanted = {});
