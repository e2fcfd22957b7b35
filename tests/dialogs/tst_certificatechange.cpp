// A server whose certificate changed after the user pinned the old one, against Radicale over
// TLS with two self-signed certificates: the background sync never takes the new one, and every
// interactive action that contacts the server has it reviewed first.
#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "app/appstate.h"
#include "app/paths.h"
#include "app/syncdriver.h"
#include "dialogs/caldavcertificatedialog.h"
#include "dialogs/calendarformdialog.h"
#include "dialogs/dialogmessages.h"
#include "dialogs/managesourcesdialog.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "support/modalscript.h"
#include "support/radicaleserver.h"
#include "support/sessionparts.h"
#include "support/testmain.h"
#include "../app/statefixture.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// The same value goes to the server's user and to the token store in init(), so a sync that gets
// past the certificate can also log in.
const QString password = QStringLiteral("cert-pass-7");
// Compared in full, both with the refresh message and with the form's status label, so the two
// places must share one wording.
const QString refusedText =
    QStringLiteral("Certificate refused: the server's certificate was not trusted, so nothing was sent to it.");

// Finds a row of the dialog by its label and fires a menu entry by its text. If nothing matches it
// does nothing, and the caller's timed wait is what fails.
void trigger(QWidget *dialog, const QString &rowName, const QString &entry)
{
    // findChildren() also returns labels in hidden rows, so a row whose parent is hidden is passed
    // over.
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->text() != rowName || label->parentWidget()->isHidden())
            continue;
        // Only buttons that carry a menu are looked into; menu() is null for the others.
        for (QToolButton *button : label->parentWidget()->findChildren<QToolButton *>())
            if (button->menu())
                for (QAction *action : button->menu()->actions())
                    if (action->text() == entry)
                        action->trigger();
    }
}

} // namespace

// One server runs for the whole class, while the database, the vault and the messages are rebuilt
// for each data row. What a trusted action changes on the server therefore lasts into later rows,
// but the local pin always starts again at oldSha.
class TestCertificateChange : public QObject
{
    Q_OBJECT

    RadicaleServer radicale;
    QString oldSha;
    QString newSha;
    // state comes from this fixture, so it is not to be used once cleanup() has reset it.
    std::unique_ptr<StateFixture> fixture;
    AppState *state = nullptr;
    // Shared by the token stores the factory makes, so a password saved through one store can be
    // read through another.
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> vault;
    QStringList messages;

