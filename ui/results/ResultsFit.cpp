#include "results/ResultsFit.h"

#include "results/FitCurves.h"
#include "results/ResultsSave.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString seriesNumeral(int number) {
    return number == 1 ? QStringLiteral("I") : QStringLiteral("II");
}

bool isSubject(std::uint8_t number, const ExperimentState& s) {
    return number >= 1 && number <= kMaxSubjects && number <= s.SubjectNo;
}

// While it lives, the pointer says the program is busy.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

void addSection(QTreeWidget& tree, const QString& title, const QList<FitFigure>& figures) {
    auto* section = new QTreeWidgetItem(&tree, {title});
    section->setFirstColumnSpanned(true);
    QFont bold = section->font(0);
    bold.setBold(true);
    section->setFont(0, bold);
    for (const FitFigure& f : figures)
        new QTreeWidgetItem(section, {f.name, f.value});
    section->setExpanded(true);
}

} // namespace

ResultsFit::ResultsFit(QWidget* owner, Seams seams, Source source)
    : m_seams(std::move(seams)), m_source(std::move(source)), m_owner(owner),
      m_curvesAction(new QAction(QStringLiteral("Показать аппроксимацию"), this)),
      m_windowAction(new QAction(QStringLiteral("Аппроксимация…"), this)) {
    m_curvesAction->setObjectName(QStringLiteral("actShowFit"));
    m_curvesAction->setCheckable(true);
    m_curvesAction->setChecked(false);
    connect(m_curvesAction, &QAction::toggled, this, &ResultsFit::curvesToggled);
    m_windowAction->setObjectName(QStringLiteral("actFitWindow"));
    connect(m_windowAction, &QAction::triggered, this, &ResultsFit::showWindow);
}

ResultsFit::~ResultsFit() {
    delete m_window;
}

bool ResultsFit::curvesShown() const {
    return m_curvesAction->isChecked();
}

ResultsFit::Input ResultsFit::inputOf(const ShownRow& row) {
    return {row.counts, row.guessRate, FitSeed(row.seed.runId, row.seed.number)};
}

std::vector<ResultsFit::Input> ResultsFit::inputs(const ShownResults& shown) {
    std::vector<Input> all;
    all.reserve(shown.rows.size());
    for (const ShownRow& row : shown.rows)
        all.push_back(inputOf(row));
    return all;
}

const FitResult& ResultsFit::curve(int number) {
    const ShownResultsPtr shown = m_source();
    static const FitResult none;
    if (!shown || number < 1 || number > int(shown->rows.size()))
        return none;
    const Input input = inputOf(shown->rows[std::size_t(number - 1)]);
    auto kept = m_curves.find(number);
    if (kept == m_curves.end() || !(kept->second.first == input)) {
        // The curve needs the point estimates alone, not the bootstrap.
        ++m_curveFitsMade;
        kept = m_curves
                   .insert_or_assign(
                       number,
                       std::pair{input, FitSeries(input.counts, input.guessRate, input.seed, 0)})
                   .first;
    }
    return kept->second.second;
}

void ResultsFit::drawCurves(TCanvas& canvas, int w, int h, std::uint8_t first,
                            std::uint8_t second) {
    // Off, the graph is drawn as it always was, and nothing is fitted.
    const ShownResultsPtr shown = m_source();
    if (!curvesShown() || !shown)
        return;
    const ExperimentState& s = shown->state;
    std::vector<FitCurve> curves;
    if (isSubject(first, s))
        curves.push_back({curve(first), FitStroke::Solid});
    if (isSubject(first, s) && isSubject(second, s))
        curves.push_back({curve(second), FitStroke::Dashed});
    DrawFitCurves(canvas, w, h, curves);
}

