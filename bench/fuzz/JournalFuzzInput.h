#pragma once
// How one fuzzing input stands for a journal: the trial file's bytes, then,
// after a line "--series--", the series file's. An input without that line
// is a trial file beside a valid series file of a group of all steps, so
// that the mutations reach the trials' rows.

#include <QByteArray>
#include <QByteArrayView>

namespace fuzz {

inline constexpr QByteArrayView kSeriesLine = "\n--series--\n";

struct JournalFiles {
    QByteArray trials;
    QByteArray series;
};

inline JournalFiles SplitInput(QByteArrayView input, const QByteArray& defaultSeries) {
    const qsizetype at = input.indexOf(kSeriesLine);
    if (at < 0)
        return {input.toByteArray(), defaultSeries};
    return {input.first(at).toByteArray(), input.sliced(at + kSeriesLine.size()).toByteArray()};
}

inline QByteArray JoinInput(const QByteArray& trials, const QByteArray& series) {
    return trials + kSeriesLine.toByteArray() + series;
}

} // namespace fuzz
