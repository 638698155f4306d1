#include "app/CommandLine.h"

#include "journal/OutputGuard.h"

#include <QCoreApplication>

#include <array>

namespace {

// Options Qt reads itself; those of the first list take the next argument.
constexpr std::array kQtOptionsWithValue{"platform",
                                         "platformpluginpath",
                                         "platformtheme",
                                         "plugin",
                                         "qwindowgeometry",
                                         "qwindowicon",
                                         "qwindowtitle",
                                         "session",
                                         "style",
                                         "stylesheet",
                                         "display",
                                         "geometry",
                                         "title",
                                         "name",
                                         "icon",
                                         "visual",
                                         "ncols",
                                         "im",
                                         "dialogs",
                                         "qmljsdebugger"};
// The only ones Qt also takes as -option=value; it ignores "-platform=xcb".
const QStringList kQtInlineValues{QStringLiteral("style"), QStringLiteral("stylesheet"),
                                  QStringLiteral("qmljsdebugger")};
constexpr std::array kQtFlags{"reverse", "widgetcount", "nograb",     "dograb",
                              "sync",    "cmap",        "testability"};

// The option's name without its dashes and any "=value".
QString qtName(const QString& argument) {
    // Both "-style" and "--style=fusion" come out as "style": one or two dashes are dropped and
    // the text is cut at the first "=".
    QString name = argument.mid(argument.startsWith(u"--") ? 2 : 1);
    const qsizetype eq = name.indexOf(u'=');
    if (eq >= 0)
        name.truncate(eq);
    return name;
}

// ParseCommandLine returns this at once, so the first problem met is the one reported and the
// other fields keep their defaults.
CommandLine failure(const QString& line) {
    CommandLine c;
    c.action = CommandLine::Action::Error;
    c.error = QStringLiteral("perception: ") + line;
    return c;
}

// An argument that is an option, ours or Qt's: never a value of ours.
bool isOption(const QString& argument) {
    // A text that merely starts with a dash still passes as a value: in "--trials -5" the -5 is
    // accepted here and refused later by the digit check, whose message can then quote it.
    return (argument.startsWith(u"--") && argument.size() > 2) || argument == u"-h" ||
           QtArgumentKind(argument) != QtArgument::None;
}

// "--name VALUE" or "--name=VALUE" at arguments[i]; moves i past the value.
// Empty when `argument` is not this option.
struct Valued {
    // True once the name matches, even if no value follows; this tells "option without value" from
    // "some other argument".
    bool given = false;
    std::optional<QString> value; // none: missing
    QString takenOption;          // an option where the value should be
};
// The index moves only when the next argument is consumed as the value, so the caller can try one
// name after another on the same argument.
Valued valued(const QStringList& arguments, qsizetype& i, QStringView name) {
    const QString& a = arguments[i];
    Valued v;
    if (a == name) {
        v.given = true;
        if (i + 1 >= arguments.size())
            return v;
        if (isOption(arguments[i + 1])) {
            v.takenOption = arguments[i + 1];
            return v;
        }
        v.value = arguments[++i];
    } else if (a.startsWith(name) && a.size() > name.size() && a[name.size()] == u'=') {
        // Whatever follows "=" is the value, even nothing: "--trials=" gives an empty value, not a
        // missing one. "--trialsX" fails the "=" test and is not this option.
        v.given = true;
        v.value = a.mid(name.size() + 1);
    }
    return v;
}

} // namespace

QtArgument QtArgumentKind(const QString& argument) {
    if (!argument.startsWith(u'-') || argument == u"-" || argument == u"--")
        return QtArgument::None;
    const QString name = qtName(argument);
    const bool inlineValue = argument.indexOf(u'=') >= 0;
    // The form decides the kind: "-style fusion" is WithValue, "-style=fusion" is WithInlineValue,
    // and "-platform=xcb" is None, which ParseCommandLine then refuses as an unknown option.
    for (const char* option : kQtOptionsWithValue)
        if (name == QLatin1String(option))
            return !inlineValue                     ? QtArgument::WithValue
                   : kQtInlineValues.contains(name) ? QtArgument::WithInlineValue
                                                    : QtArgument::None;
    // A flag with "=" attached, such as "-sync=1", matches no kind and falls through to None.
    for (const char* option : kQtFlags)
        if (name == QLatin1String(option) && !inlineValue)
            return QtArgument::Flag;
    return QtArgument::None;
}

