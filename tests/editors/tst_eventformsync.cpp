// The event form's saves as a CalDAV server sees them: events are pulled from Radicale, edited
// or made in the form, synced, and the server's resources are fetched and read back.
#include "app/calendarchanges.h"
#include "app/undostack.h"
#include "caldav/caldavsyncclient.h"
#include "editors/eventformdialog.h"
#include "editors/recurrenceeditdialog.h"
#include "model/icalreader.h"
#include "model/recurrence.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "storage/templaterepository.h"
#include "support/machinezone.h"
#include "support/modalscript.h"
#include "support/radicaleserver.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"
#include "views/datetimepicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>

#include <memory>

namespace {

// The same pair is registered with the server, given to the sync client and sent by send(). The
// user name must not contain a colon, since Basic authentication splits the pair at the first one.
const QString user = QStringLiteral("alice");
const QString password = QStringLiteral("wonder land");

// A resource as another client put it on the server: the fields the form shows and what it
// does not (an X- property, an alarm, an attendee, an exception date).
const QString kServerText = QStringLiteral(
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other client//EN\r\n"
    "BEGIN:VEVENT\r\nUID:weekly-review@other.example\r\nDTSTAMP:20260101T000000Z\r\nSEQUENCE:1\r\n"
    "DTSTART:20260302T160000Z\r\nDTEND:20260302T170000Z\r\nSUMMARY:Weekly review\r\n"
    "DESCRIPTION:Numbers and blockers\r\nLOCATION:Room 3\r\nRRULE:FREQ=WEEKLY;COUNT=10\r\n"
    "EXDATE:20260316T160000Z\r\nX-OTHER-CLIENT-TAG:keep-me\r\n"
    "ATTENDEE;CN=Ana;PARTSTAT=ACCEPTED:mailto:ana@example.com\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nDESCRIPTION:Review soon\r\nEND:VALARM\r\n"
    "END:VEVENT\r\nEND:VCALENDAR\r\n");

// The search covers nested children and needs both the type and the object name to match. A
// missing child ends the whole test program through qFatal, so callers use the result without a
// null check.
template <typename T> T *child(QWidget &parent, const char *name)
{
    T *widget = parent.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

// This expects the dialog to have a button box with an OK button. Clicking a disabled button does
// nothing, so callers check result() afterwards where the save matters.
void pressOk(QDialog &dialog)
{
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}

// The unfolded property lines of an iCalendar text.
QStringList unfoldedLines(const QString &text)
{
    // iCalendar folds long lines with a line break followed by a space or tab. Removing both joins
    // "SUMM", break, space, "ARY:x" to "SUMMARY:x", so that whole lines can be compared.
    QString unfolded = text;
    unfolded.replace(QStringLiteral("\r\n "), QString()).replace(QStringLiteral("\r\n\t"), QString());
    return unfolded.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Comparing the start alone suits properties whose parameters may come back in another order, such
// as ATTENDEE.
bool hasLine(const QStringList &lines, const QString &start)
{
    return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.startsWith(start); });
}

} // namespace

// Each test starts its own server, fills the temporary database through sync(), edits in the form
// and syncs again. The result is then read with plain HTTP requests past the sync client, so a
// mistake in the client's own view of the server cannot hide.
class TestEventFormSync : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void titleEditKeepsWhatTheServerHolds();
    void pullWhileTheFormIsOpenIsKept();
    void newEventReachesTheServerWhole();
    void moveLeavesTheObjectOnlyInTheNewCalendar();
    void newSeriesKeepsItsWallClock_data();
    void newSeriesKeepsItsWallClock();

