// Writes cells given on the command line as the program writes its CSV
// files, for a reader that is not ours to parse:
//
//   csv_write FILE CELL...   one line per cell, then one line of all of them
#include "results/Csv.h"

#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: csv_write FILE CELL...\n", stderr);
        return 2;
    }
    QStringList cells;
    for (int i = 2; i < argc; ++i)
        cells << QString::fromUtf8(argv[i]);
    QList<QStringList> rows;
    for (const QString& cell : cells)
        rows << QStringList{cell};
    rows << cells;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(CsvText(rows)) < 0)
        return 1;
    return 0;
}
