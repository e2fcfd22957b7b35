/*
 * Drives the import of ICS files through a real main window and checks what the user reads and
 * what the calendar then holds. Free helpers build calendar bytes from short descriptions,
 * writeFile puts them in a temporary directory, and the path goes to importIcsFromCommand. From
 * there the import runs on the event loop, so a test waits for the queue's chooser or message box,
 * answers it, waits for importFinished and only then compares texts and stored events. Spies have
 * to be attached before the import they count. Some tests also change the default locale, the
 * machine's zone or the installed translators, which is process-wide state set before the window
 * opens. The last test builds the chooser dialog directly, without a window.
 */
#include "mainwindowfixture.h"
#include "support/testmain.h"

#include "app/calendarlabel.h"
#include "app/englishplurals.h"
#include "mainwindow/icsimportdialog.h"
#include "mainwindow/icsimportqueue.h"
#include "mainwindow/windowactions.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"
#include "support/machinezone.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace {

// The id has to match a calendar the opened state already holds: personalLabel dereferences the
// lookup by this id, and the tests read their imported events back under it.
const QString personal = QStringLiteral("velmora-personal-default");

// The uid doubles as the summary, and each event has the same start, so events differ by uid
// alone. Writing a uid again therefore gives the same event, which a second import reports as
// updated. An empty list gives a valid calendar without events.
QByteArray calendarWith(const QStringList &uids)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    for (const QString &uid : uids)
        text += QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nSUMMARY:%1\r\nDTSTART:20250310T090000Z\r\nEND:VEVENT\r\n")
                    .arg(uid)
                    .toUtf8();
    return text + "END:VCALENDAR\r\n";
}

// The url is derived from the id, so calendars with different ids also get different urls. Both
// timestamps come from one clock reading and are equal.
Calendar makeCalendar(const QString &id, const QString &accountId, const QString &name, bool readOnly = false,
                      bool isDefault = false)
{
    Calendar calendar;
    calendar.id = id;
    calendar.accountId = accountId;
    calendar.url = QStringLiteral("local://calendar/") + id;
    calendar.name = name;
    calendar.isReadOnly = readOnly;
    calendar.isDefault = isDefault;
    calendar.createdAt = QDateTime::currentDateTimeUtc();
    calendar.updatedAt = calendar.createdAt;
    return calendar;
}

// A calendar of events described as "kind:uid": "good", "bad-start" (a DTSTART that names no
// day), "no-start" (no DTSTART) or "no-end" (no END:VEVENT); "daily" and "bad-start-daily" are
// masters of a daily series from 10 March at 09:00, "moved" and "moved-no-end" its occurrence of
// 11 March moved to 15:00. `damagedLine` is set to the line where the first broken one is damaged
// (its DTSTART, or the BEGIN:VEVENT of one that never ends or has no DTSTART).
QByteArray calendarOf(const QStringList &events, bool closed, int *damagedLine)
{
    QStringList lines{QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0")};
    *damagedLine = 0;
    for (const QString &event : events) {
        // Only the first colon separates, so a uid may itself contain colons.
        const QString kind = event.section(u':', 0, 0);
        const QString uid = event.section(u':', 1);
        // Prefixes and suffixes are tested apart so that kinds combine: "moved-no-end" is both
        // moved and unterminated, and "bad-start-daily" is both damaged and a series master.
        // "no-start" has to match whole.
        const bool moved = kind.startsWith(u"moved");
        const bool badStart = kind.startsWith(u"bad-start");
        const bool noStart = kind == u"no-start";
        const bool noEnd = kind.endsWith(u"no-end");
        if ((noEnd || noStart) && *damagedLine == 0)
            *damagedLine = int(lines.size()) + 1;
        lines << QStringLiteral("BEGIN:VEVENT") << QStringLiteral("UID:") + uid << QStringLiteral("SUMMARY:") + uid;
        if (moved)
            lines << QStringLiteral("RECURRENCE-ID:20250311T090000Z");
        // Taken after BEGIN, UID, SUMMARY and any RECURRENCE-ID are in the list, so it names the
        // DTSTART itself. For "good:a", "bad-start:b" ten lines come before it and the result is
        // 11.
        if (badStart && *damagedLine == 0)
            *damagedLine = int(lines.size()) + 1;
        // The bad value is 31 February: well formed as text, but no day of the calendar. This
        // branch comes first, so a bad start wins over the other starts, and "no-start" falls
        // through all three.
        if (badStart)
            lines << QStringLiteral("DTSTART:20250231T090000Z");
        else if (moved)
            lines << QStringLiteral("DTSTART:20250311T150000Z");
        else if (!noStart)
            lines << QStringLiteral("DTSTART:20250310T090000Z");
        if (kind.endsWith(u"daily"))
            lines << QStringLiteral("RRULE:FREQ=DAILY;COUNT=5");
        // Without its END line, the event is followed directly by the next BEGIN:VEVENT, by
        // END:VCALENDAR or by the end of the file, depending on where it stands in the list.
        if (!noEnd)
            lines << QStringLiteral("END:VEVENT");
    }
    // Leaving this out together with a last event of kind "no-end" gives a file cut off in the
    // middle of an event.
    if (closed)
        lines << QStringLiteral("END:VCALENDAR");
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Makes descriptions for calendarOf. numbered("good", 3, 1500) gives good:e1500, good:e1501 and
// good:e1502, so a second call can continue the uids of a first one without a clash.
QStringList numbered(const QString &kind, int count, int from = 0)
{
    QStringList events;
    for (int i = 0; i < count; ++i)
        events << QStringLiteral("%1:e%2").arg(kind).arg(from + i);
    return events;
}

// A zone that only the file that uses it defines: the rules of Central Europe under a name the
// zone database does not know.
const QString acmeZone = QStringLiteral("Acme HQ Time (Frankfurt)");

// Summer time runs from the last Sunday of March to the last Sunday of October. On 10 March 2025
// the zone is thus still at +01:00, and a wall time of 09:45 is 08:45 UTC, the value the zone test
// expects.
QString acmeDefinition()
{
    return QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:%1\r\n"
                          "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                          "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
                          "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
                          "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n")
        .arg(acmeZone);
}

// A VEVENT "uid|zone|start[|recurrence id][|RRULE]" with wall times in the zone (a TZID).
QString zonedEvent(const QString &description)
{
    // Empty parts are kept, so a series master is written with an empty fourth part:
    // "daily|zone|20250310T094500||FREQ=DAILY;COUNT=5" has the start at index 2, no recurrence id
    // at index 3 and the rule at index 4. The first three parts are required.
    const QStringList parts = description.split(u'|');
    const QString zone = parts.at(1);
    QString text = QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nSUMMARY:%1\r\n").arg(parts.at(0));
    // The recurrence id is a wall time in the same zone as the start, so an importer has to
    // resolve the zone for both before it can match the occurrence to its series.
    if (parts.size() > 3 && !parts.at(3).isEmpty())
        text += QStringLiteral("RECURRENCE-ID;TZID=%1:%2\r\n").arg(zone, parts.at(3));
    text += QStringLiteral("DTSTART;TZID=%1:%2\r\n").arg(zone, parts.at(2));
    if (parts.size() > 4)
        text += QStringLiteral("RRULE:%1\r\n").arg(parts.at(4));
    return text + QStringLiteral("END:VEVENT\r\n");
}

// With empty definitions, the events name a zone the file says nothing about, which is the case
// the zone tests need. Whatever is passed as more must be complete lines ending in CRLF, because
// it is placed directly before END:VCALENDAR.
QByteArray zonedCalendar(const QString &definitions, const QStringList &events, const QString &more = QString())
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n") + definitions;
    for (const QString &event : events)
        text += zonedEvent(event);
    return (text + more + QStringLiteral("END:VCALENDAR\r\n")).toUtf8();
}

} // namespace

