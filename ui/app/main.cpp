#include "app/CommandLine.h"
#include "app/DisplayPlatform.h"
#include "app/TfmForm.h"
#include "app/TimingCheck.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>

static bool displayAvailable() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return true; // the user chose a platform; let Qt judge it
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine command = ParseCommandLine(arguments);
    switch (command.action) {
    case CommandLine::Action::Help:
        std::fputs(UsageText().toLocal8Bit().constData(), stdout);
        return EXIT_SUCCESS;
    case CommandLine::Action::Version:
        std::puts("perception " PERCEPTION_VERSION);
        return EXIT_SUCCESS;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "%s\n", command.error.toLocal8Bit().constData());
        return kCommandLineErrorStatus;
    case CommandLine::Action::Run:
    case CommandLine::Action::CheckTiming:
        break;
    }
    if (!displayAvailable()) {
        std::fputs("perception: no display to show the window on (neither DISPLAY nor "
                   "WAYLAND_DISPLAY is set); start it from a graphical session.\n",
                   stderr);
        return EXIT_FAILURE;
    }
    const QString platform = PreferredPlatform(QProcessEnvironment::systemEnvironment(), arguments);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("perception"));
    WindowOptions window;
    // Not the application's display name: Qt would append it to the window's title.
    window.messageTitle = QStringLiteral("Восприятие зрительной информации");
    // The classic look: group box captions sit on the frame line, as the layout expects.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setFont(WindowFont());

    if (command.action == CommandLine::Action::CheckTiming) {
        // The check is no experiment: it keeps no trials.
        window.experiment.journal = false;
        return RunTimingCheck(command.trials, std::move(window));
    }
    const auto fmForm = TfmForm::Create(std::move(window));
    fmForm->show();
    return QApplication::exec();
}
