#include "platform/LabSettings.h"

#include <QSettings>

QString LabSetting(const QString& key) {
    // On Unix the native format is INI in a ".conf" file: /etc/xdg, or the
    // first of $XDG_CONFIG_DIRS, then perception/perception.conf.
    const QSettings settings(QSettings::NativeFormat, QSettings::SystemScope,
                             QStringLiteral("perception"), QStringLiteral("perception"));
    return settings.value(key).toString().trimmed();
}
