#include "platform/InterfaceLanguage.h"

#include "platform/LabSettings.h"

#include <QLocale>

InterfaceLanguage ChooseInterfaceLanguage(const QStringList& uiLanguages, const QString& setting) {
    const QString chosen = setting.trimmed().toLower();
    if (chosen == QLatin1String("ru"))
        return InterfaceLanguage::Russian;
    if (chosen == QLatin1String("en"))
        return InterfaceLanguage::English;
    if (uiLanguages.isEmpty())
        return InterfaceLanguage::Russian;
    // QLocale reads "C" and "POSIX" as the C locale, whose language is not English.
    const QString first = uiLanguages.first().trimmed();
    if (first.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0 ||
        first.compare(QLatin1String("POSIX"), Qt::CaseInsensitive) == 0)
        return InterfaceLanguage::Russian;
    return QLocale(first).language() == QLocale::English ? InterfaceLanguage::English
                                                         : InterfaceLanguage::Russian;
}

InterfaceLanguage InterfaceLanguageOfThisPC() {
    return ChooseInterfaceLanguage(QLocale().uiLanguages(),
                                   LabSetting(QStringLiteral("interface/language")));
}
