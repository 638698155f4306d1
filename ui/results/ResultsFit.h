#pragma once

#include "fit/FitText.h"
#include "fit/PsychometricFit.h"
#include "platform/Seams.h"
#include "shown/AdaptiveRows.h"
#include "shown/ShownResults.h"
#include "state/ExperimentState.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QTreeWidget;
class QWidget;
class TCanvas;

// The fitted psychometric curves of the results: drawn over the graph when
// the operator asks for them ("Показать аппроксимацию" in the graph's menu),
// and their figures in a window of their own ("Аппроксимация…" in the
// table's), from where they are saved as a small CSV file.
//
// Each series (individual form) or subject (group form) is fitted once per
// results: the graph takes the fit's point estimates, the window the whole
// fit with its bootstrap, each kept until the results change. Each row's
// bootstrap is seeded by its key (its run and its number there), the
// comparison of two series with ComparisonSeed(run id, 1, 2), so the
// window's figures are those of a report of the same journal.
class ResultsFit : public QObject {
    Q_OBJECT
public:
    // The results on show, whose rows are fitted (none: nothing on show).
    using Source = std::function<ShownResultsPtr()>;
    // The pair of a group's subjects on show (101: none), whose curves the
    // window compares.
    using PairSource = std::function<std::pair<std::uint8_t, std::uint8_t>()>;

    // The window goes over `owner`; a save asks for its name and tells a
    // failure through the seams.
    ResultsFit(QWidget* owner, Seams seams, Source source);
    ~ResultsFit() override;
    void setPairSource(PairSource pair) { m_pair = std::move(pair); }

    // "Показать аппроксимацию", a check item, off at first.
    QAction* curvesAction() const { return m_curvesAction; }
    // "Аппроксимация…", which opens the window.
    QAction* windowAction() const { return m_windowAction; }
    bool curvesShown() const;

    // Over the graph of subjects `first` and `second` (101: none): their
    // fitted curves, the first solid, the second dashed, when asked for.
    void drawCurves(TCanvas& canvas, int w, int h, std::uint8_t first, std::uint8_t second);

    // The window with every series' (or subject's) figures and, for the two
    // series of an individual experiment, their curves compared. Not modal;
    // shown again with the figures of the results as they are now.
    void showWindow();
    QDialog* window() const { return m_window; }
    // The figures of the window saved as CSV where the file dialog says.
    void saveFigures();

    // The whole fits of the results (computed now if they are not kept).
    struct Figures {
        bool group = false;
        std::vector<FitResult> fits; // row k - 1: series or subject k
        std::optional<CurveComparison> comparison;
        std::optional<RowsVerdict> verdict; // of the two rows compared
        std::pair<int, int> compared{1, 2}; // their numbers, from 1
    };
    const Figures& figures();
    // The point estimates of series or subject `number` (1..SubjectNo).
    const FitResult& curve(int number);
    // How many fits have been computed, for the curves and the figures.
    int curveFitsMade() const { return m_curveFitsMade; }
    int figureFitsMade() const { return m_figureFitsMade; }

    // Other results (or another pair of a group's subjects) came on show: an
    // open window shows their figures, or closes when there are none.
    void resultsChanged();

signals:
    // The fitted curves were switched on or off: the graph is drawn again.
    void curvesToggled();

private:
    // What a fit is made of: a change in any of it is other results.
    struct Input {
        SeriesCounts counts;
        double guessRate = 0;
        std::uint64_t seed = 0;
        bool operator==(const Input&) const = default;
    };
    static Input inputOf(const ShownRow& row);
    static std::vector<Input> inputs(const ShownResults& shown);

    Seams m_seams;
    Source m_source;
    QWidget* m_owner;
    QAction* m_curvesAction;
    QAction* m_windowAction;
    QPointer<QDialog> m_window;
    QTreeWidget* m_tree = nullptr;
    QWidget* m_buttons = nullptr;
    // The results the window was last sized for.
    ShownResultsPtr m_sizedFor;
    QLabel* m_method = nullptr;

    std::map<int, std::pair<Input, FitResult>> m_curves;
    std::optional<std::vector<Input>> m_figuresOf;
    std::optional<std::pair<int, int>> m_figuresCompared;
    PairSource m_pair;
    Figures m_figures;
    // What the window shows, saved as it is, and the results it is of.
    Figures m_shown;
    ShownResultsPtr m_shownOf;
    int m_curveFitsMade = 0;
    int m_figureFitsMade = 0;
};
