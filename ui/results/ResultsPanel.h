#pragma once

#include "platform/Seams.h"
#include "shown/ShownResults.h"
#include "state/ExperimentState.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TStringGrid;

// What the experiment's flow asks of the results.
class ResultsView {
public:
    virtual ~ResultsView() = default;
    // The table of the results filled in (it is shown by the state).
    virtual void fillTable(const ExperimentState& results) = 0;
    virtual void setTableShown(bool shown) = 0;
    virtual bool holdsFocus() const = 0;
    // The keyboard to the table, as the tab key would take it there.
    virtual void focusTable() = 0;
    // The verdict on the two series of an individual experiment, told.
    virtual void tellComparison(const ExperimentState& results) = 0;
    // The journal files the results on display were read from, named in the
    // table's tooltip; none for the results of an experiment run here.
    virtual void showFiles(const QStringList& files) = 0;
};

// The results (the grid sgTab over the work area): the table, the verdict of
// the comparison, and what the operator may do with the table and the graph
// from their context menus: copy, save, open the journal's folder.
class ResultsPanel : public QObject, public ResultsView {
    Q_OBJECT
public:
    // Where the results come from: the results on show, when they started,
    // the folder of the journal, and the flow's state (where the window is;
    // where not given, the results' own).
    struct Source {
        std::function<const ExperimentState&()> results;
        std::function<QDateTime()> started;
        std::function<QString()> journalFolder;
        std::function<const ExperimentState&()> flow;
        // The results on show, where there are any.
        std::function<const ShownResults*()> shown;
    };

    // The grid goes over the work area into `cover`; the graph's image is
    // what the work area holds.
    ResultsPanel(QWidget* cover, Seams seams, std::function<QImage()> graphImage);

    void setSource(Source source);

    void fillTable(const ExperimentState& results) override;
    void setTableShown(bool shown) override;
    bool holdsFocus() const override;
    void focusTable() override;
    void tellComparison(const ExperimentState& results) override;
    void showFiles(const QStringList& files) override;

    // The graph of the source's results is on the work area, the table hidden.
    bool graphShown() const;
    // The graph's context menu, while the graph is shown: copy, save, the
    // journal's folder, then any actions added.
    void fillGraphMenu(QMenu& menu) const;
    // Actions after today's in the table's and the graph's context menus.
    void addTableAction(QAction* action);
    void addGraphAction(QAction* action);

    void copyTable();
    void saveTable();
    void copyGraph();
    void saveGraph();
    void openJournalFolder();

    // The table's texts with the given decimal separator.
    QList<QStringList> tableRows(QChar decimalSeparator) const;
    // The file name a save proposes for `what` ("table.csv", "graph.png").
    QString proposedPath(const QString& what) const;

    QWidget* chainTabs(QWidget* after);

private:
    const ShownResults* shown() const;
    QAction* action(QObject* owner, const char* name, const QString& text,
                    void (ResultsPanel::*slot)());

    Seams m_seams;
    std::function<QImage()> m_graphImage;
    Source m_source;
    TStringGrid* sgTab;
    QList<QAction*> m_graphActions;
};
