// The fitted curves: drawn over the graph when asked for, their figures in a
// window of their own and saved from there as CSV.

#include "../flow/FlowDriver.h"
#include "JournalRuns.h"
#include "TestSupport.h"
#include "fit/FitText.h"
#include "fit/PsychometricFit.h"
#include "journal/CsvReader.h"
#include "results/Csv.h"
#include "results/FitCurves.h"
#include "results/GraphGeometry.h"
#include "results/ResultsFit.h"
#include "results/ResultsGraph.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <tuple>

namespace {
constexpr int W = 345;
constexpr int H = 377;
const QDateTime kStart(QDate(2026, 12, 23), QTime(13, 5, 7));
const QString kRunId = QStringLiteral("5b0c3f5e-8a51-4d2b-9d0e-2f6b8f2d7a11");

using Rights = std::array<int, 19>; // right answers of 10 at steps 1..18

// Two series of an individual experiment over 55..990 ms, 10 trials a step:
// the second recognised later than the first.
const Rights kEarly{0, 0, 0, 1, 1, 3, 5, 6, 8, 9, 9, 10, 10, 9, 10, 10, 10, 10, 10};
const Rights kLate{0, 0, 0, 0, 0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 10, 10};
// Right at every step: nothing to fit.
const Rights kAllRight{0, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
// Nearly right from the shortest exposure on: the threshold lies below it.
const Rights kEarlier{0, 8, 9, 10, 10, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};

ExperimentParameters seriesParams(bool group, int symbolCount, double confidence = 0.9545) {
    ExperimentParameters p;
    p.confidence = confidence;
    p.form = group ? ExperimentForm::Group : ExperimentForm::Individual;
    p.minExposureMs = 55;
    p.maxExposureMs = 990;
    p.trialsPerStep = 10;
    p.layout = LayoutKind::Row;
    p.symbolCount = symbolCount;
    return p;
}

ExperimentState resultsOf(bool group, const std::vector<Rights>& rows, double confidence = 0.9545) {
    ExperimentState s;
    // The second series of an individual experiment shows two symbols.
    s.Params = seriesParams(group, group ? 1 : 2, confidence);
    s.SubjectNo = int(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int step = 1; step <= 18; ++step)
            s.ResultMatrix[r][std::size_t(step)] = rows[r][std::size_t(step)] / 10.0;
    return s;
}

SeriesCounts countsOf(const Rights& rights) {
    SeriesCounts c;
    for (int step = 1; step <= 18; ++step)
        c.push_back({step, rights[std::size_t(step)], 10});
    return c;
}

// The fitted function as written down: gamma + (1 - gamma - lambda) Phi(z).
double psi(const FitResult& f, double ms) {
    const double z = (std::log(ms) - f.mu) / f.sigma;
    return f.guessRate + (1 - f.guessRate - f.lambda) * 0.5 * std::erfc(-z / std::sqrt(2.0));
}

QImage whiteImage() {
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(clWhite);
    return image;
}

bool black(const QImage& image, int x, int y) {
    return image.rect().contains(x, y) && image.pixelColor(x, y) == clBlack;
}

// Every cell of the tree at the window's size: its text's width by its own
// font within its column (nothing elided), and the column within reach, in
// the viewport or scrolled to.
void checkNothingCutOff(const QTreeWidget& tree) {
    const QAbstractItemModel* model = tree.model();
    // The item delegate's margin on either side of a cell's text.
    const int margin = tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tree) + 1;
    const QScrollBar* across = tree.horizontalScrollBar();
    const QScrollBar* down = tree.verticalScrollBar();
    const QSize view = tree.viewport()->size();
    int cells = 0;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int r = 0; r < model->rowCount(parent); ++r)
            for (int c = 0; c < model->columnCount(parent); ++c) {
                const QModelIndex index = model->index(r, c, parent);
                if (c == 0)
                    walk(index);
                const QString text = index.data().toString();
                if (text.isEmpty())
                    continue;
                const QVariant fontRole = index.data(Qt::FontRole);
                const QFont font =
                    fontRole.isValid() ? qvariant_cast<QFont>(fontRole) : tree.font();
                const QRect cell = tree.visualRect(index);
                const int needed = QFontMetrics(font).horizontalAdvance(text) + 2 * margin;
                QVERIFY2(needed <= cell.width(), qPrintable(QStringLiteral("«%1»: %2 px in %3")
                                                                .arg(text)
                                                                .arg(needed)
                                                                .arg(cell.width())));
                QVERIFY2(cell.left() + across->value() >= 0 &&
                             cell.right() + across->value() < view.width() + across->maximum(),
                         qPrintable(text));
                // Rows below the viewport's end are scrolled to.
                QVERIFY2(cell.bottom() < view.height() || down->maximum() > 0, qPrintable(text));
                ++cells;
            }
    };
    walk(QModelIndex());
    QVERIFY(cells > 0);
}

