// How long journals opened again take to reach the screen: the real main
// window, from the open (as the command line or Ctrl+O asks for it) until the
// results table is filled and its cells painted; and how much the program's
// peak resident memory grows meanwhile. Two cases: a 100-subject group
// journal (18 steps x 20 trials x 100 = 36,000 lines), and ten journals of 10
// subjects merged into one group. The journals are written first by the real
// trial journal, as an experiment writes them. Not a test; run it by hand:
//
//   journal_screen_bench [--runs N] [--folder DIR]
//
// On Qt's offscreen platform unless a display or a platform is given
// (QT_QPA_PLATFORM=xcb DISPLAY=:N for an X server). A fresh window for each
// run, built before the clock starts.
#include "JournalSet.h"
#include "Statistics.h"

#include "app/TfmForm.h"
#include "platform/DotFormat.h"
#include "platform/StringGrid.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using bench::Quantile;

// The moment the table's cells have been painted: the paint event of the
// grid's viewport is run here, and the clock read when it returns.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* viewport) : m_viewport(viewport) {
        viewport->installEventFilter(this);
    }
    std::optional<Clock::time_point> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_viewport || event->type() != QEvent::Paint || painted)
            return false;
        m_viewport->removeEventFilter(this);
        QApplication::sendEvent(m_viewport, event);
        painted = Clock::now();
        return true;
    }

private:
    QWidget* m_viewport;
};

struct Figures {
    std::vector<double> ms;
    std::vector<double> mb;
};

bool measure(const char* what, int runs, const QStringList& paths, int subjects) {
    Figures f;
    for (int i = 0; i < runs; ++i) {
        QStringList messages;
        WindowOptions options;
        options.seams.message = [&messages](const QString& text) { messages << text; };
        options.experiment.journal = false;
        auto window = TfmForm::Create(std::move(options));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            std::fprintf(stderr, "journal_screen_bench: the window was not exposed\n");
            return false;
        }
        QCoreApplication::processEvents();
        auto* grid = window->findChild<TStringGrid*>(QStringLiteral("sgTab"));
        PaintWatch watch(grid->viewport());
        messages.clear();

        bench::ResetPeak();
        const long before = bench::ProcStatus("VmRSS");
        const Clock::time_point t0 = Clock::now();
        window->openJournals(paths);
        const Clock::time_point limit = t0 + std::chrono::seconds(10);
        while (!watch.painted && Clock::now() < limit)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!watch.painted || grid->RowCount() != subjects + 1 || !messages.isEmpty()) {
            std::fprintf(stderr, "journal_screen_bench: no table of %d subjects on screen (%s)\n",
                         subjects, qPrintable(messages.join(QLatin1Char(' '))));
            return false;
        }
        f.ms.push_back(std::chrono::duration<double, std::milli>(*watch.painted - t0).count());
        f.mb.push_back(double(bench::ProcStatus("VmHWM") - before) / 1024.0);
    }
    DotPrint(stdout,
             "%s, on screen, ms: median %.1f, p95 %.1f, worst %.1f; peak RSS growth, MB: "
             "median %.1f, p95 %.1f, worst %.1f\n",
             what, Quantile(f.ms, 0.5), Quantile(f.ms, 0.95), bench::Worst(f.ms),
             Quantile(f.mb, 0.5), Quantile(f.mb, 0.95), bench::Worst(f.mb));
    const bool met = Quantile(f.ms, 0.5) < 300 && bench::Worst(f.mb) < 50;
    DotPrint(stdout, "  target: median under 300 ms, memory under 50 MB -> %s\n",
             met ? "met" : "NOT met");
    return met;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 5;
    QString parent = QStringLiteral("/dev/shm");
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs"))
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--folder"))
            parent = QString::fromLocal8Bit(argv[i + 1]);
    }
    QTemporaryDir dir(parent + QStringLiteral("/journal_screen_bench-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "journal_screen_bench: no folder in %s\n", qPrintable(parent));
        return 1;
    }
    DotPrint(stdout, "journal_screen_bench on %s: writing the journals in %s\n",
             qPrintable(QGuiApplication::platformName()), qPrintable(dir.path()));
    const bench::JournalSet journals = bench::WriteJournalSet(dir.path());
    const QString& big = journals.big;
    const QStringList& ten = journals.ten;

    bool met = measure("100-subject group journal (36,000 lines)", runs, {big}, 100);
    met = measure("10 journals of 10 subjects merged", runs, ten, 100) && met;
    return met ? 0 : 1;
}
