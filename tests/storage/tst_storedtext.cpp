#include "storage/storedtext.h"
#include "support/testmain.h"

// The texts stored for each value of the fixed sets, read back, and what a text written by
// another version reads as.
class StoredTextTest : public QObject
{
    Q_OBJECT

private slots:
    void syncStatus_data();
    void syncStatus();
    void unknownSyncStatusReadsAsPending_data();
    void unknownSyncStatusReadsAsPending();
};

void StoredTextTest::syncStatus_data()
{
    QTest::addColumn<SyncStatus>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("synced") << SyncStatus::Synced << "synced";
    QTest::newRow("pending") << SyncStatus::Pending << "pending";
}

void StoredTextTest::syncStatus()
{
    QFETCH(SyncStatus, status);
    QFETCH(QString, text);
    QCOMPARE(syncStatusText(status), text);
    QCOMPARE(syncStatusFromText(text), status);
}

void StoredTextTest::unknownSyncStatusReadsAsPending_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("other letter case") << "Synced";
    QTest::newRow("unknown") << "conflict";
}

void StoredTextTest::unknownSyncStatusReadsAsPending()
{
    QFETCH(QString, text);
    QCOMPARE(syncStatusFromText(text), SyncStatus::Pending);
}

CALENDAR_TEST_MAIN(StoredTextTest)
#include "tst_storedtext.moc"