QStringList sectionTexts(const QString& title, const QList<FitFigure>& figures) {
    QStringList texts{title};
    for (const FitFigure& f : figures)
        texts << f.name + QStringLiteral(": ") + f.value;
    return texts;
}
} // namespace

class TestFit : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::FormFixture> fixture;
    FormView& f() { return fixture->f(); }
    QTemporaryDir dir;
    TestSupport::SaveAnswerer saves;
    QString home() const { return dir.path() + QStringLiteral("/home/operator"); }

    // Results shown as a journal opened again would show them, then the graph.
    void showGraphOf(const ExperimentState& results, const QString& runId = kRunId) {
        const bool group = results.Params.groupForm();
        f().controller.ShowResults(
            results, kStart, runId,
            group ? QList<ExperimentParameters>{results.Params}
                  : QList<ExperimentParameters>{seriesParams(false, 1), results.Params});
        fixture->show();
        f().btOk6Click();
        QTRY_COMPARE(TestSupport::pixel(*f().pbGraph, 10, 10), QColor(clWhite));
    }
    QAction* curvesAction() { return f().window.fit().curvesAction(); }
    QImage shown() { return f().pbGraph->image().convertToFormat(QImage::Format_RGB32); }
    // The graph of two subjects drawn afresh by the graph's own routine, with
    // the fitted curves over it when given.
    QImage expectedGraph(const ExperimentState& s, std::uint8_t first, std::uint8_t second,
                         const std::vector<FitCurve>& curves = {}) {
        QImage image = whiteImage();
        TCanvas canvas(&image);
        canvas.Font = f().pbGraph->PaintFont;
        DrawGraph(canvas, W, H, s, first, second);
        DrawFitCurves(canvas, W, H, curves);
        return image;
    }
    static FitResult pointFit(const Rights& rights, double guess) {
        return FitSeries(countsOf(rights), guess, 0, 0);
    }

