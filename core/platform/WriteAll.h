#pragma once

#include <QByteArray>

// Writes the whole buffer to a file descriptor, through interruptions and
// short writes. False on an error (errno says which).
bool WriteAll(int fd, const QByteArray& bytes);
