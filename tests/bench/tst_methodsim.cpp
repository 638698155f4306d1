// The method simulator: every method runs each step N times, its counts are
// the journal's, and the simulated answers follow the observer's function.

#include "Simulation.h"

#include "fit/FitInputs.h"
#include "params/ParameterRules.h"

#include <gsl/gsl_randist.h>
#include <gsl/gsl_rng.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <string>

Q_DECLARE_METATYPE(std::string)

namespace {

sim::Observer ObserverOf(double t50Ms, double sigma, double lambda, double gamma = 0.1) {
    sim::Observer o;
    o.mu = std::log(t50Ms);
    o.sigma = sigma;
    o.lambda = lambda;
    o.gamma = gamma;
    return o;
}

QStringList RunPython(const QStringList& args) {
    QProcess python;
    python.start(QStringLiteral(PERCEPTION_PYTHON), args);
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        qWarning("%s", python.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(python.readAllStandardOutput())
        .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

// SciPy's psi at each exposure, for the same curve.
std::vector<double> ScipyShares(const sim::Observer& o, const std::vector<double>& ms) {
    QStringList args{QStringLiteral("-c"),
                     QStringLiteral("import sys, math; from scipy.stats import norm\n"
                                    "mu, s, l, g = map(float, sys.argv[1:5])\n"
                                    "for t in sys.argv[5:]:\n"
                                    "    print(repr(g + (1 - g - l) * norm.cdf((math.log(float(t)) "
                                    "- mu) / s)))")};
    for (double v : {o.mu, o.sigma, o.lambda, o.gamma})
        args << QString::number(v, 'g', 17);
    for (double t : ms)
        args << QString::number(t, 'g', 17);
    std::vector<double> shares;
    for (const QString& word : RunPython(args))
        shares.push_back(word.toDouble());
    return shares;
}

} // namespace

class TestMethodSim : public QObject {
    Q_OBJECT
private slots:
    void eachStepRunsNTimes_data() {
        QTest::addColumn<std::string>("method");
        QTest::addColumn<int>("trialsPerStep");
        QTest::addColumn<int>("minMs");
        QTest::addColumn<int>("maxMs");
        QTest::addColumn<double>("t50Ms");
        for (const std::string& m : sim::MethodNames()) {
            const char* name = m.c_str();
            QTest::addRow("%s, all steps, N 10", name) << m << 10 << 55 << 990 << 300.0;
            QTest::addRow("%s, all steps, N 2", name) << m << 2 << 55 << 990 << 120.0;
            QTest::addRow("%s, all steps, N 20", name) << m << 20 << 55 << 990 << 700.0;
            QTest::addRow("%s, 165-550 ms, N 5", name) << m << 5 << 165 << 550 << 300.0;
            QTest::addRow("%s, one step, N 3", name) << m << 3 << 440 << 440 << 200.0;
            // Every answer right, every answer wrong: nothing depends on them.
            QTest::addRow("%s, all right", name) << m << 7 << 55 << 990 << 1.0;
            QTest::addRow("%s, all wrong", name) << m << 7 << 55 << 990 << 1e9;
        }
    }
    void eachStepRunsNTimes() {
        QFETCH(std::string, method);
        QFETCH(int, trialsPerStep);
        QFETCH(int, minMs);
        QFETCH(int, maxMs);
        QFETCH(double, t50Ms);
        const auto m = sim::MethodNamed(method);
        QVERIFY(m);
        const ExperimentParameters params = sim::SeriesParameters(trialsPerStep, minMs, maxMs);
        for (int observer = 0; observer < 5; ++observer) {
            const auto series = sim::RunSeries(*m, ObserverOf(t50Ms, 0.01, 0, 0), params,
                                               sim::SeedsOf(7, trialsPerStep, observer));
            QVERIFY(!series->nextStep());
            const std::vector<TrialRecord> trials = series->trials();
            QCOMPARE(int(trials.size()), StepCount(params) * trialsPerStep);
            // Each step of the series N times, and no other, numbered 1..N.
            std::map<int, std::vector<int>> numbers;
            for (const TrialRecord& t : trials)
                numbers[t.step].push_back(t.trial);
            QCOMPARE(int(numbers.size()), StepCount(params));
            for (const auto& [step, trialNumbers] : numbers) {
                QVERIFY2(step >= MinStep(params) && step <= MaxStep(params),
                         qPrintable(QString::number(step)));
                std::vector<int> sorted = trialNumbers;
                std::sort(sorted.begin(), sorted.end());
                std::vector<int> expected(std::size_t(trialsPerStep), 0);
                std::iota(expected.begin(), expected.end(), 1);
                QCOMPARE(sorted, expected);
            }
            // The table's counts are the journal's, N at every step.
            const SeriesCounts counts = series->counts();
            QCOMPARE(counts, CountsFromTrials(trials, 1));
            for (const StepCounts& c : counts)
                QCOMPARE(c.trials, trialsPerStep);
        }
    }

    // Over many series each step's share of right answers is the observer's
    // psi there (SciPy's), within four binomial standard errors.
    void answersFollowTheObserver_data() {
        QTest::addColumn<std::string>("method");
        QTest::addColumn<double>("t50Ms");
        QTest::addColumn<double>("sigma");
        QTest::addColumn<double>("lambda");
        for (const std::string& m : sim::MethodNames()) {
            QTest::addRow("%s, t50 300 ms, shallow", m.c_str()) << m << 300.0 << 0.8 << 0.04;
            QTest::addRow("%s, t50 150 ms, steep", m.c_str()) << m << 150.0 << 0.3 << 0.0;
        }
    }
    void answersFollowTheObserver() {
        QFETCH(std::string, method);
        QFETCH(double, t50Ms);
        QFETCH(double, sigma);
        QFETCH(double, lambda);
        const auto m = sim::MethodNamed(method);
        const sim::Observer observer = ObserverOf(t50Ms, sigma, lambda);
        const ExperimentParameters params = sim::SeriesParameters(10);
        constexpr int kSeries = 300;
        std::map<int, std::pair<int, int>> rightOfTrials;
        for (int i = 0; i < kSeries; ++i)
            for (const StepCounts& c :
                 sim::RunSeries(*m, observer, params, sim::SeedsOf(11, 10, i))->counts()) {
                rightOfTrials[c.step].first += c.right;
                rightOfTrials[c.step].second += c.trials;
            }
        std::vector<double> ms;
        for (int step = MinStep(params); step <= MaxStep(params); ++step)
            ms.push_back(ExposureMsOf(step));
        const std::vector<double> psi = ScipyShares(observer, ms);
        QCOMPARE(psi.size(), ms.size());
        for (std::size_t i = 0; i < ms.size(); ++i) {
            const auto [right, trials] = rightOfTrials[MinStep(params) + int(i)];
            QCOMPARE(trials, kSeries * 10);
            const double share = double(right) / trials;
            const double se = std::sqrt(std::max(psi[i] * (1 - psi[i]), 1e-4) / trials);
            QVERIFY2(
                std::abs(share - psi[i]) < 4 * se,
                qPrintable(
                    QStringLiteral("%1 ms: %2 right, psi %3").arg(ms[i]).arg(share).arg(psi[i])));
        }
    }

    // The figures are numpy's from the same outcomes, and their standard
    // errors a bootstrap's over the observers, within 6 % of it.
    void figuresAndTheirErrors_data() {
        QTest::addColumn<double>(
            "likeness"); // how closely the second method's errors follow the first's
        QTest::addColumn<double>("unplaced"); // the share of observers a method cannot place
        QTest::addColumn<int>("observers");
        QTest::newRow("independent methods") << 0.0 << 0.0 << 400;
        QTest::newRow("close methods") << 0.95 << 0.0 << 400;
        QTest::newRow("close, some not placed") << 0.9 << 0.05 << 300;
        QTest::newRow("opposite methods") << -0.8 << 0.02 << 300;
    }
    void figuresAndTheirErrors() {
        QFETCH(double, likeness);
        QFETCH(double, unplaced);
        QFETCH(int, observers);
        const std::unique_ptr<gsl_rng, void (*)(gsl_rng*)> rng(gsl_rng_alloc(gsl_rng_mt19937),
                                                               gsl_rng_free);
        gsl_rng_set(rng.get(), 20261231);
        std::vector<sim::ObserverOutcome> first, second;
        QStringList args{QStringLiteral(PERCEPTION_SOURCE "/tests/bench/method_sim_figures.py"),
                         QStringLiteral("5")};
        for (int i = 0; i < observers; ++i) {
            const double a = 0.03 + gsl_ran_gaussian(rng.get(), 0.12);
            const double b = likeness * a + std::sqrt(1 - likeness * likeness) *
                                                (0.03 + gsl_ran_gaussian(rng.get(), 0.12));
            for (auto [error, outcomes] : {std::pair{a, &first}, std::pair{b, &second}}) {
                sim::ObserverOutcome o;
                o.placed = gsl_rng_uniform(rng.get()) >= unplaced;
                o.error = o.placed ? error : 0;
                o.covered = o.placed && std::abs(error) < 0.2;
                outcomes->push_back(o);
                args << QString::number(o.error, 'g', 17) << QString::number(int(o.placed))
                     << QString::number(int(o.covered));
            }
        }
        const QStringList words = RunPython(args);
        QCOMPARE(words.size(), 12);
        std::vector<double> numpy;
        for (const QString& w : words)
            numpy.push_back(w.toDouble());
        const sim::MethodFigures f = sim::FiguresOf(first);
        const sim::FiguresDifference d = sim::DifferenceOf(first, second);
        const std::vector<sim::Figure> ours{f.rmse, f.bias, f.coverage, d.rmse, d.bias, d.coverage};
        const char* names[] = {"RMSE",
                               "bias",
                               "coverage",
                               "RMSE difference",
                               "bias difference",
                               "coverage difference"};
        for (std::size_t i = 0; i < ours.size(); ++i) {
            const double value = numpy[2 * i], se = numpy[2 * i + 1];
            QVERIFY2(std::abs(ours[i].value - value) < 1e-9 * std::max(1.0, std::abs(value)),
                     qPrintable(QStringLiteral("%1: %2, numpy %3")
                                    .arg(names[i])
                                    .arg(ours[i].value)
                                    .arg(value)));
            QVERIFY2(std::abs(ours[i].se - se) < 0.06 * se,
                     qPrintable(QStringLiteral("%1's error: %2, the bootstrap's %3")
                                    .arg(names[i])
                                    .arg(ours[i].se)
                                    .arg(se)));
        }
    }
};

QTEST_GUILESS_MAIN(TestMethodSim)
#include "tst_methodsim.moc"
