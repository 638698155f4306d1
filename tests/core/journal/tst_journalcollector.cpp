#include <QTest>
class TestJournalCollector : public QObject {
    Q_OBJECT
};
QTEST_GUILESS_MAIN(TestJournalCollector)
#include "tst_journalcollector.moc"
