#pragma once
// The benchmarks' figures of a sample: quantiles, the median, the worst.

#include <cstddef>
#include <vector>

namespace bench {

// The q-quantile (0..1), interpolated linearly between the two nearest ranks;
// 0 for no values.
double Quantile(std::vector<double> values, double q);
double Median(std::vector<double> values);
// The value of the largest magnitude, its sign kept; 0 for no values.
double Worst(const std::vector<double>& values);
// Each value's magnitude.
std::vector<double> Magnitudes(std::vector<double> values);

// Errors (measured minus nominal): the median of the signed errors, the p95
// of their magnitudes and the worst, signed.
struct ErrorFigures {
    double median = 0;
    double p95 = 0;
    double worst = 0;
    std::size_t n = 0;
};
ErrorFigures ErrorFiguresOf(const std::vector<double>& errors);

} // namespace bench