private:
    bool startRadicale();
    void addCalendar(const QString &id, const QString &collection);
    // Puts the other client's series (kServerText) into the server's "home" collection and pulls
    // it into the calendar "home": the rows pulled, none when a step failed.
    QList<Event> pullServerSeries();
    bool sync(const QString &calendarId);
    int put(const QString &collection, const QString &name, const QString &text);
    // GET of a resource by its path on the server: the status and the body.
    std::pair<int, QString> fetch(const QString &href);
    // The paths of the resources of a collection.
    QStringList resources(const QString &collection);
    // The caller owns the reply and has to delete it. The callers here wrap it in a unique_ptr at
    // once.
    QNetworkReply *send(QNetworkRequest request, const QByteArray &verb, const QByteArray &body);
    EventFormParts parts();

    // The members that are pointed to come before those that hold the pointers, so destruction
    // from the last to the first is in order too.
    std::unique_ptr<TempDatabase> m_database;
    std::unique_ptr<AccountRepository> m_accounts;
    std::unique_ptr<CalendarRepository> m_calendars;
    std::unique_ptr<EventRepository> m_events;
    std::unique_ptr<TaskRepository> m_tasks;
    std::unique_ptr<TemplateRepository> m_templates;
    std::unique_ptr<PreferencesRepository> m_preferences;
    std::unique_ptr<FilterRuleRepository> m_filterRules;
    std::unique_ptr<UndoStack> m_undo;
    std::unique_ptr<CalendarChanges> m_changes;
    // Empty until the first sync() of a test, and emptied again by cleanup().
    std::unique_ptr<CalDavSyncClient> m_client;
    std::unique_ptr<RadicaleServer> m_radicale;
    // Unlike the other members this one is not renewed between tests. send() sets the login on
    // each request, so it does not depend on anything the manager remembers.
    QNetworkAccessManager m_network;
};

// This prepares the local side. The server is left to startRadicale(), whose result lets a test
// stop early.
void TestEventFormSync::init()
{
    m_database = std::make_unique<TempDatabase>();
    QVERIFY(m_database->isValid());
    m_accounts = std::make_unique<AccountRepository>(m_database->database());
    m_calendars = std::make_unique<CalendarRepository>(m_database->database());
    m_events = std::make_unique<EventRepository>(m_database->database());
    m_tasks = std::make_unique<TaskRepository>(m_database->database());
    m_templates = std::make_unique<TemplateRepository>(m_database->database());
    m_preferences = std::make_unique<PreferencesRepository>(m_database->database());
    m_filterRules = std::make_unique<FilterRuleRepository>(m_database->database());
    m_undo = std::make_unique<UndoStack>();
    // The changes object keeps plain pointers to the stores and the undo stack, so these must
    // exist first.
    m_changes = std::make_unique<CalendarChanges>(
        CalendarStores{m_events.get(), m_tasks.get(), m_calendars.get(), m_accounts.get(), m_filterRules.get()},
        m_undo.get());
    Account account;
    // addCalendar() names this id as the owner of its calendars, so the two have to stay equal.
    account.id = QStringLiteral("acc");
    account.name = QStringLiteral("Server");
    account.type = AccountKind::CalDav;
    account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
    QVERIFY(m_accounts->insert(account));
}

// The sync client goes first, because it holds pointers to the repositories and was given the
// database. The server goes last, when nothing is left that could talk to it.
void TestEventFormSync::cleanup()
{
    m_client.reset();
    m_changes.reset();
    m_undo.reset();
    m_filterRules.reset();
    m_preferences.reset();
    m_templates.reset();
    m_tasks.reset();
    m_events.reset();
    m_calendars.reset();
    m_accounts.reset();
    m_database.reset();
    m_radicale.reset();
}

