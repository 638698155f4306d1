#include "params/ExposureMethod.h"

#include <QCoreApplication>
#include <QSettings>

QString MethodKey(ExposureMethod method) {
    return method == ExposureMethod::Random ? QStringLiteral("random")
                                            : QStringLiteral("ascending");
}

std::optional<ExposureMethod> MethodOfKey(const QString& key) {
    if (key == u"ascending")
        return ExposureMethod::Ascending;
    if (key == u"random")
        return ExposureMethod::Random;
    return std::nullopt;
}

QString MethodName(ExposureMethod method) {
    return method == ExposureMethod::Random
               ? QCoreApplication::translate("ExposureMethod", "в случайном порядке")
               : QCoreApplication::translate("ExposureMethod", "по возрастанию");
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
    return out;
}
