// The method simulator: every method runs each step N times, its counts are
// the journal's, and the simulated answers follow the observer's function.

#include "Simulation.h"

#include "fit/FitInputs.h"
#include "params/ParameterRules.h"

#include <gsl/gsl_randist.h>
#include <gsl/gsl_rng.h>

#include <QProcess>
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
    // The words of its output, whatever spaces and lines part them.
    const QString words = QString::fromUtf8(python.readAllStandardOutput()).simplified();
    return words.isEmpty() ? QStringList() : words.split(QLatin1Char(' '));
}

// SciPy's mean psi at each exposure over the trials that ran it, each at its
// point of the series: trials[ms][i] trials at the i-th of `planned`.
std::vector<double> ScipyShares(const sim::Observer& o, int planned,
                                const std::map<int, std::map<int, int>>& trials) {
    QStringList args{
        QStringLiteral("-c"),
        QStringLiteral(
            "import sys, math\n"
            "from scipy.stats import norm\n"
            "mu, s, l, g, practice, planned = map(float, sys.argv[1:7])\n"
            "for group in sys.argv[7:]:\n"
            "    ms, *runs = group.split(',')\n"
            "    total = weight = 0.0\n"
            "    for run in runs:\n"
            "        i, n = map(int, run.split(':'))\n"
            "        m = mu + practice * (0.5 - i / (planned - 1))\n"
            "        total += n * (g + (1 - g - l) * norm.cdf((math.log(float(ms)) - m) / s))\n"
            "        weight += n\n"
            "    print(repr(total / weight))")};
    for (double v : {o.mu, o.sigma, o.lambda, o.gamma, o.practice, double(planned)})
        args << QString::number(v, 'g', 17);
    for (const auto& [ms, runs] : trials) {
        QString group = QString::number(ms);
        for (const auto& [index, count] : runs)
            group += QStringLiteral(",%1:%2").arg(index).arg(count);
        args << group;
    }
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

    // The adaptive series is as long as asked, its steps all within the
    // series' range, numbered per step as the journal numbers them, and its
    // counts the journal's, whatever the observer answers.
    void adaptiveStaysInRange_data() {
        QTest::addColumn<std::string>("method");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("minMs");
        QTest::addColumn<int>("maxMs");
        QTest::addColumn<double>("t50Ms");
        for (const std::string& m : sim::AdaptiveNames()) {
            const char* name = m.c_str();
            QTest::addRow("%s, all steps, 60", name) << m << 60 << 55 << 990 << 300.0;
            QTest::addRow("%s, 165-550 ms, 37", name) << m << 37 << 165 << 550 << 300.0;
            QTest::addRow("%s, one step, 12", name) << m << 12 << 440 << 440 << 200.0;
            QTest::addRow("%s, one trial", name) << m << 1 << 55 << 990 << 300.0;
            // Truths outside the range draw the engine to its ends.
            QTest::addRow("%s, all right", name) << m << 50 << 110 << 880 << 1.0;
            QTest::addRow("%s, all wrong", name) << m << 50 << 110 << 880 << 1e9;
        }
    }
    void adaptiveStaysInRange() {
        QFETCH(std::string, method);
        QFETCH(int, length);
        QFETCH(int, minMs);
        QFETCH(int, maxMs);
        QFETCH(double, t50Ms);
        const auto m = sim::MethodNamed(method, length);
        QVERIFY(m);
        const ExperimentParameters params = sim::SeriesParameters(10, minMs, maxMs);
        for (int observer = 0; observer < 3; ++observer) {
            const auto series = sim::RunSeries(*m, ObserverOf(t50Ms, 0.3, 0), params,
                                               sim::SeedsOf(5, 10, observer));
            QVERIFY(!series->nextStep());
            const std::vector<TrialRecord> trials = series->trials();
            QCOMPARE(int(trials.size()), length);
            std::map<int, int> perStep;
            for (const TrialRecord& t : trials) {
                QVERIFY2(t.step >= MinStep(params) && t.step <= MaxStep(params),
                         qPrintable(QString::number(t.step)));
                QCOMPARE(t.trial, ++perStep[t.step]);
                QCOMPARE(t.right, !t.answer.isEmpty());
            }
            QCOMPARE(series->counts(), CountsFromTrials(trials, 1));
        }
    }

    // For an easy observer (steep, no lapses, its t50 inside the range) the
    // adaptive summary, the posterior's and the fit's of its counts, holds
    // the truth in an interval narrow enough to mean something.
    void adaptiveBracketsTheTruth_data() {
        QTest::addColumn<std::string>("method");
        QTest::addColumn<int>("length");
        QTest::addColumn<double>("t50Ms");
        for (const std::string& m : sim::AdaptiveNames()) {
            const char* name = m.c_str();
            QTest::addRow("%s, 120 trials, t50 200 ms", name) << m << 120 << 200.0;
            QTest::addRow("%s, 90 trials, t50 450 ms", name) << m << 90 << 450.0;
        }
    }
    void adaptiveBracketsTheTruth() {
        QFETCH(std::string, method);
        QFETCH(int, length);
        QFETCH(double, t50Ms);
        const auto m = sim::MethodNamed(method, length);
        const ExperimentParameters params = sim::SeriesParameters(10);
        for (int observer = 0; observer < 4; ++observer) {
            const sim::ObserverSeeds seeds = sim::SeedsOf(9, 10, observer);
            const sim::SeriesSummary s =
                sim::RunSeries(*m, ObserverOf(t50Ms, 0.3, 0), params, seeds)
                    ->summarise(seeds.fit, 200);
            const QString figures =
                QStringLiteral("%1 [%2, %3]").arg(s.t50Ms).arg(s.lowMs).arg(s.highMs);
            QVERIFY2(s.placed, qPrintable(figures));
            QVERIFY2(s.lowMs <= t50Ms && t50Ms <= s.highMs, qPrintable(figures));
            QVERIFY2(s.lowMs <= s.t50Ms && s.t50Ms <= s.highMs, qPrintable(figures));
            QVERIFY2(s.highMs / s.lowMs < 1.6, qPrintable(figures));
        }
    }

    // The practice drift runs from the series' first trial to its last,
    // however long the method makes it: a step observer answers right just
    // where the exposure passes its threshold at that point of the series.
    void practiceOverTheWholeSeries_data() {
        QTest::addColumn<std::string>("method");
        QTest::addColumn<int>("length");
        QTest::newRow("random, 180") << std::string("random") << 0;
        QTest::newRow("adaptive, 60") << std::string("adaptive") << 60;
        QTest::newRow("adaptive, 120") << std::string("adaptive") << 120;
    }
    void practiceOverTheWholeSeries() {
        QFETCH(std::string, method);
        QFETCH(int, length);
        const auto m = sim::MethodNamed(method, length);
        sim::Observer observer = ObserverOf(300, 0.001, 0, 0);
        observer.practice = 2; // t50 from 815 ms down to 110 ms
        const ExperimentParameters params = sim::SeriesParameters(10);
        int checked = 0;
        for (int i = 0; i < 3; ++i) {
            const std::vector<TrialRecord> trials =
                sim::RunSeries(*m, observer, params, sim::SeedsOf(13, 10, i))->trials();
            const double last = double(trials.size() - 1);
            for (std::size_t k = 0; k < trials.size(); ++k) {
                const double lnMs = std::log(double(ExposureMsOf(trials[k].step)));
                const double lnT50 = observer.mu + observer.practice * (0.5 - double(k) / last);
                if (std::abs(lnMs - lnT50) < 0.02)
                    continue;
                ++checked;
                QVERIFY2(trials[k].right == (lnMs > lnT50),
                         qPrintable(QStringLiteral("trial %1 of %2 at %3 ms")
                                        .arg(k + 1)
                                        .arg(trials.size())
                                        .arg(ExposureMsOf(trials[k].step))));
            }
        }
        QVERIFY(checked > 0);
    }

    // Each order is the one its name says: ascending shortest first, each
    // step's trials in a row; random another sequence for every observer.
    void ordersAsNamed() {
        const ExperimentParameters params = sim::SeriesParameters(4);
        std::vector<std::vector<int>> randomOrders;
        for (int observer = 0; observer < 3; ++observer) {
            const sim::ObserverSeeds seeds = sim::SeedsOf(3, 4, observer);
            std::vector<int> ascending, random;
            for (const TrialRecord& t : sim::RunSeries(*sim::MethodNamed("ascending"),
                                                       ObserverOf(300, 0.5, 0), params, seeds)
                                            ->trials())
                ascending.push_back(t.step);
            for (const TrialRecord& t :
                 sim::RunSeries(*sim::MethodNamed("random"), ObserverOf(300, 0.5, 0), params, seeds)
                     ->trials())
                random.push_back(t.step);
            QVERIFY(std::is_sorted(ascending.begin(), ascending.end()));
            QVERIFY(!std::is_sorted(random.begin(), random.end()));
            randomOrders.push_back(random);
            std::sort(random.begin(), random.end());
            QCOMPARE(random, ascending);
        }
        QVERIFY(randomOrders[0] != randomOrders[1] && randomOrders[1] != randomOrders[2]);
    }

    // Over many series each step's share of right answers is the observer's
    // psi there (SciPy's) at the points of the series its trials ran, within
    // four binomial standard errors.
    void answersFollowTheObserver_data() {
        QTest::addColumn<std::string>("method");
        QTest::addColumn<double>("t50Ms");
        QTest::addColumn<double>("sigma");
        QTest::addColumn<double>("lambda");
        QTest::addColumn<double>("practice");
        for (const std::string& m : sim::MethodNames()) {
            const char* name = m.c_str();
            QTest::addRow("%s, t50 300 ms, shallow", name) << m << 300.0 << 0.8 << 0.04 << 0.0;
            QTest::addRow("%s, t50 150 ms, steep", name) << m << 150.0 << 0.3 << 0.0 << 0.0;
            QTest::addRow("%s, practice", name) << m << 250.0 << 0.3 << 0.02 << 0.6;
        }
    }
    void answersFollowTheObserver() {
        QFETCH(std::string, method);
        QFETCH(double, t50Ms);
        QFETCH(double, sigma);
        QFETCH(double, lambda);
        QFETCH(double, practice);
        const auto m = sim::MethodNamed(method);
        sim::Observer observer = ObserverOf(t50Ms, sigma, lambda);
        observer.practice = practice;
        const ExperimentParameters params = sim::SeriesParameters(10);
        const int planned = StepCount(params) * params.trialsPerStep;
        constexpr int kSeries = 300;
        std::map<int, std::pair<int, int>> rightOfTrials;
        std::map<int, std::map<int, int>> atPoints;
        for (int i = 0; i < kSeries; ++i) {
            const std::vector<TrialRecord> trials =
                sim::RunSeries(*m, observer, params, sim::SeedsOf(11, 10, i))->trials();
            QCOMPARE(int(trials.size()), planned);
            for (std::size_t k = 0; k < trials.size(); ++k) {
                const int ms = ExposureMsOf(trials[k].step);
                rightOfTrials[ms].first += trials[k].right;
                ++rightOfTrials[ms].second;
                ++atPoints[ms][int(k)];
            }
        }
        const std::vector<double> psi = ScipyShares(observer, planned, atPoints);
        QCOMPARE(int(psi.size()), StepCount(params));
        std::size_t i = 0;
        for (const auto& [ms, counts] : rightOfTrials) {
            const auto [right, trials] = counts;
            QCOMPARE(trials, kSeries * 10);
            const double share = double(right) / trials;
            const double p = psi[i++];
            const double se = std::sqrt(std::max(p * (1 - p), 1e-4) / trials);
            QVERIFY2(
                std::abs(share - p) < 4 * se,
                qPrintable(QStringLiteral("%1 ms: %2 right, psi %3").arg(ms).arg(share).arg(p)));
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
