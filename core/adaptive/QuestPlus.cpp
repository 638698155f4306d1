// QUEST+ on the fit's curve: the grid, the tabled likelihood, the posterior,
// the choice of the next exposure and the posterior's thresholds.

#include "adaptive/QuestPlus.h"

#include "fit/PsychometricFit.h"
#include "params/ParameterRules.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Entropies this close count as the same: the smaller exposure is taken
// rather than one that round-off prefers.
constexpr double kEntropyTie = 1e-10;

QuestGrid MakeGrid() {
    QuestGrid g;
    const double first = std::log(30.0), last = std::log(2000.0);
    for (int i = 0; first + 0.05 * i <= last + 1e-9; ++i)
        g.mu.push_back(first + 0.05 * i);
    constexpr int kSigmas = 20;
    const double low = std::log(0.05), high = std::log(2.0);
    for (int j = 0; j < kSigmas; ++j)
        g.sigma.push_back(std::exp(low + (high - low) * j / (kSigmas - 1)));
    g.lambda = {0, 0.01, 0.02, 0.05};
    return g;
}

// ln of the sum of exp(v), without overflow or underflow.
double LogSumExp(const std::vector<double>& v) {
    const double top = *std::max_element(v.begin(), v.end());
    double sum = 0;
    for (const double x : v)
        sum += std::exp(x - top);
    return top + std::log(sum);
}

// ln t at `level` of every grid point, and the points in increasing order of
// it (ties in the grid's order).
struct ThresholdTable {
    std::vector<double> logMs;
    std::vector<std::size_t> order;
};

ThresholdTable MakeThresholds(double level) {
    const QuestGrid& g = QuestParameterGrid();
    ThresholdTable t;
    t.logMs.reserve(g.size());
    for (const double mu : g.mu)
        for (const double sigma : g.sigma)
            for (std::size_t l = 0; l < g.lambda.size(); ++l)
                t.logMs.push_back(std::log(CurveThresholdMs(mu, sigma, level)));
    t.order.resize(t.logMs.size());
    std::iota(t.order.begin(), t.order.end(), std::size_t(0));
    std::stable_sort(t.order.begin(), t.order.end(),
                     [&](std::size_t a, std::size_t b) { return t.logMs[a] < t.logMs[b]; });
    return t;
}

const ThresholdTable& Thresholds(double level) {
    static const ThresholdTable half = MakeThresholds(0.5);
    static const ThresholdTable threeQuarters = MakeThresholds(0.75);
    return level == 0.5 ? half : threeQuarters;
}

QuestThreshold ThresholdOf(const std::vector<double>& posterior, double level) {
    const ThresholdTable& t = Thresholds(level);
    QuestThreshold r;
    r.level = level;
    for (std::size_t i = 0; i < posterior.size(); ++i)
        r.meanLogMs += posterior[i] * t.logMs[i];
    r.ms = std::exp(r.meanLogMs);
    // The smallest threshold whose cumulative chance reaches q.
    const auto quantile = [&](double q) {
        double cumulative = 0;
        for (const std::size_t i : t.order) {
            cumulative += posterior[i];
            if (cumulative >= q)
                return t.logMs[i];
        }
        return t.logMs[t.order.back()];
    };
    r.lowMs = std::exp(quantile(0.025));
    r.highMs = std::exp(quantile(0.975));
    return r;
}

} // namespace

const QuestGrid& QuestParameterGrid() {
    static const QuestGrid grid = MakeGrid();
    return grid;
}

QuestPlus::QuestPlus(QuestState state) {
    state.minStep = std::max(state.minStep, 1);
    state.maxStep = std::max(state.maxStep, state.minStep);
    std::vector<QuestAnswer> answers;
    answers.swap(state.answers);
    state_ = std::move(state);

    const QuestGrid& g = QuestParameterGrid();
    points_ = g.size();
    const std::size_t steps = std::size_t(state_.maxStep - state_.minStep + 1);
    for (std::vector<double>* table : {&right_, &wrong_, &logRight_, &logWrong_})
        table->reserve(steps * points_);
    for (int step = state_.minStep; step <= state_.maxStep; ++step) {
        const double ms = ExposureMsOf(step);
        for (const double mu : g.mu)
            for (const double sigma : g.sigma)
                for (const double lambda : g.lambda) {
                    const AnswerChances c = CurveChances(mu, sigma, lambda, state_.guessRate, ms);
                    right_.push_back(c.right);
                    wrong_.push_back(c.wrong);
                    logRight_.push_back(std::log(c.right));
                    logWrong_.push_back(std::log(c.wrong));
                }
    }
    logPosterior_.assign(points_, -std::log(double(points_)));
    for (const QuestAnswer& a : answers)
        Record(a.step, a.right);
}

bool QuestPlus::Record(int step, bool right) {
    if (step < state_.minStep || step > state_.maxStep)
        return false;
    const std::size_t row = std::size_t(step - state_.minStep) * points_;
    const double* logLikelihood = (right ? logRight_ : logWrong_).data() + row;
    for (std::size_t i = 0; i < points_; ++i)
        logPosterior_[i] += logLikelihood[i];
    const double norm = LogSumExp(logPosterior_);
    for (double& v : logPosterior_)
        v -= norm;
    state_.answers.push_back({step, right});
    return true;
}

std::vector<double> QuestPlus::Posterior() const {
    std::vector<double> p(points_);
    std::transform(logPosterior_.begin(), logPosterior_.end(), p.begin(),
                   [](double v) { return std::exp(v); });
    return p;
}

std::vector<double> QuestPlus::ExpectedEntropies() const {
    // After answer r at a step, with u = w L_r and a_r = sum u, the entropy
    // is ln a_r - sum u (ln w + ln L_r) / a_r; weighted by a_r and summed
    // over both answers no division is left.
    const std::vector<double> w = Posterior();
    std::vector<double> entropies;
    for (int step = state_.minStep; step <= state_.maxStep; ++step) {
        const std::size_t row = std::size_t(step - state_.minStep) * points_;
        const double* right = right_.data() + row;
        const double* wrong = wrong_.data() + row;
        const double* logRight = logRight_.data() + row;
        const double* logWrong = logWrong_.data() + row;
        double aRight = 0, aWrong = 0, sum = 0;
        for (std::size_t i = 0; i < points_; ++i) {
            const double uRight = w[i] * right[i], uWrong = w[i] * wrong[i];
            aRight += uRight;
            aWrong += uWrong;
            sum += uRight * (logPosterior_[i] + logRight[i]) +
                   uWrong * (logPosterior_[i] + logWrong[i]);
        }
        const auto aLogA = [](double a) { return a > 0 ? a * std::log(a) : 0.0; };
        entropies.push_back(aLogA(aRight) + aLogA(aWrong) - sum);
    }
    return entropies;
}

std::size_t LeastEntropyIndex(const std::vector<double>& entropies) {
    if (entropies.empty())
        return 0;
    const double least = *std::min_element(entropies.begin(), entropies.end());
    std::size_t i = 0;
    while (entropies[i] > least + kEntropyTie)
        ++i;
    return i;
}

int QuestPlus::NextStep() const {
    return state_.minStep + int(LeastEntropyIndex(ExpectedEntropies()));
}

QuestSummary QuestPlus::Summary() const {
    const std::vector<double> w = Posterior();
    QuestSummary s;
    s.trials = int(state_.answers.size());
    s.t50 = ThresholdOf(w, 0.5);
    s.t75 = ThresholdOf(w, 0.75);
    return s;
}
