/*
 * Runs a nested event loop until a single-shot timer quits it.
 */
#include "platform/EventQueue.h"

#include <QEventLoop>
#include <QTimer>

void DrainEventQueue(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}