// A series another client stored, with what the form does not show, is renamed in the form:
// the server then holds all of it with the new title.
void TestEventFormSync::titleEditKeepsWhatTheServerHolds()
{
    // A skip or a failure inside the helper does not leave this function, hence the return.
    if (!startRadicale())
        return;
    const QList<Event> pulled = pullServerSeries();
    // One row stands for the whole series, since the text has a rule but no changed occurrence. An
    // empty list means that the pull failed.
    QCOMPARE(pulled.size(), 1);

    EventFormDialog form(parts(), pulled.first());
    child<QLineEdit>(form, "titleEdit")->setText(QStringLiteral("Weekly review, moved online"));
    pressOk(form);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(sync(QStringLiteral("home")));
    // No row may be left waiting for upload, otherwise the server's text below could be older than
    // the edit.
    QVERIFY(m_events->getPending(QStringLiteral("home")).isEmpty());

    // The path is the one the pull recorded, so this also shows that the edit went to the existing
    // resource and not to a second one.
    const auto [status, text] = fetch(pulled.first().href);
    QCOMPARE(status, 200);
    const QStringList lines = unfoldedLines(text);
    // The comma in the title is escaped in iCalendar text, so the line reads "moved" with a
    // backslash and a comma after it. The other lines must match in full what the other client
    // wrote.
    for (const QString &line : {QStringLiteral("SUMMARY:Weekly review\\, moved online"),
                                QStringLiteral("DESCRIPTION:Numbers and blockers"), QStringLiteral("LOCATION:Room 3"),
                                QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=10"), QStringLiteral("EXDATE:20260316T160000Z"),
                                QStringLiteral("X-OTHER-CLIENT-TAG:keep-me"), QStringLiteral("TRIGGER:-PT15M"),
                                QStringLiteral("UID:weekly-review@other.example")})
        QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral(" missing in\n") + text));
    // The parameters of the attendee may be written in another order, so the property name and the
    // address are checked apart.
    QVERIFY2(hasLine(lines, QStringLiteral("ATTENDEE;")) && text.contains(QLatin1String("mailto:ana@example.com")),
             qPrintable(text));
    // The counts catch a save that adds its own event, alarm or stamp beside those of the other
    // client instead of replacing them.
    QCOMPARE(text.count(QStringLiteral("BEGIN:VEVENT")), 1);
    QCOMPARE(text.count(QStringLiteral("BEGIN:VALARM")), 1);
    QCOMPARE(text.count(QStringLiteral("DTSTAMP")), 1);
    const QList<Event> onServer = parseIcsEvents(text);
    QCOMPARE(onServer.size(), 1);
    QCOMPARE(onServer.first().startTime, QDateTime(QDate(2026, 3, 2), QTime(16, 0), Qt::UTC));
    // The other client stored SEQUENCE:1. The edit has to raise it, so that other clients can tell
    // the newer state.
    QVERIFY(onServer.first().sequence > 1);
}

// Another client moves the meeting to another room while the user renames it in the open form,
// and a pull brings the room in: the save keeps both, here and on the server.
void TestEventFormSync::pullWhileTheFormIsOpenIsKept()
{
    if (!startRadicale())
        return;
    const QList<Event> pulled = pullServerSeries();
    QCOMPARE(pulled.size(), 1);

    // The form is opened on the row as it was first pulled, with Room 3. The later pull changes
    // the stored row, not this copy.
    EventFormDialog form(parts(), pulled.first());
    form.show();
    child<QLineEdit>(form, "titleEdit")->setText(QStringLiteral("Weekly review, moved online"));
    // The other client's edit is its old text with a new room and a higher sequence, put under the
    // same resource name.
    QString moved = kServerText;
    moved.replace(QStringLiteral("LOCATION:Room 3"), QStringLiteral("LOCATION:Room 5"))
        .replace(QStringLiteral("SEQUENCE:1"), QStringLiteral("SEQUENCE:2"));
    const int status = put(QStringLiteral("home"), QStringLiteral("weekly-review.ics"), moved);
    // A server may answer the replacement of a resource with either status, so both count as
    // success.
    QVERIFY2(status == 201 || status == 204, qPrintable(QString::number(status)));
    QVERIFY(sync(QStringLiteral("home")));
    // This makes sure that the room has arrived before the save. Otherwise the test could pass
    // without any conflict between form and row.
    QCOMPARE(m_events->getById(pulled.first().id)->location, QStringLiteral("Room 5"));

    // A save that wrote back everything the form was opened with would bring Room 3 back here. The
    // title alone was edited, so the title alone may override the stored row.
    pressOk(form);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    const Event saved = *m_events->getById(pulled.first().id);
    QCOMPARE(saved.title, QStringLiteral("Weekly review, moved online"));
    QCOMPARE(saved.location, QStringLiteral("Room 5"));

    // The first sync brought the room in, this second one takes the merged row out to the server.
    QVERIFY(sync(QStringLiteral("home")));
    QVERIFY(m_events->getPending(QStringLiteral("home")).isEmpty());
    const auto [fetched, text] = fetch(pulled.first().href);
    QCOMPARE(fetched, 200);
    const QStringList lines = unfoldedLines(text);
    for (const QString &line : {QStringLiteral("SUMMARY:Weekly review\\, moved online"), QStringLiteral("LOCATION:Room 5"),
                                QStringLiteral("X-OTHER-CLIENT-TAG:keep-me")})
        QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral(" missing in\n") + text));
}

