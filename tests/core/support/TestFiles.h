#pragma once

// Files as the suites look at them from outside: a file's bytes, bytes put in
// place of a file's, and the permission bits a file was left with.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <sys/stat.h>

namespace TestSupport {

// A file's bytes; "(none)" when there is no file to read, so that a missing
// file never passes for an empty one.
inline QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Puts `bytes` in place of whatever the file held.
inline void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The file's permission bits (07777), -1 when there is no file.
inline int mode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace TestSupport
