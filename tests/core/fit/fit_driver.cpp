// Prints the program's fits as JSON for the data sets read as JSON from the
// standard input, for a test that checks them against another optimiser.
//
// In:  {"series": [{"name": "...", "counts": [[step, right, trials], ...],
//                   "guess": 0.1, "seed": 1, "resamples": 0}, ...],
//       "comparisons": [{"name": "...", "first": {...}, "second": {...},
//                        "seed": 1, "resamples": 200}, ...]}
// Out: the same names with the figures of FitSeries and CompareCurves.
//
// A series with "check_resamples": M also gives its first M bootstrap
// resamples as FitSeries draws them, each with the log-likelihood the
// program's fit of it reached: {"resample_fits": [{"counts": [...],
// "loglik": -12.3}, ...]}.

#include "fit/FitBootstrap.h"
#include "fit/FitOptimiser.h"
#include "fit/FitText.h"
#include "fit/PsychometricFit.h"
#include "params/ParameterRules.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>

namespace {

// Reads one JSON object from the standard input, fits every series in it, compares every pair, and
// writes one JSON object with the results. CountsOf turns the arrays into the fit's counts;
// FitSeries and CompareCurves do the work; Fit, Threshold and Real turn their results back into
// JSON. Results are keyed by name, so of two entries with the same name the later one remains.
// Input that cannot be opened or parsed ends the program with 2 before anything goes to the
// standard output.
SeriesCounts CountsOf(const QJsonArray& array) {
    SeriesCounts counts;
    for (const QJsonValue& v : array) {
        const QJsonArray c = v.toArray();
        // An element that is absent or not a whole number reads as 0, so [3, 2.5, 10] becomes step
        // 3 with 0 right of 10.
        counts.push_back({c[0].toInt(), c[1].toInt(), c[2].toInt()});
    }
    return counts;
}

// JSON has no NaN or infinity. Such a figure is written as null, which a reader can tell from a
// true 0.
QJsonValue Real(double v) {
    return std::isfinite(v) ? QJsonValue(v) : QJsonValue();
}

// The text is asked for with a point as its decimal separator, whatever the locale.
QJsonObject Threshold(const FitResult& f, const ThresholdEstimate& t) {
    return {{"ms", Real(t.ms)},
            {"low", Real(t.lowMs)},
            {"high", Real(t.highMs)},
            {"below", t.resamplesBelow},
            {"above", t.resamplesAbove},
            {"place", ThresholdPlaceCell(t.place)},
            {"text", ThresholdText(f, t, u'.')}};
}

// Writes all the keys for a failed fit too; "fitted" and "status" tell whether the figures mean
// anything.
QJsonObject Fit(const FitResult& f) {
    return {{"fitted", f.fitted()},
            {"status", FitStatusText(f.status)},
            {"steps", f.stepsWithTrials},
            {"mu", Real(f.mu)},
            {"sigma", Real(f.sigma)},
            {"lambda", Real(f.lambda)},
            {"loglik", Real(f.logLikelihood)},
            {"deviance", Real(f.deviance)},
            {"deviance_p", Real(f.devianceP)},
            {"t50", Threshold(f, f.t50)},
            {"t75", Threshold(f, f.t75)}};
}

// The resamples as FitSeries draws them from the data's fit, and the
// log-likelihood of the program's fit of each.
QJsonArray ResampleFits(const SeriesCounts& counts, double guess, std::uint64_t seed, int count) {
    const fit::Observations data = fit::ObservationsOf(counts, guess);
    fit::Optimiser optimiser;
    const fit::Estimate dataFit = fit::FitData(optimiser, data);
    const fit::ResampleFitter fitter(data, dataFit.curve);
    fit::Generator generator(seed);
    fit::Observations drawn = data;
    QJsonArray out;
    for (int i = 0; i < count; ++i) {
        fit::Resample(generator.rng, dataFit.curve, drawn);
        QJsonArray drawnCounts;
        for (const fit::Observation& o : drawn)
            drawnCounts.append(
                QJsonArray{ExposureStepOf(std::int32_t(std::lround(std::exp(o.logMs)))),
                           int(o.right), int(o.trials)});
        out.append(QJsonObject{{"counts", drawnCounts},
                               {"loglik", Real(fitter.Fit(optimiser, drawn).logLikelihood)}});
    }
    return out;
}

} // namespace

int main() {
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 2;
    QJsonParseError error{};
    const QJsonObject request = QJsonDocument::fromJson(in.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError) {
        std::fprintf(stderr, "fit_driver: %s\n", qPrintable(error.errorString()));
        return 2;
    }
    QJsonObject out;
    QJsonObject series;
    for (const QJsonValue& v : request["series"].toArray()) {
        const QJsonObject s = v.toObject();
        const SeriesCounts counts = CountsOf(s["counts"].toArray());
        const double guess = s["guess"].toDouble();
        const auto seed = std::uint64_t(s["seed"].toInteger());
        QJsonObject fit = Fit(FitSeries(counts, guess, seed, s["resamples"].toInt()));
        if (const int check = s["check_resamples"].toInt(); check > 0 && fit["fitted"].toBool())
            fit["resample_fits"] = ResampleFits(counts, guess, seed, check);
        series[s["name"].toString()] = fit;
    }
    out["series"] = series;
    QJsonObject comparisons;
    for (const QJsonValue& v : request["comparisons"].toArray()) {
        const QJsonObject c = v.toObject();
        const QJsonObject a = c["first"].toObject();
        const QJsonObject b = c["second"].toObject();
        const CurveComparison r =
            CompareCurves({CountsOf(a["counts"].toArray()), a["guess"].toDouble()},
                          {CountsOf(b["counts"].toArray()), b["guess"].toDouble()},
                          std::uint64_t(c["seed"].toInteger()), c["resamples"].toInt());
        comparisons[c["name"].toString()] =
            QJsonObject{{"possible", r.possible},
                        {"first", Fit(r.first)},
                        {"second", Fit(r.second)},
                        {"shared_loglik", Real(r.sharedLogLikelihood)},
                        {"lr", Real(r.lrStatistic)},
                        {"lr_p", Real(r.lrP)},
                        {"lr_df", r.lrDegrees},
                        {"lr_chi2_p", Real(r.lrChiSquareP)},
                        {"difference_placed", r.differencePlaced},
                        {"difference", Real(r.t50DifferenceMs)},
                        {"difference_low", Real(r.differenceLowMs)},
                        {"difference_high", Real(r.differenceHighMs)}};
    }
    out["comparisons"] = comparisons;
    const QByteArray json = QJsonDocument(out).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
    return 0;
}
