#include "trial/RunLabel.h"

#include <QSysInfo>

RunLabel ThisRunLabel(const DisplayStack& display) {
    RunLabel label;
    label.programVersion = QStringLiteral(PERCEPTION_VERSION);
    label.host = QSysInfo::machineHostName();
    if (display.x11) {
        label.displayVendor = QString::fromStdString(display.vendor);
        label.displayVersion = QString::fromStdString(XServerVersionText(display.release));
        label.xwayland = display.xwayland;
    }
    return label;
}
