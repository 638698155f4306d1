#pragma once

#include "platform/ColorDialog.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/NumberDialog.h"

// The window's ways to the user and the desktop, one of each kind, handed to
// the parts that use them when they are built.
struct Seams {
    MessageBox::Handler message;
    FileDialog::Handler saveFileName;
    FileDialog::OpenHandler openFileNames;
    TColorDialog::Handler colour;
    NumberDialog::Handler number;
    Desktop::Handler openUrl;
};

// The real dialogs over `owner` where a seam is left empty; the message box
// carries `title` (the application's name when empty).
Seams WithRealDialogs(Seams seams, QWidget* owner, const QString& title);
