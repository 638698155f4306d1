#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

// Where to save a file, and which files to open: Qt's file dialog, through
// one seam each that tests answer without blocking.
namespace FileDialog {
// The chosen file name, or empty when cancelled. `filters` are name filters
// such as "Изображение PNG (*.png)"; a name typed without a suffix gets the
// one of the filter chosen.
using Handler = std::function<QString(const QString& caption, const QString& proposedPath,
                                      const QStringList& filters)>;
// The real dialog over `owner`.
Handler Modal(QWidget* owner);

// Files the first filter leaves out though its pattern takes them: the
// second file of a pair that its first stands for. Either may still be
// chosen by its name or under another filter.
using Hidden = std::function<bool(const QString& path)>;
// Which files to open: the files chosen (one or several), or none when
// cancelled. The dialog starts in `folder`.
using OpenHandler = std::function<QStringList(const QString& caption, const QString& folder,
                                              const QStringList& filters, const Hidden& hidden)>;
// The real dialog over `owner`, several files at once, in its detail view
// with every column as wide as its texts within the screen.
OpenHandler ModalOpen(QWidget* owner);
} // namespace FileDialog

// The desktop's file manager or viewer for a place, through one seam.
namespace Desktop {
using Handler = std::function<bool(const QUrl& url)>;
// The desktop's own opener.
Handler System();
} // namespace Desktop
