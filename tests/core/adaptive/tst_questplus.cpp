// The adaptive method's engine against a QUEST+ made independently with NumPy
// (questplus_reference.py): the same exposure chosen before every answer, the
// same posterior after the last and the same thresholds; and a series
// restored from its state.

#include "adaptive/QuestPlus.h"
#include "fit/PsychometricFit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <gsl/gsl_rng.h>

#include <cmath>
#include <memory>

namespace {

// How the answers of a run are given: by a rule, or drawn from a curve.
enum class Observer { AllRight, AllWrong, Alternating, Simulated };

struct Run {
    std::vector<int> chosen; // before each answer, and after the last
    QuestState state;
};

// A series of `trials` answers at the steps the engine chooses. The simulated
// observer answers right with the curve's chance at the step (mu = ln 300,
// sigma 0.4, lambda 0.02), from GSL's mt19937 seeded with `seed`.
Run RunSeries(const QuestState& start, Observer observer, int trials, unsigned long seed) {
    std::unique_ptr<gsl_rng, decltype(&gsl_rng_free)> rng(gsl_rng_alloc(gsl_rng_mt19937),
                                                          gsl_rng_free);
    gsl_rng_set(rng.get(), seed);
    QuestPlus engine(start);
    Run run;
    for (int i = 0; i < trials; ++i) {
        const int step = engine.NextStep();
        run.chosen.push_back(step);
        bool right = false;
        switch (observer) {
        case Observer::AllRight:
            right = true;
            break;
        case Observer::AllWrong:
            right = false;
            break;
        case Observer::Alternating:
            right = i % 2 == 0;
            break;
        case Observer::Simulated:
            right = gsl_rng_uniform(rng.get()) <
                    CurveChances(std::log(300.0), 0.4, 0.02, start.guessRate, step * 55.0).right;
            break;
        }
        engine.Record(step, right);
    }
    run.chosen.push_back(engine.NextStep());
    run.state = engine.State();
    return run;
}

QJsonObject Reference(const QuestState& state) {
    QJsonArray answers;
    for (const QuestAnswer& a : state.answers)
        answers.append(QJsonArray{a.step, a.right});
    const QJsonObject request{{"min_step", state.minStep},
                              {"max_step", state.maxStep},
                              {"guess", state.guessRate},
                              {"answers", answers}};
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(QStringLiteral(PERCEPTION_PYTHON), {QStringLiteral(QUEST_REFERENCE)});
    if (!python.waitForStarted())
        return {};
    python.write(QJsonDocument(request).toJson(QJsonDocument::Compact));
    python.closeWriteChannel();
    python.waitForFinished(240000);
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

std::vector<double> Doubles(const QJsonValue& v) {
    std::vector<double> out;
    for (const QJsonValue& x : v.toArray())
        out.push_back(x.toDouble());
    return out;
}

// The largest difference of two vectors of the same length.
double MaxDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

} // namespace

Q_DECLARE_METATYPE(Observer)
Q_DECLARE_METATYPE(QuestState)

class TestQuestPlus : public QObject {
    Q_OBJECT
private slots:
    void againstReference_data() {
        QTest::addColumn<int>("minStep");
        QTest::addColumn<int>("maxStep");
        QTest::addColumn<double>("guess");
        QTest::addColumn<Observer>("observer");
        QTest::addColumn<int>("trials");
        QTest::addColumn<unsigned long>("seed");
        QTest::newRow("all right, one digit") << 1 << 18 << 0.1 << Observer::AllRight << 40 << 0ul;
        QTest::newRow("all wrong, matrix of digits")
            << 1 << 18 << 1e-4 << Observer::AllWrong << 40 << 0ul;
        QTest::newRow("alternating, one digit")
            << 1 << 18 << 0.1 << Observer::Alternating << 60 << 0ul;
        QTest::newRow("simulated observer, matrix of digits")
            << 1 << 18 << 1e-4 << Observer::Simulated << 90 << 20261231ul;
        QTest::newRow("simulated observer, one digit")
            << 1 << 18 << 0.1 << Observer::Simulated << 90 << 7ul;
        QTest::newRow("simulated observer, 55-220 ms")
            << 1 << 4 << 0.1 << Observer::Simulated << 60 << 11ul;
        QTest::newRow("simulated observer, 400 trials, 110-660 ms")
            << 2 << 12 << 1e-4 << Observer::Simulated << 400 << 3ul;
    }
    void againstReference() {
        QFETCH(int, minStep);
        QFETCH(int, maxStep);
        QFETCH(double, guess);
        QFETCH(Observer, observer);
        QFETCH(int, trials);
        QFETCH(unsigned long, seed);
        const Run run = RunSeries({minStep, maxStep, guess, {}}, observer, trials, seed);
        const QJsonObject want = Reference(run.state);
        QVERIFY2(!want.isEmpty(), "the NumPy reference gave no answer");

        // The same exposure at every trial, the last one's next included.
        std::vector<int> wantChosen;
        for (const QJsonValue& v : want["chosen"].toArray())
            wantChosen.push_back(v.toInt());
        QCOMPARE(run.chosen, wantChosen);

        const QuestPlus engine(run.state);
        QCOMPARE(engine.State(), run.state);
        const std::vector<double> posterior = engine.Posterior();
        QCOMPARE(posterior.size(), QuestParameterGrid().size());
        QCOMPARE(Doubles(want["posterior"]).size(), posterior.size());
        QVERIFY2(MaxDifference(posterior, Doubles(want["posterior"])) <= 1e-9,
                 qPrintable(QString::number(MaxDifference(posterior, Doubles(want["posterior"])))));
        // The logarithm tells the points whose chance underflows apart too.
        const std::vector<double> wantLog = Doubles(want["log_posterior"]);
        for (std::size_t i = 0; i < wantLog.size(); ++i)
            QVERIFY2(std::abs(engine.LogPosterior()[i] - wantLog[i]) <=
                         1e-9 * std::max(1.0, std::abs(wantLog[i])),
                     qPrintable(QStringLiteral("point %1: %2 against %3")
                                    .arg(i)
                                    .arg(engine.LogPosterior()[i], 0, 'g', 17)
                                    .arg(wantLog[i], 0, 'g', 17)));
        QVERIFY(MaxDifference(engine.ExpectedEntropies(), Doubles(want["expected_entropies"])) <=
                1e-9);

        const QuestSummary summary = engine.Summary();
        QCOMPARE(summary.trials, trials);
        const auto compare = [](const QuestThreshold& got, const QJsonObject& want) {
            QVERIFY(std::abs(got.meanLogMs - want["mean_log"].toDouble()) <= 1e-9);
            QVERIFY(std::abs(got.ms - std::exp(want["mean_log"].toDouble())) <= 1e-9 * got.ms);
            QVERIFY(std::abs(std::log(got.lowMs) - want["low_log"].toDouble()) <= 1e-9);
            QVERIFY(std::abs(std::log(got.highMs) - want["high_log"].toDouble()) <= 1e-9);
            QVERIFY(got.lowMs <= got.ms && got.ms <= got.highMs);
        };
        compare(summary.t50, want["summary"]["t50"].toObject());
        compare(summary.t75, want["summary"]["t75"].toObject());
        QCOMPARE(summary.t50.level, 0.5);
        QCOMPARE(summary.t75.level, 0.75);
    }

