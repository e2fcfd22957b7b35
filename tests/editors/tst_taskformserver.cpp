// test-env: TZ=Pacific/Auckland
// A task made in the task form as a CalDAV server sees it: after each sync the resource is
// fetched from Radicale and the VTODO is checked; a move to another server calendar leaves the
// first one and reaches the second.
#include "app/calendarchanges.h"
#include "caldav/caldavsyncclient.h"
#include "editors/recurrenceeditdialog.h"
#include "editors/taskformdialog.h"
#include "model/icalreader.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "support/dialogchildren.h"
#include "support/modalscript.h"
#include "support/portquestions.h"
#include "support/radicaleserver.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"
#include "views/datetimepicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <memory>

namespace {

// The one login of the run: startRadicale() registers it, sync() hands it to the client, and
// fetch() and put() build their Authorization header from it.
const QString user = QStringLiteral("alice");
const QString password = QStringLiteral("wonder land");

// What the server answered for one resource. A status of 0 means that no HTTP answer came, for
// instance because the wait ran out, so it matches no status the tests expect.
struct ServerCopy
{
    int status = 0;
    QString text;
};

} // namespace

// The database, the repositories and the sync client live as long as the test object, so rows from
// one test are still there in the next; the server is made anew by each test. A test calls
// startRadicale(), then addServerAccount(), then addCalendar(), because a calendar takes its URL
// from the running server and names the account.
class TestTaskFormServer : public QObject
{
    Q_OBJECT

private slots:
    void createdAndMovedOnTheServer();
    void priorityPulledWhileOpen();

private:
    // False means the test is already marked as skipped or failed and the caller must return at
    // once. qSkip() and qFail() are called directly because the QSKIP and QFAIL macros contain a
    // bare return, which does not fit a function returning bool.
    bool startRadicale()
    {
        if (!RadicaleServer::isAvailable()) {
            QTest::qSkip("radicale is not installed (scripts/setup.sh installs it)", __FILE__, __LINE__);
            return false;
        }
        m_radicale = std::make_unique<RadicaleServer>();
        m_radicale->addUser(user, password);
        for (const QString &collection : {QStringLiteral("home"), QStringLiteral("work")})
            m_radicale->addCalendar(user, collection, collection, QString(), {QStringLiteral("VEVENT"), QStringLiteral("VTODO")});
        if (!m_radicale->start()) {
            QTest::qFail(qPrintable(m_radicale->errorString()), __FILE__, __LINE__);
            return false;
        }
        return true;
    }

    // Runs one sync to its end and turns the two signals into a result: true for a completed sync,
    // false for a failed one or for silence over 20 seconds. The calendar must exist, as the
    // lookup is dereferenced unchecked.
    bool sync(const QString &calendarId)
    {
        // Built at the first sync and kept for later tests. It is tied to no server: the calendar
        // and the login go in with each call.
        if (!m_client) {
            m_client = std::make_unique<CalDavSyncClient>(
                CalDavSyncStores{m_db.database(), &m_events, &m_tasks, &m_calendars, &m_accounts});
        }
        // Both spies are connected before the sync starts, so a signal sent during the call itself
        // is counted too. New spies per call keep earlier results out.
        QSignalSpy completed(m_client.get(), &CalDavSyncClient::calendarSyncCompleted);
        QSignalSpy failed(m_client.get(), &CalDavSyncClient::calendarSyncFailed);
        m_client->syncCalendar(*m_calendars.getById(calendarId), QString(), user, password, QString());
        if (!QTest::qWaitFor([&] { return completed.size() + failed.size() > 0; }, 20000))
            return false;
        if (!failed.isEmpty())
            qWarning() << "sync failed:" << failed.first().at(1).toString();
        return !completed.isEmpty();
    }

