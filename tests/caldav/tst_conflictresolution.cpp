// The in-memory list of sync conflicts.
#include "caldav/conflictresolutionservice.h"
#include "support/testmain.h"

#include <QSignalSpy>
#include <QUuid>

class TestConflictResolution : public QObject
{
    Q_OBJECT

private slots:
    // Conflicts are kept in the order found, each with an id of its own and the time it was
    // found; a second one for the same local event is not listed and not announced.
    void conflictsAreListedOncePerLocalEvent()
    {
        Sync::ConflictResolutionService service;
        QSignalSpy changed(&service, &Sync::ConflictResolutionService::conflictsChanged);
        QVERIFY(service.conflicts().isEmpty());

        Event first;
        first.id = QStringLiteral("a");
        first.title = QStringLiteral("Local A");
        Event remoteFirst = first;
        remoteFirst.title = QStringLiteral("Server A");
        Event second;
        second.id = QStringLiteral("b");
        const QDateTime before = QDateTime::currentDateTimeUtc();
        service.addConflict(first, remoteFirst);
        service.addConflict(second, second);
        Event again = first;
        again.title = QStringLiteral("Edited again");
        service.addConflict(again, again);

        QCOMPARE(changed.size(), 2);
        const QList<Sync::Conflict> conflicts = service.conflicts();
        QCOMPARE(conflicts.size(), 2);
        QCOMPARE(conflicts.at(0).local.id, QStringLiteral("a"));
        QCOMPARE(conflicts.at(0).local.title, QStringLiteral("Local A"));
        QCOMPARE(conflicts.at(0).remote.title, QStringLiteral("Server A"));
        QCOMPARE(conflicts.at(1).local.id, QStringLiteral("b"));
        QVERIFY(conflicts.at(0).id != conflicts.at(1).id);
        for (const Sync::Conflict &conflict : conflicts) {
            QVERIFY(!QUuid::fromString(conflict.id).isNull());
            QVERIFY(!conflict.id.startsWith(QLatin1Char('{')));
            QCOMPARE(conflict.detectedAt.timeSpec(), Qt::UTC);
            QVERIFY(conflict.detectedAt >= before);
            QVERIFY(conflict.detectedAt <= QDateTime::currentDateTimeUtc());
        }
    }
};

CALENDAR_TEST_MAIN(TestConflictResolution)
#include "tst_conflictresolution.moc"
