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
    void accountKind_data();
    void accountKind();
    void unknownAccountKind_data();
    void unknownAccountKind();
    void viewMode_data();
    void viewMode();
    void otherViewModeReadsAsWeek_data();
    void otherViewModeReadsAsWeek();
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

void StoredTextTest::accountKind_data()
{
    QTest::addColumn<AccountKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("caldav") << AccountKind::CalDav << "caldav";
    QTest::newRow("icloud") << AccountKind::ICloud << "icloud";
    QTest::newRow("zoho") << AccountKind::Zoho << "zoho";
    QTest::newRow("google") << AccountKind::Google << "google";
    QTest::newRow("microsoft") << AccountKind::Microsoft << "microsoft";
    QTest::newRow("webcal") << AccountKind::Webcal << "webcal";
    QTest::newRow("velmora") << AccountKind::Velmora << "velmora";
}

void StoredTextTest::accountKind()
{
    QFETCH(AccountKind, kind);
    QFETCH(QString, text);
    QCOMPARE(accountKindText(kind), text);
    QCOMPARE(accountKindFromText(text), kind);
    Account account;
    account.type = kind;
    account.unknownTypeText = QStringLiteral("ignored");
    QCOMPARE(accountTypeText(account), text);
}

void StoredTextTest::unknownAccountKind_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("other letter case") << "CalDAV";
    QTest::newRow("settings-bucket webcal calendar") << "webcal_calendar";
    QTest::newRow("unknown") << "exchange";
}

void StoredTextTest::unknownAccountKind()
{
    QFETCH(QString, text);
    QCOMPARE(accountKindFromText(text), AccountKind::Unknown);
    QCOMPARE(accountKindText(AccountKind::Unknown), QString());
    Account account;
    account.unknownTypeText = text;
    QCOMPARE(accountTypeText(account), text);
}

void StoredTextTest::viewMode_data()
{
    QTest::addColumn<ViewMode>("mode");
    QTest::addColumn<QString>("text");
    QTest::newRow("day") << ViewMode::Day << "day";
    QTest::newRow("week") << ViewMode::Week << "week";
    QTest::newRow("days") << ViewMode::Days << "days";
    QTest::newRow("grid") << ViewMode::Grid << "grid";
    QTest::newRow("month") << ViewMode::Month << "month";
    QTest::newRow("year") << ViewMode::Year << "year";
}

void StoredTextTest::viewMode()
{
    QFETCH(ViewMode, mode);
    QFETCH(QString, text);
    QCOMPARE(viewModeText(mode), text);
    QCOMPARE(viewModeFromText(text), mode);
}

void StoredTextTest::otherViewModeReadsAsWeek_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("agenda, of earlier versions") << "agenda";
    QTest::newRow("list, of earlier versions") << "list";
    QTest::newRow("empty") << "";
    QTest::newRow("other letter case") << "Month";
    QTest::newRow("unknown") << "bogus";
}

void StoredTextTest::otherViewModeReadsAsWeek()
{
    QFETCH(QString, text);
    QCOMPARE(viewModeFromText(text), ViewMode::Week);
}

CALENDAR_TEST_MAIN(StoredTextTest)
#include "tst_storedtext.moc"