    // Steps that tell the same, to within round-off, go to the shorter
    // exposure.
    void leastEntropy_data() {
        QTest::addColumn<std::vector<double>>("entropies");
        QTest::addColumn<int>("index");
        QTest::newRow("one least") << std::vector<double>{3, 2, 1, 2} << 2;
        QTest::newRow("equal, the shorter") << std::vector<double>{3, 1, 2, 1} << 1;
        QTest::newRow("within round-off of the least")
            << std::vector<double>{3, 1 + 5e-11, 2, 1} << 1;
        QTest::newRow("beyond it") << std::vector<double>{3, 1 + 1e-9, 2, 1} << 3;
        QTest::newRow("one step") << std::vector<double>{7} << 0;
    }
    void leastEntropy() {
        QFETCH(std::vector<double>, entropies);
        QFETCH(int, index);
        QCOMPARE(LeastEntropyIndex(entropies), std::size_t(index));
    }

    // A reopened series: its answers replayed give the same posterior, bit
    // for bit, and the same next exposure; answers the range cannot hold (a
    // hand-edited journal) are left out, and a range given upside down is
    // held to one step.
    void restored_data() {
        QTest::addColumn<QuestState>("state");
        QTest::addColumn<QuestState>("kept");
        const QuestState run = RunSeries({1, 18, 0.1, {}}, Observer::Simulated, 30, 5).state;
        QTest::newRow("a run as it was") << run << run;
        QuestState edited = run;
        edited.answers.insert(edited.answers.begin() + 3, {{0, true}, {19, false}, {-4, true}});
        QTest::newRow("steps outside the range") << edited << run;
        QuestState narrow{3, 6, 1e-4, {{3, false}, {6, true}, {2, true}, {7, false}, {5, true}}};
        QTest::newRow("a short range")
            << narrow << QuestState{3, 6, 1e-4, {{3, false}, {6, true}, {5, true}}};
        QTest::newRow("upside down, no step below 1")
            << QuestState{0, -2, 0.1, {{1, true}, {2, true}, {0, false}}}
            << QuestState{1, 1, 0.1, {{1, true}}};
    }
    void restored() {
        QFETCH(QuestState, state);
        QFETCH(QuestState, kept);
        const QuestPlus restored(state);
        QCOMPARE(restored.State(), kept);
        QuestPlus replayed({kept.minStep, kept.maxStep, kept.guessRate, {}});
        for (const QuestAnswer& a : kept.answers)
            QVERIFY(replayed.Record(a.step, a.right));
        QVERIFY(restored.LogPosterior() == replayed.LogPosterior());
        QCOMPARE(restored.NextStep(), replayed.NextStep());
        QVERIFY(restored.NextStep() >= kept.minStep && restored.NextStep() <= kept.maxStep);
        QVERIFY(!replayed.Record(kept.maxStep + 1, true));
        QVERIFY(replayed.LogPosterior() == restored.LogPosterior());
    }
};

QTEST_GUILESS_MAIN(TestQuestPlus)
#include "tst_questplus.moc"
