#include "shown/GroupSummary.h"

#include <gsl/gsl_sort.h>
#include <gsl/gsl_statistics_double.h>

#include <limits>
#include <map>

std::optional<SeriesData> PooledCounts(const ShownResults& shown) {
    if (!shown.group() || shown.rows.empty())
        return std::nullopt;
    const double guessRate = shown.rows.front().guessRate;
    std::map<int, StepCounts> steps;
    for (const ShownRow& row : shown.rows) {
        if (row.guessRate != guessRate)
            return std::nullopt;
        for (const StepCounts& c : row.counts) {
            StepCounts& pooled = steps[c.step];
            pooled.step = c.step;
            pooled.right += c.right;
            pooled.trials += c.trials;
        }
    }
    SeriesData pooled{{}, guessRate};
    for (const auto& [step, c] : steps)
        pooled.counts.push_back(c);
    return pooled;
}

FitSeedKey GroupSeedKey(const ShownResults& shown) {
    return {shown.runId, 0};
}

Quartiles QuartilesOf(std::vector<double> values) {
    Quartiles q;
    q.count = int(values.size());
    if (values.empty()) {
        q.lower = q.median = q.upper = std::numeric_limits<double>::quiet_NaN();
        return q;
    }
    gsl_sort(values.data(), 1, values.size());
    const auto at = [&](double p) {
        return gsl_stats_quantile_from_sorted_data(values.data(), 1, values.size(), p);
    };
    q.lower = at(0.25);
    q.median = at(0.5);
    q.upper = at(0.75);
    return q;
}