// Each test opens its own fixture, so stored events do not carry over between tests or data rows.
// What the tests do share is the directory of written files and the process-wide settings that
// some of them change and put back.
class TestIcsImportWindow : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the files of all tests and rows share one directory,
    // which is removed with it.
    QTemporaryDir files;

    // Opening for writing truncates, so rows that reuse a name such as "broken.ics" replace the
    // earlier contents. The file is closed when the function returns, so the bytes are written out
    // before an import opens the path. An empty string is returned if the file cannot be opened.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(bytes);
        return path;
    }

    // Builds the label with the application's own calendarDisplayLabel from the stored account
    // names, so the expected reports do not hard-code how account and calendar are joined. The
    // personal calendar has to exist.
    static QString personalLabel(AppState *state)
    {
        QHash<QString, QString> accountNames;
        for (const Account &account : state->accounts->getAll())
            accountNames.insert(account.id, account.name);
        return calendarDisplayLabel(accountNames, *state->calendars->getById(personal));
    }

    // Empty when the status bar shows no temporary message, which is how the cancel test sees that
    // nothing was announced.
    static QString statusText(MainWindow *window) { return window->statusBar()->currentMessage(); }

private slots:
    // The chooser's texts, then the report table through a first import and a second one of
    // the same file, announced once each.
    void chooserThenReport()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        QVERIFY(fixture.folder.initialized);
        const QString label = personalLabel(state);
        const QString one = writeFile(QStringLiteral("one.ics"), calendarWith({QStringLiteral("a")}));
        const QString three = writeFile(QStringLiteral("three.ics"),
                                        calendarWith({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        IcsImportQueue *queue = window->importQueue();
        QSignalSpy finished(queue, &IcsImportQueue::importFinished);
        // Counts the change notices of the event repository, to show that one import is announced
        // once and not once per event.
        QSignalSpy notices(state->events, &EventRepository::eventsChanged);

        struct Step
        {
            QString path;
            QString prompt;
            QString report;
        };
        // The steps build on each other and cannot be reordered. After the first, "a" is stored,
        // so the second only updates it. The third brings "a" again with the new "b" and "c",
        // hence two imported and one updated, and the fourth finds all three.
        const QList<Step> steps{
            {one, QStringLiteral("Import 1 event from \"one.ics\" into:"), QStringLiteral("Imported 1 event into %1.").arg(label)},
            {one, QStringLiteral("Import 1 event from \"one.ics\" into:"), QStringLiteral("Updated 1 existing event in %1.").arg(label)},
            {three, QStringLiteral("Import 3 events from \"three.ics\" into:"),
             QStringLiteral("Imported 2 and updated 1 in %1.").arg(label)},
            {three, QStringLiteral("Import 3 events from \"three.ics\" into:"),
             QStringLiteral("Updated 3 existing events in %1.").arg(label)},
        };
        for (const Step &step : steps) {
            window->importIcsFromCommand(step.path);
            // The chooser appears only once the event loop has run, so it is waited for instead of
            // being read straight after the command.
            QTRY_VERIFY(queue->chooser());
            IcsImportDialog *chooser = queue->chooser();
            QCOMPARE(chooser->windowTitle(), QStringLiteral("Import events"));
            QCOMPARE(chooser->promptLabel()->text(), step.prompt);
            // Plain text matters because the prompt contains a file name: characters that look
            // like markup must be shown as they are.
            QCOMPARE(chooser->promptLabel()->textFormat(), Qt::PlainText);
            QCOMPARE(chooser->chosenCalendarId(), personal);
            QPushButton *importButton = chooser->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            QCOMPARE(importButton->text(), QStringLiteral("Import"));
            QVERIFY(importButton->isDefault());
            // Cleared right before the click, so that only notices caused by this step are
            // counted.
            notices.clear();
            const qsizetype before = finished.size();
            importButton->click();
            QTRY_COMPARE(finished.size(), before + 1);
            QCOMPARE(statusText(window), step.report);
            // Waiting for one notice would pass as soon as the first arrived. The fixed pause
            // gives a second one time to show up before the count is compared.
            QTest::qWait(300);
            QCOMPARE(notices.size(), 1);
        }
        // Four imports carried eight events in all, but only a, b and c are different, so repeated
        // uids must not have added rows.
        QCOMPARE(state->events->getForCalendar(personal).size(), 3);
    }

    // Cancelling writes and says nothing; files dropped together get one chooser each, in turn.
    void cancelAndSeveralFilesInTurn()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        const QString first = writeFile(QStringLiteral("first.ics"), calendarWith({QStringLiteral("f")}));
        const QString second = writeFile(QStringLiteral("second.ics"), calendarWith({QStringLiteral("s")}));
        IcsImportQueue *queue = window->importQueue();
        QSignalSpy finished(queue, &IcsImportQueue::importFinished);

        window->importIcsFromCommand(first);
        QTRY_VERIFY(queue->chooser());
        // A cancelled import also ends with importFinished. Waiting for it makes sure the queue is
        // done with the file before the calendar is checked for being empty.
        queue->chooser()->reject();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(state->events->getForCalendar(personal).isEmpty());
        QCOMPARE(statusText(window), QString());

        // Both commands are given before the event loop runs again, so the second file arrives
        // while the first is still pending and has to wait for its turn.
        window->importIcsFromCommand(first);
        window->importIcsFromCommand(second);
        QTRY_VERIFY(queue->chooser());
        QVERIFY(queue->chooser()->promptLabel()->text().contains(QStringLiteral("first.ics")));
        queue->chooser()->accept();
        // The count includes the cancelled import above, so it goes from one to two here and to
        // three after the second file.
        QTRY_COMPARE(finished.size(), 2);
        QTRY_VERIFY(queue->chooser());
        QVERIFY(queue->chooser()->promptLabel()->text().contains(QStringLiteral("second.ics")));
        queue->chooser()->accept();
        QTRY_COMPARE(finished.size(), 3);
        QVERIFY(queue->isIdle());
        QCOMPARE(state->events->getForCalendar(personal).size(), 2);
    }

    // Closing the window during an import ends it after the chunk being written: only whole
    // chunks are stored, and a second import of the file completes it.
    void closingMidImportKeepsWholeChunks()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        QStringList uids;
        // Eight full chunks, so an import cut short can stop at several chunk boundaries, and the
        // total is itself a multiple of the chunk size.
        for (int i = 0; i < IcsImportChunkEvents * 8; ++i)
            uids << QStringLiteral("e%1").arg(i);
        const QString path = writeFile(QStringLiteral("big.ics"), calendarWith(uids));
        window->importIcsFromCommand(path);
        QTRY_VERIFY(window->importQueue()->chooser());
        window->importQueue()->chooser()->accept();
        // Gives the import time to get under way. The check below does not depend on how far it
        // got: no chunk, some chunks or all eight leave a remainder of 0.
        QTest::qWait(50);
        // Destroys the window and keeps the state, so the stored events can still be read through
        // the repository afterwards.
        fixture.window.reset();

        const qsizetype stored = state->events->getForCalendar(personal).size();
        QCOMPARE(stored % IcsImportChunkEvents, 0);

        fixture.window = std::make_unique<MainWindow>(state);
        window = fixture.window.get();
        // The queue is obtained from the window, so the new window needs a new spy; one on the
        // earlier queue would not see this import.
        QSignalSpy finished(window->importQueue(), &IcsImportQueue::importFinished);
        window->importIcsFromCommand(path);
        QTRY_VERIFY(window->importQueue()->chooser());
        window->importQueue()->chooser()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
        // Equal to the number of uids, so the chunks stored before the close were updated by the
        // second import and not inserted twice.
        QCOMPARE(state->events->getForCalendar(personal).size(), uids.size());
    }

    void filesThatCannotBeImported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");  // empty name: no file
        QTest::addColumn<bool>("noWritableCalendar");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // Empty bytes tell the test not to write the file, so the path it imports does not exist.
        // This is the one row whose text takes the full path in place of %1.
        QTest::newRow("missing") << "missing.ics" << QByteArray() << false << "Couldn't open file"
                                 << "Couldn't open \"%1\" for reading.";
        // The length is given explicitly because the data starts with a zero byte. Without it the
        // array would end there and be empty, which the test takes to mean that no file should be
        // written.
        QTest::newRow("no events") << "junk.ics" << QByteArray("\x00\x01<b>junk</b>\r\n", 16) << false
                                   << "Nothing to import" << "No events found in \"junk.ics\".";
        QTest::newRow("only read-only calendars") << "one.ics" << calendarWith({QStringLiteral("a")}) << true
                                                  << "No calendars configured"
                                                  << "Add a writable calendar first; then re-import \"one.ics\".";
    }

    void filesThatCannotBeImported()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, noWritableCalendar);
        QFETCH(QString, title);
        QFETCH(QString, text);
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        const QString path = bytes.isEmpty() ? files.filePath(name) : writeFile(name, bytes);
        // Turns the import target itself read-only before the command is given, so the file is
        // readable and has an event but there is no calendar to offer.
        if (noWritableCalendar) {
            Calendar calendar = *state->calendars->getById(personal);
            calendar.isReadOnly = true;
            QVERIFY(state->calendars->update(calendar));
        }
        IcsImportQueue *queue = window->importQueue();
        QSignalSpy finished(queue, &IcsImportQueue::importFinished);
        window->importIcsFromCommand(path);
        QTRY_VERIFY(queue->messageBox());
        QCOMPARE(queue->messageBox()->windowTitle(), title);
        // Only a text with a placeholder goes through arg, because Qt prints a warning when there
        // is nothing to replace.
        QCOMPARE(queue->messageBox()->text(), text.contains(QStringLiteral("%1")) ? text.arg(path) : text);
        QCOMPARE(queue->messageBox()->textFormat(), Qt::PlainText);
        QVERIFY(!queue->chooser());
        queue->messageBox()->accept();
        QTRY_COMPARE(finished.size(), 1);
        // Deleted rows are counted too, so events that were written and then marked as deleted
        // would also fail the test.
        QVERIFY(state->events->getForCalendarIncludingDeleted(personal).isEmpty());
    }

    // A damaged file: the events that are whole are imported, each damaged one is left out with
    // the rest of its series, and the message names the line of the first damage and says what
    // went with the series, with counts in the language's grouping.
    void damagedFile_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("closed");  // the file ends with END:VCALENDAR
        QTest::addColumn<QStringList>("imported");
        QTest::addColumn<int>("damaged");
        QTest::addColumn<int>("withSeries");  // whole events left out with a damaged series
        QTest::addColumn<QString>("leftOut");  // how the report names the series left out
        QTest::newRow("a DTSTART that names no day")
            << QStringList{"good:a", "bad-start:b", "good:c"} << true << QStringList{"a", "c"} << 1 << 0 << QString();
        QTest::newRow("no END:VEVENT in the middle")
            << QStringList{"good:a", "no-end:b", "good:c"} << true << QStringList{"a", "c"} << 1 << 0 << QString();
        QTest::newRow("no END at the end of the file")
            << QStringList{"good:a", "good:b", "no-end:c"} << false << QStringList{"a", "b"} << 1 << 0 << QString();
        // Nothing is imported and no whole event was given up for a series, so the test expects
        // the shorter message that none of the events could be read.
        QTest::newRow("no whole event at all") << QStringList{"no-end:a"} << true << QStringList{} << 1 << 0 << QString();
        QTest::newRow("only events with a bad start")
            << QStringList{"bad-start:a", "bad-start:b"} << true << QStringList{} << 2 << 0 << QString();
        QTest::newRow("no DTSTART") << QStringList{"good:a", "no-start:b", "good:c"} << true << QStringList{"a", "c"}
                                    << 1 << 0 << QString();
        // The damaged event is the moved occurrence. The master "daily:s" is whole but goes with
        // it, which makes one event left out with the series, named by the master's start on 10
        // March.
        QTest::newRow("a moved occurrence without END:VEVENT")
            << QStringList{"good:a", "daily:s", "moved-no-end:s", "good:c"} << true << QStringList{"a", "c"} << 1 << 1
            << "\"s\" from 3/10/25";
        // Here the master has no usable start, so the report names the series by the start of its
        // whole event, the occurrence moved to 11 March.
        QTest::newRow("a series' master whose DTSTART names no day")
            << QStringList{"bad-start-daily:s", "moved:s", "good:c"} << true << QStringList{"c"} << 1 << 1
            << "\"s\" from 3/11/25";
        // The whole occurrence is read first and its series proves damaged only two events later.
        // It must still be left out, so a decision made event by event in file order would fail
        // here.
        QTest::newRow("the moved occurrence before its damaged master")
            << QStringList{"moved:s", "good:c", "bad-start-daily:s"} << true << QStringList{"c"} << 1 << 1
            << "\"s\" from 3/11/25";
        // A master and its moved occurrence share a uid but are stored as two events, so "t" is
        // expected twice. The damage to "s" must not affect the series beside it.
        QTest::newRow("a whole series beside a damaged one")
            << QStringList{"daily:t", "moved:t", "daily:s", "moved-no-end:s"} << true << QStringList{"t", "t"} << 1
            << 1 << "\"s\" from 3/10/25";
        // Nothing is left to import, yet a whole event was given up for the series, so the long
        // damage message is expected, followed by the note that nothing was imported.
        QTest::newRow("nothing but a damaged series")
            << QStringList{"bad-start-daily:s", "moved:s"} << true << QStringList{} << 1 << 1
            << "\"s\" from 3/11/25";
        // Past the first read blocks and chunks: the line is counted over the whole file.
        QStringList large = numbered(QStringLiteral("good"), 1500);
        large << QStringLiteral("bad-start:x") << QStringLiteral("no-end:y");
        // Whole events after the damage show that reading goes on past it. Their uids continue at
        // e1500, so 1503 events are expected in all.
        large += numbered(QStringLiteral("good"), 3, 1500);
        QStringList largeImported;
        for (int i = 0; i < 1503; ++i)
            largeImported << QStringLiteral("e%1").arg(i);
        QTest::newRow("damage after many chunks") << large << true << largeImported << 2 << 0 << QString();
    }

    void damagedFile()
    {
        QFETCH(QStringList, events);
        QFETCH(bool, closed);
        QFETCH(QStringList, imported);
        QFETCH(int, damaged);
        QFETCH(int, withSeries);
        QFETCH(QString, leftOut);
        const QLocale before;
        // Fixes the short date form, such as 3/10/25, and the grouping of counts, such as 1,503,
        // so the expected texts do not depend on the machine's settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // A failed comparison returns from the function at once, so the locale is put back by a
        // guard. The fixture is declared later and is destroyed first, which means the window is
        // gone before the locale changes.
        const auto restoreLocale = qScopeGuard([before] { QLocale::setDefault(before); });
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        const QString label = personalLabel(state);
        int line = 0;
        // calendarOf fills in line while it builds the bytes, so the expected message below can be
        // put together only after this call.
        const QString path = writeFile(QStringLiteral("broken.ics"), calendarOf(events, closed, &line));
        IcsImportQueue *queue = window->importQueue();
        QSignalSpy finished(queue, &IcsImportQueue::importFinished);
        window->importIcsFromCommand(path);
        // The "(s)" forms are the untranslated source texts. Unlike notesInTheUsersClock, this
        // test installs no translator that would pick a singular or plural.
        QString damage = QStringLiteral("\"broken.ics\" is damaged at line %1: %2 event(s) could not be read and "
                                        "were left out.")
                             .arg(line)
                             .arg(damaged);
        if (withSeries > 0)
            damage += QStringLiteral(" The rest of each damaged series was left out too, so that no series is "
                                     "imported in part: %1 event(s).")
                          .arg(withSeries);
        if (!leftOut.isEmpty())
            damage += QStringLiteral("\nLeft out: %1.").arg(leftOut);
        QString expected;
        // Three outcomes follow. If nothing can be imported, the test goes straight to the message
        // box, with one of two texts depending on whether whole events were given up. Otherwise a
        // chooser has to be accepted first, and the damage note comes after the normal report,
        // separated by a blank line.
        if (imported.isEmpty() && withSeries > 0) {
            expected = damage + QStringLiteral(" Nothing was imported.");
        } else if (imported.isEmpty()) {
            expected = QStringLiteral("\"broken.ics\" is damaged at line %1: none of its events could be read, so "
                                      "nothing was imported.")
                           .arg(line);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(queue->chooser(), 20000);
            // Uses the default locale set above, so 1503 becomes "1,503" both in the prompt and in
            // the report.
            const QString count = QLocale().toString(int(imported.size()));
            QCOMPARE(queue->chooser()->promptLabel()->text(),
                     imported.size() == 1 ? QStringLiteral("Import 1 event from \"broken.ics\" into:")
                                          : QStringLiteral("Import %1 events from \"broken.ics\" into:").arg(count));
            queue->chooser()->accept();
            expected = (imported.size() == 1 ? QStringLiteral("Imported 1 event into %1.").arg(label)
                                             : QStringLiteral("Imported %1 events into %2.").arg(count, label))
                + QStringLiteral("\n\n") + damage;
        }
        QTRY_VERIFY_WITH_TIMEOUT(queue->messageBox(), 60000);
        QCOMPARE(queue->messageBox()->windowTitle(), QStringLiteral("Damaged file"));
        QCOMPARE(queue->messageBox()->text(), expected);
        QCOMPARE(queue->messageBox()->icon(), QMessageBox::Warning);
        queue->messageBox()->accept();
        QTRY_COMPARE(finished.size(), 1);
        QStringList stored;
        for (const Event &event : state->events->getForCalendarIncludingDeleted(personal)) {
            stored << event.uid;
            // Shows that a damaged start was not stored as an event without a time.
            QVERIFY(event.startTime.isValid());
        }
        // Both lists are sorted as strings because storage order is not part of the check. Numeric
        // order would not do: e10 sorts before e2.
        stored.sort();
        imported.sort();
        QCOMPARE(stored, imported);
    }

    // A file that names a zone it does not define: an update reads the events by the definition
    // the calendar's copy of the event (or of its series) holds, and keeps their times; other
    // events are read as local time; the report names both and says how each was read.
    void zoneTheFileDoesNotDefine_data()
    {
        // The machine's zone must differ from the file's, or a wrong reading would go unnoticed.
        // On 10 March 2025, 09:45 is 14:45 UTC in Chicago and 00:45 UTC in Tokyo, against 08:45
        // UTC in the zone the first file defines.
        QTest::addColumn<QByteArray>("machineZone");
        QTest::newRow("Chicago") << QByteArray("America/Chicago");
        QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo");
    }

    void zoneTheFileDoesNotDefine()
    {
        QFETCH(QByteArray, machineZone);
        // Set before the window opens, so that the import and the expected local times below are
        // worked out in the same zone.
        const MachineZone zone(machineZone);
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto restoreLocale = qScopeGuard([before] { QLocale::setDefault(before); });
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        const QString label = personalLabel(state);
        const QString series = QStringLiteral("FREQ=DAILY;COUNT=5");
        // Sets up the stored copies. "review" uses Europe/Berlin on purpose: its copy holds no
        // definition of the custom zone, so a later update that names that zone has nothing to
        // read it by.
        const QString work = writeFile(QStringLiteral("work.ics"),
                                       zonedCalendar(acmeDefinition(),
                                                     {"standup|" + acmeZone + "|20250310T094500",
                                                      "daily|" + acmeZone + "|20250310T094500||" + series,
                                                      "daily|" + acmeZone + "|20250311T110000|20250311T094500",
                                                      "review|Europe/Berlin|20250310T094500"}));
        // Names the custom zone throughout without defining it. "standup", the "daily" master and
        // its moved occurrence have stored copies with the definition; "review" has a copy without
        // it, and "picnic" has no copy. That gives three events read by the stored zone and two
        // read as local time.
        const QString family = writeFile(QStringLiteral("family.ics"),
                                         zonedCalendar(QString(),
                                                       {"standup|" + acmeZone + "|20250310T094500",
                                                        "daily|" + acmeZone + "|20250310T094500||" + series,
                                                        "daily|" + acmeZone + "|20250311T110000|20250311T094500",
                                                        "review|" + acmeZone + "|20250310T094500",
                                                        "picnic|" + acmeZone + "|20250315T120000"}));
        IcsImportQueue *queue = window->importQueue();
        QSignalSpy finished(queue, &IcsImportQueue::importFinished);

        // A file that defines the zone it names: nothing to say beyond the counts.
        window->importIcsFromCommand(work);
        QTRY_VERIFY(queue->chooser());
        queue->chooser()->accept();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!queue->messageBox());
        QCOMPARE(statusText(window), QStringLiteral("Imported 4 events into %1.").arg(label));
        // Keyed by uid and recurrence id, because a series master and its moved occurrence share
        // the uid. A master or single event has an empty recurrence id, so its key ends in the
        // bar, as in "standup|".
        QHash<QString, QDateTime> firstStarts;
        for (const Event &event : state->events->getForCalendar(personal))
            firstStarts.insert(event.uid + u'|' + event.recurrenceId, event.startTime);
        QCOMPARE(firstStarts.value("standup|"), QDateTime(QDate(2025, 3, 10), QTime(8, 45), Qt::UTC));
        // The recurrence id was a wall time of 09:45 at +01:00 and is stored in UTC as 084500Z.
        // The occurrence itself was moved to 11:00 in the zone, which is 10:00 UTC.
        QCOMPARE(firstStarts.value("daily|20250311T084500Z"), QDateTime(QDate(2025, 3, 11), QTime(10, 0), Qt::UTC));

        window->importIcsFromCommand(family);
        QTRY_VERIFY(queue->chooser());
        queue->chooser()->accept();
        QTRY_VERIFY_WITH_TIMEOUT(queue->messageBox(), 20000);
        QHash<QString, QDateTime> starts;
        for (const Event &event : state->events->getForCalendar(personal))
            starts.insert(event.uid + u'|' + event.recurrenceId, event.startTime);
        // Four events from the first file and "picnic". A sixth would mean that an update failed
        // to find its stored event, for instance because the recurrence id was read in another
        // zone.
        QCOMPARE(starts.size(), 5);
        for (const QString &key : {QStringLiteral("standup|"), QStringLiteral("daily|"), QStringLiteral("daily|20250311T084500Z")})
            QCOMPARE(starts.value(key), firstStarts.value(key));
        // The same wall times as in the file, taken in the machine's zone, so the expected
        // instants change with the data row.
        const QDateTime reviewAsLocal(QDate(2025, 3, 10), QTime(9, 45), Qt::LocalTime);
        const QDateTime picnicAsLocal(QDate(2025, 3, 15), QTime(12, 0), Qt::LocalTime);
        QCOMPARE(starts.value("review|"), reviewAsLocal);
        QCOMPARE(starts.value("picnic|"), picnicAsLocal);

        const QLocale locale;
        // Builds one item of the report: the title and the start converted to the machine's zone,
        // in the short format of the default locale.
        const auto at = [&locale](const QString &title, const QDateTime &start) {
            return QStringLiteral("\"%1\" at %2").arg(title, locale.toString(start.toLocalTime(), QLocale::ShortFormat));
        };
        // Only "picnic" is new; the other four update stored events. The note on events read as
        // local time comes first and the one on the calendar's own definition second, each listing
        // its events in the order of the file.
        const QString expected =
            QStringLiteral("Imported 1 and updated 4 in %1.").arg(label) + QStringLiteral("\n\n")
            + QStringLiteral("2 event(s) name a time zone that \"family.ics\" does not define (\"%1\"); their times "
                             "were read as this computer's local time: %2; %3.")
                  .arg(acmeZone, at("review", reviewAsLocal), at("picnic", picnicAsLocal))
            + QStringLiteral("\n")
            + QStringLiteral("3 existing event(s) name a time zone that \"family.ics\" does not define (\"%1\"); "
                             "their times were read in that zone as the calendar already defined it: %2; %3; %4.")
                  .arg(acmeZone, at("standup", firstStarts.value("standup|")), at("daily", firstStarts.value("daily|")),
                       at("daily", firstStarts.value("daily|20250311T084500Z")));
        QCOMPARE(queue->messageBox()->windowTitle(), QStringLiteral("Import notes"));
        QCOMPARE(queue->messageBox()->text(), expected);
        QCOMPARE(queue->messageBox()->icon(), QMessageBox::Warning);
        queue->messageBox()->accept();
        QTRY_COMPARE(finished.size(), 2);
    }

    // Tasks are not imported; the report says how many the file held.
    void tasksAreLeftOut_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // The text keeps %1 for the calendar's label, which is known only once the test has opened
        // its state.
        QTest::newRow("beside events") << QStringList{"a", "b"} << "Import notes"
                                       << "Imported 2 events into %1.\n\n3 task(s) in \"tasks.ics\" were not "
                                          "imported: only events are imported.";
        // Without events there is no calendar to choose, so the note on the tasks is appended to
        // the message that nothing was found.
        QTest::newRow("tasks only") << QStringList{} << "Nothing to import"
                                    << "No events found in \"tasks.ics\". 3 task(s) in \"tasks.ics\" were not "
                                       "imported: only events are imported.";
    }

    void tasksAreLeftOut()
    {
        QFETCH(QStringList, events);
        QFETCH(QString, title);
        QFETCH(QString, text);
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        const QString label = personalLabel(state);
        // Three tasks (one with an alarm, whose own lines end in the middle); one VTODO without
        // a UID and one that never ends are no tasks.
        const QString tasks = QStringLiteral(
            "BEGIN:VTODO\r\nUID:t1\r\nSUMMARY:Buy milk\r\nEND:VTODO\r\n"
            "BEGIN:VTODO\r\nSUMMARY:No uid\r\nEND:VTODO\r\n"
            "BEGIN:VTODO\r\nUID:t2\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
            "SUMMARY:Call\r\nEND:VTODO\r\n"
            "BEGIN:VTODO\r\nUID:t3\r\nDUE:20250310T090000Z\r\nEND:VTODO\r\n"
            "BEGIN:VTODO\r\nUID:t4\r\n");
        QByteArray bytes = calendarWith(events);
        // Placed directly before END:VCALENDAR, so the last task, which has no END:VTODO, runs
        // into the end of the calendar. It has to stay last, or the tasks after it would be
        // affected too.
        bytes.insert(bytes.indexOf("END:VCALENDAR"), tasks.toUtf8());
        const QString path = writeFile(QStringLiteral("tasks.ics"), bytes);
        IcsImportQueue *queue = window->importQueue();
        QSignalSpy finished(queue, &IcsImportQueue::importFinished);
        window->importIcsFromCommand(path);
        // The prompt counts events only: 2, although three complete tasks are in the file as well.
        // With no events the test expects the message box directly.
        if (!events.isEmpty()) {
            QTRY_VERIFY(queue->chooser());
            QCOMPARE(queue->chooser()->promptLabel()->text(), QStringLiteral("Import 2 events from \"tasks.ics\" into:"));
            queue->chooser()->accept();
        }
        QTRY_VERIFY_WITH_TIMEOUT(queue->messageBox(), 20000);
        QCOMPARE(queue->messageBox()->windowTitle(), title);
        QCOMPARE(queue->messageBox()->text(), text.contains(QStringLiteral("%1")) ? text.arg(label) : text);
        // Leaving tasks out is expected behaviour, so the box informs, whereas damage and
        // undefined zones are shown as warnings.
        QCOMPARE(queue->messageBox()->icon(), QMessageBox::Information);
        queue->messageBox()->accept();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(state->events->getForCalendar(personal).size(), events.size());
    }

    // In English, as the application reads: the notes on undefined zones give each start in the
    // user's clock, named by its pass on the night New York's clock goes back, and their
    // sentences agree with the count, as does the note on the tasks left out.
    void notesInTheUsersClock_data()
    {
        QTest::addColumn<bool>("twentyFourHour");
        QTest::addColumn<bool>("several");
        QTest::addColumn<QString>("expected");
        // The placeholder %1 stays open for the calendar's label, and the higher numbers are
        // filled in below with times as the clock shows them. This text has one event of each sort
        // and uses only %2 and %3.
        const QString one = QStringLiteral(
            "Imported 1 and updated 1 in %1.\n\n"
            "1 event names a time zone that \"roster.ics\" does not define (\"Night Desk Time\"); its time was read "
            "as this computer's local time: \"Night shift handover\" at 11/7/27 %2.\n"
            "1 existing event names a time zone that \"roster.ics\" does not define (\"Night Desk Time\"); its time "
            "was read in that zone as the calendar already defined it: \"Server patch window\" at 11/7/27 %3.\n\n"
            "1 task in \"roster.ics\" was not imported: only events are imported.");
        const QString several = QStringLiteral(
            "Imported 2 and updated 2 in %1.\n\n"
            "2 events name a time zone that \"roster.ics\" does not define (\"Night Desk Time\"); their times were "
            "read as this computer's local time: \"Night shift handover\" at 11/7/27 %2; \"Lunch\" at 11/7/27 %4.\n"
            "2 existing events name a time zone that \"roster.ics\" does not define (\"Night Desk Time\"); their "
            "times were read in that zone as the calendar already defined it: \"Server patch window\" at 11/7/27 "
            "%3; \"Morning briefing\" at 11/7/27 %5.\n\n"
            "2 tasks in \"roster.ics\" were not imported: only events are imported.");
        // The starts as the clock shows them: the first and the second 01:30, then noon and 08:00.
        const QStringList twelve{"1:30 AM EDT", "1:30 AM EST", "12:00 PM", "8:00 AM"};
        const QStringList twentyFour{"01:30 EDT", "01:30 EST", "12:00", "08:00"};
        // Replaces %2 for the first time, %3 for the second and so on, and leaves %1 alone. Times
        // without a placeholder, such as the last two in the singular text, have no effect.
        const auto filled = [](QString text, const QStringList &times) {
            for (qsizetype i = 0; i < times.size(); ++i)
                text.replace(QStringLiteral("%%1").arg(i + 2), times.at(i));
            return text;
        };
        QTest::newRow("one, 12-hour") << false << false << filled(one, twelve);
        QTest::newRow("one, 24-hour") << true << false << filled(one, twentyFour);
        QTest::newRow("several, 12-hour") << false << true << filled(several, twelve);
        QTest::newRow("several, 24-hour") << true << true << filled(several, twentyFour);
    }

    void notesInTheUsersClock()
    {
        QFETCH(bool, twentyFourHour);
        QFETCH(bool, several);
        QFETCH(QString, expected);
        const MachineZone zone("America/New_York");
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        EnglishPluralTranslator plurals;
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/i18n/calendar_en.qm")));
        // Qt asks the translator installed last first, so the English catalogue is consulted
        // before the plural rules. Both are installed before the window opens, so its texts are
        // built with them.
        QCoreApplication::installTranslator(&plurals);
        QCoreApplication::installTranslator(&english);
        // The guard is declared after the translators and before the fixture. The window therefore
        // goes first, then the translators are removed, and only then are the translator objects
        // destroyed.
        const auto restore = qScopeGuard([&] {
            QCoreApplication::removeTranslator(&english);
            QCoreApplication::removeTranslator(&plurals);
            QLocale::setDefault(before);
        });
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        QVERIFY(state->preferences->set(QStringLiteral("ui/timeFormat"), twentyFourHour ? "24" : "12"));
        const QString label = personalLabel(state);
        // A zone five hours west of UTC all year: its 01:30 on 7 November 2027 is New York's
        // second 01:30, the one after the clock went back.
        const QString deskZone = QStringLiteral("Night Desk Time");
        // A single STANDARD part with the same offset before and after, so the zone has no change
        // of clocks and 01:30 in it is 06:30 UTC on any day.
        const QString deskDefinition = QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:%1\r\nBEGIN:STANDARD\r\n"
                                                      "DTSTART:19700101T000000\r\nTZOFFSETFROM:-0500\r\n"
                                                      "TZOFFSETTO:-0500\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n")
                                           .arg(deskZone);
        // Both 01:30 events have the same wall time but are read differently. This one uses the
        // stored zone and falls at 06:30 UTC, shown as EST; the handover below is read as New York
        // time, where the first 01:30 is taken, 05:30 UTC and shown as EDT.
        QStringList stored{"Server patch window|" + deskZone + "|20271107T013000"};
        QStringList roster{"Night shift handover|" + deskZone + "|20271107T013000"};
        QString tasks = QStringLiteral("BEGIN:VTODO\r\nUID:t1\r\nSUMMARY:Swap badges\r\nEND:VTODO\r\n");
        if (several) {
            stored << "Morning briefing|" + deskZone + "|20271107T080000";
            roster << "Lunch|" + deskZone + "|20271107T120000";
            tasks += QStringLiteral("BEGIN:VTODO\r\nUID:t2\r\nSUMMARY:Log hours\r\nEND:VTODO\r\n");
        }
        const QString shift = writeFile(QStringLiteral("shift.ics"), zonedCalendar(deskDefinition, stored));
        // The second file repeats the stored events without the zone's definition and puts the new
        // ones before them, so one import produces both zone notes as well as the note on tasks.
        const QString rosterPath =
            writeFile(QStringLiteral("roster.ics"), zonedCalendar(QString(), roster + stored, tasks));
        IcsImportQueue *queue = window->importQueue();
        QSignalSpy finished(queue, &IcsImportQueue::importFinished);

        window->importIcsFromCommand(shift);
        QTRY_VERIFY(queue->chooser());
        queue->chooser()->accept();
        QTRY_COMPARE(finished.size(), 1);
        // The first file defines its zone and holds no tasks, so the import must end without a
        // box.
        QVERIFY(!queue->messageBox());

        window->importIcsFromCommand(rosterPath);
        QTRY_VERIFY(queue->chooser());
        queue->chooser()->accept();
        QTRY_VERIFY_WITH_TIMEOUT(queue->messageBox(), 20000);
        // The times are already filled in, so %1 is the only placeholder left for arg to replace.
        QCOMPARE(queue->messageBox()->text(), expected.arg(label));
        queue->messageBox()->accept();
        QTRY_COMPARE(finished.size(), 2);
    }

    void preselection_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("expected");
        // Calendars by label: "Acc / Alpha" (read-only), "Acc / Beta", "Acc / Gamma" (default flag).
        QTest::newRow("nothing stored: the flagged default") << QStringList{} << "gamma";
        QTest::newRow("stored default") << QStringList{"ui/defaultCalendarId=beta"} << "beta";
        // "alpha" exists but is read-only and so is not among the choices. The selection then
        // falls to the first item, not to the flagged default.
        QTest::newRow("read-only default: the first item") << QStringList{"ui/defaultCalendarId=alpha"} << "beta";
        // The stored value asks for the calendar used last, and none is recorded. Unlike a stored
        // id that cannot be offered, this falls back to the flagged default.
        QTest::newRow("last used, none yet: the flagged default")
            << QStringList{"ui/defaultCalendarId=__last_used__"} << "gamma";
        QTest::newRow("last used") << QStringList{"ui/defaultCalendarId=__last_used__", "ui/lastUsedEventCalendarId=beta"}
                                   << "beta";
        QTest::newRow("gone calendar: the first item") << QStringList{"ui/defaultCalendarId=gone"} << "beta";
    }

    void preselection()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, expected);
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        // Removes the calendars the state came with, so the list of choices and its first item
        // depend only on the three inserted below.
        for (const Calendar &calendar : state->calendars->getAll())
            QVERIFY(state->calendars->hardDelete(calendar.id));
        Account account;
        account.id = QStringLiteral("acc");
        account.name = QStringLiteral("Acc");
        account.type = AccountKind::CalDav;
        account.createdAt = QDateTime::currentDateTimeUtc();
        account.updatedAt = account.createdAt;
        QVERIFY(state->accounts->insert(account));
        // Inserted in neither label order nor its reverse, so the order checked below must come
        // from sorting. The flagged default is last by label, which keeps it apart from the first
        // item.
        QVERIFY(state->calendars->insert(makeCalendar(QStringLiteral("gamma"), account.id, QStringLiteral("Gamma"), false, true)));
        QVERIFY(state->calendars->insert(makeCalendar(QStringLiteral("alpha"), account.id, QStringLiteral("Alpha"), true)));
        QVERIFY(state->calendars->insert(makeCalendar(QStringLiteral("beta"), account.id, QStringLiteral("Beta"))));
        // Split at the first equals sign, with the preference key before it and the whole rest as
        // its value.
        for (const QString &setting : settings)
            QVERIFY(state->preferences->set(setting.section(u'=', 0, 0), setting.section(u'=', 1)));

        const QHash<QString, QString> accountNames{{account.id, account.name}};
        // The same list goes to the dialog and to the preselection, so the calendar picked in
        // advance is one the box can show.
        const QList<Calendar> choices = importCalendarChoices(state->calendars->getAll(), accountNames);
        IcsImportDialog dialog(QStringLiteral("x.ics"), 2, choices, accountNames,
                               preselectedImportCalendar(state->preferences, choices));
        QStringList items;
        for (int i = 0; i < dialog.calendarBox()->count(); ++i)
            items << dialog.calendarBox()->itemText(i);
        // The read-only calendar is absent and the rest are sorted by label. The extra parentheses
        // are needed because the macro would otherwise split its arguments at the comma inside the
        // braces.
        QCOMPARE(items, (QStringList{"Acc / Beta", "Acc / Gamma"}));
        QCOMPARE(dialog.chosenCalendarId(), expected);
        QCOMPARE(dialog.minimumWidth(), 480);
    }
};

// The class with Q_OBJECT is defined in a source file, so the generated moc code has to be
// included here, after the definition it refers to.
CALENDAR_TEST_MAIN(TestIcsImportWindow)
#include "tst_icsimportwindow.moc"
