#include "trial/TimingCheck.h"

#include "params/ParameterRules.h"
#include "platform/DotFormat.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <map>

namespace {
std::string utf8(const QString& text) {
    return text.toStdString();
}
// A number as the check prints it, with a dot.
QString dot(const char* pattern, double value) {
    return QString::fromStdString(DotFormat(pattern, value));
}
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
} // namespace

ExposureBound BoundOf(const TrueExposure& exposure, RefreshRate rate) {
    if (exposure.frames > 0 && rate.numerator > 0)
        return FrameBound(exposure.frames, rate);
    return TimedBound(exposure.step);
}

bool WithinBound(const TrueExposure& exposure, RefreshRate rate) {
    const ExposureBound bound = BoundOf(exposure, rate);
    return exposure.outcome == ExposureOutcome::Ok &&
           std::abs(exposure.lengthMs - bound.targetMs) <= bound.toleranceMs;
}

std::vector<StepTiming> SummariseSteps(const std::vector<TrueExposure>& exposures,
                                       RefreshRate rate) {
    std::vector<StepTiming> steps;
    std::map<int, std::vector<double>> lengths;
    for (const TrueExposure& e : exposures) {
        auto it = std::find_if(steps.begin(), steps.end(),
                               [&](const StepTiming& s) { return s.step == e.step; });
        if (it == steps.end()) {
            steps.push_back({e.step, int(ExposureMsOf(e.step)), e.frames, 0, 0, e.lengthMs, 0});
            it = steps.end() - 1;
        }
        const double target = BoundOf(e, rate).targetMs;
        if (std::abs(e.lengthMs - target) > std::abs(it->worstMs - target))
            it->worstMs = e.lengthMs;
        it->frames = std::max(it->frames, e.frames);
        ++it->count;
        it->missed += WithinBound(e, rate) ? 0 : 1;
        lengths[e.step].push_back(e.lengthMs);
    }
    for (StepTiming& s : steps)
        s.medianMs = median(lengths[s.step]);
    return steps;
}

TimingVerdict JudgeTiming(const std::vector<TrueExposure>& exposures, ExposurePath chosen,
                          ExposurePath final, RefreshRate rate) {
    TimingVerdict v;
    v.exposures = int(exposures.size());
    for (const TrueExposure& e : exposures)
        v.missed += WithinBound(e, rate) ? 0 : 1;
    const bool lockKept = chosen == final;
    v.passed = v.exposures > 0 && v.missed == 0 && lockKept;
    const QString bound =
        chosen == ExposurePath::FrameLocked
            ? QCoreApplication::translate(
                  "TimingCheck", "в пределах половины кадра (%1 мс) от своего числа кадров")
                  .arg(dot("%.3f", FrameBound(1, rate).toleranceMs))
            : QCoreApplication::translate("TimingCheck",
                                          "в пределах %1 мс от номинальной длительности")
                  .arg(dot("%.0f", kTimedToleranceMs));
    if (v.passed)
        v.line = utf8(
            QCoreApplication::translate("TimingCheck", "итог: ПРОЙДЕНА: экспозиций: %1, каждая %2")
                .arg(v.exposures)
                .arg(bound));
    else if (v.exposures == 0)
        v.line = utf8(QCoreApplication::translate(
            "TimingCheck", "итог: НЕ ПРОЙДЕНА: не показано ни одной экспозиции"));
    else
        v.line = utf8(
            QCoreApplication::translate("TimingCheck", "итог: НЕ ПРОЙДЕНА: вне допуска %1 из %2 "
                                                       "экспозиций (каждая должна быть %3)")
                .arg(v.missed)
                .arg(v.exposures)
                .arg(bound) +
            (lockKept ? QString()
                      : QCoreApplication::translate(
                            "TimingCheck", "; привязка к кадрам потеряна во время проверки")));
    return v;
}

std::string XServerVersionText(std::uint32_t release) {
    std::string text =
        DotFormat("%u.%u.%u", release / 10000000, release / 100000 % 100, release / 1000 % 100);
    if (release % 1000)
        text += DotFormat(".%u", release % 1000);
    return text;
}

std::string TimingReportText(const DisplayStack& display, ExposurePath chosen, RefreshRate rate,
                             const std::vector<StepTiming>& steps, const TimingVerdict& verdict) {
    QString text;
    if (display.x11) {
        text +=
            QCoreApplication::translate("TimingCheck",
                                        "экран: X-сервер «%1» %2, %3; композитный менеджер "
                                        "(_NET_WM_CM_S0): %4")
                .arg(QString::fromStdString(display.vendor),
                     QString::fromStdString(XServerVersionText(display.release)),
                     display.xwayland ? QStringLiteral("Xwayland")
                                      : QCoreApplication::translate("TimingCheck", "не Xwayland"),
                     display.compositor
                         ? QCoreApplication::translate("TimingCheck", "владелец — %1")
                               .arg(QString::fromStdString(*display.compositor))
                         : QCoreApplication::translate("TimingCheck", "нет")) +
            u'\n';
    } else {
        text += QCoreApplication::translate("TimingCheck",
                                            "экран: не X11 (платформа Qt %1): экспозиции выводятся "
                                            "средствами Qt")
                    .arg(QString::fromStdString(display.platform)) +
                u'\n';
    }
    if (chosen == ExposurePath::FrameLocked)
        text += QCoreApplication::translate("TimingCheck", "путь: по кадрам, %1 Гц (%2 мс на кадр)")
                    .arg(dot("%.3f", rate.hertz()), dot("%.3f", rate.periodMs())) +
                u'\n';
    else
        text += QCoreApplication::translate("TimingCheck",
                                            "путь: по таймеру (нет вывода по кадрам с известной "
                                            "частотой обновления)") +
                u'\n';
    // Each column as wide as its heading in the language, at least as the
    // numbers need; the widths count characters, not bytes.
    const QString headings[] = {
        QCoreApplication::translate("TimingCheck", "шаг"),
        QCoreApplication::translate("TimingCheck", "номинал"),
        QCoreApplication::translate("TimingCheck", "кадры"),
        QCoreApplication::translate("TimingCheck", "медиана мс"),
        QCoreApplication::translate("TimingCheck", "худшая мс"),
        QCoreApplication::translate("TimingCheck", "промахи"),
    };
    const QString ms = QCoreApplication::translate("TimingCheck", "мс");
    const int kLeast[] = {4, 8, 7, 11, 11, 7};
    int width[6];
    QStringList header;
    for (int i = 0; i < 6; ++i) {
        width[i] = std::max(kLeast[i], int(headings[i].size()));
        header << headings[i].rightJustified(width[i]);
    }
    text += header.join(u' ') + u'\n';
    for (const StepTiming& s : steps)
        text += QString::fromStdString(DotFormat("%*d %*d ", width[0], s.step,
                                                 width[1] - 1 - int(ms.size()), s.nominalMs)) +
                ms +
                QString::fromStdString(DotFormat(
                    " %*lld %*.3f %*.3f %*d/%d\n", width[2], static_cast<long long>(s.frames),
                    width[3], s.medianMs, width[4], s.worstMs, width[5] - 3, s.missed, s.count));
    return utf8(text) + verdict.line + "\n";
}
