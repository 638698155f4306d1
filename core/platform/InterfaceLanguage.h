#pragma once

#include <QString>
#include <QStringList>

// The languages the program speaks. Its texts are written in Russian; English
// comes from the translation built with it.
enum class InterfaceLanguage { Russian, English };

// The administrator's setting, [interface] language= "ru" or "en", decides
// where it is one of those; otherwise the first of the user's interface
// languages (QLocale::uiLanguages(), "en-GB", "ru-RU", ...): English where it
// is English, Russian for every other one, C and POSIX included.
InterfaceLanguage ChooseInterfaceLanguage(const QStringList& uiLanguages, const QString& setting);

// The language of this run: the lab's setting and the system's locale.
InterfaceLanguage InterfaceLanguageOfThisPC();
