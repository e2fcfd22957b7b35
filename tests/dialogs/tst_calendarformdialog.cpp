/*
 * Exercises the calendar form for new local calendars, new collections on a CalDAV account and
 * edits of existing calendars, and also the removal of a calendar through the sources dialog. init
 * gives each test a fresh state, password vault and message list, while the global hooks are set
 * once and look the vault up when called. The server tests first store an account and a calendar
 * with fixed ids, script the replies, click OK and wait for the form's result or its status text.
 * They then compare the request the server received with what the database holds, since a change
 * may be stored only after the server has accepted it.
 */
#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "app/appstate.h"
#include "app/paths.h"
#include "caldav/accountwriter.h"
#include "cloudsync/calendaridentity.h"
#include "dialogs/calendarformdialog.h"
#include "dialogs/dialogmessages.h"
#include "dialogs/managesourcesdialog.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "support/localhttpserver.h"
#include "support/modalscript.h"
#include "support/radicaleserver.h"
#include "support/sessionparts.h"
#include "support/slowkeyring.h"
#include "support/testmain.h"
#include "views/formsport.h"
#include "../app/statefixture.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

namespace {

// addAccount stores this in the vault, and the Radicale test registers its user with the same
// text, so the two have to agree for the login to work.
const QString password = QStringLiteral("form-pass-1");

// Found by object name, because the form holds other labels as well.
QLabel *status(QDialog &dialog)
{
    return dialog.findChild<QLabel *>(QStringLiteral("calendarFormStatus"));
}

QPushButton *button(QDialog &dialog, QDialogButtonBox::StandardButton which)
{
    return dialog.findChild<QDialogButtonBox *>()->button(which);
}

// Gives the first line edit of the dialog, so the name has to stay the first one in the form.
QLineEdit *nameEdit(QDialog &dialog)
{
    return dialog.findChild<QLineEdit *>();
}

} // namespace

class TestCalendarFormDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<StateFixture> fixture;
    // Belongs to the current fixture and is set again in init, so it must not be kept from one
    // test to the next.
    AppState *state = nullptr;
    // Empty until init has run. The store factory reads this member on each call and therefore
    // follows the replacement made for each test.
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> vault;
    QStringList messages;

    // The id is fixed, so a test can add one such account, and addCalendar refers to it by that
    // id. The password goes into the vault in the same step, as a server request needs it.
    Account addAccount(AccountKind type, const QString &serverUrl, const QString &fingerprint = QString())
    {
        Account account;
        account.id = QStringLiteral("acc");
        account.name = QStringLiteral("Server");
        account.type = type;
        account.serverUrl = serverUrl;
        account.username = QStringLiteral("alice");
        // Left empty for the plain HTTP servers, which have no certificate to pin.
        account.trustedCertSha256 = fingerprint;
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        // Qt's check macros leave a function with a bare return and do not fit one that returns an
        // account, so a failure is logged and shows up in the checks that follow.
        if (!state->accounts->insert(account))
            qWarning("account insert failed");
        // Written through the installed factory, so it lands in the vault under the key the form
        // looks up for an account with the id "acc".
        VelAccount::CredentialManagerTokenStore::make(applicationId())->save("caldav-password-acc", password);
        return account;
    }

    // By default the calendar declares events alone, and with that the form offers the box for
    // allowing tasks, which serverRequests looks for.
    Calendar addCalendar(const QString &url, const QString &components = QStringLiteral("[\"VEVENT\"]"))
    {
        Calendar calendar;
        calendar.id = QStringLiteral("cal");
        calendar.accountId = QStringLiteral("acc");
        calendar.url = url;
        calendar.name = QStringLiteral("Work");
        calendar.color = QStringLiteral("#aa3300");
        calendar.supportedComponents = components;
        calendar.syncEnabled = true;
        calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
        if (!state->calendars->insert(calendar))
            qWarning("calendar insert failed");
        return calendar;
    }

