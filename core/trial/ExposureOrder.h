#pragma once

#include "params/ExperimentParameters.h"

#include <QUuid>

#include <cstdint>
#include <vector>

// The order of a series' exposure steps, trial by trial.

// The steps of one subject's (group form) or series' (individual form)
// trials as they run: every step from the min to the max step exactly
// trialsPerStep times. Ascending: each step's trials in a row, shortest first.
// Random: one shuffle of them by a Mersenne twister of its own (GSL's
// mt19937 and gsl_ran_shuffle), seeded by the run's id and the subject's or
// series' number (from 1), so a run replays its orders and no two series of
// it share one; the stimuli's generator is not touched. Empty where the
// parameters hold no step.
std::vector<std::int16_t> SeriesSteps(const ExperimentParameters& p, const QUuid& runId,
                                      std::int32_t seriesNo);

// The seed of a random order: the first four bytes (big-endian) of the
// SHA-256 of the run id's 16 bytes followed by the number's 4 (big-endian).
std::uint32_t SeriesOrderSeed(const QUuid& runId, std::int32_t seriesNo);
