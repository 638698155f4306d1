#pragma once

#include "state/ExposureOutcome.h"

#include <QDateTime>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

// Everything a lab report shows, as plain values: the texts are those the
// window shows, the numbers are written by the report as the window writes
// its own (the regional decimal separator).

// One line of the fitted figures, as the fit window lists it: what, and its
// value in words and numbers ("t50", "312 мс, 95 %: от 280 до 350 мс").
struct ReportFigure {
    QString name;
    QString value;
};

// The fitted curve of one series or one subject.
struct ReportFit {
    QString label; // "I", "II" for series, "1", "2", ... for subjects
    QList<ReportFigure> figures;
    // The value of the figure of that name; empty when there is none.
    QString value(const QString& name) const {
        for (const ReportFigure& f : figures)
            if (f.name == name)
                return f.value;
        return {};
    }
};

// How one series' (or the group's) exposures went on the screen.
struct ReportExposures {
    QString label;        // "серия I", "группа"
    QString path;         // as the journal writes it: "frame-locked", "timed"
    double refreshHz = 0; // 0 where the screen did not report it
    // Exposures per outcome, in the order of ExposureOutcome.
    std::array<int, 5> outcomes{};
};

// One series' parameters as the window's boxes held them.
struct ReportSeries {
    QString label;              // "Серия I", "Испытуемые"
    QList<QStringList> entries; // {caption, value} as the parameter boxes show them
};

struct ReportContent {
    // The experiment.
    QString form; // "индивидуальная", "групповая"
    bool group = false;
    QDateTime started;
    QString runId;
    QStringList journalFiles;
    QStringList notes; // what else the reader must know, one line each
    QString method;    // "Порядок экспозиций: …"; empty for the ascending order

    QList<ReportSeries> series;

    // The table as the grid shows it, header row and column included.
    QList<QStringList> table;
    // The graph, drawn into the given rectangle; none leaves its place out.
    std::function<void(QPainter&, const QRect&)> drawGraph;
    // The subjects (or series) whose curves it shows, 1..100; 101 for none.
    std::uint8_t graphFirst = 101;
    std::uint8_t graphSecond = 101;
    QString graphCaption; // under the graph: which curves it shows

    // The two-series test's verdict as the message box showed it; empty for a group.
    QString conclusion;

    // Each series' or subject's fitted figures; the two series' curves compared.
    QList<ReportFit> fits;
    QList<ReportFigure> curves;

    // A group's conclusion: its curve's thresholds and its subjects' t50 at
    // a glance, then in words what they were worked out from (or why the
    // group has no curve).
    QList<ReportFigure> groupFigures;
    QStringList groupNotes;

    QList<ReportExposures> exposures;
};
