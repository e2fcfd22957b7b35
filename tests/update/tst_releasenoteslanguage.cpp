// test-env: LANG=de_DE.UTF-8
// test-env: LC_ALL=de_DE.UTF-8
#include "support/localhttpserver.h"
#include "support/testmain.h"
#include "update/releasenotesfetcher.h"

#include <QSignalSpy>

using namespace VelUpdate;

// The release notes in the system language come first (here German).
class ReleaseNotesLanguageTest : public QObject
{
    Q_OBJECT

private slots:
    void localizedAddress()
    {
        QCOMPARE(QLocale::system().name().left(2), QString("de"));
        QCOMPARE(localizedNotesUrl(QUrl("https://dl.example.org/calendar/1.3.7/release-notes.md")),
                 QUrl("https://dl.example.org/calendar/1.3.7/release-notes.de.md"));
        QCOMPARE(localizedNotesUrl(QUrl("https://dl.example.org/notes.txt")), QUrl("https://dl.example.org/notes.txt"));
    }

    void prefersTheLocalizedNotes()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setResponse("/calendar/1.3.7/release-notes.de.md", 200, "# Neu");
        server.setResponse("/calendar/1.3.7/release-notes.md", 200, "# New");
        ReleaseNotesFetcher fetcher(UpdateConfig{"calendar", "stable", server.url("/calendar/stable/"), "1.3.7"});
        QSignalSpy ready(&fetcher, &ReleaseNotesFetcher::notesReady);
        fetcher.fetch();
        QVERIFY(ready.wait(5000));
        QCOMPARE(ready.first().first().toString(), QString("# Neu"));
        QCOMPARE(server.requestedPaths(), QStringList{"/calendar/1.3.7/release-notes.de.md"});
    }

    void fallsBackOnMissingOrEmptyLocalizedNotes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("404") << 404 << QByteArray("nope");
        QTest::newRow("empty") << 200 << QByteArray("  \n ");
    }

    void fallsBackOnMissingOrEmptyLocalizedNotes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setResponse("/n/release-notes.de.md", status, body);
        server.setResponse("/n/release-notes.md", 200, "# New");
        ReleaseNotesFetcher fetcher(server.url("/n/release-notes.md"), "x");
        QSignalSpy ready(&fetcher, &ReleaseNotesFetcher::notesReady);
        fetcher.fetch();
        QVERIFY(ready.wait(5000));
        QCOMPARE(ready.first().first().toString(), QString("# New"));
        QCOMPARE(server.requestedPaths(), (QStringList{"/n/release-notes.de.md", "/n/release-notes.md"}));
    }
};

CALENDAR_TEST_MAIN(ReleaseNotesLanguageTest)
#include "tst_releasenoteslanguage.moc"
