// The fit's own rules without a window: the guess rate from the parameters,
// the counts from the result matrix and from the journal's trials, the seeds,
// the bootstrap, the two curves' comparison, and the texts and the CSV rows.
// The fit's numbers against another optimiser: scipy_reference.py.

#include "fit/FitOptimiser.h"
#include "fit/FitText.h"
#include "fit/PsychometricFit.h"
#include "params/ParameterRules.h"
#include "results/Csv.h"
#include "trial/AnswerCount.h"
#include "trial/ExposureOrder.h"
#include "trial/StimulusGenerator.h"

#include <QLocale>
#include <QSet>
#include <QTest>

#include <cmath>

namespace {

// Counts of 18 steps x n trials from a curve, rounded: a clear rise.
SeriesCounts Rise(double t50, double sigma, int n, double lapses = 0, double guess = 0) {
    // Every step is 55 ms, so the 18 steps run from 55 to 990 ms. The counts are computed, not
    // drawn, so a test gets the same data each time.
    SeriesCounts counts;
    for (int step = 1; step <= 18; ++step) {
        // Distance from t50 on a log scale, in units of sigma. With t50 = 330, step 6 is 330 ms
        // and z is 0, so f below is 0.5.
        const double z = (std::log(step * 55.0) - std::log(t50)) / sigma;
        const double f = 0.5 * std::erfc(-z / std::sqrt(2.0));
        // Stretches f from 0..1 to the range from the guess rate up to 1 - lapses. At f = 0.5 with
        // guess 0.1, lapses 0.05 and n = 10 this is (0.1 + 0.85 * 0.5) * 10 = 5.25, rounded to 5
        // right answers.
        counts.push_back({step, int(std::lround((guess + (1 - guess - lapses) * f) * n)), n});
    }
    return counts;
}

// Sets just the fields that the guess rate tests vary; the others keep their defaults.
ExperimentParameters Params(SymbolSetKind set, LayoutKind layout, int count) {
    ExperimentParameters p;
    p.symbolSet = set;
    p.layout = layout;
    p.symbolCount = count;
    return p;
}

} // namespace

Q_DECLARE_METATYPE(SymbolSetKind)
Q_DECLARE_METATYPE(LayoutKind)
Q_DECLARE_METATYPE(SeriesCounts)