    // Reads the account again on each call, so it reports what is stored now. The account "acc"
    // has to exist, as the result is dereferenced directly.
    QString pin() const { return state->accounts->getById(QStringLiteral("acc"))->trustedCertSha256; }

private slots:
    void initTestCase()
    {
        // Skipping here skips the test functions of the class too, as they all need the running
        // server.
        if (!RadicaleServer::isAvailable())
            QSKIP("radicale is not installed");
        radicale.useTls();
        radicale.addUser(QStringLiteral("alice"), password);
        radicale.addCalendar(QStringLiteral("alice"), QStringLiteral("work"), QStringLiteral("Work"));
        QVERIFY2(radicale.start(), qPrintable(radicale.errorString()));
        // Taken before the swap, since the server object reports only its current certificate
        // afterwards. The check below makes sure the two really differ; with equal values a kept
        // pin and a new one would look the same.
        oldSha = radicale.certificateSha256();
        QVERIFY2(radicale.replaceCertificate(), qPrintable(radicale.errorString()));
        newSha = radicale.certificateSha256();
        QVERIFY(!newSha.isEmpty() && newSha != oldSha);

        // The lambda reads the vault member when a store is made, so it picks up the fresh vault
        // that init() puts there for each row.
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
            return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
        });
        // Messages are recorded as "title: text" in place of a box that would wait for a click.
        DialogMessages::handler() = [this](QWidget *, QMessageBox::Icon, const QString &title, const QString &text) {
            messages << title + QStringLiteral(": ") + text;
        };
    }

    void cleanupTestCase()
    {
        // Both hooks captured this object, so they are cleared before it goes away.
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting({});
        DialogMessages::handler() = {};
    }

    // The account trusted the server's first certificate; the server now shows the second.
    void init()
    {
        vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
        messages.clear();
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        QVERIFY(fixture->initialized);
        Account account;
        account.id = QStringLiteral("acc");
        account.name = QStringLiteral("Server");
        account.type = AccountKind::CalDav;
        account.serverUrl = radicale.baseUrl().toString();
        account.username = QStringLiteral("alice");
        account.trustedCertSha256 = oldSha;
        account.enabled = true;
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(state->accounts->insert(account));
        // The key ends in the account's id, "acc"; the two have to stay in step for the password
        // to be found.
        VelAccount::CredentialManagerTokenStore::make(applicationId())->save(QStringLiteral("caldav-password-acc"), password);
        Calendar calendar;
        calendar.id = QStringLiteral("cal");
        calendar.accountId = account.id;
        calendar.url = radicale.collectionUrl(QStringLiteral("alice"), QStringLiteral("work")).toString();
        calendar.name = QStringLiteral("Work");
        calendar.color = QStringLiteral("#aa3300");
        calendar.supportedComponents = QStringLiteral("[\"VEVENT\"]");
        calendar.syncEnabled = true;
        calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(state->calendars->insert(calendar));
    }

    void cleanup() { fixture.reset(); }

    // Nobody is there to answer in the background: the sync fails, says where to review the
    // certificate, and the old pin stays.
    void backgroundSyncNeverTakesIt()
    {
        SyncDriver driver(state, defaultSyncJobFactory(state));
        QSignalSpy status(&driver, &SyncDriver::statusMessage);
        driver.runSyncNow();
        // An error alone is not the end of the run: the wait also needs no request in flight and
        // the calendar no longer syncing, so the pin is read after everything has settled.
        QTRY_VERIFY_WITH_TIMEOUT(!state->sync->lastSyncError().isEmpty() && state->sync->inFlight() == 0
                                     && !driver.isSyncing(QStringLiteral("cal")),
                                 20000);
        const QString reason = state->sync->lastSyncError();
        QVERIFY2(reason.contains(QStringLiteral("Review the certificate in Calendar Accounts")), qPrintable(reason));
        // The stored error must also have been announced, word for word, as a status message.
        QVERIFY(std::any_of(status.cbegin(), status.cend(),
                            [&](const QList<QVariant> &message) { return message.at(0).toString() == reason; }));
        QCOMPARE(pin(), oldSha);
    }

    void interactiveActionsReviewIt_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("trust");
        // Deleting with trust removes the server's collection, so it comes last.
        for (const char *action : {"refresh", "create", "rename", "delete"}) {
            for (const bool trust : {false, true}) {
                QTest::addRow("%s, %s", action, trust ? "trusted" : "refused") << QString::fromLatin1(action) << trust;
            }
        }
    }

    void interactiveActionsReviewIt()
    {
        QFETCH(QString, action);
        QFETCH(bool, trust);
        int reviews = 0;
        QString shownFingerprint;
        ModalScript script;
        // Deleting asks twice before the server is contacted, so these two steps are queued ahead
        // of the certificate review.
        if (action == u"delete") {
            script.then([] { return ModalScript::click(ModalScript::modal<QMessageBox>(), QStringLiteral("Delete")); })
                .then([] {
                    // A QMessageBox is a QDialog as well, so the title is what tells this second
                    // question from the first.
                    auto *sure = ModalScript::modal<QDialog>();
                    if (!sure || sure->windowTitle() != u"Are you sure?")
                        return false;
                    sure->findChild<QLineEdit *>()->setText(QStringLiteral("DELETE"));
                    return ModalScript::click(sure, QStringLiteral("Delete Permanently"));
                });
        }
        script.then([&] {
            auto *review = ModalScript::modal<CalDavCertificateDialog>();
            if (!review)
                return false;
            ++reviews;
            // A SHA-256 has 32 bytes, shown as hex pairs with 31 colons between them. That count
            // picks out the fingerprint label, and without the colons the text can be compared
            // with newSha.
            for (QLabel *label : review->findChildren<QLabel *>())
                if (label->text().count(u':') == 31)
                    shownFingerprint = label->text().remove(u':');
            if (trust)
                return ModalScript::click(review, QStringLiteral("Trust certificate"));
            review->reject();
            return true;
        });
        // Started before the action, so the script is already there when the first modal dialog
        // opens.
        script.start();

        if (action == u"refresh" || action == u"delete") {
            ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
            if (action == u"refresh") {
                trigger(&dialog, QStringLiteral("Server"), QStringLiteral("Refresh calendars"));
                QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), 20000);
                if (trust)
                    QVERIFY2(messages.first().startsWith(QStringLiteral("Refresh complete: ")), qPrintable(messages.first()));
                else
                    QCOMPARE(messages, QStringList{QStringLiteral("Refresh failed: ") + refusedText});
            } else {
                trigger(&dialog, QStringLiteral("Work"), QStringLiteral("Remove calendar…"));
                if (trust) {
                    // A trusted deletion reports nothing on success, so the wait is on the row
                    // disappearing.
                    QTRY_VERIFY_WITH_TIMEOUT(!state->calendars->getById(QStringLiteral("cal")), 20000);
                    QVERIFY(messages.isEmpty());
                } else {
                    QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), 20000);
                    QVERIFY2(messages.first().contains(QStringLiteral("Certificate refused")), qPrintable(messages.first()));
                    QVERIFY(state->calendars->getById(QStringLiteral("cal")));
                }
            }
        } else {
            // The constructor argument picks the mode: an Account opens the form for a new
            // calendar in it, a Calendar opens it to edit that one.
            const auto form = action == u"create"
                ? std::make_unique<CalendarFormDialog>(SessionParts::accountDialogs(state), *state->accounts->getById(QStringLiteral("acc")), nullptr)
                : std::make_unique<CalendarFormDialog>(SessionParts::accountDialogs(state), *state->calendars->getById(QStringLiteral("cal")), nullptr);
            form->findChild<QLineEdit *>()->setText(QStringLiteral("Trips"));
            form->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            auto *status = form->findChild<QLabel *>(QStringLiteral("calendarFormStatus"));
            if (trust) {
                QTRY_COMPARE_WITH_TIMEOUT(form->result(), int(QDialog::Accepted), 20000);
            } else {
                // Rejected is also the result of a dialog nobody has closed, so the status text is
                // awaited first; the result then shows that the form was not accepted.
                QTRY_COMPARE_WITH_TIMEOUT(status->text(), refusedText, 20000);
                QCOMPARE(form->result(), int(QDialog::Rejected));
            }
            // With trust, creating adds one "Trips" and renaming turns "Work" into it, so both
            // give 1; a refusal must leave 0 in the local database.
            int trips = 0;
            for (const Calendar &calendar : state->calendars->getAll())
                trips += calendar.name == u"Trips";
            QCOMPARE(trips, trust ? 1 : 0);
        }

        QVERIFY(script.finished());
        // Exactly one review for each action: after the answer, the same action must not ask
        // again.
        QCOMPARE(reviews, 1);
        QCOMPARE(shownFingerprint, newSha);
        QCOMPARE(pin(), trust ? newSha : oldSha);
    }
};

CALENDAR_TEST_MAIN(TestCertificateChange)
#include "tst_certificatechange.moc"
