#pragma once

#include "platform/InterfaceLanguage.h"

// Puts the program in `language`: English loads the program's own
// translation (built into it); Russian, the texts as written, loads Qt's
// Russian translation for Qt's dialogs (the colour and file dialogs) from
// QLibraryInfo's translations folder. Needs the application object; again
// with another language replaces what it installed before. False where a
// translation was not found (the program then speaks its written Russian,
// Qt's dialogs English).
bool InstallTranslations(InterfaceLanguage language);
// Back to no translation at all: the texts as written, Qt's in English.
void RemoveTranslations();
