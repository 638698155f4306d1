// The wait between two exposures: what is posted, due or to be deleted is
// done by its end.
#include "platform/EventQueue.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

class TestEventQueue : public QObject {
    Q_OBJECT
private slots:
    void whatWasLeftIsDone() {
        bool posted = false, timer = false;
        QMetaObject::invokeMethod(
            this, [&] { posted = true; }, Qt::QueuedConnection);
        QTimer::singleShot(5, this, [&] { timer = true; });
        QPointer<QObject> doomed = new QObject;
        doomed->deleteLater();
        DrainEventQueue(50);
        QVERIFY(posted);
        QVERIFY(timer);
        QVERIFY(doomed.isNull());
    }

    // A timer due after the wait is not run by it.
    void nothingBeyondItsTime() {
        bool late = false;
        QTimer::singleShot(5000, this, [&] { late = true; });
        DrainEventQueue(10);
        QVERIFY(!late);
    }
};

QTEST_MAIN(TestEventQueue)
#include "tst_eventqueue.moc"
