#include "app/TimingCheck.h"

#include "app/TfmForm.h"
#include "flow/ExperimentController.h"
#include "platform/EventQueue.h"
#include "platform/Timer.h"
#include "present/RefreshProbe.h"
#include "trial/Presentation.h"
#include "trial/TimingCheck.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace {
// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Keys and clicks meant for something else (a key held down, a stray click)
// must not answer or start anything in the check's window.
class InputShield : public QObject {
public:
    InputShield() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputShield() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }
};

void say(const QString& line) {
    std::fprintf(stderr, "perception: %s\n", line.toLocal8Bit().constData());
}
} // namespace

ExposurePathRequest CheckPathRequest() {
    const QByteArray path = qgetenv("PERCEPTION_EXPOSURE_PATH");
    if (path == "frame-locked")
        return ExposurePathRequest::FrameLocked;
    if (path == "timed")
        return ExposurePathRequest::Timed;
    if (!path.isEmpty())
        say(QCoreApplication::translate("TimingCheck",
                                        "PERCEPTION_EXPOSURE_PATH=%1 — не frame-locked и не "
                                        "timed; путь выбирается как обычно")
                .arg(QString::fromLocal8Bit(path)));
    return ExposurePathRequest::Automatic;
}

CheckRun RunCheckExposures(ExperimentController& experiment, int trials,
                           const std::function<void()>& afterEach) {
    const InputShield shield;
    ExperimentState& s = experiment.state();
    // A series with the default parameters, started as "Далее" starts one,
    // so the path is chosen where an experiment chooses it.
    experiment.formChosen();
    experiment.parametersAccepted();
    if (s.Flow != FlowState::Ready) {
        say(QCoreApplication::translate("TimingCheck", "серия не началась"));
        return {};
    }
    const ExposurePath chosen = s.Path;
    bool ok = true;
    for (int step = 1; step <= kMaxExposureStep && ok; ++step) {
        for (int n = 0; n < trials && ok; ++n) {
            s.ExposureStep = std::int16_t(step);
            const std::size_t before = s.Exposures.size();
            QEventLoop loop;
            const QMetaObject::Connection ended = QObject::connect(
                &experiment, &ExperimentController::exposureEnded, &loop, &QEventLoop::quit);
            QTimer stuck;
            stuck.setSingleShot(true);
            QObject::connect(&stuck, &QTimer::timeout, &loop, &QEventLoop::quit);
            stuck.start(ExposureInterval(std::int16_t(step)) + 5000);
            experiment.trialAsked();
            if (experiment.timer().Enabled())
                loop.exec();
            QObject::disconnect(ended);
            if (s.Exposures.size() != before + 1) {
                say(QCoreApplication::translate("TimingCheck", "экспозиция шага %1 не закончилась")
                        .arg(step));
                ok = false;
                break;
            }
            if (afterEach)
                afterEach();
            // Back to "Провести опыт ?" without scoring: the check is no
            // experiment and keeps no answers. The pause stands for the
            // subject's answer, so no exposure starts on the last one's frame.
            experiment.EnterState(FlowState::Ready);
            DrainEventQueue(30);
        }
    }
    return {ok, chosen};
}

int RunTimingCheck(int trials, WindowOptions options) {
    // The reminder at start-up and anything else the window would say go to
    // the standard error output: the check shows no box.
    options.seams.message = [](const QString& text) {
        if (text != ExperimentController::reminderText())
            say(text);
    };
    options.experiment.path = CheckPathRequest();
    const auto form = TfmForm::Create(std::move(options));
    TfmForm& f = *form;
    f.show();
    if (!waitFor([&] { return f.windowHandle() && f.windowHandle()->isExposed(); }, 20000)) {
        say(QCoreApplication::translate("TimingCheck", "окно не появилось на экране"));
        return 1;
    }
    // Mapped is not yet drawn: let the first paints reach the screen.
    DrainEventQueue(300);

    const QString start = QCoreApplication::translate(
        "TimingCheck", "perception --check-timing: экспозиций каждого шага: %n, от 55 до 990 мс",
        nullptr, trials);
    std::printf("%s\n", start.toLocal8Bit().constData());
    std::fflush(stdout);
    const DisplayStack display = ProbeDisplayStack();
    const CheckRun run = RunCheckExposures(f.controller(), trials);
    const ExperimentState& s = f.controller().state();
    TimingVerdict verdict = JudgeTiming(s.Exposures, run.chosen, s.Path, s.FrameRate);
    if (!run.completed) {
        verdict.passed = false;
        verdict.line =
            QCoreApplication::translate(
                "TimingCheck", "итог: НЕ ПРОЙДЕНА: проверка остановилась до последней экспозиции")
                .toStdString();
    }
    const std::string report = TimingReportText(display, run.chosen, s.FrameRate,
                                                SummariseSteps(s.Exposures, s.FrameRate), verdict);
    std::fputs(report.c_str(), stdout);
    std::fflush(stdout);
    f.close();
    return verdict.passed ? 0 : 1;
}