    // Reads the resource straight from the server, past the sync client, so the checks do not
    // depend on what the client believes it sent.
    ServerCopy fetch(const QString &href)
    {
        QNetworkAccessManager manager;
        // An href that is an absolute path replaces the path of the base URL, and a complete URL
        // is taken as it is.
        QNetworkRequest request(m_radicale->baseUrl().resolved(QUrl(href)));
        request.setRawHeader("Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64());
        QNetworkReply *reply = manager.get(request);
        ServerCopy copy;
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
            return copy;
        // An HTTP error such as 404 also ends up here as a plain status, which the move test
        // relies on.
        copy.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        copy.text = QString::fromUtf8(reply->readAll());
        reply->deleteLater();
        return copy;
    }

    // Another client's write of a resource; the HTTP status.
    int put(const QString &href, const QString &text)
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(m_radicale->baseUrl().resolved(QUrl(href)));
        request.setRawHeader("Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/calendar; charset=utf-8"));
        // Sent without an If-Match header, so the write does not depend on which version the
        // server holds.
        QNetworkReply *reply = manager.put(request, text.toUtf8());
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
            return 0;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    }

    // Connects the form to the real stores. Writes go through m_changes, the same path the second
    // test uses for its draft, and not straight to the task repository.
    TaskFormParts parts()
    {
        TaskFormParts parts;
        parts.calendars = &m_calendars;
        parts.accounts = &m_accounts;
        parts.preferences = &m_preferences;
        parts.addTask = [this](const Task &draft) { return m_changes.addTask(draft); };
        parts.saveTask = [this](const QString &id, const std::function<void(Task &)> &edit) {
            return m_changes.saveTask(id, edit);
        };
        parts.storedTask = [this](const QString &id) { return m_changes.liveTask(id); };
        // A fixed clock, the morning before the start date entered below, so what the form takes
        // as now is the same in every run.
        parts.now = [] { return QDateTime(QDate(2027, 3, 1), QTime(9, 0)); };
        return parts;
    }

    // The CalDAV account "acc" the calendars belong to, added once for the whole run.
    bool addServerAccount()
    {
        if (m_accounts.getById(QStringLiteral("acc")))
            return true;
        Account account;
        account.id = QStringLiteral("acc");
        account.name = QStringLiteral("Server");
        account.type = AccountKind::CalDav;
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        return m_accounts.insert(account);
    }

    // Two ids may name the same collection: the tests use "cal-home" and "cal-taxes", both for
    // "home".
    void addCalendar(const QString &id, const QString &collection)
    {
        Calendar calendar;
        calendar.id = id;
        calendar.accountId = QStringLiteral("acc");
        calendar.url = m_radicale->collectionUrl(user, collection).toString();
        calendar.name = collection;
        calendar.supportedComponents = QStringLiteral("[\"VEVENT\",\"VTODO\"]");
        calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_calendars.insert(calendar));
    }

    // Declaration order matters. The repositories are built from m_db, and m_changes and the sync
    // client hold pointers to the repositories, so each must be declared after what it uses;
    // destruction then runs the other way round.
    TempDatabase m_db;
    AccountRepository m_accounts{m_db.database()};
    CalendarRepository m_calendars{m_db.database()};
    TaskRepository m_tasks{m_db.database()};
    EventRepository m_events{m_db.database()};
    FilterRuleRepository m_filterRules{m_db.database()};
    PreferencesRepository m_preferences{m_db.database()};
    CalendarChanges m_changes{CalendarStores{&m_events, &m_tasks, &m_calendars, &m_accounts, &m_filterRules}, nullptr};
    std::unique_ptr<CalDavSyncClient> m_client;
    std::unique_ptr<RadicaleServer> m_radicale;
};