// A new event with every field the form has: the server holds all of them.
void TestEventFormSync::newEventReachesTheServerWhole()
{
    if (!startRadicale())
        return;
    // With a single calendar in the database the new event has one place to go, so the test picks
    // none in the form.
    addCalendar(QStringLiteral("home"), QStringLiteral("home"));

    EventFormDialog form(parts(), std::nullopt);
    // The second argument is the length in minutes: 14:00 and 45 give the end of 14:45 that is
    // checked below.
    form.setStart(QDateTime(QDate(2026, 3, 12), QTime(14, 0), Qt::UTC), 45);
    // The semicolon has a meaning of its own in iCalendar, as do the comma and line break in the
    // notes. They come back unharmed only if writing and reading escape them alike.
    child<QLineEdit>(form, "titleEdit")->setText(QStringLiteral("Planning; budget & hiring"));
    child<QLineEdit>(form, "locationEdit")->setText(QStringLiteral("Room 7"));
    child<QPlainTextEdit>(form, "notesEdit")->setPlainText(QStringLiteral("Agenda:\n- numbers, plans"));
    // The reminder is left as the form adds it, and the check below expects that to be 15 minutes
    // before the start.
    child<QPushButton>(form, "addReminderButton")->click();
    child<QPushButton>(form, "addAttendeeButton")->click();
    // Typed keys make the line edit emit textEdited as for a user, which setText() does not.
    QTest::keyClicks(child<QLineEdit>(form, "attendeeEmail"), QStringLiteral("bo@example.com"));
    QTest::keyClicks(child<QLineEdit>(form, "attendeeName"), QStringLiteral("Bo"));
    pressOk(form);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(sync(QStringLiteral("home")));

    const QList<Event> stored = m_events->getForCalendar(QStringLiteral("home"));
    QCOMPARE(stored.size(), 1);
    // The path is known once the upload is done. With an empty one, fetch() would ask for the
    // server's base address instead of the event.
    QVERIFY(!stored.first().href.isEmpty());
    const auto [status, text] = fetch(stored.first().href);
    QCOMPARE(status, 200);
    // Reading the text back undoes the escaping, so the fields can be compared with what was
    // typed.
    const QList<Event> onServer = parseIcsEvents(text);
    QCOMPARE(onServer.size(), 1);
    const Event &event = onServer.first();
    QCOMPARE(event.uid, stored.first().uid);
    QCOMPARE(event.title, QStringLiteral("Planning; budget & hiring"));
    QCOMPARE(event.location, QStringLiteral("Room 7"));
    QCOMPARE(event.description, QStringLiteral("Agenda:\n- numbers, plans"));
    QCOMPARE(event.startTime, QDateTime(QDate(2026, 3, 12), QTime(14, 0), Qt::UTC));
    QCOMPARE(*event.endTime, QDateTime(QDate(2026, 3, 12), QTime(14, 45), Qt::UTC));
    QCOMPARE(event.reminders.size(), 1);
    QCOMPARE(event.reminders.first().minutesBefore, 15);
    QCOMPARE(event.attendees.size(), 1);
    QCOMPARE(event.attendees.first().email, QStringLiteral("bo@example.com"));
    QCOMPARE(event.attendees.first().name, QStringLiteral("Bo"));
}

