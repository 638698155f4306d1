#include "trial/ExposureOrder.h"

#include "params/ParameterRules.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <gsl/gsl_randist.h>
#include <gsl/gsl_rng.h>

#include <memory>

std::uint32_t SeriesOrderSeed(const QUuid& runId, std::int32_t seriesNo) {
    QByteArray bytes = runId.toRfc4122();
    char number[4];
    qToBigEndian(std::uint32_t(seriesNo), number);
    bytes.append(number, 4);
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return qFromBigEndian<std::uint32_t>(hash.constData());
}

std::vector<std::int16_t> SeriesSteps(const ExperimentParameters& p, const QUuid& runId,
                                      std::int32_t seriesNo) {
    std::vector<std::int16_t> steps;
    const std::int32_t first = MinStep(p);
    const std::int32_t last = MaxStep(p);
    if (first < 1 || last > kMaxExposureStep || first > last || p.trialsPerStep < 1)
        return steps;
    steps.reserve(std::size_t(last - first + 1) * std::size_t(p.trialsPerStep));
    for (std::int32_t step = first; step <= last; ++step)
        steps.insert(steps.end(), std::size_t(p.trialsPerStep), std::int16_t(step));
    if (p.method == ExposureMethod::Random) {
        const std::unique_ptr<gsl_rng, decltype(&gsl_rng_free)> rng(gsl_rng_alloc(gsl_rng_mt19937),
                                                                    &gsl_rng_free);
        gsl_rng_set(rng.get(), SeriesOrderSeed(runId, seriesNo));
        gsl_ran_shuffle(rng.get(), steps.data(), steps.size(), sizeof(std::int16_t));
    }
    return steps;
}
