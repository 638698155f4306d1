// What a fit is given, taken from the experiment: counts, guess rate, seeds.

#include "fit/FitInputs.h"

#include "params/ParameterRules.h"
#include "platform/Conversions.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>
#include <map>

// An unknown row gives no counts. Each step is credited with the full n trials, so a cell still at
// 0 reads as none right out of n.
SeriesCounts CountsFromRow(const ResultRows& rows, int row, const ExperimentParameters& params) {
    SeriesCounts counts;
    if (row < 0 || row >= int(rows.size()))
        return counts;
    const std::int32_t n = params.trialsPerStep;
    for (std::int32_t step = std::max(1, MinStep(params));
         step <= std::min(kMaxExposureStep, MaxStep(params)); ++step) {
        // A cell is a sum of 1/N: N times it is the count within rounding.
        const double share = rows[std::size_t(row)][std::size_t(step)];
        // With n = 3 and two right, the cell holds about 0.6667 and the product rounds back to 2.
        const auto right = std::clamp<std::int64_t>(Round(share * n), 0, n);
        counts.push_back({step, int(right), int(n)});
    }
    return counts;
}

// The row is zero-based: subject 1 is row 0.
SeriesCounts CountsFromRow(const ExperimentState& state, int row) {
    return CountsFromRow(state.ResultMatrix, row, state.Params);
}

// Counts the trials actually recorded, unlike CountsFromRow. The map puts steps in ascending
// order, and a step without trials is absent.
SeriesCounts CountsFromTrials(const std::vector<TrialRecord>& trials, std::int32_t subject) {
    std::map<int, StepCounts> byStep;
    for (const TrialRecord& t : trials) {
        if (t.subject != subject)
            continue;
        StepCounts& c = byStep[t.step];
        c.step = t.step;
        ++c.trials;
        if (t.right)
            ++c.right;
    }
    SeriesCounts counts;
    for (const auto& [step, c] : byStep)
        counts.push_back(c);
    return counts;
}

int SymbolSetSize(SymbolSetKind set) {
    switch (set) {
    case SymbolSetKind::Digits:
        return 10;
    case SymbolSetKind::Letters:
        return 26;
    case SymbolSetKind::DigitsAndLetters:
        return 36;
    case SymbolSetKind::AllSymbols:
        return 64;
    }
    // For a value not listed above; it makes the guess rate 1.
    return 1;
}

double GuessRate(const ExperimentParameters& params) {
    // As many symbols as the generator draws: the layout's count, at most 9.
    const int count = std::clamp(StimulusLength(params.layout, params.symbolCount), 0, 9);
    // Three digits give 10^-3 = 0.001; no symbols give 1.
    return std::pow(double(SymbolSetSize(params.symbolSet)), -count);
}

namespace {
std::uint64_t SeedOf(const QString& text) {
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    std::uint64_t seed = 0;
    // Takes the first eight digest bytes, highest first, so the seed does not depend on the
    // machine's byte order. The cast keeps bytes above 127 from being sign-extended.
    for (int i = 0; i < 8; ++i)
        seed = (seed << 8) | static_cast<std::uint8_t>(digest[i]);
    return seed;
}
} // namespace

// The word in the text keeps fit seeds apart from comparison seeds of the same run. Changing
// either text changes the seeds, and with them the resampled results.
std::uint64_t FitSeed(const QString& runId, int number) {
    return SeedOf(runId + QStringLiteral("\nfit ") + QString::number(number));
}

// The order matters: (1, 2) and (2, 1) differ. The space keeps (1, 12) apart from (11, 2).
std::uint64_t ComparisonSeed(const QString& runId, int first, int second) {
    return SeedOf(runId + QStringLiteral("\ncomparison ") + QString::number(first) +
                  QLatin1Char(' ') + QString::number(second));
}

// Numbers start at 1, so the key at index r belongs to number r + 1.
QList<FitSeedKey> SeedKeysOfRun(const QString& runId, int rows) {
    QList<FitSeedKey> keys;
    for (int r = 1; r <= rows; ++r)
        keys << FitSeedKey{runId, r};
    return keys;
}

// The row is zero-based and must not be negative. Past the end of the list, the number row + 1
// still gives a repeatable seed.
std::uint64_t RowFitSeed(const QList<FitSeedKey>& keys, int row) {
    const FitSeedKey key = row < keys.size() ? keys[row] : FitSeedKey{QString(), row + 1};
    return FitSeed(key.runId, key.number);
}
