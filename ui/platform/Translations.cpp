#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

std::unique_ptr<QTranslator>& installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

void RemoveTranslations() {
    auto& translator = installed();
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
}

bool InstallTranslations(InterfaceLanguage language) {
    RemoveTranslations();
    auto& translator = installed();
    auto next = std::make_unique<QTranslator>();
    bool loaded = false;
    if (language == InterfaceLanguage::English) {
        loaded = next->load(QStringLiteral(":/i18n/perception_en.qm"));
    } else {
        // Its OK stays "OK" (GNOME's "&OK" too): the message boxes look as
        // they did before it was loaded.
        loaded =
            next->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    if (!loaded)
        return false;
    QCoreApplication::installTranslator(next.get());
    translator = std::move(next);
    return true;
}