std::optional<QString> QtOptionValue(const QStringList& arguments, const QString& name) {
    std::optional<QString> value;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        switch (QtArgumentKind(a)) {
        case QtArgument::WithValue:
            // An option that ends the list has no value and leaves the result as it was;
            // ParseCommandLine reports that case itself.
            if (i + 1 < arguments.size()) {
                if (qtName(a) == name)
                    value = arguments[i + 1];
                // The value is stepped over whether or not the name matched. In "-title -platform
                // xcb" the word -platform is the title, and must not be read as an option.
                ++i;
            }
            break;
        case QtArgument::WithInlineValue:
            // Cut at the first "=", so a value may itself contain "=".
            if (qtName(a) == name)
                value = a.mid(a.indexOf(u'=') + 1);
            break;
        case QtArgument::Flag:
        case QtArgument::None:
            break;
        }
    }
    return value;
}

CommandLine ParseCommandLine(const QStringList& arguments) {
    bool help = false, version = false, check = false, report = false;
    std::optional<QString> trialsText, output;
    QStringList files;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == u"--help" || a == u"-h") {
            help = true;
        } else if (a == u"--version") {
            version = true;
        } else if (a == u"--check-timing") {
            check = true;
        } else if (a == u"--report") {
            report = true;
        } else if (const Valued v = valued(arguments, i, u"--trials"); v.given) {
            if (trialsText)
                return failure(
                    QCoreApplication::translate("CommandLine", "параметр --trials задан дважды"));
            if (!v.takenOption.isEmpty())
                return failure(QCoreApplication::translate(
                                   "CommandLine", "после --trials нужно число, а не параметр %1")
                                   .arg(v.takenOption));
            if (!v.value)
                return failure(
                    QCoreApplication::translate("CommandLine", "после --trials нужно число"));
            trialsText = v.value;
        } else if (const Valued v = valued(arguments, i, u"--output"); v.given) {
            if (output)
                return failure(
                    QCoreApplication::translate("CommandLine", "параметр --output задан дважды"));
            if (!v.takenOption.isEmpty())
                return failure(
                    QCoreApplication::translate("CommandLine",
                                                "после --output нужно имя файла, а не параметр %1")
                        .arg(v.takenOption));
            if (!v.value || v.value->isEmpty())
                return failure(
                    QCoreApplication::translate("CommandLine", "после --output нужно имя файла"));
            output = v.value;
        } else {
            switch (QtArgumentKind(a)) {
            case QtArgument::WithValue:
                if (i + 1 >= arguments.size())
                    return failure(
                        QCoreApplication::translate("CommandLine", "после %1 нужно значение")
                            .arg(a));
                ++i;
                break;
            case QtArgument::Flag:
            case QtArgument::WithInlineValue:
                break;
            case QtArgument::None:
                if (a.startsWith(u'-'))
                    return failure(QCoreApplication::translate(
                                       "CommandLine", "неизвестный параметр %1 (см. --help)")
                                       .arg(a));
                files << a;
            }
        }
    }
    CommandLine c;
    if (help) {
        c.action = CommandLine::Action::Help;
        return c;
    }
    if (version) {
        c.action = CommandLine::Action::Version;
        return c;
    }
    if (check && report)
        return failure(
            QCoreApplication::translate("CommandLine", "--check-timing и --report несовместимы"));
    if (trialsText && !check)
        return failure(QCoreApplication::translate(
            "CommandLine", "--trials задаётся только вместе с --check-timing"));
    if (output && !report)
        return failure(QCoreApplication::translate("CommandLine",
                                                   "--output задаётся только вместе с --report"));
    if (check) {
        if (!files.isEmpty())
            return failure(QCoreApplication::translate("CommandLine",
                                                       "--check-timing не открывает журналов (%1)")
                               .arg(files.first()));
        if (trialsText) {
            // Digits only: no sign, no blanks, no other base.
            bool ok = !trialsText->isEmpty() && trialsText->size() <= 4;
            for (const QChar ch : *trialsText)
                ok = ok && ch >= u'0' && ch <= u'9';
            const int n = ok ? trialsText->toInt() : 0;
            if (n < 1 || n > kMaxCheckTrials)
                return failure(
                    QCoreApplication::translate(
                        "CommandLine", "--trials принимает целое число от 1 до %1, а не «%2»")
                        .arg(kMaxCheckTrials)
                        .arg(*trialsText));
            c.trials = n;
        }
        c.action = CommandLine::Action::CheckTiming;
        return c;
    }
    if (report) {
        if (files.isEmpty())
            return failure(QCoreApplication::translate(
                "CommandLine", "для --report нужен хотя бы один журнал (FILE.csv)"));
        if (!output)
            return failure(
                QCoreApplication::translate("CommandLine", "для --report нужен --output FILE.pdf"));
        if (const std::optional<QString> replaced = JournalReplacedBy(*output, files))
            return failure(
                QCoreApplication::translate("CommandLine", "--output %1 заменил бы журнал %2")
                    .arg(*output, *replaced));
        c.action = CommandLine::Action::Report;
        c.output = *output;
    }
    c.files = files;
    return c;
}

