#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// Qt's translation but for its OK buttons: the program's message boxes keep
// their "OK" as the theme writes it, whatever Qt's catalogue makes of it
// (some themes' "&OK" becomes another word there).
class QtTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        const QLatin1String source(sourceText ? sourceText : "");
        if (source == QLatin1String("OK") || source == QLatin1String("&OK"))
            return {};
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }
};

std::unique_ptr<QTranslator>& installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool InstallTranslations(InterfaceLanguage language) {
    auto& translator = installed();
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
    std::unique_ptr<QTranslator> next;
    bool loaded = false;
    if (language == InterfaceLanguage::English) {
        next = std::make_unique<QTranslator>();
        loaded = next->load(QStringLiteral(":/i18n/perception_en.qm"));
    } else {
        next = std::make_unique<QtTranslator>();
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
