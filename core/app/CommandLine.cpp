#include "app/CommandLine.h"

#include <array>

namespace {

// Options Qt reads itself (QGuiApplication, QApplication, the xcb platform),
// with one dash or two; those of the first list take the next argument.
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

// The option's name without its dashes and any "=value", when it is one of Qt's.
enum class QtOption { None, Flag, WithValue, WithInlineValue };
QtOption qtOption(const QString& argument) {
    if (!argument.startsWith(u'-') || argument == u"-" || argument == u"--")
        return QtOption::None;
    QString name = argument.mid(argument.startsWith(u"--") ? 2 : 1);
    const qsizetype eq = name.indexOf(u'=');
    const bool inlineValue = eq >= 0;
    if (inlineValue)
        name.truncate(eq);
    for (const char* option : kQtOptionsWithValue)
        if (name == QLatin1String(option))
            return !inlineValue                     ? QtOption::WithValue
                   : kQtInlineValues.contains(name) ? QtOption::WithInlineValue
                                                    : QtOption::None;
    for (const char* option : kQtFlags)
        if (name == QLatin1String(option) && !inlineValue)
            return QtOption::Flag;
    return QtOption::None;
}

CommandLine failure(const QString& line) {
    CommandLine c;
    c.action = CommandLine::Action::Error;
    c.error = QStringLiteral("perception: ") + line;
    return c;
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine c;
    bool help = false, version = false, check = false;
    QString trialsText;
    bool trialsGiven = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == u"--help" || a == u"-h") {
            help = true;
        } else if (a == u"--version") {
            version = true;
        } else if (a == u"--check-timing") {
            check = true;
        } else if (a == u"--trials" || a.startsWith(u"--trials=")) {
            trialsGiven = true;
            if (a == u"--trials") {
                if (i + 1 >= arguments.size())
                    return failure(QStringLiteral("--trials needs a number"));
                trialsText = arguments[++i];
            } else {
                trialsText = a.mid(9);
            }
        } else {
            switch (qtOption(a)) {
            case QtOption::WithValue:
                if (i + 1 >= arguments.size())
                    return failure(QStringLiteral("%1 needs a value").arg(a));
                ++i;
                break;
            case QtOption::Flag:
            case QtOption::WithInlineValue:
                break;
            case QtOption::None:
                return failure(a.startsWith(u'-')
                                   ? QStringLiteral("unknown option %1 (see --help)").arg(a)
                                   : QStringLiteral("unexpected argument %1 (see --help)").arg(a));
            }
        }
    }
    if (help) {
        c.action = CommandLine::Action::Help;
        return c;
    }
    if (version) {
        c.action = CommandLine::Action::Version;
        return c;
    }
    if (trialsGiven) {
        if (!check)
            return failure(QStringLiteral("--trials belongs to --check-timing"));
        // Digits only: no sign, no blanks, no other base.
        bool ok = !trialsText.isEmpty() && trialsText.size() <= 4;
        for (const QChar ch : trialsText)
            ok = ok && ch >= u'0' && ch <= u'9';
        const int n = ok ? trialsText.toInt() : 0;
        if (n < 1 || n > kMaxCheckTrials)
            return failure(QStringLiteral("--trials takes a whole number from 1 to %1, not \"%2\"")
                               .arg(kMaxCheckTrials)
                               .arg(trialsText));
        c.trials = n;
    }
    if (check)
        c.action = CommandLine::Action::CheckTiming;
    return c;
}

QString UsageText() {
    return QStringLiteral(
        "Usage: perception [--check-timing [--trials N]] [Qt options]\n"
        "       perception --help | --version\n"
        "\n"
        "Without options the program's window opens for an experiment.\n"
        "\n"
        "  --check-timing  show exposures of every step (55 to 990 ms) in the program's window\n"
        "                  on the current display, as an experiment shows them, print the\n"
        "                  display, the path chosen and each step's measured lengths, and exit\n"
        "                  0 when every exposure was within its bound, 1 otherwise\n"
        "  --trials N      exposures per step for --check-timing (1 to 1000, default 3)\n"
        "  --help          this text\n"
        "  --version       the program's version\n"
        "\n"
        "Qt's own options, such as -platform NAME or -display :N, are taken as Qt takes them.\n");
}