QString UsageText() {
    // One line of the text each, so a translation keeps its layout.
    static constexpr const char* kLines[] = {
        QT_TRANSLATE_NOOP("CommandLine", "Запуск: perception [FILE.csv...] [параметры Qt]"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "        perception --check-timing [--trials N] [параметры Qt]"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "        perception --report FILE.csv... --output FILE.pdf"),
        QT_TRANSLATE_NOOP("CommandLine", "        perception -h | --help | --version"),
        "",
        QT_TRANSLATE_NOOP("CommandLine",
                          "Без параметров открывается окно программы для опыта. Журналы опытов"),
        QT_TRANSLATE_NOOP(
            "CommandLine",
            "FILE.csv (любой из двух файлов журнала) открываются в нём с их результатами;"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "несколько журналов групповой формы составляют одну группу."),
        "",
        QT_TRANSLATE_NOOP("CommandLine",
                          "  --check-timing     проверить экран этого компьютера: показать в окне"),
        QT_TRANSLATE_NOOP(
            "CommandLine",
            "                     программы экспозиции каждого шага (от 55 до 990 мс)"),
        QT_TRANSLATE_NOOP(
            "CommandLine",
            "                     на текущем экране так же, как в опыте, и вывести экран,"),
        QT_TRANSLATE_NOOP(
            "CommandLine",
            "                     выбранный путь и измеренные длительности каждого шага;"),
        QT_TRANSLATE_NOOP(
            "CommandLine",
            "                     код выхода 0, если все экспозиции в пределах допуска,"),
        QT_TRANSLATE_NOOP("CommandLine", "                     иначе 1"),
        QT_TRANSLATE_NOOP(
            "CommandLine",
            "  --trials N         экспозиций на шаг для --check-timing (от 1 до 1000,"),
        QT_TRANSLATE_NOOP("CommandLine", "                     по умолчанию 3)"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "  --report           записать отчёт PDF по журналам FILE.csv в файл,"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "                     заданный --output, без экрана; код выхода 0, если"),
        QT_TRANSLATE_NOOP(
            "CommandLine",
            "                     отчёт записан, 3, если записан без журналов, которые"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "                     не удалось прочитать, 1, если не записан"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "  --output FILE.pdf  файл отчёта для --report; не может быть одним из"),
        QT_TRANSLATE_NOOP("CommandLine", "                     данных журналов"),
        QT_TRANSLATE_NOOP("CommandLine", "  -h, --help         вывести этот текст и выйти"),
        QT_TRANSLATE_NOOP("CommandLine", "  --version          вывести версию программы и выйти"),
        "",
        QT_TRANSLATE_NOOP(
            "CommandLine",
            "Параметры самой Qt можно указывать в любом месте, Qt понимает их как обычно:"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "  -platform NAME     платформа Qt: xcb (X11), offscreen (без экрана)"),
        QT_TRANSLATE_NOOP("CommandLine", "  -display :N        дисплей X вместо $DISPLAY"),
        "",
        QT_TRANSLATE_NOOP(
            "CommandLine",
            "Неизвестный параметр, пропущенное или повторное значение: одна строка, код 2."),
    };
    QString text;
    for (const char* line : kLines) {
        if (*line)
            text += QCoreApplication::translate("CommandLine", line);
        text += u'\n';
    }
    return text;
}
