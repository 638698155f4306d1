#pragma once

class QFileDevice;

// An open file made readable and writable by its user alone, whatever the
// umask and whatever mode a file it replaces had: files of subjects' results,
// e.g. a QSaveFile's new file before anything is written or committed. False
// when the system refuses (errno says why).
bool MakePrivate(QFileDevice& file);
