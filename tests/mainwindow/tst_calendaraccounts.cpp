/*
 * Drives the main window through its calendar account dialogs as a user would: the first-start
 * welcome, the status-bar pill, a CalDAV account from connecting to removal, and undo after a
 * calendar is gone. A dialog holds up the call that opened it, so the tests start a ModalScript
 * first and let its steps work the dialogs from inside; a step returns false while what it waits
 * for is not there. Keyring access goes to one in-memory vault and message boxes go to one list,
 * both shared by the tests. What a step sees is copied into locals for the checks afterwards.
 */
#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "app/calendarchanges.h"
#include "app/navigation.h"
#include "app/occurrencesource.h"
#include "app/syncdriver.h"
#include "caldav/caldavclient.h"
#include "dialogs/accountformdialog.h"
#include "dialogs/caldavcertificatedialog.h"
#include "dialogs/caldavconnectiondialog.h"
#include "dialogs/calendarformdialog.h"
#include "dialogs/dialogmessages.h"
#include "dialogs/managesourcesdialog.h"
#include "dialogs/welcomedialog.h"
#include "editors/eventformdialog.h"
#include "mainwindow/windowactions.h"
#include "mainwindowfixture.h"
#include "model/localday.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"
#include "support/modalscript.h"
#include "support/radicaleserver.h"
#include "support/removalanswers.h"
#include "support/testmain.h"
#include "views/timelinewidget.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

namespace {

const QString user = QStringLiteral("alice");
const QString password = QStringLiteral("s3cret-e2e-pass");

// The entry of a row's "…" menu in the accounts dialog; the row is found by its name label.
QAction *rowAction(QWidget *dialog, const QString &rowName, const QString &entry)
{
    // A null dialog gives null, so a step can pass the result of modal<>() straight in and treat
    // "no dialog" like "no entry".
    if (!dialog)
        return nullptr;
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        // A label counts if neither it nor its parent is hidden. The menu button is then looked
        // for below that same parent, which keeps another row's entry with the same text from
        // being taken.
        if (label->text() != rowName || label->isHidden() || !label->parentWidget() || label->parentWidget()->isHidden())
            continue;
        for (QToolButton *button : label->parentWidget()->findChildren<QToolButton *>()) {
            if (!button->menu())
                continue;
            for (QAction *action : button->menu()->actions())
                if (action->text() == entry)
                    return action;
        }
    }
    return nullptr;
}

QAction *addMenuAction(QWidget *dialog, const QString &entry)
{
    // Unlike rowAction(), this needs an open dialog with its add button; the callers check the
    // dialog first. An unknown entry gives null.
    auto *button = dialog->findChild<QToolButton *>(QStringLiteral("addAccountButton"));
    for (QAction *action : button->menu()->actions())
        if (action->text() == entry)
            return action;
    return nullptr;
}

// One event of an hour as a calendar file. The start must be in UTC: the format writes a literal Z
// and converts nothing, so 2027-06-01 10:00 becomes 20270601T100000Z.
QByteArray eventIcs(const QString &uid, const QDateTime &start)
{
    const QString format = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
    const QStringList lines{QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0"),
                            QStringLiteral("PRODID:-//Test//EN"), QStringLiteral("BEGIN:VEVENT"),
                            QStringLiteral("UID:") + uid, QStringLiteral("DTSTAMP:20260101T000000Z"),
                            QStringLiteral("DTSTART:") + start.toString(format),
                            QStringLiteral("DTEND:") + start.addSecs(3600).toString(format),
                            QStringLiteral("SUMMARY:Server ") + uid, QStringLiteral("END:VEVENT"),
                            QStringLiteral("END:VCALENDAR")};
    // iCalendar lines end in CRLF, the last one included, which join() leaves out.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Gives the number in the first column of the first row. A statement that fails gives -1, so a
// typo in the SQL cannot pass where 0 rows are expected.
int rowCount(AppState *state, const QString &sql, const QStringList &values)
{
    QSqlQuery query(state->database->connection());
    query.prepare(sql);
    for (const QString &value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toInt();
}

// Every stored event row, tombstones included, each as the text of all its columns.
QStringList eventRows(AppState *state)
{
    QSqlQuery query(state->database->connection());
    QStringList rows;
    // The fixed order makes two snapshots comparable as lists. A row that came back, went or
    // changed in one column makes them differ.
    if (!query.exec(QStringLiteral("SELECT * FROM events ORDER BY id")))
        return {QStringLiteral("query failed")};
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i).toString();
        rows << values.join(u'|');
    }
    return rows;
}