// A series moved to another calendar of the server: its object is gone from the old collection
// and held, with its moved occurrence, by the new one.
void TestEventFormSync::moveLeavesTheObjectOnlyInTheNewCalendar()
{
    if (!startRadicale())
        return;
    // Both calendars are stored before the form is built, so that its calendar box can offer
    // "work".
    addCalendar(QStringLiteral("home"), QStringLiteral("home"));
    addCalendar(QStringLiteral("work"), QStringLiteral("work"));
    // A second VEVENT with the same UID goes in before the end of the calendar. It moves the
    // second weekly occurrence, 9 March at 16:00 UTC, to 18:00 and gives it a title of its own.
    QString withOverride = kServerText;
    withOverride.replace(QStringLiteral("END:VCALENDAR\r\n"),
                         QStringLiteral("BEGIN:VEVENT\r\nUID:weekly-review@other.example\r\n"
                                        "RECURRENCE-ID:20260309T160000Z\r\nDTSTAMP:20260101T000000Z\r\n"
                                        "DTSTART:20260309T180000Z\r\nDTEND:20260309T190000Z\r\n"
                                        "SUMMARY:Weekly review (late)\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
    QCOMPARE(put(QStringLiteral("home"), QStringLiteral("weekly-review.ics"), withOverride), 201);
    QVERIFY(sync(QStringLiteral("home")));
    QVERIFY(sync(QStringLiteral("work")));
    const QList<Event> pulled = m_events->getForCalendar(QStringLiteral("home"));
    QCOMPARE(pulled.size(), 2);
    // The pull gives two rows in no promised order. The series is the one without a recurrence id,
    // as that key marks a changed occurrence.
    const auto master = std::find_if(pulled.cbegin(), pulled.cend(), [](const Event &e) { return e.recurrenceId.isEmpty(); });
    QVERIFY(master != pulled.cend());

    EventFormDialog form(parts(), *master);
    auto *calendar = child<QComboBox>(form, "calendarCombo");
    // findData() returns -1 for an unknown calendar, which would clear the choice. The counts at
    // the end would then not come out.
    calendar->setCurrentIndex(calendar->findData(QStringLiteral("work")));
    pressOk(form);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // The move touches two collections: the object has to leave "home" and to arrive in "work".
    // Each calendar is synced on its own, so it takes both calls.
    QVERIFY(sync(QStringLiteral("home")));
    QVERIFY(sync(QStringLiteral("work")));
    QVERIFY(m_events->getPending(QStringLiteral("home")).isEmpty());
    QVERIFY(m_events->getPending(QStringLiteral("work")).isEmpty());

    // master points into the list pulled before the move, so its path is still the old one, where
    // the server must now find nothing.
    QCOMPARE(fetch(master->href).first, 404);
    QVERIFY(resources(QStringLiteral("home")).isEmpty());
    const QStringList moved = resources(QStringLiteral("work"));
    // CalDAV keeps a series and its changed occurrences in one resource, as they share a UID. Two
    // rows must therefore arrive as one path.
    QCOMPARE(moved.size(), 1);
    const auto [status, text] = fetch(moved.first());
    QCOMPARE(status, 200);
    const QList<Event> onServer = parseIcsEvents(text);
    QCOMPARE(onServer.size(), 2);
    QStringList titles;
    for (const Event &event : onServer)
        titles.append(event.title);
    // Sorting removes the order in which the two events stand in the text.
    titles.sort();
    QCOMPARE(titles, (QStringList{"Weekly review", "Weekly review (late)"}));
    QCOMPARE(onServer.at(0).uid, onServer.at(1).uid);
    QCOMPARE(m_events->getForCalendar(QStringLiteral("home")).size(), 0);
    QCOMPARE(m_events->getForCalendar(QStringLiteral("work")).size(), 2);
}

void TestEventFormSync::newSeriesKeepsItsWallClock_data()
{
    QTest::addColumn<QByteArray>("zone");
    for (const char *zone : {"UTC", "Asia/Tokyo", "America/New_York", "Europe/Berlin", "Pacific/Auckland"})
        QTest::newRow(zone) << QByteArray(zone);
}

// A daily 10:00 series of 60 from 1 March entered in the form, in zones east and west of UTC and
// across their clock changes (New York on 8 March, Berlin on 29 March, Auckland on 5 April):
// every occurrence shows at 10:00 here, the server gets the start on the zone's clock with the
// zone's description, and what the server holds repeats at 10:00 as well.
void TestEventFormSync::newSeriesKeepsItsWallClock()
{
    QFETCH(QByteArray, zone);
    // Local date-times from here on are read in this zone, those of the form as well as those of
    // the comparison. The object must therefore come before them and live to the end of the test.
    const MachineZone machine(zone);
    if (!startRadicale())
        return;
    addCalendar(QStringLiteral("home"), QStringLiteral("home"));

    const QDate first(2026, 3, 1);
    EventFormDialog form(parts(), std::nullopt);
    // No zone is given, so this is 10:00 on the machine's clock. In Berlin that is 09:00 UTC, in
    // Tokyo 01:00 UTC.
    form.setStart(QDateTime(first, QTime(10, 0)), 30);
    child<QLineEdit>(form, "titleEdit")->setText(QStringLiteral("Standup"));
    ModalScript script;
    script.then([] {
        auto *editor = ModalScript::modal<RecurrenceEditDialog>();
        if (!editor)
            return false;
        // The first entry has to be the daily one, since the expected list below has an entry for
        // every day.
        child<QComboBox>(*editor, "frequencyCombo")->setCurrentIndex(0);
        child<QRadioButton>(*editor, "endAfter")->setChecked(true);
        child<QSpinBox>(*editor, "countSpin")->setValue(60);
        pressOk(*editor);
        return true;
    });
    script.start();
    child<QPushButton>(form, "repeatButton")->click();
    QVERIFY(script.finished());
    pressOk(form);
    QCOMPARE(form.result(), int(QDialog::Accepted));

    QStringList expected;
    // The 60 days run from 1 March to 29 April and so cross the changes in all three zones that
    // have one. The list is built from dates and a fixed time, so no offset can slip in.
    for (int day = 0; day < 60; ++day)
        expected.append(first.addDays(day).toString(Qt::ISODate) + QStringLiteral(" 10:00"));
    // The window of 90 days is longer than the series, so an occurrence too many would show as
    // well. Year-first text sorts in the order of time.
    const auto shown = [first](const QList<Event> &rows) {
        QStringList starts;
        for (const Event &occurrence : expandRecurrences(rows, QDateTime(first, QTime(0, 0)), QDateTime(first.addDays(90), QTime(0, 0))))
            starts.append(occurrence.startTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        starts.sort();
        return starts;
    };
    const QList<Event> stored = m_events->getForCalendar(QStringLiteral("home"));
    QCOMPARE(stored.size(), 1);
    // The zone's name has to be stored with the row, because a start in UTC alone does not tell at
    // which dates the clock changes.
    QCOMPARE(stored.first().timezone, QString::fromLatin1(zone));
    // A Berlin series repeated at a fixed 09:00 UTC would show at 11:00 from 29 March on and
    // differ from the list here.
    QCOMPARE(shown(stored), expected);

    QVERIFY(sync(QStringLiteral("home")));
    // The row is read again because stored was taken before the sync and does not have the path
    // yet.
    const auto [status, text] = fetch(m_events->getById(stored.first().id)->href);
    QCOMPARE(status, 200);
    const QStringList lines = unfoldedLines(text);
    // UTC has no clock changes, so its start is written with a Z and without a zone reference.
    if (zone == "UTC") {
        QVERIFY2(lines.contains(QStringLiteral("DTSTART:20260301T100000Z")), qPrintable(text));
    } else {
        QVERIFY2(lines.contains(QStringLiteral("DTSTART;TZID=%1:20260301T100000").arg(QString::fromLatin1(zone))),
                 qPrintable(text));
        // A TZID parameter needs a zone description of the same name in the text. This line is the
        // name inside that description, not the parameter checked above.
        QVERIFY2(lines.contains(QStringLiteral("TZID:") + QString::fromLatin1(zone)), qPrintable(text));
    }
    // The server's text goes through the same expansion as the stored row, so both are held to the
    // same 60 starts.
    QCOMPARE(shown(parseIcsEvents(text)), expected);
}

// False means that the test is already marked as skipped or failed and the caller has to return at
// once.
bool TestEventFormSync::startRadicale()
{
    if (!RadicaleServer::isAvailable()) {
        // The functions are called directly because the macros QSKIP and QFAIL contain a bare
        // return, which does not compile in a function with a result.
        QTest::qSkip("radicale is not installed (scripts/setup.sh installs it)", __FILE__, __LINE__);
        return false;
    }
    m_radicale = std::make_unique<RadicaleServer>();
    // The user and the collections are set up before the server is started. Both collections are
    // made for every test, also where one is enough.
    m_radicale->addUser(user, password);
    for (const char *collection : {"home", "work"}) {
        m_radicale->addCalendar(user, QString::fromLatin1(collection), QString::fromLatin1(collection), QString(),
                                {QStringLiteral("VEVENT"), QStringLiteral("VTODO")});
    }
    if (!m_radicale->start()) {
        QTest::qFail(qPrintable(m_radicale->errorString()), __FILE__, __LINE__);
        return false;
    }
    return true;
}

// This adds the local row alone. The collection must be one that startRadicale() made, and the
// server object must exist, because the address comes from it.
void TestEventFormSync::addCalendar(const QString &id, const QString &collection)
{
    Calendar calendar;
    calendar.id = id;
    calendar.accountId = QStringLiteral("acc");
    calendar.url = m_radicale->collectionUrl(user, collection).toString();
    calendar.name = id;
    calendar.color = QStringLiteral("#33B679");
    calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
    // A failure here returns from this helper and not from the test, which goes on but counts as
    // failed.
    QVERIFY(m_calendars->insert(calendar));
}

QList<Event> TestEventFormSync::pullServerSeries()
{
    addCalendar(QStringLiteral("home"), QStringLiteral("home"));
    // The server is new for each test, so the resource must be created (201) and not replaced. On
    // any other outcome the empty list makes the caller's size check fail.
    if (put(QStringLiteral("home"), QStringLiteral("weekly-review.ics"), kServerText) != 201
        || !sync(QStringLiteral("home")))
        return {};
    return m_events->getForCalendar(QStringLiteral("home"));
}

bool TestEventFormSync::sync(const QString &calendarId)
{
    // The client is made on first use and kept for the later syncs of the same test.
    if (!m_client) {
        m_client = std::make_unique<CalDavSyncClient>(CalDavSyncStores{
            m_database->database(), m_events.get(), m_tasks.get(), m_calendars.get(), m_accounts.get()});
    }
    // The spies are connected before the sync starts, so a signal sent at once is not missed.
    QSignalSpy completed(m_client.get(), &CalDavSyncClient::calendarSyncCompleted);
    QSignalSpy failed(m_client.get(), &CalDavSyncClient::calendarSyncFailed);
    // The calendar is read anew for each sync, so the client gets its row as it is stored now. The
    // id must exist, as the result is dereferenced unchecked.
    m_client->syncCalendar(*m_calendars->getById(calendarId), QString(), user, password, QString());
    // Either signal ends the wait, so a failed sync does not use up the 20 seconds. If neither
    // arrives in that time the sync counts as failed.
    if (!QTest::qWaitFor([&] { return completed.size() + failed.size() > 0; }, 20000))
        return false;
    if (!failed.isEmpty())
        qWarning() << "sync failed:" << failed.first().at(1).toString();
    return !completed.isEmpty();
}

QNetworkReply *TestEventFormSync::send(QNetworkRequest request, const QByteArray &verb, const QByteArray &body)
{
    // The login is sent with the first request, so no round of refusal and retry is needed.
    request.setRawHeader("Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64());
    QNetworkReply *reply = m_network.sendCustomRequest(request, verb, body);
    // The wait runs the event loop, which the network access needs. After 10 seconds the
    // unfinished reply is returned all the same; without an answer its status attribute is empty
    // and reads as 0.
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
        qWarning() << verb << request.url() << "did not finish";
    return reply;
}

int TestEventFormSync::put(const QString &collection, const QString &name, const QString &text)
{
    // The name is resolved against the collection, which works while the collection's address ends
    // in a slash. Without it the name would replace the last part of the path.
    QNetworkRequest request(m_radicale->collectionUrl(user, collection).resolved(QUrl(name)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/calendar; charset=utf-8"));
    std::unique_ptr<QNetworkReply> reply(send(request, "PUT", text.toUtf8()));
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

std::pair<int, QString> TestEventFormSync::fetch(const QString &href)
{
    // The href is resolved against the server's base address, so a path as stored in the href of
    // an event or returned by resources() can be passed as it is.
    std::unique_ptr<QNetworkReply> reply(send(QNetworkRequest(m_radicale->baseUrl().resolved(QUrl(href))), "GET", {}));
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), QString::fromUtf8(reply->readAll())};
}

QStringList TestEventFormSync::resources(const QString &collection)
{
    QNetworkRequest request(m_radicale->collectionUrl(user, collection));
    // Depth 1 asks for the collection and its direct members, which is enough to list the events.
    request.setRawHeader("Depth", "1");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/xml; charset=utf-8"));
    std::unique_ptr<QNetworkReply> reply(send(
        request, "PROPFIND",
        QByteArrayLiteral("<?xml version=\"1.0\"?><propfind xmlns=\"DAV:\"><prop><getetag/></prop></propfind>")));
    const QString body = QString::fromUtf8(reply->readAll());
    // The namespace prefix is optional because servers choose it freely. The ending .ics leaves
    // out the entry of the collection itself, so an empty collection gives an empty list.
    static const QRegularExpression hrefPattern(QStringLiteral("<(?:[A-Za-z]+:)?href>([^<]+\\.ics)</"));
    QStringList hrefs;
    for (QRegularExpressionMatchIterator it = hrefPattern.globalMatch(body); it.hasNext();)
        hrefs.append(it.next().captured(1));
    return hrefs;
}

EventFormParts TestEventFormSync::parts()
{
    EventFormParts parts;
    parts.calendars = m_calendars.get();
    parts.accounts = m_accounts.get();
    parts.templates = m_templates.get();
    parts.preferences = m_preferences.get();
    // The form's clock is fixed, so what it derives from the current time does not vary between
    // runs.
    parts.now = [] { return QDateTime(QDate(2026, 3, 10), QTime(10, 7)); };
    // A message is logged here and does not fail the test by itself. A save that it stops is
    // noticed by the check of result().
    parts.showMessage = [](QWidget *, QMessageBox::Icon, const QString &title, const QString &text) {
        qWarning() << "message:" << title << text;
    };
    parts.changes = m_changes.get();
    return parts;
}

// The class with Q_OBJECT is defined in this source file, so its generated meta-object code has to
// be included after it.
CALENDAR_TEST_MAIN(TestEventFormSync)
#include "tst_eventformsync.moc"
