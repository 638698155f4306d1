#include "platform/Seams.h"

Seams WithRealDialogs(Seams seams, QWidget* owner, const QString& title) {
    if (!seams.message)
        seams.message = MessageBox::Modal(owner, title);
    if (!seams.saveFileName)
        seams.saveFileName = FileDialog::Modal(owner);
    if (!seams.openFileNames)
        seams.openFileNames = FileDialog::ModalOpen(owner);
    if (!seams.colour)
        seams.colour = TColorDialog::Modal(owner);
    if (!seams.number)
        seams.number = NumberDialog::Modal(owner);
    if (!seams.openUrl)
        seams.openUrl = Desktop::System();
    return seams;
}