// Whether the calendar is gone from this device or is a tombstone left for the service.
bool calendarRemoved(AppState *state, const QString &calendarId)
{
    const std::optional<Calendar> calendar = state->calendars->getById(calendarId);
    return !calendar || calendar->deletedAt.isValid();
}

} // namespace

class TestCalendarAccounts : public QObject
{
    Q_OBJECT

    static bool showActive(MainWindow *window)
    {
        // Window shortcuts such as Ctrl+Z need an active window, so showing it is not enough
        // before keys are sent.
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }

    // One vault for the whole test object. The stores made by the factory share it, so a password
    // outlives the store that saved it, and a look into the vault shows what was left behind.
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
    // Runs on from test to test unless a test clears it, as undoAfterTheCalendarWasRemoved() does.
    QStringList messages;

private slots:
    void initTestCase()
    {
        // Put in place before the first window is opened, so that no password goes to the keyring
        // of the machine.
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
            return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
        });
        DialogMessages::handler() = [this](QWidget *, QMessageBox::Icon, const QString &title, const QString &text) {
            messages << title + QStringLiteral(": ") + text;
        };
    }

    void cleanupTestCase()
    {
        // Both hooks point into this object, so they are taken back before it is destroyed.
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting({});
        DialogMessages::handler() = {};
    }

    // A first start greets the user once; "Add Account…" leads to Calendar Accounts, and the
    // next start shows nothing.
    void welcomeOnFirstStartOnly()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        int welcomes = 0;
        bool accountsShown = false;
        ModalScript script;
        script
            .then([&] {
                auto *welcome = ModalScript::modal<WelcomeDialog>();
                if (!welcome)
                    return false;
                ++welcomes;
                // Enter presses the default button, "Add Account…".
                QTest::keyClick(welcome, Qt::Key_Return);
                return true;
            })
            .then([&] {
                auto *accounts = ModalScript::modal<ManageSourcesDialog>();
                if (!accounts)
                    return false;
                accountsShown = true;
                return ModalScript::click(accounts, QStringLiteral("Done"));
            });
        // Started before the window call, because showFirstLaunchIfNeeded() returns after the
        // dialogs are closed. That is why finished() can be checked right behind it.
        script.start();
        window->show();
        window->showFirstLaunchIfNeeded();
        QVERIFY(script.finished());
        QCOMPARE(welcomes, 1);
        QVERIFY(accountsShown);
        QVERIFY(fixture.state->preferences->getBool(QStringLiteral("ui/firstLaunchSeen"), false));

        // Seen: the step returns at once, with no dialog at all.
        window->showFirstLaunchIfNeeded();

        // Escape is "Get Started": no Calendar Accounts, and the welcome is not shown again.
        fixture.state->preferences->setBool(QStringLiteral("ui/firstLaunchSeen"), false);
        bool accountsAfterEscape = false;
        ModalScript escape;
        escape
            .then([&] {
                auto *welcome = ModalScript::modal<WelcomeDialog>();
                if (!welcome)
                    return false;
                QTest::keyClick(welcome, Qt::Key_Escape);
                return true;
            })
            .then([&] {
                // Passes either way: without the dialog there is nothing to do, and with it the
                // dialog is closed so that the test fails on the flag instead of hanging.
                if (ModalScript::modal<ManageSourcesDialog>()) {
                    accountsAfterEscape = true;
                    ModalScript::modal<ManageSourcesDialog>()->reject();
                }
                return true;
            });
        escape.start();
        window->showFirstLaunchIfNeeded();
        // After Escape no dialog is left to hold up the call, so the last step may still be due
        // when it returns; hence a wait and not a plain check.
        QTRY_VERIFY(escape.finished());
        QVERIFY(!accountsAfterEscape);
        QVERIFY(fixture.state->preferences->getBool(QStringLiteral("ui/firstLaunchSeen"), false));
    }

    // The status-bar pill of an account that needs the user opens Calendar Accounts.
    void accountPillOpensCalendarAccounts()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        Account account;
        account.id = QStringLiteral("needs-password");
        account.name = QStringLiteral("Server");
        account.type = AccountKind::CalDav;
        account.state = AccountState::PasswordMissing;
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(fixture.state->accounts->insert(account));
        // Checked right after the insert without turning the event loop: the pill has to follow
        // the new account at once.
        QVERIFY(!window->accountPillButton()->isHidden());
        QStringList statuses;
        ModalScript script;
        script.then([&] {
            auto *accounts = ModalScript::modal<ManageSourcesDialog>();
            if (!accounts)
                return false;
            // The status labels are gathered while the dialog is open. Other accounts may add
            // theirs, so the check below asks whether the expected text is among them.
            for (QLabel *label : accounts->findChildren<QLabel *>(QStringLiteral("accountStatus")))
                statuses << label->text();
            return ModalScript::click(accounts, QStringLiteral("Done"));
        });
        script.start();
        window->accountPillButton()->click();
        QVERIFY(script.finished());
        QVERIFY2(statuses.contains(QStringLiteral("CalDAV Server · password needed")), qPrintable(statuses.join(u'|')));
    }

    // A new user connects a self-signed Radicale by its bare address, sees its events after the
    // first sync, changes the interval, adds a calendar and removes the account again.
    void connectSyncEditAndRemove()
    {
        if (!RadicaleServer::isAvailable())
            QSKIP("radicale is not installed");
        RadicaleServer radicale;
        // The server's certificate is self-signed, which is what brings up the certificate review
        // during discovery.
        radicale.useTls();
        radicale.addUser(user, password);
        radicale.addCalendar(user, QStringLiteral("work"), QStringLiteral("Work"), QStringLiteral("#aa3300"));
        radicale.addCalendar(user, QStringLiteral("home"), QStringLiteral("Home"));
        // 50 events: 30 in this week, 20 in the weeks after it.
        const QDate today = QDate::currentDate();
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday. On a Wednesday 1 - 3 goes back two
        // days, on a Monday 1 - 1 stays.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        QStringList thisWeek;
        for (int i = 0; i < 50; ++i) {
            const QString collection = i % 2 == 0 ? QStringLiteral("work") : QStringLiteral("home");
            const QString uid = QStringLiteral("e2e-%1").arg(i);
            // The first 30 go round the seven days of this week. From i = 30 on there is one a
            // day, starting two weeks after Monday: 30 falls on Monday + 14, 49 on Monday + 33, so
            // none of them slips into this week.
            const QDate day = i < 30 ? monday.addDays(i % 7) : monday.addDays(14 + i - 30);
            // Hours run from 8 to 15, so an event of an hour ends by 16:00 UTC and stays within
            // its UTC day and the week asked for below.
            const QDateTime start(day, QTime(8 + i % 8, 0), Qt::UTC);
            if (i < 30)
                thisWeek << QStringLiteral("Server ") + uid;
            // Written straight into the server's storage folder before it starts, as if the events
            // had been there all along.
            QFile file(radicale.storageFolder() + QStringLiteral("/collection-root/%1/%2/%3.ics").arg(user, collection, uid));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(eventIcs(uid, start));
        }
        QVERIFY2(radicale.start(), qPrintable(radicale.errorString()));

        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        SyncDriver driver(state, defaultSyncJobFactory(state));
        // WindowFixture gives the window no sync driver, so the test connects a real one; the step
        // that waits for the week's events depends on it.
        window->setSyncDriver({[&driver] { driver.runSyncNow(); }, [&driver] { driver.forceFullSync(); }});

        const QDateTime weekFrom = monday.startOfDay(Qt::UTC);
        const QDateTime weekTo = monday.addDays(7).startOfDay(Qt::UTC);
        // Keeps to the "Server " prefix that eventIcs() writes, so other events do not count.
        // Sorted, because the list is compared as a whole.
        const auto serverTitlesThisWeek = [&] {
            QStringList titles;
            for (const Event &event : state->occurrences->load(weekFrom, weekTo).events)
                if (event.title.startsWith(u"Server "))
                    titles << event.title;
            titles.sort();
            return titles;
        };
        const auto caldavAccount = [&]() -> std::optional<Account> {
            for (const Account &account : state->accounts->getAll())
                if (account.type == AccountKind::CalDav)
                    return account;
            return std::nullopt;
        };
        // The name the account gets from the address typed in, without the port; the rows of the
        // dialog are found by it.
        const QString accountName = QStringLiteral("CalDAV (127.0.0.1)");

        QString shownFingerprint;
        int listed = 0;
        QStringList calendarIds;
        QStringList weekTitles;
        // One Yes for the first question put through the forms port; a further one would get No.
        fixture.answers = {QMessageBox::Yes};
        ModalScript script;
        script
            .then([&] {
                auto *accounts = ModalScript::modal<ManageSourcesDialog>();
                if (!accounts)
                    return false;
                addMenuAction(accounts, QStringLiteral("CalDAV Server…"))->trigger();
                return true;
            })
            .then([&] {
                auto *connection = ModalScript::modal<CalDavConnectionDialog>();
                if (!connection)
                    return false;
                // The fields are taken by position: address, user name, password. A field put in
                // before them would shift the values.
                const QList<QLineEdit *> fields = connection->findChildren<QLineEdit *>();
                fields.at(0)->setText(QStringLiteral("127.0.0.1:%1").arg(radicale.port()));
                fields.at(1)->setText(user);
                fields.at(2)->setText(password);
                return ModalScript::click(connection, QStringLiteral("Discover Calendars"));
            })
            .then([&] {
                auto *review = ModalScript::modal<CalDavCertificateDialog>();
                if (!review)
                    return false;
                // A SHA-256 fingerprint is 32 pairs of hex digits, so the label with 31 colons
                // between them is the one that shows it.
                for (QLabel *label : review->findChildren<QLabel *>())
                    if (label->text().count(u':') == 31)
                        shownFingerprint = label->text();
                return ModalScript::click(review, QStringLiteral("Trust certificate"));
            })
            .then([&] {
                auto *connection = ModalScript::modal<CalDavConnectionDialog>();
                if (!connection)
                    return false;
                QPushButton *ok = connection->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
                // OK stays disabled until discovery has its result. Returning before the count
                // also keeps listed from being added up twice.
                if (!ok->isEnabled())
                    return false;
                auto *list = connection->findChild<QListWidget *>();
                for (int i = 0; i < list->count(); ++i)
                    if (list->item(i)->checkState() == Qt::Checked)
                        ++listed;
                ok->click();
                return true;
            })
            .then([&] {
                // The first sync fills the week.
                if (!ModalScript::modal<ManageSourcesDialog>())
                    return false;
                // Waits for the sync that runs behind the dialog: the step holds until there are
                // 30 titles, and the names themselves are compared at the end.
                weekTitles = serverTitlesThisWeek();
                return weekTitles.size() == thisWeek.size();
            })
            .then([&] {
                auto *accounts = ModalScript::modal<ManageSourcesDialog>();
                if (QAction *edit = rowAction(accounts, accountName, QStringLiteral("Edit account…"))) {
                    edit->trigger();
                    return true;
                }
                return false;
            })
            .then([&] {
                auto *form = ModalScript::modal<AccountFormDialog>();
                if (!form)
                    return false;
                auto *interval = form->findChild<QComboBox *>();
                interval->setCurrentIndex(interval->findText(QStringLiteral("Every hour")));
                return ModalScript::click(form, QStringLiteral("Save"));
            })
            .then([&] {
                auto *accounts = ModalScript::modal<ManageSourcesDialog>();
                if (QAction *add = rowAction(accounts, accountName, QStringLiteral("Add calendar…"))) {
                    add->trigger();
                    return true;
                }
                return false;
            })
            .then([&] {
                auto *form = ModalScript::modal<CalendarFormDialog>();
                if (!form)
                    return false;
                form->findChild<QLineEdit *>()->setText(QStringLiteral("Projects"));
                return ModalScript::click(form, QStringLiteral("Create"));
            })
            .then([&] {
                auto *accounts = ModalScript::modal<ManageSourcesDialog>();
                if (!accounts)
                    return false;
                // The ids are noted right before the removal, as they cannot be looked up
                // afterwards. The list is emptied first because the step starts again if the row's
                // menu is not there yet.
                const auto account = caldavAccount();
                calendarIds.clear();
                for (const Calendar &calendar : state->calendars->getForAccount(account->id))
                    calendarIds << calendar.id;
                if (QAction *remove = rowAction(accounts, accountName, QStringLiteral("Remove account…"))) {
                    remove->trigger();
                    return true;
                }
                return false;
            })
            .then(RemovalAnswers::typedDelete(QStringLiteral("delete")))
            .then([&] {
                auto *accounts = ModalScript::modal<ManageSourcesDialog>();
                // The order matters: Done is clicked once the account is gone from the repository,
                // so the dialog stays open while the removal runs.
                return accounts && !caldavAccount() && ModalScript::click(accounts, QStringLiteral("Done"));
            });

        // Checks between the steps that need the state of that moment.
        std::optional<Account> afterEdit;
        QString projectsFolder;
        // The timer fires inside the dialogs' event loops and keeps the edited account and the new
        // calendar's folder, both of which are gone once the script has ended.
        QTimer probe;
        probe.setInterval(20);
        connect(&probe, &QTimer::timeout, this, [&] {
            if (const auto account = caldavAccount()) {
                if (account->syncIntervalMinutes == 60)
                    afterEdit = account;
                // Just the path of the calendar's address is kept, since it is joined to the
                // server's storage folder below.
                for (const Calendar &calendar : state->calendars->getForAccount(account->id))
                    if (calendar.name == u"Projects")
                        projectsFolder = QUrl(calendar.url).path();
            }
        });
        probe.start();

        script.start();
        window->actions()->calendarAccounts->trigger();
        QVERIFY2(script.finished(), qPrintable(QStringLiteral("stopped after step %1; messages: %2")
                                                    .arg(script.stepsDone())
                                                    .arg(messages.join(u'|'))));
        probe.stop();

        QCOMPARE(listed, 2);
        QCOMPARE(shownFingerprint, CalDavClient::formatFingerprint(radicale.certificateSha256()));
        // Sorted as text like weekTitles, so that e2e-10 comes before e2e-2 in both.
        thisWeek.sort();
        QCOMPARE(weekTitles, thisWeek);
        QVERIFY(afterEdit);
        QCOMPARE(afterEdit->trustedCertSha256, radicale.certificateSha256());
        QCOMPARE(afterEdit->serverUrl, QStringLiteral("https://127.0.0.1:%1").arg(radicale.port()));

        // The new calendar exists on the server, under the user's collections.
        QVERIFY(projectsFolder.startsWith(QStringLiteral("/alice/")));
        // The folder begins with a slash and has to end in one, as the file name is put right
        // behind it.
        QFile props(radicale.storageFolder() + QStringLiteral("/collection-root") + projectsFolder + QStringLiteral(".Radicale.props"));
        QVERIFY2(props.open(QIODevice::ReadOnly), qPrintable(props.fileName()));
        QVERIFY(props.readAll().contains("Projects"));

        // Removed: no account, calendar, event or password is left.
        QCOMPARE(calendarIds.size(), 3);
        QVERIFY(!caldavAccount());
        for (const QString &id : calendarIds) {
            QVERIFY(!state->calendars->getById(id));
            QCOMPARE(rowCount(state, QStringLiteral("SELECT COUNT(*) FROM calendars WHERE id = ?"), {id}), 0);
            QCOMPARE(rowCount(state, QStringLiteral("SELECT COUNT(*) FROM events WHERE calendar_id = ?"), {id}), 0);
        }
        QVERIFY(serverTitlesThisWeek().isEmpty());
        QVERIFY2(vault->isEmpty(), qPrintable(QStringList(vault->keys()).join(u',')));
        QVERIFY(messages.isEmpty());
    }

    // Ctrl+Z in the window after the calendar of the last change was removed in Calendar
    // Accounts: a second local calendar (its removal leaves the service a tombstone), or a CalDAV
    // calendar on a host the account's password may not go to, removed from this device only.
    // "Dentist" was moved from it to Personal in the form, or deleted in it. The status bar says
    // why the undo cannot be done, a moved "Dentist" stays in Personal in the views, and nothing
    // is written: no row comes back in the removed calendar, no write fails on it, and the
    // server keeps the calendar as it was.
    void undoAfterTheCalendarWasRemoved_data()
    {
        QTest::addColumn<bool>("caldav");
        QTest::addColumn<bool>("moved"); // else deleted
        QTest::newRow("local, moved to Personal") << false << true;
        QTest::newRow("local, deleted") << false << false;
        QTest::newRow("CalDAV removed here only, moved to Personal") << true << true;
        QTest::newRow("CalDAV removed here only, deleted") << true << false;
    }

    void undoAfterTheCalendarWasRemoved()
    {
        QFETCH(bool, caldav);
        QFETCH(bool, moved);
        // A write that breaks on the removed calendar may leave no trace in the results, so the
        // warning itself fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("FOREIGN KEY constraint failed")));
        messages.clear();
        RadicaleServer radicale;
        if (caldav) {
            if (!RadicaleServer::isAvailable())
                QSKIP("radicale is not installed");
            radicale.addUser(user, password);
            radicale.addCalendar(user, QStringLiteral("work"), QStringLiteral("Work"));
            QVERIFY2(radicale.start(), qPrintable(radicale.errorString()));
        }
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        window->resize(1100, 800);
        QVERIFY(showActive(window));
        QString personalId;
        for (const Calendar &calendar : state->calendars->getAll()) {
            if (calendar.name == u"Personal")
                personalId = calendar.id;
        }
        QVERIFY(!personalId.isEmpty());
        const auto workId = [state]() -> QString {
            for (const Calendar &calendar : state->calendars->getAll()) {
                if (calendar.name == u"Work")
                    return calendar.id;
            }
            return QString();
        };

        if (caldav) {
            // The account's server is 127.0.0.1; the calendar is addressed as localhost, a host
            // the user never agreed to send the password to.
            Account account;
            // Put straight into the repositories: connecting by dialog would give the calendar the
            // same host as the account.
            account.id = QStringLiteral("dav");
            account.name = QStringLiteral("Radicale");
            account.type = AccountKind::CalDav;
            account.serverUrl = radicale.baseUrl().toString();
            account.username = user;
            account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
            QVERIFY(state->accounts->insert(account));
            Calendar work;
            work.id = QStringLiteral("dav-work");
            work.accountId = account.id;
            QUrl url = radicale.collectionUrl(user, QStringLiteral("work"));
            url.setHost(QStringLiteral("localhost"));
            work.url = url.toString();
            work.name = QStringLiteral("Work");
            work.createdAt = work.updatedAt = QDateTime::currentDateTimeUtc();
            QVERIFY(state->calendars->insert(work));
        } else {
            ModalScript add;
            add.then([] {
                   auto *accounts = ModalScript::modal<ManageSourcesDialog>();
                   if (!accounts)
                       return false;
                   addMenuAction(accounts, QStringLiteral("Local Calendar…"))->trigger();
                   return true;
               })
                .then([] {
                    auto *form = ModalScript::modal<CalendarFormDialog>();
                    if (!form)
                        return false;
                    form->findChild<QLineEdit *>()->setText(QStringLiteral("Work"));
                    return ModalScript::click(form, QStringLiteral("Create"));
                })
                .then([] {
                    return ModalScript::click(ModalScript::modal<ManageSourcesDialog>(), QStringLiteral("Done"));
                });
            add.start();
            window->actions()->calendarAccounts->trigger();
            QVERIFY(add.finished());
        }
        const QString work = workId();
        QVERIFY(!work.isEmpty());

        Event draft;
        draft.calendarId = work;
        draft.title = QStringLiteral("Dentist");
        draft.location = QStringLiteral("Clinic");
        draft.startTime = QDateTime(QDate(2027, 6, 1), QTime(10, 0), Qt::UTC);
        draft.endTime = draft.startTime.addSecs(3600);
        const QString id = state->changes->addEvent(draft, QStringLiteral("Added \"Dentist\""));
        QVERIFY(!id.isEmpty());
        if (moved) {
            ModalScript form;
            form.then([&] {
                auto *dialog = ModalScript::modal<EventFormDialog>();
                if (!dialog)
                    return false;
                auto *calendar = dialog->findChild<QComboBox *>(QStringLiteral("calendarCombo"));
                calendar->setCurrentIndex(calendar->findData(personalId));
                dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
                return true;
            });
            form.start();
            window->editEvent(id);
            QVERIFY(form.finished());
            // The move is complete before the calendar goes: none left in Work, one in Personal.
            // Otherwise "Dentist" would still be in Work at the removal and the undo would meet
            // another case.
            QVERIFY(state->events->getForCalendar(work).isEmpty());
            QCOMPARE(state->events->getForCalendar(personalId).size(), 1);
        } else {
            // Deleting is then the last change, and undoing it would have to put the event back
            // into Work.
            QVERIFY(state->changes->deleteEvent(id));
        }

        // Removed as the user removes it: the row's "Remove calendar…", Delete, then DELETE typed.
        QString asked;
        ModalScript removal;
        removal.then([] {
            QAction *remove = rowAction(ModalScript::modal<ManageSourcesDialog>(), QStringLiteral("Work"),
                                        QStringLiteral("Remove calendar…"));
            if (!remove)
                return false;
            remove->trigger();
            return true;
        });
        // Adds the steps for the questions to the script and hands it back, so the closing step
        // can be chained on. The text of the question ends up in asked.
        RemovalAnswers::removeCalendar(removal, &asked).then([&] {
            // Done is clicked once the calendar is gone or marked; closing earlier would run the
            // undo against a calendar that is still there.
            return calendarRemoved(state, work)
                && ModalScript::click(ModalScript::modal<ManageSourcesDialog>(), QStringLiteral("Done"));
        });
        removal.start();
        window->actions()->calendarAccounts->trigger();
        QVERIFY2(removal.finished(), qPrintable(QStringLiteral("stopped after step %1").arg(removal.stepsDone())));
        if (caldav) {
            // The question has to tell the user that the server is left alone, because this
            // removal does not reach it.
            QVERIFY2(asked.endsWith(u"The calendar is removed from this device only; it stays on its server."),
                     qPrintable(asked));
        }

        // Taken after the removal, so the comparison below sees what the undo writes and not what
        // the removal wrote.
        const QStringList rowsBefore = eventRows(state);
        QVERIFY(showActive(window));
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        // Read at once, since the key press is handled within keyClick() and a later message could
        // take its place.
        QCOMPARE(window->statusBar()->currentMessage(),
                 QStringLiteral("Couldn't undo: the calendar of \"Dentist\" was removed, so it stays as it is."));
        QCOMPARE(eventRows(state), rowsBefore);
        // Tombstones in Work are allowed; a row without deleted_at would be a live event in a
        // calendar that was removed.
        const QString liveInWork =
            QStringLiteral("SELECT COUNT(*) FROM events WHERE calendar_id = ? AND deleted_at IS NULL");
        QCOMPARE(rowCount(state, liveInWork, {work}), 0);

        // The views show "Dentist" in Personal when it was moved there, nowhere when deleted.
        const QDate day = draft.startTime.toLocalTime().date();
        QStringList shown;
        // The bounds are those of the local day the event falls on, since 10:00 UTC on 1 June is
        // already 2 June in a zone 14 hours ahead.
        const LocalDays bounds = localDay(day);
        for (const Event &event : state->occurrences->load(bounds.start, bounds.end).events)
            shown << event.title + QStringLiteral(" in ") + event.calendarId;
        QCOMPARE(shown, moved ? QStringList{QStringLiteral("Dentist in ") + personalId} : QStringList());
        state->navigation->navigateTo(ViewMode::Day, day);
        // The moved event is looked up in Personal again, so the check does not rely on the move
        // keeping the id that addEvent() returned.
        const QString movedId = moved ? state->events->getForCalendar(personalId).value(0).id : QString();
        // The day view may be filled some time after navigateTo(), so the check is repeated. The
        // first visible timeline decides, and its boxes must match exactly: one id when moved,
        // none when deleted.
        QVERIFY(QTest::qWaitFor([&] {
            for (TimelineWidget *timeline : window->findChildren<TimelineWidget *>()) {
                if (!timeline->isVisible())
                    continue;
                QStringList boxes;
                for (const TimelineBox &box : timeline->boxes())
                    boxes << box.eventId;
                return boxes == (moved ? QStringList{movedId} : QStringList());
            }
            return false;
        }));
        if (caldav) {
            // The calendar stays on its server as it was: nothing was sent there.
            const QDir collection(radicale.storageFolder() + QStringLiteral("/collection-root/alice/work"));
            QVERIFY(collection.exists());
            // An event sent to the server would be an .ics file in this folder; the collection
            // started empty.
            QVERIFY(collection.entryList({QStringLiteral("*.ics")}, QDir::Files).isEmpty());
        }
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'|')));
    }
};

CALENDAR_TEST_MAIN(TestCalendarAccounts)
#include "tst_calendaraccounts.moc"
