#pragma once

#include "params/ExperimentParameters.h"
#include "state/ExperimentState.h"
#include "state/ExposureOutcome.h"
#include "trial/FrameLock.h"
#include "trial/RunLabel.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <cstdint>

// One trial as the journal keeps it.
struct TrialRecord {
    ExperimentForm form = ExperimentForm::Individual;
    std::int32_t subject = 0; // the series (individual form) or the subject (group form), from 1
    std::int32_t step = 0;    // exposure step; the nominal exposure is step x 55 ms
    std::int32_t trial = 0;   // the trial's number within its step, from 1
    ExposurePath path = ExposurePath::Timed;
    std::int64_t frames = 0; // target frames; 0 when timed
    double lengthMs = 0;     // onset to blank as the window system reported them
    std::int32_t window = 0; // 1..5, the place of the window (the order of the window boxes)
    QString stimulus;        // the symbols as shown
    QString answer;          // as typed
    bool right = false;
    QDateTime confirmed; // when the answer was confirmed
    ExposureOutcome outcome = ExposureOutcome::Ok;
};

// The trial just answered, taken from the state before the answer is counted.
TrialRecord RecordTrial(const ExperimentState& s, const QString& answer, bool right,
                        const QDateTime& confirmed);

QStringList TrialRecordHeader();
QStringList TrialRecordCells(const TrialRecord& record);

// The parameters of one series, as the boxes held them at "Далее", and what
// it ran on.
struct SeriesRecord {
    std::int32_t series = 0; // within the experiment, from 1
    QDateTime started;       // its first trial
    ExperimentParameters params;
    QUuid runId; // the experiment's, made at its first trial
    RunLabel label;
    ExposurePath path = ExposurePath::Timed; // as chosen for the series at its first trial
    RefreshRate refresh; // what a frame-locked series is timed by; none where timed
};

QStringList SeriesRecordHeader();
QStringList SeriesRecordCells(const SeriesRecord& record);

// ISO 8601 with milliseconds and the offset from UTC the time carries:
// 2026-12-23T13:05:07.250+03:00.
QString IsoTime(const QDateTime& time);
// A file name's stem from the local time: 2026-12-23_13-05-07.
QString TimeStem(const QDateTime& time);