class TestPsychometricFit : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each table row, also after a failed one, so
    // the Russian locale set by one test does not reach the next.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void guessRate_data() {
        QTest::addColumn<SymbolSetKind>("set");
        QTest::addColumn<LayoutKind>("layout");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("rate");
        QTest::newRow("one digit") << SymbolSetKind::Digits << LayoutKind::Row << 1 << 0.1;
        // The expected 1e-4 is four digits guessed at 1 in 10 each. The count of 9 must not turn
        // it into 1e-9.
        QTest::newRow("matrix of digits, its count box ignored")
            << SymbolSetKind::Digits << LayoutKind::Matrix << 9 << 1e-4;
        // A cross is five symbols whatever the count says: 26 letters to the power -5, about
        // 8.4e-8.
        QTest::newRow("cross of letters")
            << SymbolSetKind::Letters << LayoutKind::Cross << 1 << std::pow(26.0, -5);
        QTest::newRow("column of three, digits and letters")
            << SymbolSetKind::DigitsAndLetters << LayoutKind::Column << 3 << std::pow(36.0, -3);
        QTest::newRow("two of the widest set")
            << SymbolSetKind::AllSymbols << LayoutKind::Row << 2 << std::pow(64.0, -2);
    }
    void guessRate() {
        QFETCH(SymbolSetKind, set);
        QFETCH(LayoutKind, layout);
        QFETCH(int, count);
        QFETCH(double, rate);
        // QCOMPARE takes doubles as equal within a relative difference of about 1e-12, so even the
        // smallest rates here are truly compared and not lost as near zero.
        QCOMPARE(GuessRate(Params(set, layout, count)), rate);
    }

    // A set's size is what the generator draws, told apart as the answer box
    // shows it: the widest set's a and b are typed as A and B.
    void symbolSetSizeIsWhatTheAnswerBoxCanTellApart_data() {
        QTest::addColumn<SymbolSetKind>("set");
        QTest::newRow("digits") << SymbolSetKind::Digits;
        QTest::newRow("letters") << SymbolSetKind::Letters;
        QTest::newRow("digits and letters") << SymbolSetKind::DigitsAndLetters;
        QTest::newRow("all symbols") << SymbolSetKind::AllSymbols;
    }
    void symbolSetSizeIsWhatTheAnswerBoxCanTellApart() {
        QFETCH(SymbolSetKind, set);
        // A fixed starting state, not the clock, so that a failure can be repeated.
        std::uint32_t state = 12345;
        QSet<QChar> seen;
        // 2000 rows of nine symbols are 18000 draws. Spread over 64 distinguishable symbols that
        // is about 280 of each, so missing one by chance is practically impossible.
        for (int i = 0; i < 2000; ++i)
            for (const QChar c : AsAnswerBoxShows(GenerateStimulus(state, LayoutKind::Row, 9, set)))
                seen.insert(c);
        QCOMPARE(SymbolSetSize(set), int(seen.size()));
    }

    // The matrix as scoring fills it, 1/N added per right answer, read back
    // as counts; steps outside the series' exposures are not in them.
    void countsFromTheResultMatrix_data() {
        QTest::addColumn<int>("trials");
        QTest::newRow("3 a step") << 3;
        QTest::newRow("9 a step") << 9;
        QTest::newRow("20 a step") << 20;
    }
    void countsFromTheResultMatrix() {
        QFETCH(int, trials);
        ExperimentState s;
        s.Params.minExposureMs = 110;
        s.Params.maxExposureMs = 330;
        s.Params.trialsPerStep = trials;
        s.SubjectNo = 1; // the second series
        s.Steps = SeriesSteps(s.Params, {}, 2);
        StartSteps(s, s.Steps);
        SeriesCounts expected;
        for (int step = MinStep(s.Params); step <= MaxStep(s.Params); ++step) {
            const int right = (step * 7) % (trials + 1);
            for (int t = 0; t < trials; ++t)
                CountAnswer(s, t < right, s.Params, s.Steps);
            expected.push_back({step, right, trials});
        }
        s.ResultMatrix[1][1] = 1; // before the first step: not read
        QCOMPARE(CountsFromRow(s, 1), expected);
        QCOMPARE(CountsFromRow(s.ResultMatrix, 1, s.Params), expected);
        QVERIFY(CountsFromRow(s, 100).empty());
    }

    void countsFromTrials() {
        std::vector<TrialRecord> trials;
        const auto add = [&](int subject, int step, bool right) {
            TrialRecord r;
            r.subject = subject;
            r.step = step;
            r.right = right;
            trials.push_back(r);
        };
        add(2, 5, true);
        add(1, 3, true);
        add(2, 3, false);
        add(2, 5, false);
        add(2, 3, true);
        add(2, 5, true);
        add(3, 5, true);
        // Subject 2 has trials at steps 5, 3, 5, 3, 5, mixed with others' trials. They are
        // gathered into one entry a step, by rising step: 1 right of 2 at step 3, then 2 right of
        // 3 at step 5.
        const SeriesCounts expected{{3, 1, 2}, {5, 2, 3}};
        QCOMPARE(CountsFromTrials(trials, 2), expected);
        QVERIFY(CountsFromTrials(trials, 4).empty());
    }

    // Counts in any order, a step split in two, empty steps: the same fit.
    void theOrderOfTheCountsDoesNotMatter() {
        const SeriesCounts sorted = Rise(300, 0.5, 10, 0.05);
        SeriesCounts shuffled(sorted.rbegin(), sorted.rend());
        // In the reversed list, index 3 is step 15, the same as sorted[14]. Its 9 right of 10 are
        // split into 5 of 6 here and 4 of 4 added below, which must be joined again before the
        // fit.
        shuffled[3].right -= 4;
        shuffled[3].trials -= 4;
        shuffled.push_back({sorted[14].step, 4, 4});
        // Steps 1 and 7 already have trials, so these empty entries must neither count as further
        // steps nor change the shares. That is why 18 steps are expected below.
        shuffled.push_back({1, 0, 0});
        shuffled.insert(shuffled.begin() + 5, {7, 0, 0});
        const FitResult a = FitSeries(sorted, 0, 8, 200);
        const FitResult b = FitSeries(shuffled, 0, 8, 200);
        QCOMPARE(b.stepsWithTrials, 18);
        QCOMPARE(b.shortestMs, 55.0);
        QCOMPARE(b.longestMs, 990.0);
        QCOMPARE(b.logLikelihood, a.logLikelihood);
        QCOMPARE(b.t50.ms, a.t50.ms);
        // The strictest check here: an interval depends on the order in which random numbers are
        // spent, so with the same seed it agrees only if both lists are brought to one form before
        // the resampling.
        QCOMPARE(b.t50.lowMs, a.t50.lowMs);
        QCOMPARE(b.devianceP, a.devianceP);
    }

    // A hash of the run and the series, the same on every machine.
    void seeds() {
        const QString run = QStringLiteral("2026-12-24_07-00-00");
        // The first 8 bytes, big-endian, of SHA-256("<run>\nfit 1"), as
        // Python's hashlib gives them.
        QCOMPARE(FitSeed(run, 1), 6364258400863923647ull);
        QCOMPARE(ComparisonSeed(run, 1, 2), 5670394306757322170ull);
        // The run's name, the series and the order of a pair each have to change the seed;
        // otherwise different fits would share their resamples.
        QVERIFY(FitSeed(run, 2) != FitSeed(run, 1));
        QVERIFY(FitSeed(run + u'x', 1) != FitSeed(run, 1));
        QVERIFY(ComparisonSeed(run, 2, 1) != ComparisonSeed(run, 1, 2));
    }

    // The same counts and seed give the same figures; another seed other
    // resamples, whose interval is close but not the same.
    void theBootstrapIsReproducibleFromItsSeed() {
        const SeriesCounts counts = Rise(300, 0.5, 10, 0.05);
        const FitResult a = FitSeries(counts, 0, 11, 500);
        const FitResult b = FitSeries(counts, 0, 11, 500);
        const FitResult c = FitSeries(counts, 0, 12, 500);
        QVERIFY(a.fitted());
        // Only figures that come from the resamples are in this list; they are the ones a
        // difference in the draws would show up in.
        for (const auto& [x, y] : {std::pair{a.t50.lowMs, b.t50.lowMs},
                                   {a.t50.highMs, b.t50.highMs},
                                   {a.t75.lowMs, b.t75.lowMs},
                                   {a.t75.highMs, b.t75.highMs},
                                   {a.devianceP, b.devianceP}})
            QCOMPARE(x, y);
        QCOMPARE(a.t50.ms, c.t50.ms); // the fit itself draws nothing
        // Either end may happen to agree between two seeds, so it is enough that one differs.
        QVERIFY(a.t50.lowMs != c.t50.lowMs || a.t50.highMs != c.t50.highMs);
        // Close means within a tenth of t50, some 30 ms for a threshold near 300 ms.
        QVERIFY(std::abs(a.t50.lowMs - c.t50.lowMs) < 0.1 * a.t50.ms);
        QVERIFY(a.t50.lowMs < a.t50.ms && a.t50.ms < a.t50.highMs);
        QVERIFY(a.t75.lowMs < a.t75.ms && a.t75.ms < a.t75.highMs);
        QVERIFY(a.t50.ms < a.t75.ms);
        QCOMPARE(a.resamples, 500);
        QCOMPARE(a.seed, std::uint64_t(11));
        // Many at once on threads: figure for figure the same.
        const std::vector<FitResult> all =
            FitAll({{counts, 0, 11, 500}, {counts, 0, 12, 500}, {counts, 0, 11, 500}}, 3);
        // Results stand in the order of the jobs, whichever thread ends first. Jobs 0 and 2 are
        // the same and have to give the same figures, so no random state may be shared between
        // them.
        QCOMPARE(all[0].t50.lowMs, a.t50.lowMs);
        QCOMPARE(all[1].t50.highMs, c.t50.highMs);
        QCOMPARE(all[2].t75.highMs, a.t75.highMs);
    }

    // A threshold close to the shortest exposure: the resamples below it
    // count at that end, and the interval's end is that exposure.
    void resamplesBeyondTheExposuresCountAtThatEnd() {
        SeriesCounts counts;
        for (int step = 1; step <= 10; ++step)
            counts.push_back({step, std::min(10, 1 + 3 * step), 10});
        const FitResult f = FitSeries(counts, 0, 5, 400);
        QVERIFY(f.fitted());
        QCOMPARE(f.shortestMs, 55.0);
        QCOMPARE(f.longestMs, 550.0);
        QVERIFY(f.t50.resamplesBelow > 10);
        QCOMPARE(f.t50.lowMs, 55.0);
        QCOMPARE(f.t50.resamplesAbove, 0);
        QVERIFY(f.t50.highMs > 55 && f.t50.highMs < 550);
        // Told so in the window's words: more than 2.5 % of the resamples
        // below, so the low end lies somewhere under the shortest exposure.
        const QString t50 = FitFigures(f).front().value;
        QVERIFY2(t50.contains(QStringLiteral("от < 55 до ")), qPrintable(t50));
        QVERIFY2(!t50.contains(QStringLiteral("> ")), qPrintable(t50));
    }

    // Two trials a step, all wrong up to a step and all right above: every
    // resample is the data again, and the window gives no zero-width interval.
    void anIntervalTheDataCannotGiveIsSaidSo() {
        SeriesCounts counts;
        for (int step = 1; step <= 8; ++step)
            counts.push_back({step, step <= 4 ? 0 : 2, 2});
        const FitResult f = FitSeries(counts, 0, 5, 400);
        QVERIFY(f.fitted());
        QCOMPARE(f.t50.place, ThresholdPlace::Inside);
        const QString t50 = FitFigures(f).front().value;
        QCOMPARE(t50, ThresholdText(f, f.t50) +
                          QStringLiteral(", 95 %: не определяется по этим данным"));
    }

    // The deviance of a curve that fits, and of a series no curve fits.
    void devianceAndItsPValue() {
        const FitResult smooth = FitSeries(Rise(300, 0.5, 10), 0, 3, 400);
        SeriesCounts zigzag;
        // 1 of 10 on odd steps and 9 of 10 on even ones. Against a flat half, each step adds 2 *
        // (ln 0.2 + 9 * ln 1.8), about 7.4, so 18 steps give some 132, far over the 50 asked for
        // below.
        for (int step = 1; step <= 18; ++step)
            zigzag.push_back({step, step % 2 ? 1 : 9, 10});
        const FitResult bad = FitSeries(zigzag, 0, 3, 400);
        // A bad fit is still a fit: the curve is found, and only the deviance and its p-value say
        // that it does not describe the data.
        QVERIFY(smooth.fitted() && bad.fitted());
        QVERIFY(smooth.deviance < 5); // rounding's own
        QVERIFY(smooth.devianceP > 0.5);
        QVERIFY(bad.deviance > 50);
        // The smallest p-value that 400 resamples can give: (0 + 1) / (400 + 1). The added one
        // keeps it from ever being 0.
        QCOMPARE(bad.devianceP, 1.0 / 401);
    }

    // Statistics equal but for round-off count as reached: a curve through
    // every step's share (three steps in geometric progression, shares
    // symmetric about a half) has nothing a resample could fall short of,
    // nor has a comparison of a series with itself.
    void tiesAreDecidedWithATolerance() {
        const SeriesCounts exact{{2, 2, 10}, {4, 5, 10}, {8, 8, 10}};
        const FitResult f = FitSeries(exact, 0, 3, 400);
        QVERIFY(f.fitted());
        QVERIFY2(f.deviance < 1e-6, qPrintable(QString::number(f.deviance)));
        QCOMPARE(f.devianceP, 1.0);
        const SeriesCounts a = Rise(300, 0.5, 10, 0.02);
        const CurveComparison same = CompareCurves({a, 0}, {a, 0}, 9, 300);
        QVERIFY(same.lrStatistic < 1e-6);
        QCOMPARE(same.lrP, 1.0);
    }

    // The smallest p-values read "p < 0,001" in the window (a thousandth
    // and above keep their digits); the file keeps the number.
    void smallPValuesInWords_data() {
        QTest::addColumn<double>("p");
        QTest::addColumn<QString>("text");
        QTest::newRow("the smallest of 2000") << 1.0 / 2001 << QStringLiteral("p < 0,001");
        QTest::newRow("the smallest of 1000") << 1.0 / 1001 << QStringLiteral("p < 0,001");
        QTest::newRow("two of 2000") << 2.0 / 2001 << QStringLiteral("p < 0,001");
        QTest::newRow("a thousandth") << 0.001 << QStringLiteral("p = 0,001");
        QTest::newRow("three of 2000") << 3.0 / 2001 << QStringLiteral("p = 0,001");
        QTest::newRow("all") << 1.0 << QStringLiteral("p = 1,000");
    }
    void smallPValuesInWords() {
        QFETCH(double, p);
        QFETCH(QString, text);
        FitResult f = FitSeries(Rise(300, 0.5, 10), 0, 3, 20);
        f.devianceP = p;
        QVERIFY(FitFigures(f, u',').back().value.endsWith(u'(' + text + u')'));
        QVERIFY(FitFigures(f, u'.').back().value.endsWith(u'(' + QString(text).replace(u',', u'.') +
                                                          u')'));
        CurveComparison c;
        c.possible = true;
        c.lrStatistic = 31.4;
        c.lrP = p;
        c.resamples = 2000;
        QVERIFY(ComparisonFigures(c, QStringLiteral("I"), QStringLiteral("II"), u',')
                    .front()
                    .value.endsWith(QStringLiteral("(χ² = 31,40; ") + text + u')'));
        const QList<QStringList> rows = FitCsvRows({{QStringLiteral("1"), f}});
        QCOMPARE(rows[1][FitCsvHeader().indexOf(QStringLiteral("deviance_p"))].toDouble(), p);
    }

    void withoutResamplesThereIsNoInterval() {
        const FitResult f = FitSeries(Rise(300, 0.5, 10), 0, 3, 0);
        QVERIFY(f.fitted());
        // Figures that need resamples are NaN, not 0, so they cannot be taken for a real bound or
        // a real p-value.
        QVERIFY(std::isnan(f.t50.lowMs) && std::isnan(f.devianceP));
        // Without an interval the text is the rounded threshold and its unit alone, with no range
        // after it.
        const QString ms = QString::number(std::lround(f.t50.ms)) + QStringLiteral(" мс");
        QCOMPARE(FitFigures(f).front().value, ms);
        QCOMPARE(ThresholdText(f, f.t50), ms);
    }

    // The bound a resample's ranking puts on a start's profile over lambda
    // before it works the profile out: never below the profile's maximum
    // (found by the solver over all of [0, 0.1]), on series people make,
    // at curves from steep to flat, on mu's bounds too.
    void theProfileNeverExceedsItsCeiling_data() {
        QTest::addColumn<SeriesCounts>("counts");
        QTest::addColumn<double>("guess");
        SeriesCounts twoEach;
        const int twoRight[] = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 2, 1, 1, 1, 2, 2};
        for (int step = 1; step <= 18; ++step)
            twoEach.push_back({step, twoRight[step - 1], 2});
        QTest::newRow("2 trials a step") << twoEach << 1.0 / 36;
        SeriesCounts allButOne;
        for (int step = 6; step <= 17; ++step)
            allButOne.push_back({step, step == 14 ? 0 : step == 10 ? 13 : 14, step == 14 ? 0 : 14});
        QTest::newRow("all right but one, a step left out") << allButOne << 1e-4;
        QTest::newRow("lapses") << Rise(300, 0.4, 10, 0.08) << 0.0;
        QTest::newRow("hand-edited, steps twice")
            << SeriesCounts{{1, 0, 3}, {3, 1, 5}, {3, 2, 4}, {9, 7, 7}, {12, 5, 6}, {18, 20, 20}}
            << 0.1;
        SeriesCounts lastWrong;
        for (int step = 2; step <= 18; step += 2)
            lastWrong.push_back({step, step == 2 ? 0 : step == 18 ? 0 : 10, 10});
        QTest::newRow("the longest step all wrong") << lastWrong << 0.0;
    }

    void theProfileNeverExceedsItsCeiling() {
        QFETCH(SeriesCounts, counts);
        QFETCH(double, guess);
        const fit::Observations data = fit::ObservationsOf(counts, guess);
        fit::Optimiser optimiser;
        int tight = 0;
        for (double mu : {0.0, std::log(20.0), std::log(55.0), std::log(165.0), std::log(300.0),
                          std::log(990.0), std::log(3000.0), std::log(1e5)})
            for (double sigma : {0.01, 0.1, 0.5, 2.0, 5.0}) {
                std::array<double, 3> atLambdas{};
                for (std::size_t i = 0; i < atLambdas.size(); ++i)
                    atLambdas[i] = fit::LogLikelihood(data, {mu, sigma, 0.05 * double(i)});
                const double profile = optimiser.Profile(data, mu, sigma).logLikelihood;
                const double ceiling = fit::ProfileCeiling(atLambdas.data());
                const double tolerance = 1e-9 * std::max(1.0, std::abs(profile));
                QVERIFY2(ceiling >= profile - tolerance,
                         qPrintable(QStringLiteral("mu %1, sigma %2: profile %3 above %4")
                                        .arg(mu)
                                        .arg(sigma)
                                        .arg(profile, 0, 'g', 17)
                                        .arg(ceiling, 0, 'g', 17)));
                QVERIFY(profile >=
                        *std::max_element(atLambdas.begin(), atLambdas.end()) - tolerance);
                tight += ceiling - profile < 1;
            }
        // Within a nat of the profile somewhere: a bound that leaves no start out is no bound.
        QVERIFY(tight > 0);
    }

    // The fitted function, as the graph draws it: the guess rate at no
    // exposure, halfway to 1 - lambda at t50, three quarters at t75, and the
    // normal distribution in between as written down here.
    void theFittedFunction() {
        // The guess rate goes in twice: once to shape the counts and once to the fit, which takes
        // it as given and does not estimate it.
        const FitResult f = FitSeries(Rise(300, 0.5, 10, 0.05, 0.1), 0.1, 3, 0);
        QVERIFY(f.fitted());
        // The height of the curve between guessing and the lapse ceiling; t50 and t75 are shares
        // of this height, not of all answers.
        const double top = 1 - f.guessRate - f.lambda;
        // The logarithm of 0 ms is minus infinity, so this exposure needs the limit of the curve,
        // which is the guess rate itself.
        QCOMPARE(FittedShare(f, 0), 0.1);
        QVERIFY(std::abs(FittedShare(f, f.t50.ms) - (0.1 + top * 0.5)) < 1e-12);
        QVERIFY(std::abs(FittedShare(f, f.t75.ms) - (0.1 + top * 0.75)) < 1e-9);
        // 30 and 2000 ms lie outside the exposures of 55 to 990 ms: the function has to go on past
        // the data on both sides.
        for (double ms : {30.0, 123.4, 300.0, 777.0, 2000.0}) {
            const double z = (std::log(ms) - f.mu) / f.sigma;
            const double want = 0.1 + top * 0.5 * std::erfc(-z / std::sqrt(2.0));
            QVERIFY2(std::abs(FittedShare(f, ms) - want) < 1e-12, qPrintable(QString::number(ms)));
        }
    }

    // One curve for both against one each.
    void twoCurvesCompared() {
        const SeriesCounts a = Rise(300, 0.5, 10, 0.02);
        const CurveComparison same = CompareCurves({a, 0}, {a, 0}, 9, 300);
        QVERIFY(same.possible);
        // Two equal series gain nothing from a curve each, so the statistic is 0 but for the
        // optimiser's last digits.
        QVERIFY(same.lrStatistic < 1e-6);
        QVERIFY(same.lrP > 0.9);
        QCOMPARE(same.t50DifferenceMs, 0.0);
        QVERIFY(same.differencePlaced);
        // With no difference in the data, the interval of the difference has to take in 0.
        QVERIFY(same.differenceLowMs < 0 && 0 < same.differenceHighMs);

        const SeriesCounts b = Rise(600, 0.5, 10, 0.02);
        const CurveComparison other = CompareCurves({a, 0}, {b, 0}, 9, 300);
        QVERIFY(other.lrStatistic > 30);
        // None of the 300 resamples reaches the observed statistic, which gives (0 + 1) / (300 +
        // 1).
        QCOMPARE(other.lrP, 1.0 / 301);
        // The difference is the second threshold minus the first, 600 - 300, so it is positive
        // when the second series needs longer exposures.
        QVERIFY(std::abs(other.t50DifferenceMs - 300) < 30);
        QVERIFY(other.differenceLowMs > 100 && other.differenceHighMs < 500);
        QVERIFY(other.differenceLowMs < other.t50DifferenceMs &&
                other.t50DifferenceMs < other.differenceHighMs);
        // The same seed, the same figures.
        const CurveComparison again = CompareCurves({a, 0}, {b, 0}, 9, 300);
        QCOMPARE(again.differenceLowMs, other.differenceLowMs);
        QCOMPARE(again.lrP, other.lrP);

        // The guess rate is each series' own: a digit guessed at 1 in 10
        // and a matrix at next to nothing, the same underlying curve.
        const CurveComparison guesses = CompareCurves({Rise(300, 0.5, 20, 0, 0.1), 0.1},
                                                      {Rise(300, 0.5, 20, 0, 1e-4), 1e-4}, 9, 200);
        // If one guess rate served for both, the raised floor of the first series would pass for a
        // difference between the curves and make this p-value small.
        QVERIFY(guesses.lrP > 0.5);
        QVERIFY(std::abs(guesses.t50DifferenceMs) < 10);
    }

    void aComparisonNeedsBothCurves() {
        // All answers right at every step: the share does not change, so nothing in the data
        // places a threshold.
        SeriesCounts allRight;
        for (int step = 1; step <= 18; ++step)
            allRight.push_back({step, 10, 10});
        const CurveComparison c = CompareCurves({Rise(300, 0.5, 10), 0}, {allRight, 0}, 1, 100);
        QVERIFY(!c.possible);
        // The failure of one side does not take away the fit of the other, which can still be
        // shown.
        QVERIFY(c.first.fitted());
        QCOMPARE(c.second.status, FitStatus::SameShareEverywhere);
        const QList<FitFigure> figures =
            ComparisonFigures(c, QStringLiteral("I"), QStringLiteral("II"));
        // A comparison that cannot be made still gives its two named lines, each with the refusal
        // as its value, so the names are there to show.
        QCOMPARE(figures.size(), 2);
        for (const FitFigure& f : figures)
            QCOMPARE(f.value, QStringLiteral("оценка невозможна"));
        QCOMPARE(figures[1].name, QStringLiteral("Разность t50 (II − I)"));
    }

    void numbersAsTheWindowShowsThem_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        // 5.70378 is ln 300, a typical mu for these data.
        QTest::newRow("a comma") << 5.70378 << 3 << QStringLiteral("5,704");
        QTest::newRow("rounded to whole ms") << 312.5001 << 0 << QStringLiteral("313");
        QTest::newRow("negative") << -41.6 << 0 << QStringLiteral("-42");
        // Rounding -0.0004 to three decimals leaves zero, whose minus sign must be dropped.
        QTest::newRow("no minus zero") << -0.0004 << 3 << QStringLiteral("0,000");
        QTest::newRow("kept zeros") << 0.1 << 2 << QStringLiteral("0,10");
    }
    void numbersAsTheWindowShowsThem() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(FitNumberText(value, decimals, u','), text);
        // The separator changes only the mark; the digits must be the same for the window and for
        // the file.
        QCOMPARE(FitNumberText(value, decimals, u'.'), QString(text).replace(u',', u'.'));
    }

    void theGuessRateAsAChance_data() {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("text");
        QTest::newRow("one digit") << GuessRate(Params(SymbolSetKind::Digits, LayoutKind::Row, 1))
                                   << QStringLiteral("1/10");
        QTest::newRow("a matrix of digits")
            << GuessRate(Params(SymbolSetKind::Digits, LayoutKind::Matrix, 1))
            << QStringLiteral("1/10000");
        // 26 to the power 5 is 11881376. The text has to come back to this whole number from a
        // double of about 8.4e-8.
        QTest::newRow("a cross of letters")
            << GuessRate(Params(SymbolSetKind::Letters, LayoutKind::Cross, 1))
            << QStringLiteral("1/11881376");
        // A rate of zero has no reciprocal, so it has a text of its own.
        QTest::newRow("none") << 0.0 << QStringLiteral("0");
    }
    void theGuessRateAsAChance() {
        QFETCH(double, rate);
        QFETCH(QString, text);
        QCOMPARE(GuessRateText(rate), text);
        SeriesCounts counts = Rise(300, 0.5, 10, 0, rate);
        const QList<FitFigure> figures = FitFigures(FitSeries(counts, rate, 1, 0));
        // The place in the list is part of what is tested here: inserting a figure before this one
        // moves the index.
        QCOMPARE(figures[5].name, QStringLiteral("γ (угадывание)"));
        QCOMPARE(figures[5].value, text);
    }

    // The window's figures follow the regional separator; the CSV file has
    // a point whatever the locale.
    void theWindowTakesTheLocaleAndTheFileAPoint() {
        // Russian writes a decimal comma, which makes a figure that wrongly follows the locale
        // visible in the file. cleanup() puts the system's locale back.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        const FitResult f = FitSeries(Rise(300, 0.5, 10, 0.05), 0, 4, 200);
        const QList<FitFigure> figures = FitFigures(f);
        QCOMPARE(figures[2].name, QStringLiteral("μ (ln t, t в мс)"));
        QCOMPARE(figures[2].value, QString::number(f.mu, 'f', 3).replace(u'.', u','));
        const QList<QStringList> rows = FitCsvRows({{QStringLiteral("1"), f}});
        const qsizetype mu = FitCsvHeader().indexOf(QStringLiteral("mu"));
        // Row 0 is the header, so the first series is row 1. The file keeps mu in full, not cut to
        // the window's three decimals, or this comparison would fail.
        QCOMPARE(rows[1][mu].toDouble(), f.mu);
        QVERIFY(!CsvText(rows).contains(
            ',' + QString::number(f.mu, 'f', 3).replace(u'.', u',').toUtf8()));
    }

    void thresholdsOffTheExposuresAreWords() {
        // Steps 4 to 10 have no right answer and steps 11 and 12 have 2 of 10. Half is never
        // reached by the last exposure, 12 * 55 = 660 ms, yet the rise is enough for a curve to be
        // fitted.
        SeriesCounts late;
        for (int step = 4; step <= 12; ++step)
            late.push_back({step, step >= 11 ? 2 : 0, 10});
        const FitResult f = FitSeries(late, 0, 1, 100);
        QVERIFY(f.fitted());
        QCOMPARE(f.t50.place, ThresholdPlace::Above);
        QCOMPARE(ThresholdText(f, f.t50), QStringLiteral("порог выше 660 мс"));
        QCOMPARE(FitFigures(f).front().value, QStringLiteral("порог выше 660 мс"));
        const QList<QStringList> rows = FitCsvRows({{QStringLiteral("3"), f}});
        const QStringList header = FitCsvHeader();
        QCOMPARE(rows[1][header.indexOf(QStringLiteral("t50_place"))], QStringLiteral("above"));
        // A threshold outside the exposures leaves its number cells empty; the place column alone
        // says on which side it lies.
        QCOMPARE(rows[1][header.indexOf(QStringLiteral("t50_ms"))], QString());
        QCOMPARE(rows[1][header.indexOf(QStringLiteral("t50_low_ms"))], QString());
    }

    // Each figure says its unit; sigma and lambda held on the bounds of
    // their fit say so beside the number, under either decimal separator.
    void boundsAndUnits_data() {
        QTest::addColumn<SeriesCounts>("counts");
        QTest::addColumn<QChar>("separator");
        SeriesCounts step;
        for (int s = 1; s <= 18; ++s)
            step.push_back({s, s >= 10 ? 10 : 0, 10});
        for (const QChar separator : {QChar(u','), QChar(u'.')}) {
            const QString in =
                separator == u',' ? QStringLiteral(", comma") : QStringLiteral(", point");
            QTest::newRow(qPrintable("inside" + in)) << Rise(300, 0.5, 20, 0.05) << separator;
            QTest::newRow(qPrintable("a step: the least sigma" + in)) << step << separator;
            QTest::newRow(qPrintable("shallow: the greatest sigma" + in))
                << Rise(300, 12, 40) << separator;
            QTest::newRow(qPrintable("many lapses: the greatest lambda" + in))
                << Rise(300, 0.5, 20, 0.3) << separator;
        }
    }
    void boundsAndUnits() {
        QFETCH(SeriesCounts, counts);
        QFETCH(QChar, separator);
        const FitResult f = FitSeries(counts, 0, 3, 50);
        QVERIFY(f.fitted());
        const QList<FitFigure> figures = FitFigures(f, separator);
        const auto value = [&](const QString& name) {
            for (const FitFigure& figure : figures)
                if (figure.name == name)
                    return figure.value;
            return QStringLiteral("(no figure %1)").arg(name);
        };
        // On a bound by the fit's own numbers, within the search's round-off.
        const auto on = [](double v, double bound) { return std::abs(v - bound) < 1e-6; };
        const bool sigmaHeld = on(f.sigma, 0.01) || on(f.sigma, 5);
        // No lapses is no limit: lambda is marked at its top alone.
        const bool lambdaHeld = on(f.lambda, 0.1);
        const QString mark = QStringLiteral(" (на границе)");
        QCOMPARE(value(QStringLiteral("σ (лог. ед.)")),
                 FitNumberText(f.sigma, 3, separator) + (sigmaHeld ? mark : QString()));
        QCOMPARE(value(QStringLiteral("λ (доля промахов)")),
                 FitNumberText(f.lambda, 3, separator) + (lambdaHeld ? mark : QString()));
        QVERIFY(figures[0].name.startsWith(QLatin1String("t50")));
        QVERIFY(figures[1].name.startsWith(QLatin1String("t75")));
        // The threshold in ms first, whatever its interval says after it.
        for (int k : {0, 1}) {
            const ThresholdEstimate& t = k == 0 ? f.t50 : f.t75;
            QVERIFY(ThresholdText(f, t, separator).endsWith(QStringLiteral(" мс")));
            QVERIFY2(figures[k].value.startsWith(ThresholdText(f, t, separator)),
                     qPrintable(figures[k].value));
        }
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        if (tag.startsWith(QLatin1String("inside")))
            QVERIFY(!sigmaHeld && !lambdaHeld && !on(f.lambda, 0));
        if (tag.contains(QLatin1String("sigma")))
            QVERIFY2(sigmaHeld, qPrintable(QString::number(f.sigma)));
        if (tag.contains(QLatin1String("lambda")))
            QVERIFY2(lambdaHeld, qPrintable(QString::number(f.lambda)));
    }

    // The deviance's p-value in one plain sentence, the comparison's too,
    // each judged at the confidence probability the operator chose.
    void sentencesAtTheConfidence_data() {
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("confidence");
        QTest::addColumn<bool>("agrees"); // p at or above 1 - confidence
        QTest::newRow("well above") << 0.31 << 0.9545 << true;
        QTest::newRow("far below") << 0.002 << 0.9545 << false;
        QTest::newRow("below a thousandth") << 1.0 / 2001 << 0.9545 << false;
        QTest::newRow("between 0.9 and 0.99") << 0.03 << 0.99 << true;
        QTest::newRow("the same p at 0.9") << 0.03 << 0.9 << false;
        QTest::newRow("at 0.9973") << 0.002 << 0.9973 << false;
        QTest::newRow("at 0.9973, above") << 0.004 << 0.9973 << true;
    }
    void sentencesAtTheConfidence() {
        QFETCH(double, p);
        QFETCH(double, confidence);
        QFETCH(bool, agrees);
        FitResult f = FitSeries(Rise(300, 0.5, 10), 0, 3, 20);
        f.devianceP = p;
        CurveComparison c;
        c.possible = true;
        c.lrStatistic = 31.4;
        c.lrP = p;
        c.resamples = 2000;
        for (const QChar separator : {QChar(u','), QChar(u'.')}) {
            const QString pText =
                p < 0.001 ? QStringLiteral("p < 0,001")
                          : QStringLiteral("p = ") + QString::number(p, 'f', 3).replace(u'.', u',');
            const QString level = QString::number(confidence, 'f', 4);
            const auto local = [&](QString text) {
                return separator == u',' ? text.replace(u'.', u',') : text.replace(u',', u'.');
            };
            const QList<FitFigure> figures = FitFigures(f, separator, confidence);
            QCOMPARE(figures.back().value,
                     local((agrees ? QStringLiteral("кривая согласуется с данными (")
                                   : QStringLiteral("кривая плохо описывает данные (")) +
                           pText + u')'));
            const QList<FitFigure> compared = ComparisonFigures(
                c, QStringLiteral("I"), QStringLiteral("II"), separator, confidence);
            QCOMPARE(compared.front().value,
                     local((agrees ? QStringLiteral("кривые не различаются")
                                   : QStringLiteral("кривые различаются")) +
                           QStringLiteral(" при доверительной вероятности ") + level +
                           QStringLiteral(" (χ² = 31.40; ") + pText + u')'));
            // No bare "p" or untranslated terms name a figure.
            for (const FitFigure& figure : figures + compared)
                QVERIFY2(!figure.name.contains(QStringLiteral("Девианс")) &&
                             !figure.name.contains(QStringLiteral("Ресэмпл")) &&
                             !figure.name.startsWith(QLatin1String("p")),
                         qPrintable(figure.name));
        }
    }

    // Spreadsheets and scripts read the fit's file by these names.
    void theFitsFileKeepsItsColumns() {
        QCOMPARE(
            FitCsvHeader().join(u','),
            QStringLiteral("series,status,steps,guess_rate,mu,sigma,lambda,neg_log_likelihood,"
                           "t50_place,t50_ms,t50_low_ms,t50_high_ms,t50_resamples_below,"
                           "t50_resamples_above,t75_place,t75_ms,t75_low_ms,t75_high_ms,"
                           "t75_resamples_below,t75_resamples_above,deviance,deviance_p,resamples,"
                           "seed,shared_neg_log_likelihood,lr_statistic,lr_p,t50_difference_ms,"
                           "t50_difference_low_ms,t50_difference_high_ms"));
    }

    void theFitsFile() {
        const FitResult fitted = FitSeries(Rise(300, 0.5, 10, 0.05), 0, 4, 100);
        SeriesCounts flat;
        // Half right at every step, so this series has no rise to fit; it gives the row for an
        // impossible fit.
        for (int step = 1; step <= 18; ++step)
            flat.push_back({step, 5, 10});
        const FitResult unfitted = FitSeries(flat, 0.1, 4, 100);
        const CurveComparison c =
            CompareCurves({Rise(300, 0.5, 10), 0}, {Rise(500, 0.5, 10), 0}, 2, 50);
        const QList<QStringList> rows =
            FitCsvRows({{QStringLiteral("1"), fitted}, {QStringLiteral("2"), unfitted}},
                       {{QStringLiteral("1-2"), c}});
        const QStringList header = FitCsvHeader();
        // The header, two series and one comparison.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0], header);
        // Cells are looked up by column name, and indexOf finds only the first match, so a
        // repeated name would hide a column.
        QCOMPARE(QSet<QString>(header.begin(), header.end()).size(), header.size());
        // Series and comparisons fill different columns, but every row must have them all, or the
        // cells after a gap would stand under the wrong names.
        for (const QStringList& row : rows)
            QCOMPARE(row.size(), header.size());
        // A column name that is not in the header gives index -1, which is no valid cell, so the
        // names below must match the header exactly.
        const auto cell = [&](int row, const char* column) {
            return rows[row][header.indexOf(QLatin1String(column))];
        };
        QCOMPARE(cell(1, "series"), QStringLiteral("1"));
        QCOMPARE(cell(1, "status"), QStringLiteral("fitted"));
        QCOMPARE(cell(1, "t50_place"), QStringLiteral("inside"));
        QCOMPARE(cell(1, "t50_ms").toDouble(), fitted.t50.ms);
        QCOMPARE(cell(1, "t50_low_ms").toDouble(), fitted.t50.lowMs);
        // The file holds the negative log-likelihood, so the sign is turned against the one in
        // FitResult.
        QCOMPARE(cell(1, "neg_log_likelihood").toDouble(), -fitted.logLikelihood);
        QCOMPARE(cell(1, "seed"), QStringLiteral("4"));
        // A single series has no comparison, so its comparison cells are empty, not 0.
        QCOMPARE(cell(1, "lr_p"), QString());
        QCOMPARE(cell(2, "status"), QStringLiteral("same_share"));
        // The guess rate is an input, so it is written even when the fit fails, while the fitted
        // figures stay empty.
        QCOMPARE(cell(2, "guess_rate"), QStringLiteral("0.1"));
        QCOMPARE(cell(2, "mu"), QString());
        QCOMPARE(cell(2, "t50_ms"), QString());
        QCOMPARE(cell(3, "series"), QStringLiteral("1-2"));
        QCOMPARE(cell(3, "status"), QStringLiteral("compared"));
        // A comparison row has no mu of its own: there are two fits behind it, and one cell could
        // not say which is meant.
        QCOMPARE(cell(3, "mu"), QString());
        QCOMPARE(cell(3, "lr_statistic").toDouble(), c.lrStatistic);
        QCOMPARE(cell(3, "t50_difference_ms").toDouble(), c.t50DifferenceMs);
        QCOMPARE(cell(3, "resamples"), QStringLiteral("50"));
    }
};

// Runs with a core application only, so the tests need no window system.
QTEST_GUILESS_MAIN(TestPsychometricFit)
#include "tst_psychometricfit.moc"
