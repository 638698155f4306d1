#pragma once

#include "fit/PsychometricFit.h"

// What a threshold's 95 % interval honestly says. The bootstrap's 2.5 % and
// 97.5 % points are no interval where they coincide (every resample found
// the same threshold, as a step between two exposures with two trials a step
// does), and an end is open where more than 2.5 % of the resamples put the
// threshold beyond the exposures run there: the data then place that end
// only beyond the shortest or the longest exposure. Both ends open say
// nothing either. The report and the fit window both ask this one rule.
struct HonestInterval {
    bool given = false;    // false: the data cannot give an interval
    bool lowOpen = false;  // the low end lies somewhere below lowMs (the shortest exposure)
    bool highOpen = false; // the high end lies somewhere above highMs (the longest)
    double lowMs = 0;
    double highMs = 0;
};

// For a threshold the fit places inside the exposures run, with resamples;
// for any other, none given.
HonestInterval IntervalHonesty(const FitResult& fit, const ThresholdEstimate& threshold);