private slots:
    void initTestCase() {
        TestSupport::pinEnvironment();
        QVERIFY(dir.isValid());
        QVERIFY(QDir().mkpath(home()));
        qputenv("HOME", QFile::encodeName(home()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
    }
    void init() {
        Seams seams;
        seams.saveFileName = saves.handler();
        fixture = std::make_unique<TestSupport::FormFixture>(seams);
        fixture->recorder.clear();
        saves.clear();
    }
    void cleanup() { fixture.reset(); }

    // On a white canvas alone: the curve where the fitted function puts it,
    // column by column over the exposures run, and nothing anywhere else but
    // t50's mark; the dashed curve along the same line with gaps in it.
    void curveDrawnWhereTheFunctionIs_data() {
        QTest::addColumn<Rights>("rights");
        QTest::addColumn<double>("guess");
        QTest::addColumn<bool>("dashed");
        QTest::newRow("early, solid") << kEarly << 0.1 << false;
        QTest::newRow("early, dashed") << kEarly << 0.1 << true;
        QTest::newRow("late, solid") << kLate << 0.01 << false;
        QTest::newRow("late, dashed") << kLate << 0.01 << true;
    }
    void curveDrawnWhereTheFunctionIs() {
        QFETCH(Rights, rights);
        QFETCH(double, guess);
        QFETCH(bool, dashed);
        const FitResult fit = pointFit(rights, guess);
        QVERIFY(fit.fitted());
        QCOMPARE(fit.t50.place, ThresholdPlace::Inside);
        QImage image = whiteImage();
        TCanvas canvas(&image);
        DrawFitCurves(canvas, W, H, {{fit, dashed ? FitStroke::Dashed : FitStroke::Solid}});

        const GraphGeometry g{W, H};
        const int from = g.exposureX(55);
        const int to = g.exposureX(990);
        const auto yAt = [&](int x) { return g.shareY(psi(fit, g.exposureAt(x))); };
        const int x50 = g.exposureX(std::exp(fit.mu));
        const int axis = g.bottomY();

        int columnsInked = 0;
        for (int x = from; x < to; ++x) {
            if (!dashed)
                QVERIFY2(black(image, x, yAt(x)), qPrintable(QStringLiteral("column %1").arg(x)));
            bool inked = false;
            for (int y = 0; y < H; ++y)
                inked |= black(image, x, y) && std::abs(x - x50) > 3;
            columnsInked += inked;
        }
        const int columns = to - from;
        if (dashed) {
            QVERIFY2(columnsInked > columns * 3 / 10 && columnsInked < columns * 85 / 100,
                     qPrintable(QStringLiteral("%1 of %2").arg(columnsInked).arg(columns)));
        }
        // Every pixel drawn lies on the curve (within a pixel of the line
        // between its columns' points) or on t50's mark.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (!black(image, x, y))
                    continue;
                if (x == x50 && y < axis)
                    continue; // the line down from the curve
                if (y > axis && y <= axis + 4 && std::abs(x - x50) <= 3)
                    continue; // the arrowhead under the axis
                bool near = false;
                for (int c = std::max(from, x - 1); c <= std::min(to - 1, x + 1) && !near; ++c) {
                    const int a = yAt(c);
                    const int b = yAt(std::min(c + 1, to));
                    near = y >= std::min(a, b) - 1 && y <= std::max(a, b) + 1;
                }
                QVERIFY2(near, qPrintable(QStringLiteral("stray pixel (%1, %2)").arg(x).arg(y)));
            }

        // t50 marked where the fitted t50 is: the arrowhead's tip under the
        // axis, and its sides, and the line down from the curve.
        QVERIFY(black(image, x50, axis + 1));
        QVERIFY(black(image, x50 - 3, axis + 4));
        QVERIFY(black(image, x50 + 3, axis + 4));
        QVERIFY(!black(image, x50 - 1, axis + 1) && !black(image, x50 + 1, axis + 1));
        const int y50 = g.shareY(psi(fit, std::exp(fit.mu)));
        int drop = 0;
        for (int y = y50 + 1; y < axis; ++y)
            drop += black(image, x50, y);
        if (dashed)
            QVERIFY2(drop > (axis - y50) / 3 && drop < (axis - y50) * 85 / 100,
                     qPrintable(QString::number(drop)));
        else
            QCOMPARE(drop, axis - y50 - 1);
    }

    // A series the data cannot fit draws neither a curve nor a mark; one
    // whose t50 lies below the exposures run draws its curve but no mark.
    void nothingWhereNothingIsPlaced() {
        const FitResult none = pointFit(kAllRight, 0.1);
        QVERIFY(!none.fitted());
        QImage image = whiteImage();
        TCanvas canvas(&image);
        DrawFitCurves(canvas, W, H, {{none, FitStroke::Solid}, {none, FitStroke::Dashed}});
        QCOMPARE(image, whiteImage());

        const FitResult below = pointFit(kEarlier, 0.1);
        QVERIFY(below.fitted());
        QCOMPARE(below.t50.place, ThresholdPlace::Below);
        DrawFitCurves(canvas, W, H, {{below, FitStroke::Solid}});
        QVERIFY(image != whiteImage());
        const GraphGeometry g{W, H};
        for (int y = g.bottomY(); y < H; ++y)
            for (int x = 0; x < W; ++x)
                QVERIFY2(!black(image, x, y), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }

    // Off, the graph is the graph alone, pixel for pixel, and nothing is
    // fitted; on, the fitted curves of both series over it (the first solid,
    // the second dashed), and the copy and the saved file hold what is on
    // screen; off again, the graph as it was.
    void curvesOverTheGraphOnRequest() {
        const ExperimentState results = resultsOf(false, {kEarly, kLate});
        showGraphOf(results);
        const QImage alone = expectedGraph(results, 1, 2);
        QCOMPARE(shown(), alone);
        QVERIFY(!curvesAction()->isChecked());
        QCOMPARE(f().window.fit().curveFitsMade(), 0);

        const QStringList menu = TestSupport::contextMenu(f().pbGraph, {100, 100},
                                                          QStringLiteral("Показать аппроксимацию"));
        QVERIFY(menu.contains(QStringLiteral("Показать аппроксимацию")));
        QVERIFY(curvesAction()->isChecked());
        const std::vector<FitCurve> curves{{pointFit(kEarly, 0.1), FitStroke::Solid},
                                           {pointFit(kLate, 0.01), FitStroke::Dashed}};
        const QImage withCurves = expectedGraph(results, 1, 2, curves);
        QVERIFY(withCurves != alone);
        QTRY_COMPARE(shown(), withCurves);
        QCOMPARE(f().window.fit().curveFitsMade(), 2);

        // A repaint draws them again from the fits kept.
        f().pbGraph->repaint();
        QCOMPARE(shown(), withCurves);
        QCOMPARE(f().window.fit().curveFitsMade(), 2);

        TestSupport::contextMenu(f().pbGraph, {100, 100}, QStringLiteral("Копировать график"));
        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                 withCurves);
        saves.answer = dir.path() + QStringLiteral("/graph.png");
        TestSupport::contextMenu(f().pbGraph, {100, 100}, QStringLiteral("Сохранить график…"));
        QCOMPARE(QImage(saves.answer).convertToFormat(QImage::Format_RGB32), withCurves);

        TestSupport::contextMenu(f().pbGraph, {100, 100}, QStringLiteral("Показать аппроксимацию"));
        QVERIFY(!curvesAction()->isChecked());
        QTRY_COMPARE(shown(), alone);
    }

    // A group shows the curves of the pair it compares: none over the empty
    // axes, then the first chosen solid and the second dashed; a subject the
    // data cannot fit has no curve.
    void aGroupsPair() {
        const ExperimentState results = resultsOf(true, {kEarly, kAllRight, kLate});
        showGraphOf(results);
        curvesAction()->setChecked(true);
        QTRY_COMPARE(shown(), expectedGraph(results, kNoSubject, kNoSubject));
        QCOMPARE(f().window.fit().curveFitsMade(), 0);

        f().edM81->setText(QStringLiteral("3"));
        f().edM82->setText(QStringLiteral("1"));
        f().btOk8->click();
        const FitResult third = pointFit(kLate, 0.1);
        const FitResult first = pointFit(kEarly, 0.1);
        QTRY_COMPARE(
            shown(),
            expectedGraph(results, 3, 1, {{third, FitStroke::Solid}, {first, FitStroke::Dashed}}));

        f().edM81->setText(QStringLiteral("2"));
        f().edM82->setText(QStringLiteral("3"));
        f().btOk8->click();
        QTRY_COMPARE(shown(), expectedGraph(results, 2, 3, {{third, FitStroke::Dashed}}));
    }

    // A group's pair on show compared as two series are: in an adaptive
    // group by the likelihood ratio, the test named; the pair the window
    // follows is the one chosen last, the window open meanwhile or not.
    void aGroupsPairCompared() {
        ExperimentParameters p =
            TestSupport::JournalParams(ExperimentForm::Group, "55", "990", "5");
        p.method = ExposureMethod::Adaptive;
        p.adaptiveTrials = 30;
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/journals")));
        const QString path =
            TestSupport::GroupJournal(dir.path() + QStringLiteral("/journals"), kStart, 3, p);
        QVERIFY(f().controller.OpenJournals({path}));
        const ShownResultsPtr shown = f().controller.shown();
        QVERIFY(shown && shown->rows.size() == 3);
        fixture->show();
        f().btOk6Click();
        for (const auto& [a, b, reopened] :
             {std::tuple{3, 1, true}, std::tuple{2, 3, false}, std::tuple{1, 2, true}}) {
            f().edM81->setText(QString::number(a));
            f().edM82->setText(QString::number(b));
            f().btOk8->click();
            if (reopened)
                f().window.fit().windowAction()->trigger();
            auto* window = f().window.findChild<QDialog*>(QStringLiteral("fmFit"));
            QVERIFY(window);
            QTRY_VERIFY(window->isVisible());
            const ShownRow& first = shown->rows[std::size_t(a - 1)];
            const ShownRow& second = shown->rows[std::size_t(b - 1)];
            const CurveComparison both =
                CompareCurves({first.counts, first.guessRate}, {second.counts, second.guessRate},
                              ComparedSeed(*shown, a, b));
            const RowsVerdict verdict = VerdictOf(*shown, a - 1, b - 1);
            QCOMPARE(verdict.test, VerdictTest::LikelihoodRatio);
            QList<FitFigure> figures = ComparisonFigures(
                both, QString::number(a), QString::number(b), DecimalSeparator(), p.confidence);
            figures << VerdictFigure(verdict, DecimalSeparator());
            const QStringList expected = sectionTexts(
                QStringLiteral("Испытуемые %1 и %2: кривые сравнены").arg(a).arg(b), figures);
            const QStringList texts =
                TestSupport::TreeTexts(*window->findChild<QTreeWidget*>("tvFit"));
            QCOMPARE(texts.mid(texts.size() - expected.size()), expected);
            if (!reopened)
                window->close();
        }
    }

    // The window lists each series' figures and the two curves compared, as
    // the fit's texts have them for the same counts and the run's seeds
    // (each series with its own guess rate); saved, the same fits as CSV.
    void theWindowsFiguresAndTheirFile() {
        const ExperimentState results = resultsOf(false, {kEarly, kLate});
        f().controller.ShowResults(results, kStart, kRunId,
                                   {seriesParams(false, 1), results.Params});
        fixture->recorder.clear(); // the two series' verdict
        fixture->show();
        const QStringList menu = TestSupport::contextMenu(f().sgTab->viewport(), {20, 20},
                                                          QStringLiteral("Аппроксимация…"));
        QVERIFY(menu.contains(QStringLiteral("Аппроксимация…")));
        auto* window = f().window.findChild<QDialog*>(QStringLiteral("fmFit"));
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        QVERIFY(!window->isModal());

        const FitResult one = FitSeries(countsOf(kEarly), 0.1, FitSeed(kRunId, 1));
        const FitResult two = FitSeries(countsOf(kLate), 0.01, FitSeed(kRunId, 2));
        const CurveComparison both = CompareCurves({countsOf(kEarly), 0.1}, {countsOf(kLate), 0.01},
                                                   ComparisonSeed(kRunId, 1, 2));
        // The graph's curves, fitted without resamples, are the curves of these figures.
        for (const auto& [full, rights, guess] :
             {std::tuple{one, kEarly, 0.1}, std::tuple{two, kLate, 0.01}}) {
            const FitResult point = pointFit(rights, guess);
            QCOMPARE(point.mu, full.mu);
            QCOMPARE(point.sigma, full.sigma);
            QCOMPARE(point.lambda, full.lambda);
            QCOMPARE(point.t50.ms, full.t50.ms);
        }
        QStringList expected = sectionTexts(QStringLiteral("Серия I"), FitFigures(one));
        expected << sectionTexts(QStringLiteral("Серия II"), FitFigures(two));
        expected << sectionTexts(
            QStringLiteral("Серии I и II: кривые сравнены"),
            ComparisonFigures(both, QStringLiteral("I"), QStringLiteral("II")));
        const QStringList texts = TestSupport::TreeTexts(*window->findChild<QTreeWidget*>("tvFit"));
        QCOMPARE(texts, expected);
        // The window's numbers with the decimal comma, the guess rates each series' own.
        QVERIFY(texts.filter(QRegularExpression(QStringLiteral("\\d,\\d"))).size() > 4);
        QVERIFY(texts.contains(QStringLiteral("Серия II")));
        QVERIFY(!texts.filter(QStringLiteral("1/100")).isEmpty());

        saves.answer = dir.path() + QStringLiteral("/fit.csv");
        window->findChild<QPushButton*>(QStringLiteral("btFitSave"))->click();
        QCOMPARE(saves.asked,
                 (QStringList{QStringLiteral("Сохранить аппроксимацию"),
                              home() + QStringLiteral("/Documents/2026-12-23_13-05-07_fit.csv"),
                              QStringLiteral("Таблица CSV (*.csv)")}));
        // Read back cell by cell: the header once, then a row for each
        // series and one for the comparison.
        QList<QStringList> rows =
            FitCsvRows({{QStringLiteral("1"), one}, {QStringLiteral("2"), two}},
                       {{QStringLiteral("1-2"), both}});
        if (rows.front() == FitCsvHeader())
            rows.removeFirst();
        QFile saved(saves.answer);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const CsvTable table = ReadCsv(saved.readAll());
        QCOMPARE(table.status, CsvTable::Status::Ok);
        QCOMPARE(int(table.rows.size()), 4);
        QCOMPARE(table.rows[0].cells, FitCsvHeader());
        for (int r = 1; r < 4; ++r) {
            QCOMPARE(table.rows[std::size_t(r)].cells.size(), FitCsvHeader().size());
            QCOMPARE(table.rows[std::size_t(r)].cells, rows[r - 1]);
        }
        QCOMPARE(table.rows[1].cells[0], QStringLiteral("1"));
        QCOMPARE(table.rows[3].cells[0], QStringLiteral("1-2"));
        QCOMPARE(fixture->recorder.messages, QStringList{});

        // A file that cannot be written is told, and nothing is left of it.
        saves.answer = dir.path() + QStringLiteral("/no such folder/fit.csv");
        window->findChild<QPushButton*>(QStringLiteral("btFitSave"))->click();
        QCOMPARE(fixture->recorder.messages,
                 QStringList{QStringLiteral("Не удалось сохранить файл %1.").arg(saves.answer)});

        // Asked again, the window shows the figures kept: nothing fitted anew.
        const int made = f().window.fit().figureFitsMade();
        window->close();
        f().window.fit().windowAction()->trigger();
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(f().window.fit().figureFitsMade(), made);
    }

    // At its first size the window shows every figure whole: each column
    // as wide as its texts, the window as wide and tall as they need within
    // the screen, and what the screen cannot hold scrolls.
    void nothingCutOffAtItsFirstSize_data() {
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("subjects");
        QTest::newRow("two series") << false << 2;
        QTest::newRow("a group of three") << true << 3;
        QTest::newRow("a group of forty") << true << 40;
    }
    void nothingCutOffAtItsFirstSize() {
        QFETCH(bool, group);
        QFETCH(int, subjects);
        // Thresholds low and high, so that many resamples fall beyond the
        // exposures and their line is long.
        const std::array<Rights, 4> kinds{kEarly, kLate, kEarlier, kAllRight};
        std::vector<Rights> rows;
        for (int k = 0; k < subjects; ++k)
            rows.push_back(kinds[std::size_t(k) % (group ? kinds.size() : 2)]);
        const ExperimentState results = resultsOf(group, rows);
        f().controller.ShowResults(
            results, kStart, kRunId,
            group ? QList<ExperimentParameters>{results.Params}
                  : QList<ExperimentParameters>{seriesParams(false, 1), results.Params});
        fixture->show();
        f().window.fit().showWindow();
        QDialog* window = f().window.fit().window();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("tvFit"));
        checkNothingCutOff(*tree);
        const QRect screen = window->screen()->availableGeometry();
        QVERIFY2(screen.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(screen.width())
                                .arg(screen.height())));
        // Scrolled only where the screen has no more room.
        if (tree->horizontalScrollBar()->maximum() > 0)
            QCOMPARE(window->frameGeometry().width(), screen.width());
        if (tree->verticalScrollBar()->maximum() > 0)
            QCOMPARE(window->frameGeometry().height(), screen.height());
        // The long line of resamples beyond the exposures is there, whole.
        QVERIFY(!TestSupport::TreeTexts(*tree).filter(QStringLiteral(" выше (из 2000)")).isEmpty());
    }

    // The two sentences judged at the confidence probability of the
    // series (cbPaEx8), with the window's decimal separator.
    void sentencesAtTheOperatorsConfidence_data() {
        QTest::addColumn<double>("confidence");
        QTest::addColumn<QString>("locale");
        QTest::newRow("0,9900, Russian") << 0.99 << QStringLiteral("ru_RU");
        QTest::newRow("0.9000, C") << 0.9 << QStringLiteral("C");
        QTest::newRow("0,9973, Russian") << 0.9973 << QStringLiteral("ru_RU");
    }
    void sentencesAtTheOperatorsConfidence() {
        QFETCH(double, confidence);
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        const QChar separator = locale == QLatin1String("C") ? u'.' : u',';
        const ExperimentState results = resultsOf(false, {kEarly, kLate}, confidence);
        f().controller.ShowResults(results, kStart, kRunId,
                                   {seriesParams(false, 1, confidence), results.Params});
        fixture->show();
        f().window.fit().showWindow();
        const QStringList texts =
            TestSupport::TreeTexts(*f().window.fit().window()->findChild<QTreeWidget*>("tvFit"));
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        const QString level = QString::number(confidence, 'f', 4).replace(u'.', separator);
        // The two series' curves differ at any level: p below a thousandth.
        const QString differ = QStringLiteral("кривые различаются при доверительной вероятности ") +
                               level + QStringLiteral(" (χ² = ");
        QVERIFY2(texts.filter(differ).size() == 1, qPrintable(texts.join(u'\n')));
        QVERIFY(texts.filter(QStringLiteral("p < 0") + separator + QStringLiteral("001)")).size() >=
                1);
        // Each series' sentence as its figures have it at that level.
        const FitResult one = FitSeries(countsOf(kEarly), 0.1, FitSeed(kRunId, 1));
        const FitResult two = FitSeries(countsOf(kLate), 0.01, FitSeed(kRunId, 2));
        for (const FitResult& fit : {one, two}) {
            const QString p =
                fit.devianceP < 0.001
                    ? QStringLiteral("p < 0") + separator + QStringLiteral("001")
                    : QStringLiteral("p = ") +
                          QString::number(fit.devianceP, 'f', 3).replace(u'.', separator);
            const QString said = (fit.devianceP >= 1 - confidence
                                      ? QStringLiteral("кривая согласуется с данными (")
                                      : QStringLiteral("кривая плохо описывает данные (")) +
                                 p + u')';
            QVERIFY2(!texts.filter(QStringLiteral(": ") + said).isEmpty(), qPrintable(said));
        }
        QVERIFY(!texts.filter(QStringLiteral("σ (лог. ед.): ")).isEmpty());
    }

    // An experiment run in this window: its seeds come from the run id the
    // journal made at its first trial, and a group's subjects are listed
    // each with its own figures.
    void seedsOfThisWindowsRun() {
        ExperimentState results = resultsOf(true, {kEarly, kLate, kAllRight});
        f().journal.setEnabled(false);
        f().journal.NewExperiment();
        f().journal.TrialStarts(kStart);
        const QString runId = f().journal.runId().toString(QUuid::WithoutBraces);
        QCOMPARE(f().controller.runId(), runId);
        f().state = results;
        f().state.Flow = FlowState::ResultsQuestion;
        f().controller.FinishSeries();
        const ResultsFit::Figures& figures = f().window.fit().figures();
        QCOMPARE(figures.fits.size(), std::size_t(3));
        QVERIFY(!figures.comparison);
        for (int r = 0; r < 3; ++r) {
            const FitResult want = FitSeries(countsOf(r == 0   ? kEarly
                                                      : r == 1 ? kLate
                                                               : kAllRight),
                                             0.1, FitSeed(runId, r + 1));
            QCOMPARE(FitFigures(figures.fits[std::size_t(r)]), FitFigures(want));
            QCOMPARE(figures.fits[std::size_t(r)].seed, want.seed);
        }
        f().window.fit().showWindow();
        const QStringList texts =
            TestSupport::TreeTexts(*f().window.fit().window()->findChild<QTreeWidget*>("tvFit"));
        QCOMPARE(texts.filter(QRegularExpression(QStringLiteral("^Испытуемый \\d$"))),
                 (QStringList{QStringLiteral("Испытуемый 1"), QStringLiteral("Испытуемый 2"),
                              QStringLiteral("Испытуемый 3")}));
        // Words, not numbers, where nothing could be fitted.
        QCOMPARE(texts.mid(texts.indexOf(QStringLiteral("Испытуемый 3")) + 1),
                 QStringList{QStringLiteral("Аппроксимация: оценка невозможна: одна и та же доля "
                                            "правильных ответов на всех экспозициях")});

        // Other results on show: fitted anew.
        const int made = f().window.fit().figureFitsMade();
        f().state.ResultMatrix[2][5] = 0.5;
        f().controller.FinishSeries();
        f().window.fit().figures();
        QCOMPARE(f().window.fit().figureFitsMade(), made + 3);
    }

    // An individual experiment run through the window: each series keeps
    // its own parameters (one symbol, then two), so each has its own guess
    // rate, and both are seeded with the run id of the journal.
    void eachSeriesOfAnExperimentRunHere() {
        ExperimentOptions options;
        options.journal = false;
        fixture = std::make_unique<TestSupport::FormFixture>(Seams{}, options);
        FlowDriver::Parameters p;
        p.minExposure = QStringLiteral("55");
        p.maxExposure = QStringLiteral("330");
        p.trials = QStringLiteral("2");
        p.layout = QStringLiteral("Строка");
        p.symbolCount = QStringLiteral("1");
        FlowDriver::startExperiment(f(), p);
        const std::vector<bool> answers = FlowDriver::pattern({0, 0, 1, 1, 2, 2}, 2);
        FlowDriver::runSubject(f(), answers);
        QCOMPARE(f().state.Flow, FlowState::SecondSeriesParameters);
        p.symbolCount = QStringLiteral("2");
        FlowDriver::startSeries(f(), p);
        FlowDriver::runSubject(f(), FlowDriver::pattern({0, 1, 0, 1, 2, 2}, 2));
        QCOMPARE(f().state.Flow, FlowState::ResultsQuestion);

        const QList<ExperimentParameters> series = f().controller.shown()->series;
        QCOMPARE(series.size(), 2);
        QCOMPARE(series[0].symbolCount, 1);
        QCOMPARE(series[1].symbolCount, 2);
        const QString runId = f().journal.runId().toString(QUuid::WithoutBraces);
        QVERIFY(!f().journal.runId().isNull());
        QCOMPARE(f().controller.runId(), runId);

        const ResultsFit::Figures& figures = f().window.fit().figures();
        QCOMPARE(figures.fits.size(), std::size_t(2));
        QCOMPARE(figures.fits[0].guessRate, 0.1);
        QCOMPARE(figures.fits[1].guessRate, 0.01);
        QCOMPARE(figures.fits[1].seed, FitSeed(runId, 2));
        QVERIFY(figures.comparison);
        QCOMPARE(figures.comparison->seed, ComparisonSeed(runId, 1, 2));

        // A new experiment forgets them.
        f().btOk6Click();
        f().btOk7->click();
        QCOMPARE(f().state.Flow, FlowState::Parameters);
        p.symbolCount = QStringLiteral("3");
        FlowDriver::startSeries(f(), p);
        QVERIFY(!f().controller.shown());
    }

    // Other results on show: the open window shows their figures, and its
    // save writes them under their name; none on show, it closes.
    void theWindowFollowsTheResultsOnShow() {
        const QString otherRun = QStringLiteral("0d6c1b2a-3f4e-4a5b-8c7d-9e0f1a2b3c4d");
        const QDateTime otherStart = kStart.addDays(1);
        const ExperimentState first = resultsOf(false, {kEarly, kLate});
        f().controller.ShowResults(first, kStart, kRunId, {seriesParams(false, 1), first.Params});
        fixture->show();
        f().window.fit().windowAction()->trigger();
        auto* window = f().window.findChild<QDialog*>(QStringLiteral("fmFit"));
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());

        const ExperimentState second = resultsOf(true, {kLate, kEarly, kEarlier});
        f().controller.ShowResults(second, otherStart, otherRun, {second.Params});
        QVERIFY(window->isVisible());
        QStringList expected;
        for (int k = 0; k < 3; ++k)
            expected << sectionTexts(
                QStringLiteral("Испытуемый %1").arg(k + 1),
                FitFigures(FitSeries(countsOf(std::array{kLate, kEarly, kEarlier}[k]), 0.1,
                                     FitSeed(otherRun, k + 1))));
        QCOMPARE(TestSupport::TreeTexts(*window->findChild<QTreeWidget*>("tvFit")), expected);

        saves.answer = dir.path() + QStringLiteral("/other_fit.csv");
        window->findChild<QPushButton*>(QStringLiteral("btFitSave"))->click();
        QCOMPARE(saves.asked.value(1),
                 home() + QStringLiteral("/Documents/2026-12-24_13-05-07_fit.csv"));
        QFile saved(saves.answer);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const CsvTable table = ReadCsv(saved.readAll());
        QCOMPARE(int(table.rows.size()), 4);
        QCOMPARE(table.rows[3].cells[0], QStringLiteral("3"));

        // A new experiment: nothing on show, nothing to show in the window.
        f().window.btClose6Click();
        QTRY_COMPARE(f().state.Flow, FlowState::Parameters);
        FlowDriver::startSeries(f(), FlowDriver::Parameters{});
        QTRY_VERIFY(!window->isVisible());
    }

    // The new items come after today's in both menus, and after those that
    // open journals, before the report's.
    void menuOrder() {
        const ExperimentState results = resultsOf(false, {kEarly, kLate});
        showGraphOf(results);
        const auto checkOrder = [](const QStringList& menu, const QString& today,
                                   const QString& mine) {
            const qsizetype at = menu.indexOf(mine);
            QVERIFY2(at > menu.indexOf(today) && menu.indexOf(today) >= 0,
                     qPrintable(menu.join('|')));
            const qsizetype opening = menu.indexOf(QStringLiteral("Открыть записи…"));
            const qsizetype report = menu.indexOf(QStringLiteral("Сохранить отчёт…"));
            QVERIFY(opening < at);
            QVERIFY(report < 0 || report > at);
        };
        const QStringList graph = TestSupport::contextMenu(f().pbGraph, {100, 100});
        checkOrder(graph, QStringLiteral("Открыть папку записей"),
                   QStringLiteral("Показать аппроксимацию"));
        QVERIFY(!graph.contains(QStringLiteral("Аппроксимация…")));

        f().controller.ShowResults(results, kStart, kRunId);
        const QStringList table = TestSupport::contextMenu(f().sgTab->viewport(), {20, 20});
        checkOrder(table, QStringLiteral("Открыть папку записей"),
                   QStringLiteral("Аппроксимация…"));
        QVERIFY(!table.contains(QStringLiteral("Показать аппроксимацию")));
    }
};

QTEST_MAIN(TestFit)
#include "tst_fit.moc"
