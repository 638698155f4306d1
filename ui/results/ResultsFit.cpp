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
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString seriesNumeral(int number) {
    return number == 1 ? QStringLiteral("I") : QStringLiteral("II");
}

// With SubjectNo at 2, numbers 1 and 2 pass, while 0, 3 and 101 do not, so no row is fitted for
// them.
bool isSubject(std::uint8_t number, const ExperimentState& s) {
    return number >= 1 && number <= kMaxSubjects && number <= s.SubjectNo;
}

// While it lives, the pointer says the program is busy.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, one restore for each set. A copy would restore twice
    // for a single set, hence no copying.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

void addSection(QTreeWidget& tree, const QString& title, const QList<FitFigure>& figures) {
    auto* section = new QTreeWidgetItem(&tree, {title});
    // The spanning, like the expansion below, takes effect only on an item already in a tree,
    // which is why the item is created with the tree as its parent.
    section->setFirstColumnSpanned(true);
    QFont bold = section->font(0);
    bold.setBold(true);
    section->setFont(0, bold);
    for (const FitFigure& f : figures)
        new QTreeWidgetItem(section, {f.name, f.value});
    section->setExpanded(true);
}

// Every column as wide as its texts, and the window as large as the tree
// then is, within the screen it is on (its panels left out); what the
// screen cannot hold scrolls.
void fitToFigures(QDialog& window, QTreeWidget& tree, const QWidget& below) {
    QHeaderView& header = *tree.header();
    header.setStretchLastSection(false);
    for (int c = 0; c < tree.columnCount(); ++c)
        tree.resizeColumnToContents(c);
    int rows = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ++rows;
    const int frame = 2 * tree.frameWidth();
    const int rowHeight = tree.sizeHintForRow(0);
    QSize content(header.length() + frame, header.sizeHint().height() + rows * rowHeight + frame);

    const QMargins margins = window.layout()->contentsMargins();
    const QSize around(margins.left() + margins.right(), margins.top() + margins.bottom() +
                                                             window.layout()->spacing() +
                                                             below.sizeHint().height());
    // The frame the window manager puts round it, known once it is shown.
    const QSize decoration = window.frameGeometry().size() - window.geometry().size();
    const QRect screen = window.screen()->availableGeometry();
    const QSize room = screen.size() - decoration - around;
    // A bar for what scrolls takes room from the other way.
    if (content.height() > room.height())
        content.rwidth() += tree.verticalScrollBar()->sizeHint().width();
    if (content.width() > room.width())
        content.rheight() += tree.horizontalScrollBar()->sizeHint().height();
    const QSize size = content.boundedTo(room) + around;
    window.resize(size.expandedTo(window.minimumSizeHint()).boundedTo(room + around));

    QRect placed = window.frameGeometry();
    placed.moveLeft(std::clamp(placed.left(), screen.left(), screen.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), screen.top(), screen.bottom() + 1 - placed.height()));
    window.move(placed.topLeft());
}

} // namespace

ResultsFit::ResultsFit(QWidget* owner, Seams seams, Source source)
    : m_seams(std::move(seams)), m_source(std::move(source)), m_owner(owner),
      m_curvesAction(new QAction(tr("Показать аппроксимацию"), this)),
      m_windowAction(new QAction(tr("Аппроксимация…"), this)) {
    m_curvesAction->setObjectName(QStringLiteral("actShowFit"));
    m_curvesAction->setCheckable(true);
    m_curvesAction->setChecked(false);
    connect(m_curvesAction, &QAction::toggled, this, &ResultsFit::curvesToggled);
    m_windowAction->setObjectName(QStringLiteral("actFitWindow"));
    connect(m_windowAction, &QAction::triggered, this, &ResultsFit::showWindow);
}