const ResultsFit::Figures& ResultsFit::figures() {
    const ShownResultsPtr shown = m_source();
    static const ShownResults nothing;
    const ShownResults& results = shown ? *shown : nothing;
    std::vector<Input> now = inputs(results);
    if (m_figuresOf && *m_figuresOf == now)
        return m_figures;
    // A hundred subjects take about a second on all cores.
    WaitCursor busy;
    Figures f;
    f.group = results.group();
    std::vector<FitRequest> requests;
    for (const Input& in : now)
        requests.push_back({in.counts, in.guessRate, in.seed});
    f.fits = FitAll(requests);
    m_figureFitsMade += int(requests.size());
    if (results.comparison())
        f.comparison =
            CompareCurves({now[0].counts, now[0].guessRate}, {now[1].counts, now[1].guessRate},
                          ComparisonSeed(results.rows.front().seed.runId, 1, 2));
    m_figures = std::move(f);
    m_figuresOf = std::move(now);
    return m_figures;
}

void ResultsFit::resultsChanged() {
    if (!m_window || !m_window->isVisible())
        return;
    const ShownResultsPtr shown = m_source();
    if (!shown || shown->rows.empty()) {
        m_window->close();
        return;
    }
    showWindow();
}

void ResultsFit::showWindow() {
    m_shown = figures();
    m_shownOf = m_source();
    if (!m_window) {
        m_window = new QDialog(m_owner);
        m_window->setObjectName(QStringLiteral("fmFit"));
        m_window->setWindowTitle(QStringLiteral("Аппроксимация"));
        m_window->setModal(false);
        auto* layout = new QVBoxLayout(m_window);
        m_tree = new QTreeWidget(m_window);
        m_tree->setObjectName(QStringLiteral("tvFit"));
        m_tree->setColumnCount(2);
        m_tree->setHeaderLabels({QStringLiteral("Величина"), QStringLiteral("Значение")});
        m_tree->setRootIsDecorated(true);
        m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The order of the exposures, where it was not the ascending.
        m_method = new QLabel(m_window);
        m_method->setObjectName(QStringLiteral("lbFitMethod"));
        layout->addWidget(m_method);
        layout->addWidget(m_tree);
        auto* buttons = new QDialogButtonBox(m_window);
        QPushButton* save =
            buttons->addButton(QStringLiteral("Сохранить…"), QDialogButtonBox::ActionRole);
        save->setObjectName(QStringLiteral("btFitSave"));
        QPushButton* close =
            buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
        close->setObjectName(QStringLiteral("btFitClose"));
        connect(save, &QPushButton::clicked, this, &ResultsFit::saveFigures);
        connect(buttons, &QDialogButtonBox::rejected, m_window, &QDialog::reject);
        layout->addWidget(buttons);
        m_window->resize(560, 440);
    }
    const QString method = m_shownOf ? MethodsLine(*m_shownOf) : QString();
    m_method->setText(method);
    m_method->setVisible(!method.isEmpty());
    m_tree->clear();
    for (std::size_t r = 0; r < m_shown.fits.size(); ++r) {
        const int number = int(r) + 1;
        addSection(*m_tree,
                   m_shown.group ? QStringLiteral("Испытуемый %1").arg(number)
                                 : QStringLiteral("Серия %1").arg(seriesNumeral(number)),
                   FitFigures(m_shown.fits[r]));
    }
    if (m_shown.comparison)
        addSection(
            *m_tree, QStringLiteral("Серии I и II: кривые сравнены"),
            ComparisonFigures(*m_shown.comparison, QStringLiteral("I"), QStringLiteral("II")));
    m_tree->header()->resizeSections(QHeaderView::ResizeToContents);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void ResultsFit::saveFigures() {
    std::vector<NamedFit> fits;
    for (std::size_t r = 0; r < m_shown.fits.size(); ++r)
        fits.push_back({QString::number(r + 1), m_shown.fits[r]});
    std::vector<NamedComparison> comparisons;
    if (m_shown.comparison)
        comparisons.push_back({QStringLiteral("1-2"), *m_shown.comparison});
    SaveFitFigures(m_seams, m_shownOf ? m_shownOf->started : QDateTime(),
                   FitCsvRows(fits, comparisons));
}