private slots:
    // keyringReadDoesNotHoldTheWindow calls this again to put the normal factory back, so it has
    // to stay repeatable.
    void initTestCase()
    {
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
            return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
        });
        DialogMessages::handler() = [this](QWidget *, QMessageBox::Icon, const QString &title, const QString &text) {
            messages << title + QStringLiteral(": ") + text;
        };
    }

    void cleanupTestCase()
    {
        // The hooks are static and capture this object, so they are cleared before it goes away.
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting({});
        DialogMessages::handler() = {};
    }

    void init()
    {
        // Vault and message list are renewed before the state opens, so nothing from the previous
        // test can be read or counted during the opening.
        vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
        messages.clear();
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        QVERIFY(fixture->initialized);
    }

    // Destroys the state after each test, so that open forms and stored rows of one test do not
    // reach the next.
    void cleanup() { fixture.reset(); }

    void localCalendars()
    {
        // The only calendar gone and the local account removed: the form brings both back.
        QVERIFY(state->calendars->hardDelete(QStringLiteral("velmora-personal-default")));
        QVERIFY(state->accounts->remove(QStringLiteral("personal-local-account")));
        {
            CalendarFormDialog form(SessionParts::accountDialogs(state), nullptr);
            button(form, QDialogButtonBox::Ok)->click();
            // The name is empty here. The refusal leaves the form open, and the same form is then
            // used to save.
            QCOMPARE(messages, QStringList{"Name required: Please enter a name for the calendar."});
            // The surrounding spaces have to be trimmed: the loop below compares the stored name
            // with "Trips".
            nameEdit(form)->setText(QStringLiteral("  Trips "));
            button(form, QDialogButtonBox::Ok)->click();
            // A local calendar needs no server or password, so the result is there as soon as the
            // click returns.
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        {
            // The second calendar shows that being the default goes to the first one of an empty
            // account and is not taken over by a later one.
            CalendarFormDialog form(SessionParts::accountDialogs(state), nullptr);
            nameEdit(form)->setText(QStringLiteral("Chores"));
            button(form, QDialogButtonBox::Ok)->click();
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        // Finding both under the id of the account removed above shows that the form created that
        // account again, and created it once.
        const QList<Calendar> calendars = state->calendars->getForAccount(QStringLiteral("personal-local-account"));
        QCOMPARE(calendars.size(), 2);
        for (const Calendar &calendar : calendars) {
            QCOMPARE(calendar.isDefault, calendar.name == u"Trips");
            // The address of a local calendar is derived from its own id.
            QCOMPARE(calendar.url, QStringLiteral("local://calendar/") + calendar.id);
            QCOMPARE(calendar.supportedComponents, QStringLiteral("[\"VEVENT\",\"VTODO\"]"));
        }
    }

    void colourButtonText_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("text");
        // HSL lightness is the mean of the largest and the smallest channel: 128 and 0 give 64,
        // well on the side that gets white text.
        QTest::newRow("lightness 128") << "#800000" << "#fff"; // HSL lightness 64
        QTest::newRow("mid grey 128") << "#808080" << "#fff";
        // 0x81 is 129 in each channel, one step above the row before it, so these two rows fix
        // where the text turns from white to black.
        QTest::newRow("lightness 129") << "#818181" << "#000";
        // The fallback colour has 244 as its largest and 66 as its smallest channel, a lightness
        // of 155, and so gets black text.
        QTest::newRow("invalid is #4285F4") << "not a colour" << "#000";
    }

    void colourButtonText()
    {
        QFETCH(QString, color);
        // Not inserted into the database: the form is only built and looked at, not saved.
        Calendar calendar;
        calendar.id = QStringLiteral("x");
        calendar.color = color;
        CalendarFormDialog form(SessionParts::accountDialogs(state), calendar, nullptr);
        QPushButton *colour = nullptr;
        // The colour button is the one whose text is a colour code. The row with an invalid colour
        // passes here too, because the button then shows the fallback.
        for (QPushButton *each : form.findChildren<QPushButton *>())
            if (each->text().startsWith(u'#'))
                colour = each;
        QVERIFY(colour);
        QFETCH(QString, text);
        QVERIFY2(colour->styleSheet().contains(QStringLiteral("color: %1;").arg(text)), qPrintable(colour->styleSheet()));
    }

    // Against a plain local server: what is sent, refusals, Cancel, closing mid-request.
    void serverRequests()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        addAccount(AccountKind::CalDav, server.url(QStringLiteral("/dav/")).toString());
        const Calendar calendar = addCalendar(server.url(QStringLiteral("/dav/team/")).toString());

        // A changed colour alone is patched alone.
        server.addResponse("PROPPATCH", QStringLiteral("/dav/team/"), {207, "<multistatus xmlns=\"DAV:\"/>", {}, 0, false});
        {
            CalendarFormDialog form(SessionParts::accountDialogs(state), calendar, nullptr);
            // The picker is modal, so the click that opens it does not return until it is closed.
            // The script is therefore started before that click.
            ModalScript picker;
            picker.then([] {
                auto *colors = ModalScript::modal<QColorDialog>();
                if (!colors)
                    return false;
                colors->setCurrentColor(QColor(QStringLiteral("#00aa00")));
                colors->accept();
                return true;
            });
            picker.start();
            // The stored "#aa3300" appears on the button in capitals, which is the text to search
            // for.
            for (QPushButton *each : form.findChildren<QPushButton *>())
                if (each->text() == u"#AA3300")
                    each->click();
            QVERIFY(picker.finished());
            button(form, QDialogButtonBox::Ok)->click();
            // Waited for, because the form is accepted only after the server's reply.
            QTRY_COMPARE(form.result(), int(QDialog::Accepted));
            const LocalHttpServer::Request patch = server.requests().last();
            QCOMPARE(patch.method, QByteArray("PROPPATCH"));
            // Compared in lower case, since the spelling of the hex digits is not what matters.
            QVERIFY(patch.body.toLower().contains("calendar-color>#00aa00"));
            // The name was not touched. Sending it along could overwrite a rename made elsewhere
            // in the meantime.
            QVERIFY(!patch.body.contains("displayname"));
            QCOMPARE(state->calendars->getById("cal")->color.toLower(), QStringLiteral("#00aa00"));
        }
        {
            // Rename only: the body carries the display name and no colour.
            CalendarFormDialog form(SessionParts::accountDialogs(state), *state->calendars->getById("cal"), nullptr);
            nameEdit(form)->setText(QStringLiteral("Office"));
            button(form, QDialogButtonBox::Ok)->click();
            // Checked before the event loop runs again: the button goes off within the click, so a
            // second click cannot start the same save twice.
            QVERIFY(!button(form, QDialogButtonBox::Ok)->isEnabled());
            QCOMPARE(status(form)->text(), QStringLiteral("Reading the password from the system keyring…"));
            QTRY_COMPARE(form.result(), int(QDialog::Accepted));
            // The last request is the one of this form, as the server keeps the earlier ones in
            // its list.
            const LocalHttpServer::Request patch = server.requests().last();
            QCOMPARE(patch.method, QByteArray("PROPPATCH"));
            QVERIFY(patch.body.contains("Office"));
            QVERIFY(!patch.body.contains("calendar-color"));
            QCOMPARE(state->calendars->getById("cal")->name, QStringLiteral("Office"));
        }
        {
            // Refused: the reason in the dialog, nothing stored.
            server.clearResponses();
            // The earlier 207 reply was cleared first, so this refusal is the one that answers the
            // rename.
            server.addResponse("PROPPATCH", QStringLiteral("/dav/team/"), {403, {}, {}, 0, false});
            CalendarFormDialog form(SessionParts::accountDialogs(state), *state->calendars->getById("cal"), nullptr);
            nameEdit(form)->setText(QStringLiteral("Denied"));
            button(form, QDialogButtonBox::Ok)->click();
            QTRY_COMPARE(status(form)->text(), QStringLiteral("Server refused (HTTP 403). You may not have permission "
                                                              "to rename or recolour this calendar."));
            // After a refusal the form can be used again without being reopened.
            QVERIFY(button(form, QDialogButtonBox::Ok)->isEnabled());
            // "Office" comes from the block before; the refused name has not reached the database.
            QCOMPARE(state->calendars->getById("cal")->name, QStringLiteral("Office"));
        }
        {
            // The task probe is refused (the probe's address is unknown to the server: 404).
            CalendarFormDialog form(SessionParts::accountDialogs(state), *state->calendars->getById("cal"), nullptr);
            auto *allowTasks = form.findChild<QCheckBox *>();
            QVERIFY(allowTasks);
            allowTasks->setChecked(true);
            // Name and colour are as stored, so the probe for tasks is what this save sends.
            button(form, QDialogButtonBox::Ok)->click();
            QTRY_COMPARE(status(form)->text(),
                         QStringLiteral("This calendar does not accept tasks (server returned HTTP 404)."));
            // The box falls back to what the server allows, so saving again does not repeat a
            // request that was just refused.
            QVERIFY(!allowTasks->isChecked());
            QVERIFY(server.requests().last().path.startsWith(QStringLiteral("/dav/team/vel-task-probe-")));
            QVERIFY(!state->calendars->getById("cal")->allowTasksOverride);
        }
        {
            // A stored address without its final "/" still puts the probe inside the collection.
            Calendar bare = *state->calendars->getById("cal");
            // Resolving a relative name against "/dav/team" replaces the last segment and would
            // give "/dav/vel-task-probe-…", outside the collection. Against "/dav/team/" the name
            // is appended.
            bare.url = server.url(QStringLiteral("/dav/team")).toString();
            QVERIFY(state->calendars->update(bare));
            CalendarFormDialog form(SessionParts::accountDialogs(state), bare, nullptr);
            auto *allowTasks = form.findChild<QCheckBox *>();
            allowTasks->setChecked(true);
            button(form, QDialogButtonBox::Ok)->click();
            QTRY_VERIFY(!allowTasks->isChecked());
            QVERIFY2(server.requests().last().path.startsWith(QStringLiteral("/dav/team/vel-task-probe-")),
                     qPrintable(server.requests().last().path));
            // The address gets its final "/" back, because the following blocks script their
            // replies for "/dav/team/".
            bare.url = server.url(QStringLiteral("/dav/team/")).toString();
            QVERIFY(state->calendars->update(bare));
        }
        {
            // MKCALENDAR refused.
            CalendarFormDialog form(SessionParts::accountDialogs(state), *state->accounts->getById("acc"), nullptr);
            nameEdit(form)->setText(QStringLiteral("New"));
            button(form, QDialogButtonBox::Ok)->click();
            // No reply is scripted for MKCALENDAR, so the server's 404 for unknown requests serves
            // as the refusal.
            QTRY_VERIFY(status(form)->text().startsWith(QStringLiteral("Server refused (HTTP 404).")));
            // The count is still that of the calendar added at the start: a collection the server
            // did not make leaves no row behind.
            QCOMPARE(state->calendars->getForAccount("acc").size(), 1);
        }
        {
            // Cancel stops a request that never answers and keeps the form; closing mid-request
            // is safe.
            server.clearResponses();
            // The last value, false in the other replies, is true here and keeps the request open
            // without an answer.
            server.addResponse("PROPPATCH", QStringLiteral("/dav/team/"), {200, {}, {}, 0, true});
            CalendarFormDialog form(SessionParts::accountDialogs(state), *state->calendars->getById("cal"), nullptr);
            nameEdit(form)->setText(QStringLiteral("Slow"));
            button(form, QDialogButtonBox::Ok)->click();
            // This text follows the one about the keyring, so waiting for it makes sure that
            // Cancel meets the request to the server and not the reading of the password.
            QTRY_COMPARE(status(form)->text(), QStringLiteral("Saving changes to server…"));
            QVERIFY(!nameEdit(form)->isEnabled());
            button(form, QDialogButtonBox::Cancel)->click();
            // Cancel takes effect within the click, without waiting for the connection to end.
            QCOMPARE(status(form)->text(), QStringLiteral("Cancelled."));
            QVERIFY(nameEdit(form)->isEnabled());
            // The first Cancel ends the request and leaves the form open, with the typed name
            // ready for another try.
            QVERIFY(form.result() != QDialog::Accepted);
            auto *closing = new CalendarFormDialog(SessionParts::accountDialogs(state), *state->calendars->getById("cal"), nullptr);
            nameEdit(*closing)->setText(QStringLiteral("Closing"));
            button(*closing, QDialogButtonBox::Ok)->click();
            // Deleted with the save still under way. The wait after it gives late callbacks the
            // chance to run, and they must neither touch the form nor store its name.
            delete closing;
            QTest::qWait(200);
            // Neither the cancelled name nor the one from the deleted form was stored.
            QCOMPARE(state->calendars->getById("cal")->name, QStringLiteral("Office"));
        }
    }

    // Another device changes the account's user on the same server while the new calendar is
    // made on it (the pull applies that at once): the collection made as alice does not become
    // the home set of the account that is now bob's.
    void newCollectionOfAnotherUserIsNotTheHomeSet()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        const Account account = addAccount(AccountKind::CalDav, server.url(QStringLiteral("/dav/")).toString());
        // The handler runs while the form waits for its MKCALENDAR reply, so the account changes
        // between the sending of the request and the handling of its answer.
        server.setRequestHandler([this](const LocalHttpServer::Request &request) -> std::optional<LocalHttpServer::Response> {
            if (request.method == "MKCALENDAR") {
                // Starts from the account as stored now with an empty patch, so the user name and
                // the time set below are the whole change.
                AccountChange record{*state->accounts->getById("acc"), {}};
                record.patch.username = QStringLiteral("bob");
                record.patch.updatedAt = QDateTime::currentDateTimeUtc();
                record.changeTime = ChangeTime::Recorded;
                record.overwrite = true;
                state->accountWriter->change(record);
                // 201 reports the collection as created, so the form goes on to the point where it
                // could store the home set.
                return LocalHttpServer::Response{201, {}, {}, 0, false};
            }
            if (request.method == "PROPFIND")
                return LocalHttpServer::Response{207, "<multistatus xmlns=\"DAV:\"/>", {}, 0, false};
            // Leaves other requests to the server's normal answers.
            return std::nullopt;
        });
        CalendarFormDialog form(SessionParts::accountDialogs(state), account, nullptr);
        nameEdit(form)->setText(QStringLiteral("New"));
        button(form, QDialogButtonBox::Ok)->click();
        // The progress texts seen in these tests end in "…", so the wait ends either with an
        // accepted form or with a final message.
        QTRY_VERIFY_WITH_TIMEOUT(form.result() == QDialog::Accepted || !status(form)->text().endsWith(u'…'), 15000);
        const Account after = *state->accounts->getById("acc");
        QCOMPARE(after.username, QStringLiteral("bob"));
        // addAccount sets no home set, so an empty value means that nothing was written for the
        // account's new user.
        QCOMPARE(after.calendarHomeSet, QString());
    }

    void missingPasswordSendsNothing()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        const Account account = addAccount(AccountKind::CalDav, server.url(QStringLiteral("/dav/")).toString());
        // addAccount has just stored the entry, so it is taken out again to get an account without
        // a password.
        VelAccount::CredentialManagerTokenStore::make(applicationId())->remove("caldav-password-acc");
        CalendarFormDialog form(SessionParts::accountDialogs(state), account, nullptr);
        nameEdit(form)->setText(QStringLiteral("New"));
        button(form, QDialogButtonBox::Ok)->click();
        QTRY_COMPARE(messages, QStringList{"Missing password: No saved password for this account. Edit the account "
                                           "first to re-enter your credentials."});
        // A request sent in spite of the message would need a moment to arrive; without the wait
        // the empty list would prove little.
        QTest::qWait(100);
        QVERIFY(server.requests().isEmpty());
    }

    // A keyring that does not answer holds neither the window nor the form: the form waits with
    // its buttons off and says so, Cancel drops the read, and once the keyring answers the change
    // goes to the server.
    void keyringReadDoesNotHoldTheWindow()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        addAccount(AccountKind::CalDav, server.url(QStringLiteral("/dav/")).toString());
        const Calendar calendar = addCalendar(server.url(QStringLiteral("/dav/team/")).toString());
        server.addResponse("PROPPATCH", QStringLiteral("/dav/team/"), {207, "<multistatus xmlns=\"DAV:\"/>", {}, 0, false});
        // Shared by the test, the stores and the guard, as a read may still be waiting on it after
        // the form that started it has moved on.
        auto hold = std::make_shared<SlowKeyring::Hold>();
        // The slow store uses the same vault, so the password saved by addAccount is found as soon
        // as the keyring answers.
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this, hold](const QString &serviceId) {
            return std::make_unique<SlowKeyring>(serviceId, vault, hold);
        });
        // Runs on early returns too. The answer comes first, to release reads that still wait;
        // then the normal factory is put back for the next tests.
        const auto restore = qScopeGuard([this, hold] {
            hold->answer();
            initTestCase();
        });
        // Set after addAccount has written its password and before the form reads it, so the
        // form's read is what gets stuck.
        hold->silent = true;
        TicksWhileKeyringHeld ticks(hold);
        CalendarFormDialog form(SessionParts::accountDialogs(state), calendar, nullptr);
        nameEdit(form)->setText(QStringLiteral("Office"));
        button(form, QDialogButtonBox::Ok)->click();
        QCOMPARE(status(form)->text(), QStringLiteral("Reading the password from the system keyring…"));
        QVERIFY(!button(form, QDialogButtonBox::Ok)->isEnabled());
        // Ticks counted while the read is stuck show that the event loop keeps running, which it
        // could not do if the read blocked the window's thread.
        QTRY_VERIFY(ticks.ticks >= 5);
        button(form, QDialogButtonBox::Cancel)->click();
        QCOMPARE(status(form)->text(), QStringLiteral("Cancelled."));
        QVERIFY(button(form, QDialogButtonBox::Ok)->isEnabled());

        button(form, QDialogButtonBox::Ok)->click();
        // Two waiting reads: the cancelled one cannot be interrupted and still hangs, and the
        // second click has started its own.
        QTRY_COMPARE(hold->waiting.load(), 2);
        hold->answer();
        QTRY_COMPARE(form.result(), int(QDialog::Accepted));
        // The store has not been called from the window's thread, so a keyring that hangs cannot
        // freeze it.
        QCOMPARE(hold->guiThreadCalls.load(), 0);
        // Both reads were answered, yet one request was sent: the result of the cancelled read is
        // dropped.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(state->calendars->getById("cal")->name, QStringLiteral("Office"));
    }

    // Removing a CalDAV calendar: a refusal leaves it as it was, shown and syncing; 404 counts as gone.
    void removalOnTheServer()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        addAccount(AccountKind::CalDav, server.url(QStringLiteral("/dav/")).toString());
        addCalendar(server.url(QStringLiteral("/dav/team/")).toString());
        server.addResponse("DELETE", QStringLiteral("/dav/team/"), {403, {}, {}, 0, false});

        // Taken before the refused removal, to compare the sync setting afterwards.
        const Calendar before = *state->calendars->getById("cal");
        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
        // Used twice, for the refused and for the successful removal. It clicks through the menu
        // and both confirmations as a user would.
        const auto remove = [&] {
            // Both confirmations are modal, so their answers are queued before the menu action is
            // triggered.
            ModalScript script;
            script
                .then([&] { return ModalScript::click(ModalScript::modal<QMessageBox>(), QStringLiteral("Delete")); })
                .then([&] {
                    auto *sure = ModalScript::modal<QDialog>();
                    if (!sure || sure->windowTitle() != u"Are you sure?")
                        return false;
                    // The second confirmation asks for the word to be typed, so the text is
                    // entered before its button is clicked.
                    sure->findChild<QLineEdit *>()->setText(QStringLiteral("DELETE"));
                    return ModalScript::click(sure, QStringLiteral("Delete Permanently"));
                });
            script.start();
            for (QLabel *label : dialog.findChildren<QLabel *>(QStringLiteral("calendarName"))) {
                // Hidden rows and other calendars are passed over, so the action is taken from the
                // row on display for "Work".
                if (label->parentWidget()->isHidden() || label->text() != u"Work")
                    continue;
                for (QToolButton *menuButton : label->parentWidget()->findChildren<QToolButton *>())
                    if (menuButton->menu())
                        for (QAction *action : menuButton->menu()->actions())
                            if (action->text() == u"Remove calendar…")
                                action->trigger();
            }
            QTRY_VERIFY(script.finished());
        };
        remove();
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first(), QStringLiteral("Could not delete on server: \"Work\" could not be deleted on the "
                                                  "server: HTTP 403.\n\nThe calendar still exists on the server and "
                                                  "stays here; it keeps syncing."));
        // The optional is dereferenced directly: the refused removal has to leave the row in
        // place.
        const Calendar kept = *state->calendars->getById("cal");
        QVERIFY(kept.isVisible);
        QCOMPARE(kept.syncEnabled, before.syncEnabled);
        QCOMPARE(server.requests().last().method, QByteArray("DELETE"));
        // Without an If-Match header the deletion does not depend on the version of the
        // collection, so a changed one is not refused for that reason.
        QVERIFY(!server.requests().last().headers.contains("if-match"));

        server.clearResponses();
        // 404 means the collection is already gone on the server, which is the state the user
        // asked for, so the local row may go as well.
        server.addResponse("DELETE", QStringLiteral("/dav/team/"), {404, {}, {}, 0, false});
        remove();
        QTRY_VERIFY(!state->calendars->getById("cal"));
    }

    // Against Radicale over TLS with the account's pinned certificate: a new collection under
    // the server address when the home set is unknown, then a rename and the task probe.
    void createRenameAndProbeOnRadicale()
    {
        if (!RadicaleServer::isAvailable())
            QSKIP("radicale is not installed");
        RadicaleServer radicale;
        radicale.useTls();
        radicale.addUser(QStringLiteral("alice"), password);
        QVERIFY2(radicale.start(), qPrintable(radicale.errorString()));
        QUrl serverUrl = radicale.baseUrl();
        // The address is given without its final "/" on purpose; the new collection still has to
        // land below "/alice/" and not beside it.
        serverUrl.setPath(QStringLiteral("/alice"));
        // With the fingerprint stored in the account, the connection to Radicale's own certificate
        // goes through without a review.
        const Account account = addAccount(AccountKind::CalDav, serverUrl.toString(), radicale.certificateSha256());
        {
            CalendarFormDialog form(SessionParts::accountDialogs(state), account, nullptr);
            nameEdit(form)->setText(QStringLiteral("Projects"));
            button(form, QDialogButtonBox::Ok)->click();
            QTRY_VERIFY_WITH_TIMEOUT(form.result() == QDialog::Accepted || !status(form)->text().endsWith(u'…'), 15000);
            // On failure the status text is printed, which says what the server or the connection
            // reported.
            QVERIFY2(form.result() == QDialog::Accepted, qPrintable(status(form)->text()));
        }
        const QList<Calendar> calendars = state->calendars->getForAccount("acc");
        QCOMPARE(calendars.size(), 1);
        Calendar created = calendars.first();
        const QString path = QUrl(created.url).path();
        // "/alice/" and the closing "/" take 8 characters, so a path longer than 40 leaves at
        // least 33 for the collection's own name. It is thus not the short "Projects" typed into
        // the form.
        QVERIFY2(path.startsWith(QStringLiteral("/alice/")) && path.endsWith(u'/') && path.size() > 40, qPrintable(path));
        // The key an import of the same calendar gives it.
        QVERIFY(!created.canonicalKey.isEmpty());
        QCOMPARE(created.canonicalKey, canonicalCalendarKey(AccountKind::CalDav, created.url).value_or(QString()));
        QUrl homeSet = serverUrl;
        // The home set is stored with its final "/", although the account's address has none.
        homeSet.setPath(QStringLiteral("/alice/"));
        QCOMPARE(state->accounts->getById("acc")->calendarHomeSet, homeSet.toString());
        const QString props = radicale.storageFolder() + QStringLiteral("/collection-root") + path + QStringLiteral(".Radicale.props");
        // Opens the file anew on each call, so it sees later changes. A missing file gives an
        // empty result, and the check for the name then fails.
        const auto readProps = [&] {
            QFile file(props);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QVERIFY(readProps().contains("Projects"));

        // The rename reaches the server; the probe proves tasks are taken and is cleaned up.
        created.supportedComponents = QStringLiteral("[\"VEVENT\"]");
        QVERIFY(state->calendars->update(created));
        {
            CalendarFormDialog form(SessionParts::accountDialogs(state), created, nullptr);
            nameEdit(form)->setText(QStringLiteral("Projects 2026"));
            // Rename and probe go out in one save, so both have to succeed before the form is
            // accepted.
            form.findChild<QCheckBox *>()->setChecked(true);
            button(form, QDialogButtonBox::Ok)->click();
            QTRY_VERIFY_WITH_TIMEOUT(form.result() == QDialog::Accepted, 15000);
        }
        const Calendar edited = *state->calendars->getById(created.id);
        QCOMPARE(edited.name, QStringLiteral("Projects 2026"));
        QVERIFY(edited.allowTasksOverride);
        QVERIFY(readProps().contains("Projects 2026"));
        // Polled, because the removal of the probe may still be running when the form has closed.
        QTRY_VERIFY(QDir(radicale.storageFolder() + QStringLiteral("/collection-root") + path)
                        .entryList({QStringLiteral("vel-task-probe-*")}, QDir::Files)
                        .isEmpty());
    }

    // While Edit Calendar is open, a sync changes the calendar's stored name or colour. The
    // save writes only what the user changed over the stored calendar; a name both changed is
    // asked about: yes saves the user's, no saves nothing and shows the stored one.
    void editWritesOnlyWhatTheUserChanged_data()
    {
        QTest::addColumn<QString>("syncedName");
        QTest::addColumn<QString>("syncedColor");
        QTest::addColumn<int>("answer");  // 0: no question expected
        QTest::addColumn<QString>("savedName");
        QTest::addColumn<QString>("savedColor");
        // The two sides changed different things, so both survive: the user's name and the synced
        // colour, without a question.
        QTest::newRow("colour synced") << "Work" << "#112233" << 0 << "Office" << "#112233";
        // The question is about the name alone. With yes the user's name wins, and the synced
        // colour, which the user did not touch, is kept.
        QTest::newRow("name on both sides, yes") << "Team" << "#112233" << int(QMessageBox::Yes) << "Office"
                                                 << "#112233";
        // With no, the user's name is dropped and the stored row stays as the sync left it.
        QTest::newRow("name on both sides, no") << "Team" << "#aa3300" << int(QMessageBox::No) << "Team"
                                                << "#aa3300";
    }

    void editWritesOnlyWhatTheUserChanged()
    {
        QFETCH(QString, syncedName);
        QFETCH(QString, syncedColor);
        QFETCH(int, answer);
        // This kind of account needs no request to a CalDAV server for the save, so the outcome
        // can be checked right after the click.
        addAccount(AccountKind::Velmora, QString());
        const Calendar shown = addCalendar(QStringLiteral("velmora://work"));
        QStringList questions;
        // The row with answer 0 expects no question, so the value matters only where one is asked;
        // the count below catches an unexpected one.
        formsPort().question = [&](QWidget *, const QString &title, const QString &text, QMessageBox::StandardButtons,
                                   QMessageBox::StandardButton) {
            questions << title + QStringLiteral(": ") + text;
            return QMessageBox::StandardButton(answer);
        };
        const auto restore = qScopeGuard([] { formsPort().question = {}; });

        CalendarFormDialog form(SessionParts::accountDialogs(state), shown, nullptr);
        // Shown because the "no" row checks that the form is still visible afterwards.
        form.show();
        // Plays the part of the sync: the stored row changes behind the open form, which was built
        // from the older copy.
        Calendar synced = *state->calendars->getById("cal");
        synced.name = syncedName;
        synced.color = syncedColor;
        QVERIFY(state->calendars->update(synced));
        nameEdit(form)->setText(QStringLiteral("Office"));
        button(form, QDialogButtonBox::Ok)->click();

        QCOMPARE(questions.size(), answer ? 1 : 0);
        if (answer)
            QCOMPARE(questions.first(), QStringLiteral("Changed elsewhere: While this form was open, the name of this "
                                                       "calendar changed elsewhere (by a sync or another device). "
                                                       "Save your changes over them?"));
        const Calendar saved = *state->calendars->getById("cal");
        QTEST(saved.name, "savedName");
        QTEST(saved.color, "savedColor");
        // Rejected is also the result of a dialog that has not been closed yet, so the visibility
        // check below is needed to tell a form left open from one that was dismissed.
        QCOMPARE(form.result(), answer == int(QMessageBox::No) ? int(QDialog::Rejected) : int(QDialog::Accepted));
        if (answer == int(QMessageBox::No)) {
            QVERIFY(form.isVisible());
            // The field now shows the stored name, so a further save starts from the synced state
            // and no longer carries "Office".
            QCOMPARE(nameEdit(form)->text(), syncedName);
        }
    }
};

CALENDAR_TEST_MAIN(TestCalendarFormDialog)
#include "tst_calendarformdialog.moc"