ResultsFit::~ResultsFit() {
    // The window is a child of the owner, not of this object. If the owner has already destroyed
    // it, the QPointer is null and the delete does nothing.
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
    const std::optional<std::pair<int, int>> compared =
        ComparedRows(results, m_pair ? m_pair() : std::pair{kNoSubject, kNoSubject});
    if (m_figuresOf && *m_figuresOf == now && m_figuresCompared == compared)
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
    if (compared) {
        const auto [a, b] = *compared;
        const Input& first = now[std::size_t(a - 1)];
        const Input& second = now[std::size_t(b - 1)];
        f.compared = *compared;
        f.verdict = VerdictOf(results, a - 1, b - 1);
        f.comparison =
            CompareCurves({first.counts, first.guessRate}, {second.counts, second.guessRate},
                          ComparedSeed(results, a, b));
    }
    m_figures = std::move(f);
    m_figuresOf = std::move(now);
    m_figuresCompared = compared;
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
        m_window->setWindowTitle(tr("Аппроксимация"));
        m_window->setModal(false);
        auto* layout = new QVBoxLayout(m_window);
        m_tree = new QTreeWidget(m_window);
        m_tree->setObjectName(QStringLiteral("tvFit"));
        m_tree->setColumnCount(2);
        m_tree->setHeaderLabels({tr("Величина"), tr("Значение")});
        m_tree->setRootIsDecorated(true);
        m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The order of the exposures, where it was not the ascending.
        m_method = new QLabel(m_window);
        m_method->setObjectName(QStringLiteral("lbFitMethod"));
        layout->addWidget(m_method);
        layout->addWidget(m_tree);
        auto* buttons = new QDialogButtonBox(m_window);
        QPushButton* save = buttons->addButton(tr("Сохранить…"), QDialogButtonBox::ActionRole);
        save->setObjectName(QStringLiteral("btFitSave"));
        QPushButton* close = buttons->addButton(tr("Закрыть"), QDialogButtonBox::RejectRole);
        close->setObjectName(QStringLiteral("btFitClose"));
        connect(save, &QPushButton::clicked, this, &ResultsFit::saveFigures);
        connect(buttons, &QDialogButtonBox::rejected, m_window, &QDialog::reject);
        layout->addWidget(buttons);
        m_buttons = buttons;
    }
    const QString method = m_shownOf ? MethodsLine(*m_shownOf) : QString();
    m_method->setText(method);
    m_method->setVisible(!method.isEmpty());
    m_tree->clear();
    for (std::size_t r = 0; r < m_shown.fits.size(); ++r) {
        const int number = int(r) + 1;
        // Each row judged at the confidence its own series ran with.
        const double confidence = m_shownOf && r < m_shownOf->rows.size()
                                      ? m_shownOf->rows[r].params().confidence
                                      : ExperimentParameters().confidence;
        QList<FitFigure> figures = FitFigures(m_shown.fits[r], DecimalSeparator(), confidence);
        // The adaptive method's own estimate, beside the fit of its counts.
        if (m_shownOf && r < m_shownOf->rows.size() && m_shownOf->rows[r].posterior)
            figures << PosteriorFigures(*m_shownOf->rows[r].posterior, DecimalSeparator());
        addSection(*m_tree,
                   m_shown.group ? tr("Испытуемый %1").arg(number)
                                 : tr("Серия %1").arg(seriesNumeral(number)),
                   figures);
    }
    // The two series (a group's two subjects) compared at the confidence of
    // the verdict's test.
    if (m_shown.comparison && m_shownOf) {
        const auto [a, b] = m_shown.compared;
        const QString first = m_shown.group ? QString::number(a) : seriesNumeral(a);
        const QString second = m_shown.group ? QString::number(b) : seriesNumeral(b);
        QList<FitFigure> compared =
            ComparisonFigures(*m_shown.comparison, first, second, DecimalSeparator(),
                              m_shownOf->state.Params.confidence);
        // Named where it is not the specified test the series always had.
        if (m_shown.verdict && m_shown.verdict->test == VerdictTest::LikelihoodRatio)
            compared << VerdictFigure(*m_shown.verdict, DecimalSeparator());
        addSection(*m_tree,
                   m_shown.group ? tr("Испытуемые %1 и %2: кривые сравнены").arg(a).arg(b)
                                 : tr("Серии I и II: кривые сравнены"),
                   compared);
    }
    const bool first = !m_window->isVisible();
    m_window->show();
    // Sized once it is shown: its frame is known then. Shown already, it is
    // sized again only for other results.
    if (first || m_sizedFor != m_shownOf)
        fitToFigures(*m_window, *m_tree, *m_buttons);
    m_sizedFor = m_shownOf;
    m_window->raise();
    m_window->activateWindow();
}

void ResultsFit::saveFigures() {
    std::vector<NamedFit> fits;
    for (std::size_t r = 0; r < m_shown.fits.size(); ++r)
        fits.push_back({QString::number(r + 1), m_shown.fits[r]});
    std::vector<NamedComparison> comparisons;
    if (m_shown.comparison)
        comparisons.push_back(
            {QStringLiteral("%1-%2").arg(m_shown.compared.first).arg(m_shown.compared.second),
             *m_shown.comparison});
    SaveFitFigures(m_seams, m_shownOf ? m_shownOf->started : QDateTime(),
                   FitCsvRows(fits, comparisons));
}
