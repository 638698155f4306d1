#include "app/CommandLine.h"
#include "app/DisplayPlatform.h"
#include "app/TfmForm.h"
#include "app/TimingCheck.h"
#include "journal/JournalCollector.h"
#include "params/ExposureMethod.h"
#include "platform/Fonts.h"
#include "platform/Translations.h"
#include "report/ReportCommand.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#ifdef PERCEPTION_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

void say(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

// A connection to the display, made before Qt's, which would abort the
// program where no X server answers. It stays open until Qt has connected:
// a server started without -noreset resets when its last client leaves, and
// Qt's own connection could meet that reset.
class DisplayHold {
public:
    explicit DisplayHold(const QString& display) {
#ifdef PERCEPTION_HAVE_XCB
        const QByteArray name = display.toLocal8Bit();
        m_connection = xcb_connect(name.constData(), nullptr);
#else
        (void)display;
#endif
    }
    ~DisplayHold() {
        release();
    }
    DisplayHold(const DisplayHold&) = delete;
    DisplayHold& operator=(const DisplayHold&) = delete;

    bool reachable() const {
#ifdef PERCEPTION_HAVE_XCB
        return m_connection && xcb_connection_has_error(m_connection) == 0;
#else
        return true;
#endif
    }
    void release() {
#ifdef PERCEPTION_HAVE_XCB
        if (m_connection)
            xcb_disconnect(std::exchange(m_connection, nullptr));
#endif
    }

private:
#ifdef PERCEPTION_HAVE_XCB
    xcb_connection_t* m_connection = nullptr;
#endif
};

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    CommandLine command;
    DisplayChoice display;
    QString unreachable;
    {
        // The help and the parser's lines speak the interface's language. A
        // core application is enough for the translator; the window's comes
        // only where one is needed, once this one is gone.
        int coreArgc = 1;
        char* coreArgv[] = {argv[0], nullptr};
        const QCoreApplication texts(coreArgc, coreArgv);
        InstallTranslations(InterfaceLanguageOfThisPC());
        command = ParseCommandLine(arguments);
        switch (command.action) {
        case CommandLine::Action::Help:
            std::fputs(UsageText().toLocal8Bit().constData(), stdout);
            return EXIT_SUCCESS;
        case CommandLine::Action::Version:
            std::puts("perception " PERCEPTION_VERSION);
            return EXIT_SUCCESS;
        case CommandLine::Action::Error:
            say(command.error);
            return kCommandLineErrorStatus;
        case CommandLine::Action::Report:
        case CommandLine::Action::Run:
        case CommandLine::Action::CheckTiming:
            break;
        }
        if (command.action != CommandLine::Action::Report) {
            display = ChooseDisplay(environment, arguments);
            if (!display.refusal.isEmpty()) {
                say(display.refusal);
                return EXIT_FAILURE;
            }
            // Said, if at all, once this application is gone.
            unreachable = UnreachableDisplayText(display.xDisplay);
        }
        RemoveTranslations();
    }
    // Before any window system is asked: the report needs none.
    if (command.action == CommandLine::Action::Report)
        return RunReport(command.files, command.output);

    std::optional<DisplayHold> hold;
    if (display.x11) {
        hold.emplace(display.xDisplay);
        if (!hold->reachable()) {
            say(unreachable);
            return EXIT_FAILURE;
        }
        // The display Qt was told on its command line is the program's
        // DISPLAY too: every X connection of its own, and the programs it
        // starts (the file manager), go where its window is.
        if (environment.value(QStringLiteral("DISPLAY")) != display.xDisplay)
            qputenv("DISPLAY", display.xDisplay.toLocal8Bit());
    }
    // The platform the program asks for goes on Qt's command line, not into
    // the environment, which the programs it starts would inherit.
    std::vector<char*> qtArguments(argv, argv + argc);
    QByteArray platformOption("-platform");
    QByteArray platform = display.platform.toLocal8Bit();
    if (!platform.isEmpty()) {
        qtArguments.push_back(platformOption.data());
        qtArguments.push_back(platform.data());
    }
    qtArguments.push_back(nullptr);
    int qtArgumentCount = int(qtArguments.size()) - 1;
    QApplication app(qtArgumentCount, qtArguments.data());
    hold.reset();
    InstallTranslations(InterfaceLanguageOfThisPC());
    QApplication::setApplicationName(QStringLiteral("perception"));
    QApplication::setApplicationVersion(QStringLiteral(PERCEPTION_VERSION));
    WindowOptions window;
    // Not the application's display name: Qt would append it to the window's title.
    window.messageTitle = QCoreApplication::translate("main", "Восприятие зрительной информации");
    // The classic look: group box captions sit on the frame line, as the layout expects.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setFont(WindowFont());

    if (command.action == CommandLine::Action::CheckTiming) {
        // The check is no experiment: it keeps no trials.
        window.experiment.journal = false;
        return RunTimingCheck(command.trials, std::move(window));
    }
    // A lab's collection folder, set by its administrator.
    window.experiment.collectFolder = CollectionFolder();
    // The method the administrator fixed for the lab's classes, if any.
    TakeMethodSettings(window, ExperimentMethodSettings());
    const auto fmForm = TfmForm::Create(std::move(window));
    fmForm->show();
    // The journals given are opened once the window is on screen.
    if (!command.files.isEmpty())
        QMetaObject::invokeMethod(
            fmForm.get(), [&fmForm, files = command.files] { fmForm->openJournals(files); },
            Qt::QueuedConnection);
    return QApplication::exec();
}
