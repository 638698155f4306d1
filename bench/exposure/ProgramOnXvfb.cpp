/*
 * Starts a private X server, points Qt at it through the environment and shows the main window
 * there, ready for trials. The constructor's order matters: the server's display number must be
 * known before DISPLAY is set, and both variables must be set before QApplication connects.
 * Teardown goes the other way: window, application, then the server, since the xvfb member is
 * destroyed only after the destructor's body.
 */
#include "ProgramOnXvfb.h"

#include "Common.h"

#include "platform/EventQueue.h"
#include "platform/Fonts.h"
#include "platform/PaintBox.h"
#include "trial/Stimulus.h"

#include <QPushButton>
#include <QStyleFactory>
#include <QWindow>

#include <cstdlib>

namespace bench {

ProgramOnXvfb::ProgramOnXvfb(int& argc, char** argv, int fakeFps) {
    xvfb.start(1024, 768, fakeFps);
    display = ":" + std::to_string(xvfb.display);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    app = std::make_unique<QApplication>(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setFont(WindowFont());
    WindowOptions options;
    options.seams.message = [](const QString&) {};
    form = TfmForm::Create(std::move(options));
    form->move(0, 0);
    form->show();
    for (int i = 0; i < 200 && !(form->windowHandle() && form->windowHandle()->isExposed()); ++i)
        DrainEventQueue(10);
    DrainEventQueue(200);
    BuildWindowRects(form->controller().state(), form->workArea().width(),
                     form->workArea().height());
    if (form->controller().state().WindowCount != 1)
        fail("expected the centre window alone");
    // Only the low 24 bits are compared, so the alpha byte does not matter.
    if ((form->parameters().colourDialog(1).Color.rgb() & 0xFFFFFFu) != 0xFFFFFFu)
        fail("expected a white window");
    form->controller().EnterState(FlowState::Ready);
}

ProgramOnXvfb::~ProgramOnXvfb() {
    form->close();
    form.reset();
    app.reset();
}

} // namespace bench
