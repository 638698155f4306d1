#include "results/ResultsPanel.h"

#include "platform/Controls.h"
#include "platform/StringGrid.h"
#include "results/Comparison.h"
#include "results/ResultsCopy.h"
#include "results/ResultsSave.h"
#include "results/ResultsTable.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

ResultsPanel::ResultsPanel(QWidget* cover, Seams seams, std::function<QImage()> graphImage)
    : m_seams(std::move(seams)), m_graphImage(std::move(graphImage)) {
    sgTab = MakeControl<TStringGrid>(cover, "sgTab", 8, 16, 345, 377);
    sgTab->setColCount(2);
    sgTab->setRowCount(2);
    sgTab->setVisible(false);
    sgTab->setAccessibleName(tr("Таблица результатов"));

    // Blocks of cells, not just one, so a part of the table can be copied.
    sgTab->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QAction* copy = action(sgTab, "actCopyTable", tr("Копировать"), &ResultsPanel::copyTable);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    sgTab->addAction(copy);
    sgTab->addAction(action(sgTab, "actSaveTable", tr("Сохранить…"), &ResultsPanel::saveTable));
    sgTab->addAction(action(sgTab, "actOpenJournalFolder", tr("Открыть папку записей"),
                            &ResultsPanel::openJournalFolder));
    sgTab->setContextMenuPolicy(Qt::ActionsContextMenu);

    m_graphActions = {
        action(this, "actCopyGraph", tr("Копировать график"), &ResultsPanel::copyGraph),
        action(this, "actSaveGraph", tr("Сохранить график…"), &ResultsPanel::saveGraph),
        action(this, "actOpenJournalFolderFromGraph", tr("Открыть папку записей"),
               &ResultsPanel::openJournalFolder)};
}

QAction* ResultsPanel::action(QObject* owner, const char* name, const QString& text,
                              void (ResultsPanel::*slot)()) {
    auto* act = new QAction(text, owner);
    act->setObjectName(QString::fromLatin1(name));
    connect(act, &QAction::triggered, this, slot);
    return act;
}

void ResultsPanel::setSource(Source source) {
    m_source = std::move(source);
}

void ResultsPanel::fillTable(const ExperimentState& results) {
    FillResultsTable(*sgTab, results, shown());
}

void ResultsPanel::setTableShown(bool shown) {
    sgTab->setVisible(shown);
}

// isAncestorOf does not count the grid itself, hence the separate comparison. With no focused
// widget in the application the answer is false.
bool ResultsPanel::holdsFocus() const {
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == sgTab || sgTab->isAncestorOf(focused));
}

void ResultsPanel::focusTable() {
    sgTab->setFocus(Qt::TabFocusReason);
}

void ResultsPanel::tellComparison(const ExperimentState& results) {
    const ShownResults* on = shown();
    m_seams.message(on ? ComparisonConclusion(*on) : ComparisonConclusion(results));
}

void ResultsPanel::showFiles(const QStringList& files) {
    if (files.isEmpty()) {
        sgTab->setToolTip(QString());
        return;
    }
    QStringList names;
    for (const QString& file : files)
        names << QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    sgTab->setToolTip((files.size() == 1 ? tr("Записи из файла:\n") : tr("Записи из файлов:\n")) +
                      names.join(QLatin1Char('\n')));
}

bool ResultsPanel::graphShown() const {
    if (!m_source.results)
        return false;
    const ExperimentState& s = m_source.flow ? m_source.flow() : m_source.results();
    switch (s.Flow) {
    case FlowState::Graph:
    case FlowState::GraphResultsQuestion:
    case FlowState::PairChoice:
        // Only shown results lead here; those of a journal cut short in its
        // second series hold series I alone, which is no experiment's end.
        return s.SubjectNo > 0 && sgTab->isHidden();
    default:
        return false;
    }
}

void ResultsPanel::fillGraphMenu(QMenu& menu) const {
    // The preview and the stimuli are not the operator's to take away.
    if (!graphShown())
        return;
    menu.addActions(m_graphActions);
}

void ResultsPanel::addTableAction(QAction* act) {
    sgTab->addAction(act);
}

// Only the pointer is kept, so the action has to live as long as the graph's menu can be filled.
void ResultsPanel::addGraphAction(QAction* act) {
    m_graphActions << act;
}

void ResultsPanel::copyTable() {
    CopyResultsTable(*sgTab);
}

// Saving builds the rows afresh from the source with a decimal point. Copying works on the grid
// instead, with its selection and its regional separator.
void ResultsPanel::saveTable() {
    SaveResultsTable(m_seams, m_source.started(), tableRows(QLatin1Char('.')));
}

void ResultsPanel::copyGraph() {
    CopyResultsGraph(m_graphImage());
}

void ResultsPanel::saveGraph() {
    SaveResultsGraph(m_seams, m_source.started(), m_graphImage());
}

void ResultsPanel::openJournalFolder() {
    OpenJournalFolder(m_seams, m_source.journalFolder());
}

QList<QStringList> ResultsPanel::tableRows(QChar decimalSeparator) const {
    return ResultsTableRows(m_source.results(), decimalSeparator, shown());
}

const ShownResults* ResultsPanel::shown() const {
    return m_source.shown ? m_source.shown() : nullptr;
}

QString ResultsPanel::proposedPath(const QString& what) const {
    return ProposedResultsPath(m_source.started(), what);
}

QWidget* ResultsPanel::chainTabs(QWidget* after) {
    return ChainTabs(after, {sgTab});
}
