#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program is asked to do by its command line:
//   perception [FILE.csv...]                      the window; the journals given opened in it
//   perception --check-timing [--trials N]        the screen's exposures measured
//   perception --report FILE.csv... --output FILE.pdf
//   perception -h | --help | --version
// Qt's own options (-platform, -display, -style and the rest) may stand
// anywhere and are left to Qt.
struct CommandLine {
    enum class Action {
        Run,         // the window, as always; `files` opened in it
        Help,        // usage on standard output, status 0
        Version,     // one line on standard output, status 0
        CheckTiming, // the screen's exposures measured, a table and a verdict
        Report,      // `files` reported on in `output`
        Error,       // one line on standard error, status 2
    };
    Action action = Action::Run;
    int trials = 3;    // exposures per step of the timing check
    QStringList files; // the journals to open (Run) or to report on (Report), as given
    QString output;    // the report's file (Report)
    QString error;     // the line for standard error, with the program's name
};

constexpr int kMaxCheckTrials = 1000;
constexpr int kCommandLineErrorStatus = 2;

// The arguments as in argv, the program's name first.
CommandLine ParseCommandLine(const QStringList& arguments);

// How Qt reads one argument (QGuiApplication, QApplication, the xcb
// platform), with one dash or two: not one of its options, a flag, or an
// option whose value is the next argument or, for the few Qt allows it,
// follows "=". The one place that knows which options are Qt's.
enum class QtArgument { None, Flag, WithValue, WithInlineValue };
QtArgument QtArgumentKind(const QString& argument);

// The value Qt takes for its option -name ("platform", "display"), the last
// one given; none when it is not given. The arguments as in argv.
std::optional<QString> QtOptionValue(const QStringList& arguments, const QString& name);

// The text of --help.
QString UsageText();