void TestTaskFormServer::createdAndMovedOnTheServer()
{
    if (!startRadicale())
        return;
    QVERIFY(addServerAccount());
    addCalendar(QStringLiteral("cal-home"), QStringLiteral("home"));
    addCalendar(QStringLiteral("cal-work"), QStringLiteral("work"));

    // The form, filled as a user would: start, due, priority, categories, a weekly rule ending
    // on a date and a reminder half an hour before.
    QString taskId;
    {
        // No task is passed, so the form makes a new one. The block ends the form's life before
        // the first sync; only the task id leaves it.
        TaskFormDialog form(parts(), std::nullopt);
        child<QLineEdit>(form, "titleEdit")->setText(QStringLiteral("Water the plants"));
        auto *calendars = child<QComboBox>(form, "calendarCombo");
        // Chosen by the calendar id stored with the entry, not by its position or visible name.
        calendars->setCurrentIndex(calendars->findData(QStringLiteral("cal-home")));
        child<QCheckBox>(form, "startCheck")->setChecked(true);
        child<DateTimePicker>(form, "startPicker")->setDateTime(QDateTime(QDate(2027, 3, 2), QTime(8, 0)));
        child<QCheckBox>(form, "dueCheck")->setChecked(true);
        child<DateTimePicker>(form, "duePicker")->setDateTime(QDateTime(QDate(2027, 3, 3), QTime(18, 30)));
        child<QComboBox>(form, "priorityCombo")->setCurrentIndex(1);
        child<QLineEdit>(form, "categoriesEdit")->setText(QStringLiteral("Home, Garden"));
        auto *presets = child<QComboBox>(form, "reminderPresetCombo");
        presets->setCurrentIndex(presets->findData(30));
        child<QPushButton>(form, "addReminderButton")->click();
        // The click on the repeat button does not return while the modal editor is open, so the
        // steps that fill and close it must be queued and started beforehand.
        ModalScript script;
        script.then([] {
            auto *editor = ModalScript::modal<RecurrenceEditDialog>();
            if (!editor)
                return false;
            auto *frequency = child<QComboBox>(*editor, "frequencyCombo");
            frequency->setCurrentIndex(frequency->findData(QStringLiteral("WEEKLY")));
            child<QRadioButton>(*editor, "endOn")->setChecked(true);
            child<QDateEdit>(*editor, "untilEdit")->setDate(QDate(2027, 6, 30));
            pressOk(*editor);
            return true;
        });
        script.start();
        child<QPushButton>(form, "repeatButton")->click();
        QVERIFY(script.finished());
        pressOk(form);
        // The qualified call asks for the dialog code kept by QDialog, whatever the form itself
        // declares under that name.
        QCOMPARE(form.QDialog::result(), int(QDialog::Accepted));
        const QList<Task> stored = m_tasks.getForCalendar(QStringLiteral("cal-home"));
        QCOMPARE(stored.size(), 1);
        taskId = stored.first().id;
    }

    QVERIFY(sync(QStringLiteral("cal-home")));
    // Read again because the sync fills in the status and the href. This copy keeps the old href,
    // which is needed after the move.
    const Task pushed = *m_tasks.getById(taskId);
    QCOMPARE(pushed.syncStatus, SyncStatus::Synced);
    QVERIFY(!pushed.href.isEmpty());
    const ServerCopy created = fetch(pushed.href);
    QCOMPARE(created.status, 200);
    const QList<Task> onServer = parseIcsTasks(created.text);
    QCOMPARE(onServer.size(), 1);
    const Task &vtodo = onServer.first();
    QCOMPARE(vtodo.uid, pushed.uid);
    QCOMPARE(vtodo.title, QStringLiteral("Water the plants"));
    // Compared as instants. In March Auckland is at UTC+13, so the start at 08:00 on the 2nd is
    // 19:00 UTC on the 1st, and the due time of 18:30 on the 3rd is 05:30 UTC that day.
    QCOMPARE(vtodo.startDate->toUTC(), QDateTime(QDate(2027, 3, 2), QTime(8, 0)).toUTC());
    QCOMPARE(vtodo.dueDate->toUTC(), QDateTime(QDate(2027, 3, 3), QTime(18, 30)).toUTC());
    QCOMPARE(vtodo.priority, 1);
    QCOMPARE(vtodo.categories, QStringList({QStringLiteral("Home"), QStringLiteral("Garden")}));
    QVERIFY2(vtodo.recurrenceRule.contains(QStringLiteral("FREQ=WEEKLY")), qPrintable(vtodo.recurrenceRule));
    // Only the date is fixed; a time may follow it. In June Auckland is at UTC+12, so the end of
    // 30 June is still 30 June in UTC, while its first midnight would be the 29th and fail here.
    QVERIFY2(vtodo.recurrenceRule.contains(QStringLiteral("UNTIL=20270630")), qPrintable(vtodo.recurrenceRule));
    QVERIFY2(created.text.contains(QStringLiteral("BEGIN:VALARM")), qPrintable(created.text));
    // The preset of 30 minutes before, written as a negative iCalendar duration.
    QVERIFY2(created.text.contains(QStringLiteral("TRIGGER")) && created.text.contains(QStringLiteral("-PT30M")),
             qPrintable(created.text));

    // Moved to the other server calendar: gone from the first and present in the second, each
    // after its calendar's next sync.
    {
        TaskFormDialog form(parts(), m_tasks.getById(taskId));
        auto *calendars = child<QComboBox>(form, "calendarCombo");
        calendars->setCurrentIndex(calendars->findData(QStringLiteral("cal-work")));
        pressOk(form);
        QCOMPARE(form.QDialog::result(), int(QDialog::Accepted));
    }
    // The move is local so far: until the first calendar is synced, the server still has the old
    // resource.
    QCOMPARE(fetch(pushed.href).status, 200);
    QVERIFY(sync(QStringLiteral("cal-home")));
    QCOMPARE(fetch(pushed.href).status, 404);
    QVERIFY(sync(QStringLiteral("cal-work")));
    // Looked up by calendar and matched by uid, so the check does not assume that the local id
    // survives the move.
    const QList<Task> moved = m_tasks.getForCalendar(QStringLiteral("cal-work"));
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.first().uid, pushed.uid);
    QVERIFY(moved.first().href.contains(QStringLiteral("/work/")));
    const ServerCopy there = fetch(moved.first().href);
    QCOMPARE(there.status, 200);
    QCOMPARE(parseIcsTasks(there.text).first().uid, pushed.uid);
    QVERIFY(m_tasks.getForCalendar(QStringLiteral("cal-home")).isEmpty());
    // A later sync of the first calendar does not bring it back.
    QVERIFY(sync(QStringLiteral("cal-home")));
    QVERIFY(m_tasks.getForCalendar(QStringLiteral("cal-home")).isEmpty());
}

