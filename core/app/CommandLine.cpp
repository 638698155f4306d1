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
    QString name = argument.mid(argument.startsWith(u"--") ? 2 : 1);
    const qsizetype eq = name.indexOf(u'=');
    if (eq >= 0)
        name.truncate(eq);
    return name;
}

CommandLine failure(const QString& line) {
    CommandLine c;
    c.action = CommandLine::Action::Error;
    c.error = QStringLiteral("perception: ") + line;
    return c;
}

// An argument that is an option, ours or Qt's: never a value of ours.
bool isOption(const QString& argument) {
    return (argument.startsWith(u"--") && argument.size() > 2) || argument == u"-h" ||
           QtArgumentKind(argument) != QtArgument::None;
}

// "--name VALUE" or "--name=VALUE" at arguments[i]; moves i past the value.
// Empty when `argument` is not this option.
struct Valued {
    bool given = false;
    std::optional<QString> value; // none: missing
    QString takenOption;          // an option where the value should be
};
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
    for (const char* option : kQtOptionsWithValue)
        if (name == QLatin1String(option))
            return !inlineValue                     ? QtArgument::WithValue
                   : kQtInlineValues.contains(name) ? QtArgument::WithInlineValue
                                                    : QtArgument::None;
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
            if (i + 1 < arguments.size()) {
                if (qtName(a) == name)
                    value = arguments[i + 1];
                ++i;
            }
            break;
        case QtArgument::WithInlineValue:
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
                return failure(QStringLiteral("--trials is given twice"));
            if (!v.takenOption.isEmpty())
                return failure(QStringLiteral("--trials needs a number, not the option %1")
                                   .arg(v.takenOption));
            if (!v.value)
                return failure(QStringLiteral("--trials needs a number"));
            trialsText = v.value;
        } else if (const Valued v = valued(arguments, i, u"--output"); v.given) {
            if (output)
                return failure(QStringLiteral("--output is given twice"));
            if (!v.takenOption.isEmpty())
                return failure(QStringLiteral("--output needs a file name, not the option %1")
                                   .arg(v.takenOption));
            if (!v.value || v.value->isEmpty())
                return failure(QStringLiteral("--output needs a file name"));
            output = v.value;
        } else {
            switch (QtArgumentKind(a)) {
            case QtArgument::WithValue:
                if (i + 1 >= arguments.size())
                    return failure(QStringLiteral("%1 needs a value").arg(a));
                ++i;
                break;
            case QtArgument::Flag:
            case QtArgument::WithInlineValue:
                break;
            case QtArgument::None:
                if (a.startsWith(u'-'))
                    return failure(QStringLiteral("unknown option %1 (see --help)").arg(a));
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
        return failure(QStringLiteral("--check-timing and --report exclude each other"));
    if (trialsText && !check)
        return failure(QStringLiteral("--trials belongs to --check-timing"));
    if (output && !report)
        return failure(QStringLiteral("--output belongs to --report"));
    if (check) {
        if (!files.isEmpty())
            return failure(
                QStringLiteral("--check-timing takes no journal (%1)").arg(files.first()));
        if (trialsText) {
            // Digits only: no sign, no blanks, no other base.
            bool ok = !trialsText->isEmpty() && trialsText->size() <= 4;
            for (const QChar ch : *trialsText)
                ok = ok && ch >= u'0' && ch <= u'9';
            const int n = ok ? trialsText->toInt() : 0;
            if (n < 1 || n > kMaxCheckTrials)
                return failure(
                    QStringLiteral("--trials takes a whole number from 1 to %1, not \"%2\"")
                        .arg(kMaxCheckTrials)
                        .arg(*trialsText));
            c.trials = n;
        }
        c.action = CommandLine::Action::CheckTiming;
        return c;
    }
    if (report) {
        if (files.isEmpty())
            return failure(QStringLiteral("--report needs at least one journal (FILE.csv)"));
        if (!output)
            return failure(QStringLiteral("--report needs --output FILE.pdf"));
        if (const std::optional<QString> replaced = JournalReplacedBy(*output, files))
            return failure(
                QStringLiteral("--output %1 would replace the journal %2").arg(*output, *replaced));
        c.action = CommandLine::Action::Report;
        c.output = *output;
    }
    c.files = files;
    return c;
}

QString UsageText() {
    // One line of the text each, so a translation keeps its layout.
    static constexpr const char* kLines[] = {
        QT_TRANSLATE_NOOP("CommandLine", "Usage: perception [FILE.csv...] [Qt options]"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "       perception --check-timing [--trials N] [Qt options]"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "       perception --report FILE.csv... --output FILE.pdf"),
        QT_TRANSLATE_NOOP("CommandLine", "       perception -h | --help | --version"),
        "",
        QT_TRANSLATE_NOOP(
            "CommandLine",
            "Without options the program's window opens for an experiment. The trial"),
        QT_TRANSLATE_NOOP(
            "CommandLine",
            "journals FILE.csv given (either of a journal's two files) are opened in"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "it with their results; several of the group form make one group."),
        "",
        QT_TRANSLATE_NOOP(
            "CommandLine",
            "  --check-timing     check this PC's screen: show exposures of every step"),
        QT_TRANSLATE_NOOP(
            "CommandLine",
            "                     (55 to 990 ms) in the program's window on the current"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "                     display, as an experiment shows them, print the"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "                     display, the path chosen and each step's measured"),
        QT_TRANSLATE_NOOP(
            "CommandLine",
            "                     lengths; exit 0 when every exposure was within its"),
        QT_TRANSLATE_NOOP("CommandLine", "                     bound, 1 otherwise"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "  --trials N         exposures per step for --check-timing (1 to 1000,"),
        QT_TRANSLATE_NOOP("CommandLine", "                     default 3)"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "  --report           write a PDF report of the journals FILE.csv given"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "                     to the file named by --output, without a display;"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "                     exit 0 when written, 3 when written without the"),
        QT_TRANSLATE_NOOP(
            "CommandLine",
            "                     journals that could not be read, 1 when not written"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "  --output FILE.pdf  the report's file, for --report; never one of the"),
        QT_TRANSLATE_NOOP("CommandLine", "                     journals given"),
        QT_TRANSLATE_NOOP("CommandLine", "  -h, --help         print this text and exit"),
        QT_TRANSLATE_NOOP("CommandLine",
                          "  --version          print the program's version and exit"),
        "",
        QT_TRANSLATE_NOOP(
            "CommandLine",
            "Qt's own options may stand anywhere and are taken as Qt takes them, e.g.:"),
        QT_TRANSLATE_NOOP(
            "CommandLine",
            "  -platform NAME     the Qt platform: xcb (X11), offscreen (no display)"),
        QT_TRANSLATE_NOOP("CommandLine", "  -display :N        the X display, instead of $DISPLAY"),
        "",
        QT_TRANSLATE_NOOP("CommandLine",
                          "An unknown option, a value missing or given twice: one line, status 2."),
    };
    QString text;
    for (const char* line : kLines) {
        if (*line)
            text += QCoreApplication::translate("CommandLine", line);
        text += u'\n';
    }
    return text;
}
