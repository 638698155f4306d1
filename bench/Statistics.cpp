/*
 * Reduces a benchmark's samples to a few figures. Quantile does the sorting, on its own copy, so
 * the caller's order survives; the error summary combines it with the magnitudes and the worst
 * value.
 */
#include "Statistics.h"

#include <algorithm>
#include <cmath>

namespace bench {

double Quantile(std::vector<double> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // With four values and q 0.95 the rank is 2.85: 85 % of the way from v[2] to v[3].
    const double at = q * double(v.size() - 1);
    const auto i = std::size_t(at);
    return i + 1 < v.size() ? v[i] + (v[i + 1] - v[i]) * (at - double(i)) : v.back();
}

double Median(std::vector<double> values) {
    return Quantile(std::move(values), 0.5);
}

double Worst(const std::vector<double>& values) {
    if (values.empty())
        return 0;
    return *std::max_element(values.begin(), values.end(),
                             [](double a, double b) { return std::abs(a) < std::abs(b); });
}

std::vector<double> Magnitudes(std::vector<double> values) {
    for (double& v : values)
        v = std::abs(v);
    return values;
}

ErrorFigures ErrorFiguresOf(const std::vector<double>& errors) {
    ErrorFigures r;
    r.n = errors.size();
    if (errors.empty())
        return r;
    // Signed here, so errors of opposite sign offset each other.
    r.median = Quantile(errors, 0.5);
    r.p95 = Quantile(Magnitudes(errors), 0.95);
    r.worst = Worst(errors);
    return r;
}

} // namespace bench
