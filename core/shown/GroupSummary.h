#pragma once

#include "fit/PsychometricFit.h"
#include "shown/ShownResults.h"

#include <optional>
#include <vector>

// What a group's results say of the group as a whole.

// The group's curve: every subject's right answers and trials summed step by
// step, to be fitted like one series. Only subjects of one guess rate are
// summed (where guessing gives more, a right answer says less); none for
// results that are no group, have no subject or whose subjects differ in it.
std::optional<SeriesData> PooledCounts(const ShownResults& shown);
// What the group's curve is seeded with: the results' run and number 0 (its
// subjects are 1 and on), so the same journals give the same figures.
FitSeedKey GroupSeedKey(const ShownResults& shown);

// The median and the quartiles of some values by GSL's
// gsl_stats_quantile_from_sorted_data: the p-quantile of n sorted values is
// linear between the two order statistics around (n - 1)·p (numpy's default
// too). NaN for no values.
struct Quartiles {
    int count = 0;
    double lower = 0;
    double median = 0;
    double upper = 0;
};
Quartiles QuartilesOf(std::vector<double> values);
