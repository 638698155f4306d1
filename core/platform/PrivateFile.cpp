#include "platform/PrivateFile.h"

#include <QFileDevice>

#include <sys/stat.h>

bool MakePrivate(QFileDevice& file) {
    // On the descriptor: a QSaveFile's is its new file, not the one it replaces.
    const int fd = file.handle();
    return fd >= 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
}
