#pragma once

#include <QString>
#include <QStringList>

// What the program is asked to do by its command line. Qt's own options
// (-platform, -display, -style and the rest) are left to Qt and pass here
// unremarked.
struct CommandLine {
    enum class Action {
        Run,         // no option of ours: the window, as always
        Help,        // usage on standard output, status 0
        Version,     // one line on standard output, status 0
        CheckTiming, // the screen's exposures measured, a table and a verdict
        Error,       // one line on standard error, status 2
    };
    Action action = Action::Run;
    int trials = 3; // exposures per step of the timing check
    QString error;  // the line for standard error, with the program's name
};

constexpr int kMaxCheckTrials = 1000;
constexpr int kCommandLineErrorStatus = 2;

// The arguments as in argv, the program's name first.
CommandLine ParseCommandLine(const QStringList& arguments);

// The text of --help.
QString UsageText();
