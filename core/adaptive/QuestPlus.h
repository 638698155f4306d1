#pragma once

// The adaptive method: QUEST+ (Watson 2017, Journal of Vision 17(3):10) on
// the fit's curve (PsychometricFit.h),
//
//     psi(t) = gamma + (1 - gamma - lambda) * Phi((ln t - mu) / sigma),
//
// with gamma the series' guess rate. The posterior over a fixed grid of
// (mu, sigma, lambda), uniform at first, is updated with each answer; the
// next exposure is the step whose answer leaves the least entropy of the
// posterior to be expected. The likelihood of either answer at every step and
// grid point is tabled once per series.
//
// The engine is a value: it holds no window, no journal and no clock, and a
// series is restored from its QuestState (its answers replayed in order give
// the same posterior, figure for figure).

#include <cstddef>
#include <vector>

struct QuestAnswer {
    int step = 0; // the exposure is step x 55 ms
    bool right = false;
    bool operator==(const QuestAnswer&) const = default;
};

// All a series run by the adaptive method is restored from.
struct QuestState {
    int minStep = 1; // the exposures it may choose, steps minStep..maxStep
    int maxStep = 18;
    double guessRate = 0; // GuessRate of the series' parameters, in [0, 1)
    std::vector<QuestAnswer> answers;
    bool operator==(const QuestState&) const = default;
};

// The parameter grid, the same for every series: mu = ln 30 + 0.05 i up to
// ln 2000; 20 sigma evenly spaced in ln sigma from 0.05 to 2; lambda 0, 0.01,
// 0.02 and 0.05. A point's index is (i * sigmas + j) * lambdas + l.
struct QuestGrid {
    std::vector<double> mu, sigma, lambda;
    std::size_t size() const { return mu.size() * sigma.size() * lambda.size(); }
};
const QuestGrid& QuestParameterGrid();

// A threshold of the curve (where F reaches `level`) as the posterior has it:
// exp of its posterior mean of ln t, and the equal-tailed 95 % credible
// interval of its marginal over the grid (the smallest grid threshold whose
// cumulative posterior reaches 2.5 %, and 97.5 %).
struct QuestThreshold {
    double level = 0;
    double meanLogMs = 0;
    double ms = 0;
    double lowMs = 0;
    double highMs = 0;
};

struct QuestSummary {
    int trials = 0;
    QuestThreshold t50; // its meanLogMs the posterior mean of mu
    QuestThreshold t75;
};

// Which of the expected entropies (one per step, in increasing order of
// exposure) the next trial takes: the least, and of those within 1e-10 nats
// of it the first, so that round-off does not choose between steps that tell
// the same. 0 for none.
std::size_t LeastEntropyIndex(const std::vector<double>& entropies);

class QuestPlus {
public:
    // Steps are held within 1.. and maxStep at least minStep; answers at a
    // step outside the range are left out (and out of State()).
    explicit QuestPlus(QuestState state);

    // The posterior after one more answer; false (and nothing changed) for a
    // step outside the range.
    bool Record(int step, bool right);
    // The step of least expected entropy (LeastEntropyIndex).
    int NextStep() const;
    // The expected entropy (nats) of the posterior after a trial at each step,
    // minStep first.
    std::vector<double> ExpectedEntropies() const;

    // The normalised posterior over the grid (QuestGrid's order), and its
    // logarithm, which keeps the points whose chance underflows.
    const std::vector<double>& LogPosterior() const { return logPosterior_; }
    std::vector<double> Posterior() const;
    QuestSummary Summary() const;
    const QuestState& State() const { return state_; }

private:
    QuestState state_;
    std::size_t points_ = 0;
    // Per step, then grid point: psi and 1 - psi, and their logarithms.
    std::vector<double> right_, wrong_, logRight_, logWrong_;
    std::vector<double> logPosterior_;
};
