#include "params/ExposureMethod.h"

#include <QCoreApplication>
#include <QSettings>

QString MethodKey(ExposureMethod method) {
    switch (method) {
    case ExposureMethod::Random:
        return QStringLiteral("random");
    case ExposureMethod::Adaptive:
        return QStringLiteral("adaptive");
    case ExposureMethod::Ascending:
        break;
    }
    return QStringLiteral("ascending");
}

std::optional<ExposureMethod> MethodOfKey(const QString& key) {
    if (key == u"ascending")
        return ExposureMethod::Ascending;
    if (key == u"random")
        return ExposureMethod::Random;
    if (key == u"adaptive")
        return ExposureMethod::Adaptive;
    return std::nullopt;
}

QString MethodName(ExposureMethod method) {
    switch (method) {
    case ExposureMethod::Random:
        return QCoreApplication::translate("ExposureMethod", "в случайном порядке");
    case ExposureMethod::Adaptive:
        return QCoreApplication::translate("ExposureMethod", "адаптивный (QUEST+)");
    case ExposureMethod::Ascending:
        break;
    }
    return QCoreApplication::translate("ExposureMethod", "по возрастанию");
}

std::optional<int> AdaptiveTrialsOf(const QString& text) {
    bool ok = false;
    const int trials = text.trimmed().toInt(&ok);
    if (!ok || trials < kMinAdaptiveTrials || trials > kMaxAdaptiveTrials)
        return std::nullopt;
    return trials;
}

QString MethodLine(ExposureMethod method) {
    return MethodLine(MethodName(method));
}

QString MethodLine(const QString& methods) {
    return QCoreApplication::translate("ExposureMethod", "Порядок экспозиций: %1").arg(methods);
}

MethodSettings ExperimentMethodSettings() {
    // The file and scope CollectionFolder() reads.
    const QSettings settings(QSettings::NativeFormat, QSettings::SystemScope,
                             QStringLiteral("perception"), QStringLiteral("perception"));
    MethodSettings out;
    const QString method =
        settings.value(QStringLiteral("experiment/method")).toString().trimmed().toLower();
    if (const auto known = MethodOfKey(method))
        out.method = *known;
    const QString choose =
        settings.value(QStringLiteral("experiment/choose")).toString().trimmed().toLower();
    if (choose == u"false" || choose == u"no" || choose == u"0")
        out.choose = false;
    if (const auto trials = AdaptiveTrialsOf(
            settings.value(QStringLiteral("experiment/adaptive_trials")).toString()))
        out.adaptiveTrials = *trials;
    return out;
}
