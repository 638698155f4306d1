#pragma once

#include "Xvfb.h"

#include "app/TfmForm.h"

#include <QApplication>

#include <memory>
#include <string>

namespace bench {

// The program's real main window on an Xvfb of its own (X11 platform), shown,
// with the windows of the default parameters built: the centre one alone.
struct ProgramOnXvfb {
    Xvfb xvfb;
    std::string display;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TfmForm> form;

    ProgramOnXvfb(int& argc, char** argv, int fakeFps);
    ~ProgramOnXvfb();
    // The centre window in the paint box.
    TRect window() const { return form->controller().state().WindowRects[1]; }
};

} // namespace bench