// Priority 2 shows as High. Another client sets 3 while the form is open and a sync pulls it;
// the user only renames: the task keeps 3 here and on the server, and nothing is asked.
void TestTaskFormServer::priorityPulledWhileOpen()
{
    if (!startRadicale())
        return;
    QVERIFY(addServerAccount());
    // A new id, since the calendars of the other test may still be in the shared database.
    addCalendar(QStringLiteral("cal-taxes"), QStringLiteral("home"));
    Task draft;
    draft.calendarId = QStringLiteral("cal-taxes");
    draft.title = QStringLiteral("File taxes");
    draft.priority = 2;
    const QString taskId = m_changes.addTask(draft);
    QVERIFY(!taskId.isEmpty());
    QVERIFY(sync(QStringLiteral("cal-taxes")));
    const QString href = m_tasks.getById(taskId)->href;
    const ServerCopy pushed = fetch(href);
    // Also guards the replacement below, which would change nothing if this text were missing.
    QVERIFY2(pushed.text.contains(QStringLiteral("PRIORITY:2")), qPrintable(pushed.text));

    // Exists before the form is used, so that a question asked on saving is recorded.
    PortQuestions questions{QMessageBox::NoButton};
    // The form gets the task as it is now, with priority 2, and stays open through the sync that
    // changes the stored one.
    TaskFormDialog form(parts(), m_tasks.getById(taskId));
    QCOMPARE(child<QComboBox>(form, "priorityCombo")->currentData().toInt(), 1);
    // Replaced in a copy, because replace() edits in place and the fetched text is const.
    const int written = put(href, QString(pushed.text).replace(QStringLiteral("PRIORITY:2"), QStringLiteral("PRIORITY:3")));
    QVERIFY2(written == 201 || written == 204, qPrintable(QString::number(written)));
    QVERIFY(sync(QStringLiteral("cal-taxes")));
    // Shows that the pull has reached the store before the form saves, which tells a failed pull
    // from a form that overwrites it.
    QCOMPARE(m_tasks.getById(taskId)->priority, 3);
    child<QLineEdit>(form, "titleEdit")->setText(QStringLiteral("File the taxes"));
    pressOk(form);

    QCOMPARE(questions.asked, QStringList());
    QCOMPARE(form.QDialog::result(), int(QDialog::Accepted));
    // The number tells where a wrong value came from: 1 would be the combo's entry written back, 2
    // the value the form was opened with. Only 3 shows that an untouched field was left alone.
    QCOMPARE(m_tasks.getById(taskId)->priority, 3);
    QVERIFY(sync(QStringLiteral("cal-taxes")));
    const QList<Task> onServer = parseIcsTasks(fetch(href).text);
    QCOMPARE(onServer.size(), 1);
    // Both edits must meet on the server: the title from the form and the priority from the other
    // client.
    QCOMPARE(onServer.first().title, QStringLiteral("File the taxes"));
    QCOMPARE(onServer.first().priority, 3);
}

CALENDAR_TEST_MAIN(TestTaskFormServer)
#include "tst_taskformserver.moc"
