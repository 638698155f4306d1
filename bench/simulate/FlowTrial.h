#pragma once
// A simulated trial as the flow runs one, whatever chose its exposure: the
// stimulus and window drawn from the experiment's generator, the answer typed
// and scored, the trial recorded as the journal keeps it.

#include "state/ExperimentState.h"
#include "trial/TrialRecord.h"

#include <cstdint>

namespace sim {

// The state a series' trials draw from: `params`, the generator started at
// `seed`, the windows laid out.
void StartFlowState(ExperimentState& s, const ExperimentParameters& params, std::uint32_t seed);
// The stimulus and window of the trial at s.ExposureStep.
void DrawTrial(ExperimentState& s);
// The subject's answer (the stimulus as seen, or nothing of it), scored, and
// the trial as recorded before the answer is counted.
TrialRecord AnswerTrial(const ExperimentState& s, bool right);

} // namespace sim
