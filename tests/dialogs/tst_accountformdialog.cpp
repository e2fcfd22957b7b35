#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "account/secretwrites.h"
#include "app/appstate.h"
#include "app/syncdriver.h"
#include "app/syncjob.h"
#include "app/paths.h"
#include "app/servicesync.h"
#include "app/synccoordinator.h"
#include "caldav/accountpassword.h"
#include "caldav/caldavclient.h"
#include "caldav/caldavorigins.h"
#include "cloudsync/configsyncservice.h"
#include "dialogs/accountformdialog.h"
#include "dialogs/caldavcertificatedialog.h"
#include "dialogs/caldavconnectiondialog.h"
#include "dialogs/dialogmessages.h"
#include "dialogs/welcomedialog.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/accountstate.h"
#include "storage/calendarrepository.h"
#include "storage/preferencesrepository.h"
#include "support/davreplies.h"
#include "support/keyringstandin.h"
#include "support/localhttpserver.h"
#include "support/modalscript.h"
#include "support/radicaleserver.h"
#include "support/recordinglistener.h"
#include "support/sessionparts.h"
#include "support/slowkeyring.h"
#include "support/testmain.h"
#include "views/formsport.h"
#include "../app/statefixture.h"
#include "../cloudsync/cloudsyncfixture.h"

Q_DECLARE_METATYPE(VelAccount::TokenStore::SaveFailure)
Q_DECLARE_METATYPE(VelAccount::TokenStore::Found)

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// The form's rows as "label=field text" (line edits) and plain labels, top to bottom.
QStringList formRows(QDialog &dialog)
{
    QStringList rows;
    auto *form = dialog.findChild<QFormLayout *>();
    for (int i = 0; i < form->rowCount(); ++i) {
        QLayoutItem *label = form->itemAt(i, QFormLayout::LabelRole);
        QLayoutItem *field = form->itemAt(i, QFormLayout::FieldRole);
        if (!field && form->itemAt(i, QFormLayout::SpanningRole))
            field = form->itemAt(i, QFormLayout::SpanningRole);
        QString caption = label && label->widget() ? qobject_cast<QLabel *>(label->widget())->text() : QString();
        QString value;
        if (auto *edit = qobject_cast<QLineEdit *>(field->widget()))
            value = edit->text();
        else if (qobject_cast<QLabel *>(field->widget()))
            value = QStringLiteral("(note)");
        else if (auto *box = qobject_cast<QComboBox *>(field->widget()))
            value = box->currentText();
        rows << caption + u'=' + value;
    }
    return rows;
}

QLineEdit *edit(QDialog &dialog, int index)
{
    return dialog.findChildren<QLineEdit *>().at(index);
}

QPushButton *saveButton(QDialog &dialog)
{
    return dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

// The form's status line (what a lookup of a new address says).
QString statusText(QDialog &dialog)
{
    for (QLabel *label : dialog.findChildren<QLabel *>())
        if (label->textFormat() == Qt::PlainText && !label->property("badge").toBool())
            return label->isVisible() ? label->text() : QString();
    return QStringLiteral("(no status line)");
}

// Saves and waits until a new password has been stored (or refused) off the GUI thread.
void save(QDialog &dialog)
{
    saveButton(dialog)->click();
    QTRY_VERIFY(saveButton(dialog)->isEnabled());
}

// A credential store that takes nothing, saying why as the system store does; or, with `held`,
// one that does not answer until it is let go (or, like the system store, gives up after its
// deadline), whose saves then fail as unanswered.
class RefusingStore : public VelAccount::TokenStore
{
public:
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        std::atomic<bool> answered = false;

        // Lets every store held now, and every later one, answer.
        void letGo()
        {
            {
                const std::lock_guard lock(mutex);
                open = true;
            }
            opened.notify_all();
        }
    };

    RefusingStore(SaveFailure failure, std::shared_ptr<Gate> held)
        : m_failure(failure)
        , m_held(std::move(held))
    {
    }

    std::optional<QString> load(const QString &) override { return std::nullopt; }
    bool save(const QString &key, const QString &value) override { return store(key, value) == SaveFailure::None; }
    bool remove(const QString &) override { return false; }
    SaveFailure store(const QString &, const QString &) override
    {
        if (m_held) {
            std::unique_lock lock(m_held->mutex);
            m_held->opened.wait_for(lock, std::chrono::seconds(5), [this] { return m_held->open; });
            m_held->answered = true;
        }
        return m_failure;
    }

private:
    SaveFailure m_failure;
    std::shared_ptr<Gate> m_held;
};

// The in-memory keyring, slow to confirm a write: the value is in at once, but the write returns
// only once let go, as a keyring still busy with its answer.
class SlowToConfirmStore : public VelAccount::InMemoryTokenStore
{
public:
    SlowToConfirmStore(const QString &serviceId, std::shared_ptr<Vault> vault, std::shared_ptr<RefusingStore::Gate> gate)
        : InMemoryTokenStore(serviceId, std::move(vault))
        , m_gate(std::move(gate))
    {
    }

    SaveFailure store(const QString &key, const QString &value) override
    {
        save(key, value);
        std::unique_lock lock(m_gate->mutex);
        m_gate->opened.wait_for(lock, std::chrono::seconds(5), [this] { return m_gate->open; });
        m_gate->answered = true;
        return SaveFailure::None;
    }

private:
    std::shared_ptr<RefusingStore::Gate> m_gate;
};

// The in-memory keyring whose writes of account passwords each take `delay` before the value is
// in, as a keyring busy with every write.
class SlowPasswordWritesStore : public VelAccount::InMemoryTokenStore
{
public:
    SlowPasswordWritesStore(const QString &serviceId, std::shared_ptr<Vault> vault, std::chrono::milliseconds delay)
        : InMemoryTokenStore(serviceId, std::move(vault))
        , m_delay(delay)
    {
    }

    bool save(const QString &key, const QString &value) override
    {
        if (key.startsWith(u"caldav-password-"))
            QThread::msleep(static_cast<unsigned long>(m_delay.count()));
        return InMemoryTokenStore::save(key, value);
    }

    SaveFailure store(const QString &key, const QString &value) override
    {
        return save(key, value) ? SaveFailure::None : SaveFailure::Refused;
    }

private:
    std::chrono::milliseconds m_delay;
};

// A CalDAV server on 127.0.0.1 where discovery from the root finds one calendar.
std::unique_ptr<LocalHttpServer> davServer(bool tls = false)
{
    auto server = std::make_unique<LocalHttpServer>();
    if (tls) {
        LocalHttpServer::trustTestCertificate();
        server->useTls();
    }
    if (!server->listen())
        qWarning("the CalDAV server did not start");
    DavReplies::scriptDiscovery(*server, DavReplies::calendarEntry("/p/work/", "Work"));
    return server;
}

// The Authorization headers `server` received, in order.
QList<QByteArray> logins(const LocalHttpServer &server)
{
    QList<QByteArray> found;
    for (const LocalHttpServer::Request &request : server.requests())
        found << request.headers.value("authorization");
    return found;
}

// Answers every question of the forms with `answer`, noting "title: text" in `questions`, until
// the returned guard goes.
auto answerQuestions(QStringList &questions, QMessageBox::StandardButton answer)
{
    formsPort().question = [&questions, answer](QWidget *, const QString &title, const QString &text,
                                                QMessageBox::StandardButtons, QMessageBox::StandardButton) {
        questions << title + QStringLiteral(": ") + text;
        return answer;
    };
    return qScopeGuard([] { formsPort().question = {}; });
}

// A change time `seconds` from now, in whole seconds as the database keeps it, for a record.
double recordTime(int seconds)
{
    return double((QDateTime::currentSecsSinceEpoch() + seconds) * 1000);
}

QByteArray basicLogin(const QByteArray &user, const QByteArray &password)
{
    return "Basic " + (user + ':' + password).toBase64();
}

// This device's settings bucket on the fake account service: a record another device put there
// lands here through the settings-bucket sync, as a pull does.
struct SettingsBucket
{
    explicit SettingsBucket(AppState *state)
        : listening(startService(service))
        , api(service, QStringLiteral("u1"))
        , sync(partsOf(state, &api.api), nullptr)
    {
    }

    static bool startService(FakeAccountService &service)
    {
        const bool listens = service.listen();
        service.addUser({"u1", "ann@example.org", "Ann"});
        return listens;
    }

    static Velmora::ConfigSyncParts partsOf(AppState *state, VelAccount::ApiClient *api)
    {
        Velmora::ConfigSyncParts parts;
        parts.stores = cloudSyncStoresOf(state);
        parts.accountWriter = state->accountWriter;
        parts.syncApi = api;
        parts.isSignedIn = [] { return true; };
        parts.openCredentialStore = [] { return VelAccount::CredentialManagerTokenStore::make(applicationId()); };
        return parts;
    }

    // Another device's CalDAV account record lands here; false when the run did not end.
    bool land(const QJsonObject &record)
    {
        service.sync.putBucketRecord(QStringLiteral("caldav_accounts"), record);
        sync.syncNow();
        return QTest::qWaitFor([this] { return !sync.isRunning(); }, 20000);
    }

    // Each pull is answered a second late, so that a record lands while the form goes on;
    // `pullAsked` turns true once one was asked. Until `replyDelay` is cleared.
    void holdPullsBack(bool &pullAsked)
    {
        service.sync.replyDelay = [&pullAsked](const LocalHttpServer::Request &, const QStringList &segments) {
            if (!segments.contains(u"pull"))
                return 0;
            pullAsked = true;
            return 1000;
        };
    }

    FakeAccountService service;
    bool listening = false;
    SyncApi api;
    Velmora::ConfigSyncService sync;
};

// The record another device sends for account "acc" once its user name and password changed.
QJsonObject userChangedRecord(const Account &account, const QString &username, const QString &password)
{
    return QJsonObject{{"id", account.id},
                       {"account_type", "caldav"},
                       {"display_name", account.name},
                       {"server_url", account.serverUrl},
                       {"username", username},
                       {"password", password},
                       {"sync_interval_minutes", account.syncIntervalMinutes},
                       {"updated_at", double(QDateTime::currentMSecsSinceEpoch() + 1000)}};
}

} // namespace

class TestAccountFormDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<StateFixture> fixture;
    AppState *state = nullptr;
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> vault;
    QStringList messages;

    Account stored(AccountKind type, int interval = 15)
    {
        Account account;
        account.id = QStringLiteral("acc");
        account.name = QStringLiteral("Work");
        account.type = type;
        account.serverUrl = QStringLiteral("https://dav.example.invalid/dav/");
        account.username = QStringLiteral("alice");
        account.syncIntervalMinutes = interval;
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        if (!state->accounts->insert(account))
            qWarning("account insert failed");
        return account;
    }

    // A CalDAV account on `old` whose home set and calendar "on-b" are on host b, which the user
    // confirmed for it; its password is in the keyring.
    Account storedWithHostB(const LocalHttpServer &old, const RecordingListener &b, const QString &password)
    {
        Account account = stored(AccountKind::CalDav);
        account.serverUrl = old.url(QStringLiteral("/")).toString();
        account.calendarHomeSet = b.url(QStringLiteral("/alice/")).toString();
        if (!state->accounts->update(account))
            qWarning("account update failed");
        CalDavOrigins::confirm(state->preferences, account.id, {b.url(QStringLiteral("/alice/"))});
        Calendar onB;
        onB.id = QStringLiteral("on-b");
        onB.accountId = account.id;
        onB.url = b.url(QStringLiteral("/alice/work/")).toString();
        onB.name = QStringLiteral("Work on b");
        onB.createdAt = onB.updatedAt = QDateTime::currentDateTimeUtc();
        if (!state->calendars->insert(onB))
            qWarning("calendar insert failed");
        VelAccount::CredentialManagerTokenStore::make(applicationId())->save("caldav-password-acc", password);
        return account;
    }

    // A CalDAV account of ann on `server` with its password in the keyring and its calendar
    // "work" there (so that a record of it looks nothing up on the server).
    Account storedWithCalendarOn(const LocalHttpServer &server, const QString &password)
    {
        Account account = stored(AccountKind::CalDav);
        account.serverUrl = server.url(QStringLiteral("/")).toString();
        account.username = QStringLiteral("ann");
        if (!state->accounts->update(account))
            qWarning("account update failed");
        VelAccount::CredentialManagerTokenStore::make(applicationId())->save("caldav-password-acc", password);
        Calendar work;
        work.id = QStringLiteral("work");
        work.accountId = account.id;
        work.url = server.url(QStringLiteral("/ann/work/")).toString();
        work.name = QStringLiteral("Work");
        work.syncEnabled = true;
        work.createdAt = work.updatedAt = QDateTime::currentDateTimeUtc();
        if (!state->calendars->insert(work))
            qWarning("calendar insert failed");
        return account;
    }

    // Puts the keyring slow to confirm a write in place; the returned guard lets its writes go
    // and puts the in-memory keyring back.
    auto useSlowToConfirmStore(const std::shared_ptr<RefusingStore::Gate> &gate)
    {
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this, gate](const QString &serviceId) {
            return std::make_unique<SlowToConfirmStore>(serviceId, vault, gate);
        });
        return qScopeGuard([this, gate] {
            gate->letGo();
            VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
                return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
            });
        });
    }

    // The password the keyring holds for the account, whatever login it was stored for.
    std::optional<QString> password()
    {
        const std::optional<QString> value =
            VelAccount::CredentialManagerTokenStore::make(applicationId())->load(QStringLiteral("caldav-password-acc"));
        if (!value)
            return std::nullopt;
        return AccountPassword::fromStored(*value).password;
    }

    // The account's keyring entry as "user@server password" ("password" alone for a bare one).
    QString storedLogin()
    {
        const std::optional<QString> value =
            VelAccount::CredentialManagerTokenStore::make(applicationId())->load(QStringLiteral("caldav-password-acc"));
        if (!value)
            return QStringLiteral("(none)");
        const AccountPassword::Stored stored = AccountPassword::fromStored(*value);
        return stored.hasLogin ? stored.username + u'@' + stored.serverUrl + u' ' + stored.password : stored.password;
    }

    // Puts a keyring in place whose writes of account passwords take `delay` each; the returned
    // guard waits for them and puts the in-memory keyring back.
    auto useSlowPasswordWrites(std::chrono::milliseconds delay)
    {
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this, delay](const QString &serviceId) {
            return std::make_unique<SlowPasswordWritesStore>(serviceId, vault, delay);
        });
        return qScopeGuard([this] {
            QTRY_VERIFY_WITH_TIMEOUT(!VelAccount::secretWritesRunning(), 20000);
            VelAccount::setSecretsNotStored({});
            VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
                return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
            });
        });
    }

private slots:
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
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting({});
        DialogMessages::handler() = {};
    }

    void init()
    {
        vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
        messages.clear();
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        QVERIFY(fixture->initialized);
    }

    void cleanup() { fixture.reset(); }

    void fieldsPerProvider_data()
    {
        QTest::addColumn<AccountKind>("type");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("google") << AccountKind::Google << "Google Calendar"
                                << QStringList{"Name=Work", "Sync interval=Every 15 minutes"};
        QTest::newRow("caldav") << AccountKind::CalDav << "CalDAV"
                                << QStringList{"Account name=Work", "Server URL=https://dav.example.invalid/dav/",
                                               "Username=alice", "Password=", "Sync interval=Every 15 minutes"};
        QTest::newRow("icloud") << AccountKind::ICloud << "iCloud"
                                << QStringList{"Account name=Work", "Server URL=https://dav.example.invalid/dav/",
                                               "Username=alice", "App password=", "=(note)",
                                               "Sync interval=Every 15 minutes"};
    }

    void fieldsPerProvider()
    {
        QFETCH(AccountKind, type);
        AccountFormDialog dialog(SessionParts::accountDialogs(state), stored(type), nullptr);
        QString badge;
        for (QLabel *label : dialog.findChildren<QLabel *>())
            if (label->property("badge").toBool())
                badge = label->text();
        QTEST(badge, "badge");
        QTEST(formRows(dialog), "rows");
        bool note = false;
        for (QLabel *label : dialog.findChildren<QLabel *>())
            note = note || label->text().contains(u"secure credential store");
        QCOMPARE(note, type != AccountKind::Google);
    }

    void intervalOutsideTheListIsKept()
    {
        AccountFormDialog dialog(SessionParts::accountDialogs(state), stored(AccountKind::Webcal, 45), nullptr);
        auto *box = dialog.findChild<QComboBox *>();
        QCOMPARE(box->count(), 8);
        QVERIFY(box->currentText().startsWith(u"Every 45 minute"));
        QCOMPARE(box->itemData(0).toInt(), 45);
        box->setCurrentIndex(box->findText(QStringLiteral("Every hour")));
        save(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(state->accounts->getById("acc")->syncIntervalMinutes, 60);
    }

    void passwordStaysInTheStore()
    {
        const auto other = davServer();
        VelAccount::CredentialManagerTokenStore::make(applicationId())->save("caldav-password-acc", "old-secret");
        {
            AccountFormDialog dialog(SessionParts::accountDialogs(state), stored(AccountKind::CalDav), nullptr);
            QLineEdit *passwordEdit = edit(dialog, 3);
            QCOMPARE(passwordEdit->text(), QString());
            QTRY_COMPARE(passwordEdit->placeholderText(), QStringLiteral("(unchanged, type to replace)"));
            QCOMPARE(passwordEdit->echoMode(), QLineEdit::Password);
            edit(dialog, 1)->setText("  " + other->url().toString() + "  ");
            edit(dialog, 2)->setText(" bob ");
            save(dialog);
            QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QCOMPARE(password(), std::optional<QString>("old-secret"));
        const Account account = *state->accounts->getById("acc");
        QCOMPARE(account.serverUrl, other->url().toString());
        QCOMPARE(account.username, QStringLiteral("bob"));
        // The new address was looked up with the stored password, which is now that login's.
        QVERIFY(logins(*other).contains(basicLogin("bob", "old-secret")));
        QTRY_COMPARE(storedLogin(), QStringLiteral("bob@") + account.serverUrl + QStringLiteral(" old-secret"));

        AccountFormDialog again(SessionParts::accountDialogs(state), account, nullptr);
        edit(again, 3)->setText(" spaced secret ");
        save(again);
        QCOMPARE(password(), std::optional<QString>(" spaced secret "));
    }

    // An account that waited for its password leaves that state once it is typed, and syncs at
    // once; an unchanged password asks for nothing.
    void newPasswordEndsTheWait()
    {
        Account waiting = stored(AccountKind::CalDav);
        waiting.state = AccountState::PasswordMissing;
        QVERIFY(state->accounts->update(waiting));
        QSignalSpy syncs(state->sync, &SyncCoordinator::syncNowRequested);
        {
            AccountFormDialog unchanged(SessionParts::accountDialogs(state), waiting, nullptr);
            save(unchanged);
        }
        QCOMPARE(syncs.size(), 0);
        QCOMPARE(state->accounts->getById("acc")->state, AccountState::PasswordMissing);

        AccountFormDialog dialog(SessionParts::accountDialogs(state), *state->accounts->getById("acc"), nullptr);
        edit(dialog, 3)->setText("typed again");
        save(dialog);
        QCOMPARE(password(), std::optional<QString>("typed again"));
        QCOMPARE(state->accounts->getById("acc")->state, AccountState::None);
        QCOMPARE(syncs.size(), 1);
    }

    // A password the credential store does not take keeps the form open with why, and saves
    // nothing: the account keeps its address and still waits for its password.
    void passwordNotStoredKeepsTheForm_data()
    {
        using SaveFailure = VelAccount::TokenStore::SaveFailure;
        QTest::addColumn<SaveFailure>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("no keyring") << SaveFailure::NoStore
                                    << "Password not stored: The password could not be stored: no system keyring "
                                       "(Secret Service) is available. Set one up, or start it, and save again.";
        QTest::newRow("keyring does not answer")
            << SaveFailure::NoAnswer
            << "Password not stored: The password could not be stored: the system keyring did not answer. Save again "
               "once it answers.";
        QTest::newRow("keyring refuses") << SaveFailure::Refused
                                         << "Password not stored: The password could not be stored: the system keyring "
                                            "refused it (it may be locked). Unlock it and save again.";
    }

    void passwordNotStoredKeepsTheForm()
    {
        QFETCH(VelAccount::TokenStore::SaveFailure, failure);
        Account waiting = stored(AccountKind::CalDav);
        waiting.state = AccountState::PasswordMissing;
        QVERIFY(state->accounts->update(waiting));
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([failure](const QString &) {
            return std::make_unique<RefusingStore>(failure, nullptr);
        });
        const auto restore = qScopeGuard([this] {
            VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
                return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
            });
        });
        QSignalSpy syncs(state->sync, &SyncCoordinator::syncNowRequested);
        const auto moved = davServer();
        AccountFormDialog dialog(SessionParts::accountDialogs(state), waiting, nullptr);
        dialog.show();
        edit(dialog, 1)->setText(moved->url(QStringLiteral("/dav/")).toString());
        edit(dialog, 3)->setText("typed again");
        save(dialog);
        QTRY_VERIFY(!messages.isEmpty());
        QTEST(messages.value(0), "message");
        QCOMPARE(messages.size(), 1);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        const Account after = *state->accounts->getById("acc");
        QCOMPARE(after.serverUrl, waiting.serverUrl);
        QCOMPARE(after.state, AccountState::PasswordMissing);
        QCOMPARE(syncs.size(), 0);
        QVERIFY(state->calendars->getForAccount("acc").isEmpty());
    }

    // A credential store that does not answer holds neither the window nor the form: Save
    // returns at once, the form waits for the store's answer (Cancel included) and then says it.
    void keyringWriteDoesNotHoldTheWindow()
    {
        auto gate = std::make_shared<RefusingStore::Gate>();
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([gate](const QString &) {
            return std::make_unique<RefusingStore>(VelAccount::TokenStore::SaveFailure::NoAnswer, gate);
        });
        const auto restore = qScopeGuard([this, gate] {
            {
                const std::lock_guard lock(gate->mutex);
                gate->open = true;
            }
            gate->opened.notify_all();
            VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
                return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
            });
        });
        AccountFormDialog dialog(SessionParts::accountDialogs(state), stored(AccountKind::CalDav), nullptr);
        dialog.show();
        edit(dialog, 3)->setText("new-secret");
        saveButton(dialog)->click();
        QVERIFY(!gate->answered);
        QVERIFY(!saveButton(dialog)->isEnabled());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QVERIFY(messages.isEmpty());
        {
            const std::lock_guard lock(gate->mutex);
            gate->open = true;
        }
        gate->opened.notify_all();
        QTRY_VERIFY(saveButton(dialog)->isEnabled());
        QVERIFY(dialog.isVisible());
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(u"did not answer"), qPrintable(messages.first()));
    }

    // A keyring that does not answer holds neither the window nor the opening of the form: the
    // form opens at once saying that it reads the keyring, and shows what it found once it answers.
    void keyringReadDoesNotHoldTheWindow()
    {
        VelAccount::CredentialManagerTokenStore::make(applicationId())->save("caldav-password-acc", "old-secret");
        auto hold = std::make_shared<SlowKeyring::Hold>();
        hold->silent = true;
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this, hold](const QString &serviceId) {
            return std::make_unique<SlowKeyring>(serviceId, vault, hold);
        });
        const auto restore = qScopeGuard([this, hold] {
            hold->answer();
            VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
                return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
            });
        });
        TicksWhileKeyringHeld ticks(hold);
        AccountFormDialog dialog(SessionParts::accountDialogs(state), stored(AccountKind::CalDav), nullptr);
        dialog.show();
        QCOMPARE(edit(dialog, 3)->placeholderText(), QStringLiteral("(reading the system keyring…)"));
        QTRY_VERIFY(ticks.ticks >= 5);
        QCOMPARE(hold->guiThreadCalls.load(), 0);
        hold->answer();
        QTRY_COMPARE(edit(dialog, 3)->placeholderText(), QStringLiteral("(unchanged, type to replace)"));
    }

    // The placeholder says what the keyring answered; the password itself never enters the form.
    void placeholderSaysWhatTheKeyringAnswered_data()
    {
        QTest::addColumn<KeyringStandIn::Found>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("stored") << KeyringStandIn::Found::Value << "secret" << "(unchanged, type to replace)";
        QTest::newRow("none") << KeyringStandIn::Found::Value << QString() << QString();
        QTest::newRow("locked") << KeyringStandIn::Found::Locked << "secret"
                                << "(the system keyring is locked; type to replace)";
        QTest::newRow("silent") << KeyringStandIn::Found::Unavailable << "secret"
                                << "(the system keyring did not answer; type to replace)";
        QTest::newRow("no keyring") << KeyringStandIn::Found::NoStore << QString()
                                    << "(no system keyring is available to keep it)";
    }

    void placeholderSaysWhatTheKeyringAnswered()
    {
        QFETCH(KeyringStandIn::Found, answer);
        QFETCH(QString, stored);
        if (!stored.isEmpty())
            VelAccount::CredentialManagerTokenStore::make(applicationId())->save("caldav-password-acc", stored);
        auto answers = std::make_shared<std::atomic<KeyringStandIn::Found>>(answer);
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this, answers](const QString &serviceId) {
            return std::make_unique<KeyringStandIn>(vault, answers, serviceId);
        });
        const auto restore = qScopeGuard([this] {
            VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
                return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
            });
        });
        AccountFormDialog dialog(SessionParts::accountDialogs(state), this->stored(AccountKind::ICloud), nullptr);
        QLineEdit *passwordEdit = edit(dialog, 3);
        QTRY_VERIFY(passwordEdit->placeholderText() != QStringLiteral("(reading the system keyring…)"));
        QTEST(passwordEdit->placeholderText(), "placeholder");
        QCOMPARE(passwordEdit->text(), QString());
    }

    // Edit Account moves the account to another server with a new password while Sync Now reads
    // the keyring: the old server never gets the new password, nor the new server the old one.
    void movedAccountGetsOnlyItsOwnPassword()
    {
        LocalHttpServer before;
        QVERIFY(before.listen());
        DavReplies::scriptDiscovery(before, QByteArray());
        const auto newServer = davServer();
        LocalHttpServer &after = *newServer;
        Account account = stored(AccountKind::CalDav);
        account.serverUrl = before.url(QStringLiteral("/")).toString();
        QVERIFY(state->accounts->update(account));
        VelAccount::CredentialManagerTokenStore::make(applicationId())->save("caldav-password-acc", "old-pw");
        auto gate = std::make_shared<RefusingStore::Gate>();
        const auto restore = useSlowToConfirmStore(gate);
        SyncDriver driver(state, defaultSyncJobFactory(state));

        AccountFormDialog dialog(SessionParts::accountDialogs(state), account, nullptr);
        dialog.show();
        edit(dialog, 1)->setText(after.url(QStringLiteral("/")).toString());
        edit(dialog, 3)->setText("new-pw");
        saveButton(dialog)->click();
        QTRY_COMPARE(password(), std::optional<QString>("new-pw"));
        // The keyring holds the new password; the account still names the old server. A read
        // begun now waits for the write to end.
        driver.runSyncNow();
        QTest::qWait(200);
        QVERIFY(driver.isReadingPasswords());
        gate->letGo();
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(state->accounts->getById("acc")->serverUrl, after.url(QStringLiteral("/")).toString());

        const qsizetype lookedUp = after.requests().size();
        driver.runSyncNow();
        const QByteArray oldLogin = basicLogin("alice", "old-pw");
        const QByteArray newLogin = basicLogin("alice", "new-pw");
        QTRY_VERIFY_WITH_TIMEOUT(logins(after).mid(lookedUp).contains(newLogin), 20000);
        QVERIFY(!logins(after).contains(oldLogin));
        for (const LocalHttpServer::Request &request : before.requests())
            QVERIFY2(request.headers.value("authorization") != newLogin, request.target.constData());
    }

    // Edit Account moves an account whose home set and calendar are on a host the user
    // confirmed (b) to another server under another user: the hosts confirmed for the old
    // address, the home set and the calendar there go with the move, and Sync Now sends the new
    // login to the new server only.
    void moveLeavesTheConfirmedHosts()
    {
        if (!RadicaleServer::isAvailable())
            QSKIP("radicale is not installed");
        RadicaleServer radicale;
        radicale.addUser(QStringLiteral("bob"), QStringLiteral("pw-bob"));
        radicale.addCalendar(QStringLiteral("bob"), QStringLiteral("work"), QStringLiteral("Work"));
        QVERIFY2(radicale.start(), qPrintable(radicale.errorString()));
        LocalHttpServer old;
        QVERIFY(old.listen());
        RecordingListener b;
        QVERIFY(b.listen());
        const Account account = storedWithHostB(old, b, QStringLiteral("pw-alice"));
        const Calendar onB = *state->calendars->getById(QStringLiteral("on-b"));

        AccountFormDialog dialog(SessionParts::accountDialogs(state), account, nullptr);
        edit(dialog, 1)->setText(radicale.baseUrl().toString());
        edit(dialog, 2)->setText(QStringLiteral("bob"));
        edit(dialog, 3)->setText(QStringLiteral("pw-bob"));
        save(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const Account moved = *state->accounts->getById("acc");
        QCOMPARE(moved.calendarHomeSet, QString());
        QVERIFY(!CalDavClient::isOnOrigins(CalDavOrigins::ofAccount(state->preferences, moved), QUrl(onB.url)));
        QVERIFY(!state->calendars->getById(onB.id));

        SyncDriver driver(state, defaultSyncJobFactory(state));
        driver.runSyncNow();
        const QString work = radicale.collectionUrl(QStringLiteral("bob"), QStringLiteral("work")).toString();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const Calendar &calendar : state->calendars->getForAccount("acc"))
                    if (calendar.url == work && !(calendar.ctag.isEmpty() && calendar.syncToken.isEmpty()))
                        return true;
                return false;
            }(),
            20000);
        QCOMPARE(state->calendars->getForAccount("acc").size(), 1);
        QCOMPARE(b.connections(), 0);
    }

    // An account on an old server, whose home set and calendar are on host b (confirmed), moves
    // in Edit Account to a server whose home set (or one of whose calendars) is on yet another
    // origin. The form asks as Add CalDAV Server does, naming that origin. Yes: the move is
    // saved with that origin confirmed and the calendars found, and Sync Now reaches the
    // calendars there. No: the other origin hears nothing, the form stays open saying why, and
    // the account is as it was. The keyring is never called on the GUI thread.
    void newAddressElsewhereIsAsked_data()
    {
        QTest::addColumn<bool>("homeSetElsewhere");  // else one calendar is listed elsewhere
        QTest::addColumn<bool>("yes");
        QTest::newRow("home set elsewhere, yes") << true << true;
        QTest::newRow("home set elsewhere, no") << true << false;
        QTest::newRow("calendar elsewhere, yes") << false << true;
        QTest::newRow("calendar elsewhere, no") << false << false;
    }

    void newAddressElsewhereIsAsked()
    {
        QFETCH(bool, homeSetElsewhere);
        QFETCH(bool, yes);
        const bool toRadicale = homeSetElsewhere && yes;
        RadicaleServer radicale;
        if (toRadicale) {
            if (!RadicaleServer::isAvailable())
                QSKIP("radicale is not installed");
            radicale.useTls();
            radicale.addUser(QStringLiteral("dana"), QStringLiteral("pw-dana"));
            radicale.addCalendar(QStringLiteral("dana"), QStringLiteral("work"), QStringLiteral("Work"));
            radicale.addCalendar(QStringLiteral("dana"), QStringLiteral("home"), QStringLiteral("Home"));
            QVERIFY2(radicale.start(), qPrintable(radicale.errorString()));
        }
        auto hold = std::make_shared<SlowKeyring::Hold>();
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this, hold](const QString &serviceId) {
            return std::make_unique<SlowKeyring>(serviceId, vault, hold);
        });
        const auto restore = qScopeGuard([this] {
            formsPort().question = {};
            VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
                return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
            });
        });

        // The old address: its home set and a calendar on b, which the user confirmed.
        LocalHttpServer old;
        QVERIFY(old.listen());
        RecordingListener b;
        QVERIFY(b.listen());
        const Account account = storedWithHostB(old, b, QStringLiteral("pw-old"));
        const Calendar onB = *state->calendars->getById(QStringLiteral("on-b"));
        const QList<QUrl> originsBefore = CalDavOrigins::ofAccount(state->preferences, account);

        // The new address, and the other origin: Radicale, or a recorder that must hear nothing.
        LocalHttpServer::trustTestCertificate();
        LocalHttpServer front;
        front.useTls();
        QVERIFY(front.listen());
        RecordingListener recorder(QHostAddress(QStringLiteral("127.0.0.1")));
        QVERIFY(recorder.listen());
        QUrl elsewhere = recorder.url(homeSetElsewhere ? QStringLiteral("/dana/") : QStringLiteral("/home/c/"));
        elsewhere.setScheme(QStringLiteral("https"));
        if (toRadicale)
            elsewhere = radicale.baseUrl().resolved(QUrl(QStringLiteral("/dana/")));
        if (homeSetElsewhere)
            DavReplies::scriptHostedPrincipal(front, elsewhere);
        else
            DavReplies::scriptDiscovery(front, DavReplies::calendarEntry(elsewhere.toEncoded(), "Elsewhere")
                                                   + DavReplies::calendarEntry("/p/ok/", "Here"));
        const QString elsewhereHost = QStringLiteral("127.0.0.1:%1").arg(elsewhere.port());

        QStringList questions;
        formsPort().question = [&](QWidget *, const QString &title, const QString &text, QMessageBox::StandardButtons,
                                   QMessageBox::StandardButton) {
            questions << title + QStringLiteral(": ") + text;
            return yes ? QMessageBox::Yes : QMessageBox::No;
        };
        ModalScript trustRadicale;
        trustRadicale.then([] {
            return ModalScript::click(ModalScript::modal<CalDavCertificateDialog>(), QStringLiteral("Trust certificate"));
        });
        if (toRadicale)
            trustRadicale.start();

        hold->guiThreadCalls = 0;
        AccountFormDialog dialog(SessionParts::accountDialogs(state), account, nullptr);
        dialog.show();
        edit(dialog, 1)->setText(front.url(QStringLiteral("/")).toString());
        edit(dialog, 2)->setText(QStringLiteral("dana"));
        // Typed for Radicale; otherwise the stored password is read for the lookup.
        if (toRadicale)
            edit(dialog, 3)->setText(QStringLiteral("pw-dana"));
        saveButton(dialog)->click();
        QCOMPARE(statusText(dialog), QStringLiteral("Connecting…"));
        QVERIFY(!saveButton(dialog)->isEnabled());
        const QString question = homeSetElsewhere
            ? QStringLiteral("Calendars on another server: The calendars of this account are on %1, not on the "
                             "server you entered. Your password will be sent there too. Continue?")
            : QStringLiteral("Calendars on another server: Some calendars of this account are on %1, not on the "
                             "server you entered. Your password will be sent there too. Continue?");

        if (!yes) {
            QTRY_VERIFY_WITH_TIMEOUT(saveButton(dialog)->isEnabled(), 15000);
            QCOMPARE(questions, QStringList{question.arg(elsewhereHost)});
            QVERIFY(dialog.isVisible());
            QVERIFY(dialog.result() != QDialog::Accepted);
            QVERIFY2(statusText(dialog).contains(elsewhereHost), qPrintable(statusText(dialog)));
            QVERIFY2(statusText(dialog).endsWith(u"The account was not changed."), qPrintable(statusText(dialog)));
            QCOMPARE(hold->guiThreadCalls.load(), 0);
            const Account after = *state->accounts->getById("acc");
            QCOMPARE(after.serverUrl, account.serverUrl);
            QCOMPARE(after.username, account.username);
            QCOMPARE(after.calendarHomeSet, account.calendarHomeSet);
            QCOMPARE(CalDavOrigins::ofAccount(state->preferences, after), originsBefore);
            QCOMPARE(state->calendars->getForAccount("acc").size(), 1);
            QVERIFY(state->calendars->getById(onB.id));
            QCOMPARE(password(), std::optional<QString>("pw-old"));
            QVERIFY(logins(front).contains(basicLogin("dana", "pw-old")));
            QCOMPARE(recorder.connections(), 0);
            QCOMPARE(b.connections(), 0);
            return;
        }

        QTRY_COMPARE_WITH_TIMEOUT(dialog.result(), int(QDialog::Accepted), 20000);
        QCOMPARE(questions, QStringList{question.arg(elsewhereHost)});
        QVERIFY(messages.isEmpty());
        QCOMPARE(hold->guiThreadCalls.load(), 0);
        const Account moved = *state->accounts->getById("acc");
        QCOMPARE(moved.serverUrl, front.url(QStringLiteral("/")).toString());
        QCOMPARE(moved.username, QStringLiteral("dana"));
        const QList<QUrl> origins = CalDavOrigins::ofAccount(state->preferences, moved);
        QVERIFY(CalDavClient::isOnOrigins(origins, elsewhere));
        QVERIFY(!CalDavClient::isOnOrigins(origins, b.url(QStringLiteral("/alice/"))));
        QVERIFY(!state->calendars->getById(onB.id));
        QStringList names;
        for (const Calendar &calendar : state->calendars->getForAccount("acc"))
            names << calendar.name;
        names.sort();
        if (!toRadicale) {
            QCOMPARE(moved.calendarHomeSet, QString());
            QCOMPARE(names, (QStringList{"Elsewhere", "Here"}));
            QCOMPARE(password(), std::optional<QString>("pw-old"));
            QCOMPARE(recorder.connections(), 0);
            return;
        }
        QVERIFY(trustRadicale.finished());
        QCOMPARE(moved.calendarHomeSet, elsewhere.toString());
        QCOMPARE(moved.trustedCertSha256, radicale.certificateSha256());
        QCOMPARE(names, (QStringList{"Home", "Work"}));
        QCOMPARE(password(), std::optional<QString>("pw-dana"));

        // Sync Now reaches the calendars on the confirmed origin with the new login.
        SyncDriver driver(state, defaultSyncJobFactory(state));
        driver.runSyncNow();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QList<Calendar> calendars = state->calendars->getForAccount("acc");
                return calendars.size() == 2 && std::all_of(calendars.cbegin(), calendars.cend(), [](const Calendar &c) {
                           return !(c.ctag.isEmpty() && c.syncToken.isEmpty());
                       });
            }(),
            20000);
        QCOMPARE(b.connections(), 0);
        QCOMPARE(recorder.connections(), 0);
    }

    // The lookup of a new address that the user cancels, or that the server refuses, saves
    // nothing: the form stays open and says so, the account and its password are as they were.
    void lookupCancelledOrFailedSavesNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("status");
        QTest::newRow("cancelled") << true << "Cancelled.";
        QTest::newRow("login refused") << false
                                       << "The server rejected the username or password. The account was not changed.";
    }

    void lookupCancelledOrFailedSavesNothing()
    {
        QFETCH(bool, cancel);
        LocalHttpServer server;
        QVERIFY(server.listen());
        for (const QString &path : {QStringLiteral("/"), QStringLiteral("/.well-known/caldav")}) {
            LocalHttpServer::Response reply{401, QByteArray(), {}};
            reply.neverAnswer = cancel;
            server.addResponse("PROPFIND", path, reply);
        }
        const Account account = stored(AccountKind::CalDav);
        VelAccount::CredentialManagerTokenStore::make(applicationId())->save("caldav-password-acc", "pw-old");
        AccountFormDialog dialog(SessionParts::accountDialogs(state), account, nullptr);
        dialog.show();
        edit(dialog, 1)->setText(server.url(QStringLiteral("/")).toString());
        edit(dialog, 3)->setText(QStringLiteral("pw-new"));
        saveButton(dialog)->click();
        QCOMPARE(statusText(dialog), QStringLiteral("Connecting…"));
        QVERIFY(!edit(dialog, 1)->isEnabled());
        if (cancel) {
            QTRY_VERIFY(!server.requests().isEmpty());
            dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
            QTest::qWait(300);
        }
        QTRY_VERIFY_WITH_TIMEOUT(saveButton(dialog)->isEnabled(), 15000);
        QTEST(statusText(dialog), "status");
        QVERIFY(edit(dialog, 1)->isEnabled());
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.result() != QDialog::Accepted);
        QVERIFY(messages.isEmpty());
        QCOMPARE(state->accounts->getById("acc")->serverUrl, account.serverUrl);
        QCOMPARE(password(), std::optional<QString>("pw-old"));
    }

    // A server typed without its scheme is stored as it is reached; an address without a host
    // (or not http nor https) is refused in the form, which stays open with nothing saved.
    void addressIsStoredAsItIsReached_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // empty: refused
        QTest::newRow("no scheme") << "127.0.0.1:%1/dav/" << "https://127.0.0.1:%1/dav/";
        QTest::newRow("path only") << "/dav/" << QString();
        QTest::newRow("scheme without host") << "https:///dav/" << QString();
        QTest::newRow("another scheme") << "ftp://dav.example.com/" << QString();
    }
    void addressIsStoredAsItIsReached()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const auto server = davServer(true);
        if (typed.contains(u"%1")) {
            typed = typed.arg(server->port());
            stored = stored.arg(server->port());
        }
        const Account account = this->stored(AccountKind::CalDav);
        AccountFormDialog dialog(SessionParts::accountDialogs(state), account, nullptr);
        dialog.show();
        edit(dialog, 1)->setText(typed);
        save(dialog);
        if (stored.isEmpty()) {
            QCOMPARE(messages, QStringList{"Invalid server URL: Enter the server's address with its host name, such as "
                                           "https://dav.example.com/dav/."});
            QVERIFY(dialog.isVisible());
            QCOMPARE(state->accounts->getById("acc")->serverUrl, account.serverUrl);
            return;
        }
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(state->accounts->getById("acc")->serverUrl, stored);
    }

    // The account is removed (here or by another device) while Edit Account stores its new
    // password: the form does not close as saved, and the password is taken back out of the
    // credential store.
    void accountRemovedWhilePasswordIsStored()
    {
        const Account account = stored(AccountKind::CalDav);
        auto gate = std::make_shared<RefusingStore::Gate>();
        const auto restore = useSlowToConfirmStore(gate);
        AccountFormDialog dialog(SessionParts::accountDialogs(state), account, nullptr);
        dialog.show();
        edit(dialog, 3)->setText("new-pw");
        saveButton(dialog)->click();
        QTRY_COMPARE(password(), std::optional<QString>("new-pw"));
        QVERIFY(state->accounts->remove(account.id));
        gate->letGo();
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(messages, QStringList{"Account removed: This account was removed while the form was open. Nothing was "
                                       "saved."});
        QTRY_COMPARE(password(), std::nullopt);
        QVERIFY(!state->accounts->getById(account.id));
    }

    void refusesMissingFields_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("name") << 0 << "Missing field: Account name is required.";
        QTest::newRow("server") << 1 << "Missing field: Server URL and username are required.";
        QTest::newRow("user") << 2 << "Missing field: Server URL and username are required.";
    }

    void refusesMissingFields()
    {
        QFETCH(int, field);
        AccountFormDialog dialog(SessionParts::accountDialogs(state), stored(AccountKind::Zoho), nullptr);
        edit(dialog, field)->setText("   ");
        edit(dialog, 3)->setText("new-secret");
        save(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QTEST(messages.value(0), "message");
        QCOMPARE(state->accounts->getById("acc")->name, QStringLiteral("Work"));
        QCOMPARE(password(), std::nullopt);
    }

    // The user's yes to plain http shows in the form and can be withdrawn there.
    void plainHttpCanBeWithdrawn()
    {
        const Account account = stored(AccountKind::CalDav);
        {
            AccountFormDialog dialog(SessionParts::accountDialogs(state), account, nullptr);
            QVERIFY(!dialog.findChild<QCheckBox *>());
        }
        const QString key = CalDavConnectionDialog::plainHttpKey(account.id);
        state->preferences->setBool(key, true);
        AccountFormDialog dialog(SessionParts::accountDialogs(state), account, nullptr);
        auto *box = dialog.findChild<QCheckBox *>();
        QVERIFY(box && box->isChecked());
        box->setChecked(false);
        save(dialog);
        QVERIFY(!state->preferences->getBool(key, false));
    }

    // The yes to plain http belongs to the host it was given for: another address asks again
    // (no keeps everything as it was). Credentials typed into the address go to their fields.
    void anotherAddressAsksAgain()
    {
        Account account = stored(AccountKind::CalDav);
        account.serverUrl = QStringLiteral("http://192.0.2.1/dav/");
        QVERIFY(state->accounts->update(account));
        const QString key = CalDavConnectionDialog::plainHttpKey(account.id);
        state->preferences->setBool(key, true);
        QStringList questions;
        QMessageBox::StandardButton answer = QMessageBox::No;
        formsPort().question = [&](QWidget *, const QString &title, const QString &, QMessageBox::StandardButtons,
                                   QMessageBox::StandardButton) {
            questions << title;
            return answer;
        };
        {
            AccountFormDialog dialog(SessionParts::accountDialogs(state), account, nullptr);
            edit(dialog, 1)->setText(QStringLiteral("http://192.0.2.2/dav/"));
            save(dialog);
            QCOMPARE(questions, QStringList({QStringLiteral("Unencrypted connection")}));
            QCOMPARE(state->accounts->getById("acc")->serverUrl, account.serverUrl);
            QVERIFY(state->preferences->getBool(key, false));
        }
        {
            const auto server = davServer(true);
            AccountFormDialog dialog(SessionParts::accountDialogs(state), account, nullptr);
            QUrl typed = server->url(QStringLiteral("/dav/"));
            typed.setUserInfo(QStringLiteral("me:s3cret"));
            edit(dialog, 1)->setText(typed.toString());
            save(dialog);
            QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(questions.size(), 1);  // https needs no yes
            const Account saved = *state->accounts->getById("acc");
            QCOMPARE(saved.serverUrl, server->url(QStringLiteral("/dav/")).toString());
            QCOMPARE(saved.username, QStringLiteral("me"));
            QCOMPARE(password(), std::optional<QString>(QStringLiteral("s3cret")));
            QVERIFY(!state->preferences->getBool(key, false));
        }
        formsPort().question = {};
    }

    // While Edit Account is open, another device changes the account's user name and password
    // (a change on the same server, applied without a question). The user then changes only
    // the name and saves: the account keeps the other device's login, and Sync Now signs in to
    // the server with it.
    void saveKeepsWhatAnotherDeviceChanged()
    {
        if (!RadicaleServer::isAvailable())
            QSKIP("radicale is not installed");
        RadicaleServer radicale;
        radicale.addUser(QStringLiteral("ann"), QStringLiteral("pw-ann"));
        radicale.addUser(QStringLiteral("ann2"), QStringLiteral("pw-ann2"));
        radicale.addCalendar(QStringLiteral("ann2"), QStringLiteral("work"), QStringLiteral("Work"));
        QVERIFY2(radicale.start(), qPrintable(radicale.errorString()));
        Account account = stored(AccountKind::CalDav);
        account.serverUrl = radicale.baseUrl().toString();
        account.username = QStringLiteral("ann");
        QVERIFY(state->accounts->update(account));
        VelAccount::CredentialManagerTokenStore::make(applicationId())->save("caldav-password-acc", "pw-ann");
        SettingsBucket bucket(state);
        QVERIFY(bucket.listening);

        AccountFormDialog dialog(SessionParts::accountDialogs(state), account, nullptr);
        dialog.show();
        QVERIFY(bucket.land(userChangedRecord(account, QStringLiteral("ann2"), QStringLiteral("pw-ann2"))));
        QTRY_COMPARE(password(), std::optional<QString>("pw-ann2"));
        QCOMPARE(state->accounts->getById("acc")->username, QStringLiteral("ann2"));
        Calendar work;
        work.id = QStringLiteral("work");
        work.accountId = account.id;
        work.url = radicale.collectionUrl(QStringLiteral("ann2"), QStringLiteral("work")).toString();
        work.name = QStringLiteral("Work");
        work.syncEnabled = true;
        work.createdAt = work.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(state->calendars->insert(work));

        edit(dialog, 0)->setText(QStringLiteral("Renamed"));
        save(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
        const Account saved = *state->accounts->getById("acc");
        QCOMPARE(saved.name, QStringLiteral("Renamed"));
        QCOMPARE(saved.username, QStringLiteral("ann2"));
        QCOMPARE(saved.serverUrl, account.serverUrl);
        QCOMPARE(password(), std::optional<QString>("pw-ann2"));

        SyncDriver driver(state, defaultSyncJobFactory(state));
        driver.runSyncNow();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const std::optional<Calendar> synced = state->calendars->getById(QStringLiteral("work"));
                return synced && !(synced->ctag.isEmpty() && synced->syncToken.isEmpty());
            }(),
            20000);
        QCOMPARE(state->accounts->getById("acc")->lastSyncError, QString());
    }

    // The user and another device both change the account's name while the form is open. The
    // form says so: yes saves the user's name, no saves nothing and shows the other device's.
    // The fields only the user changed are kept either way.
    void fieldChangedOnBothSidesIsAsked_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("save mine") << true;
        QTest::newRow("keep theirs") << false;
    }

    void fieldChangedOnBothSidesIsAsked()
    {
        QFETCH(bool, yes);
        const Account account = stored(AccountKind::CalDav);
        VelAccount::CredentialManagerTokenStore::make(applicationId())->save("caldav-password-acc", "pw-alice");
        // With a calendar, the record looks nothing up on the account's server.
        Calendar work;
        work.id = QStringLiteral("work");
        work.accountId = account.id;
        work.url = QStringLiteral("https://dav.example.invalid/dav/work/");
        work.name = QStringLiteral("Work");
        work.createdAt = work.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(state->calendars->insert(work));
        SettingsBucket bucket(state);
        QVERIFY(bucket.listening);
        QStringList questions;
        const auto restore = answerQuestions(questions, yes ? QMessageBox::Yes : QMessageBox::No);

        AccountFormDialog dialog(SessionParts::accountDialogs(state), account, nullptr);
        dialog.show();
        QJsonObject record = userChangedRecord(account, account.username, QStringLiteral("pw-alice"));
        record.insert("display_name", "Theirs");
        QVERIFY(bucket.land(record));
        QCOMPARE(state->accounts->getById("acc")->name, QStringLiteral("Theirs"));

        edit(dialog, 0)->setText(QStringLiteral("Mine"));
        auto *interval = dialog.findChild<QComboBox *>();
        interval->setCurrentIndex(interval->findData(60));
        save(dialog);
        QCOMPARE(questions, QStringList{"Changed elsewhere: While this form was open, the name of this account "
                                        "changed elsewhere (by a sync or another device). Save your changes over "
                                        "them?"});
        const Account after = *state->accounts->getById("acc");
        if (yes) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(after.name, QStringLiteral("Mine"));
            QCOMPARE(after.syncIntervalMinutes, 60);
            return;
        }
        QVERIFY(dialog.isVisible());
        QCOMPARE(after.name, QStringLiteral("Theirs"));
        QCOMPARE(after.syncIntervalMinutes, 15);
        QCOMPARE(edit(dialog, 0)->text(), QStringLiteral("Theirs"));
        QCOMPARE(interval->currentData().toInt(), 60);
        QCOMPARE(statusText(dialog), QStringLiteral("Nothing was saved. The form now shows what was changed elsewhere."));
        // Saved again, the user's remaining change goes in without a question.
        save(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(questions.size(), 1);
        QCOMPARE(state->accounts->getById("acc")->name, QStringLiteral("Theirs"));
        QCOMPARE(state->accounts->getById("acc")->syncIntervalMinutes, 60);
    }

    // Edit Account moves the account from server a to c without a typed password; the lookup
    // sends the stored one to c and asks about a calendar on yet another host. While that
    // question is open, another device changes the account's user name and password on a. The
    // yes saves nothing: the password set for a never goes to c, and the form asks for c's.
    void passwordSetElsewhereNeverGoesToTheNewServer()
    {
        LocalHttpServer a;
        QVERIFY(a.listen());
        LocalHttpServer::trustTestCertificate();
        LocalHttpServer c;
        c.useTls();
        QVERIFY(c.listen());
        RecordingListener elsewhere(QHostAddress(QStringLiteral("127.0.0.1")));
        QVERIFY(elsewhere.listen());
        QUrl elsewhereUrl = elsewhere.url(QStringLiteral("/cal/"));
        elsewhereUrl.setScheme(QStringLiteral("https"));
        DavReplies::scriptDiscovery(c, DavReplies::calendarEntry(elsewhereUrl.toEncoded(), "Elsewhere")
                                           + DavReplies::calendarEntry("/p/ok/", "Here"));
        Account account = stored(AccountKind::CalDav);
        account.serverUrl = a.url(QStringLiteral("/")).toString();
        account.username = QStringLiteral("ann");
        QVERIFY(state->accounts->update(account));
        VelAccount::CredentialManagerTokenStore::make(applicationId())->save("caldav-password-acc", "pw-ann");
        SettingsBucket bucket(state);
        QVERIFY(bucket.listening);

        QStringList questions;
        bool landed = false;
        formsPort().question = [&](QWidget *, const QString &title, const QString &, QMessageBox::StandardButtons,
                                   QMessageBox::StandardButton) {
            questions << title;
            if (title == u"Calendars on another server")
                landed = bucket.land(userChangedRecord(account, QStringLiteral("ann2"), QStringLiteral("pw-ann2")));
            return QMessageBox::Yes;
        };
        const auto restore = qScopeGuard([] { formsPort().question = {}; });

        AccountFormDialog dialog(SessionParts::accountDialogs(state), account, nullptr);
        dialog.show();
        edit(dialog, 1)->setText(c.url(QStringLiteral("/")).toString());
        saveButton(dialog)->click();
        QTRY_VERIFY_WITH_TIMEOUT(saveButton(dialog)->isEnabled(), 20000);
        QVERIFY2(landed, qPrintable(questions.join(u'|')));
        QVERIFY(dialog.result() != QDialog::Accepted);
        QVERIFY2(statusText(dialog).contains(u"Type the password for the new server"), qPrintable(statusText(dialog)));
        const Account after = *state->accounts->getById("acc");
        QCOMPARE(after.serverUrl, account.serverUrl);
        QCOMPARE(after.username, QStringLiteral("ann2"));
        QCOMPARE(password(), std::optional<QString>("pw-ann2"));

        // Sync Now sends c nothing; c heard only the login the form showed, in its lookup.
        SyncDriver driver(state, defaultSyncJobFactory(state));
        driver.runSyncNow();
        QTest::qWait(1000);
        for (const QByteArray &login : logins(c))
            QCOMPARE(login, basicLogin("ann", "pw-ann"));
        QCOMPARE(elsewhere.connections(), 0);
    }

    // Edit Account shows the account on a as "ann" while another device sets the user "ann2"
    // on a, before the save or while the keyring still writes the password typed for ann. The
    // typed password belongs to the address the form showed: the save asks. Yes saves that
    // address with the typed password (written again after a password the record brought), and
    // the sync signs in as ann with it; No saves nothing, the keyring holds what it held before
    // the save (or what the record brought), and no login pairs ann2 with the typed password.
    void typedPasswordBelongsToTheAddressShown_data()
    {
        QTest::addColumn<bool>("whileWriting");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("theirPassword");
        QTest::newRow("before the save, keep theirs") << false << false << "pw-ann2";
        QTest::newRow("before the save, save mine") << false << true << "pw-ann2";
        QTest::newRow("while the keyring writes, keep theirs") << true << false << "";
        QTest::newRow("while the keyring writes, keep theirs with their password") << true << false << "pw-ann2";
        QTest::newRow("while the keyring writes, save mine over their password") << true << true << "pw-ann2";
    }

    void typedPasswordBelongsToTheAddressShown()
    {
        QFETCH(bool, whileWriting);
        QFETCH(bool, yes);
        QFETCH(QString, theirPassword);
        LocalHttpServer a;
        QVERIFY(a.listen());
        const Account account = storedWithCalendarOn(a, QStringLiteral("pw-ann"));
        SettingsBucket bucket(state);
        QVERIFY(bucket.listening);
        QStringList questions;
        const auto restore = answerQuestions(questions, yes ? QMessageBox::Yes : QMessageBox::No);
        const auto undelay = qScopeGuard([&bucket] { bucket.service.sync.replyDelay = {}; });
        const QJsonObject record = userChangedRecord(account, QStringLiteral("ann2"), theirPassword);

        AccountFormDialog dialog(SessionParts::accountDialogs(state), account, nullptr);
        dialog.show();
        if (whileWriting) {
            // The pull's answer is held back until the typed password is on its way into a
            // keyring slow to confirm it: the record lands while the keyring writes.
            auto gate = std::make_shared<RefusingStore::Gate>();
            const auto slow = useSlowToConfirmStore(gate);
            bool pullAsked = false;
            bucket.holdPullsBack(pullAsked);
            bucket.service.sync.putBucketRecord(QStringLiteral("caldav_accounts"), record);
            bucket.sync.syncNow();
            QTRY_VERIFY(pullAsked);
            edit(dialog, 3)->setText(QStringLiteral("typed"));
            saveButton(dialog)->click();
            QVERIFY(!saveButton(dialog)->isEnabled());
            QTRY_COMPARE_WITH_TIMEOUT(state->accounts->getById("acc")->username, QStringLiteral("ann2"), 10000);
            QVERIFY(!gate->answered);
            gate->letGo();
            QTRY_VERIFY_WITH_TIMEOUT(!bucket.sync.isRunning(), 20000);
            QTRY_VERIFY(saveButton(dialog)->isEnabled());
        } else {
            QVERIFY(bucket.land(record));
            QCOMPARE(state->accounts->getById("acc")->username, QStringLiteral("ann2"));
            edit(dialog, 3)->setText(QStringLiteral("typed"));
            save(dialog);
        }
        QTRY_VERIFY(!VelAccount::secretWritesRunning());
        QCOMPARE(questions.size(), 1);
        QVERIFY2(questions.first().contains(QStringLiteral("The password you typed is for ann on ") + account.serverUrl),
                 qPrintable(questions.first()));
        const Account after = *state->accounts->getById("acc");
        QCOMPARE(after.serverUrl, account.serverUrl);
        if (yes) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(after.username, QStringLiteral("ann"));
            QCOMPARE(password(), std::optional<QString>("typed"));
        } else {
            QVERIFY(dialog.isVisible());
            QCOMPARE(statusText(dialog),
                     QStringLiteral("Nothing was saved. The form now shows what was changed elsewhere."));
            QCOMPARE(after.username, QStringLiteral("ann2"));
            QCOMPARE(edit(dialog, 2)->text(), QStringLiteral("ann2"));
            QCOMPARE(edit(dialog, 3)->text(), QString());
            QCOMPARE(password(), std::optional<QString>(theirPassword.isEmpty() ? QStringLiteral("pw-ann") : theirPassword));
        }

        SyncDriver driver(state, defaultSyncJobFactory(state));
        driver.runSyncNow();
        QTRY_VERIFY_WITH_TIMEOUT(!logins(a).isEmpty(), 20000);
        QTest::qWait(200);
        for (const QByteArray &login : logins(a)) {
            QVERIFY(login != basicLogin("ann2", "typed"));
            if (yes)
                QCOMPARE(login, basicLogin("ann", "typed"));
        }
    }

    // A record of another device, a minute old, moves the account from a to c and waits for
    // the user's yes; Edit Account was open on a. The user's save is the newer change: a move
    // of their own (to d, with d's password) drops the held one, and the account syncs at d
    // while a yes to the older question changes nothing; a rename keeps the held move, and
    // the yes moves the account to c under the user's name.
    void heldMoveYieldsToTheUsersLaterSave_data()
    {
        QTest::addColumn<bool>("userMoves");
        QTest::newRow("the user moves the account to d") << true;
        QTest::newRow("the user renames the account") << false;
    }

    void heldMoveYieldsToTheUsersLaterSave()
    {
        QFETCH(bool, userMoves);
        LocalHttpServer a;
        QVERIFY(a.listen());
        const auto c = davServer();
        const auto d = davServer();
        Account account = storedWithCalendarOn(a, QStringLiteral("pw-a"));
        account.updatedAt = QDateTime::currentDateTimeUtc().addSecs(-600);
        QVERIFY(state->accounts->update(account, ChangeTime::Recorded));
        SettingsBucket bucket(state);
        QVERIFY(bucket.listening);

        AccountFormDialog dialog(SessionParts::accountDialogs(state), account, nullptr);
        dialog.show();
        QVERIFY(bucket.land(QJsonObject{{"id", account.id},
                                        {"account_type", "caldav"},
                                        {"display_name", "Theirs"},
                                        {"server_url", c->url(QStringLiteral("/")).toString()},
                                        {"username", "ann"},
                                        {"password", "pw-c"},
                                        {"sync_interval_minutes", account.syncIntervalMinutes},
                                        {"updated_at", double(QDateTime::currentMSecsSinceEpoch() - 60000)}}));
        const std::optional<Velmora::ConfigSyncService::Connection> asked = bucket.sync.pendingConnection(account.id);
        QVERIFY(asked);
        QCOMPARE(state->accounts->getById("acc")->state, AccountState::ConfirmConnection);

        if (userMoves) {
            edit(dialog, 1)->setText(d->url(QStringLiteral("/")).toString());
            edit(dialog, 3)->setText(QStringLiteral("pw-d"));
        } else {
            edit(dialog, 0)->setText(QStringLiteral("Mine"));
        }
        saveButton(dialog)->click();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.result(), int(QDialog::Accepted), 20000);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));

        if (userMoves) {
            const Account moved = *state->accounts->getById("acc");
            QCOMPARE(moved.serverUrl, d->url(QStringLiteral("/")).toString());
            QCOMPARE(moved.state, AccountState::None);
            QVERIFY(!bucket.sync.pendingConnection(account.id));
            QVERIFY(!state->preferences->get(AccountWriter::heldMoveKey(account.id)));
            QTRY_VERIFY(!VelAccount::secretWritesRunning());
            QCOMPARE(VelAccount::CredentialManagerTokenStore::make(applicationId())
                         ->load(AccountWriter::heldPasswordKey(account.id)),
                     std::nullopt);
            // The older question's yes changes nothing.
            bucket.sync.connectAccount(account.id, asked);
            bucket.sync.connectAccount(account.id);
            QTest::qWait(200);
            QCOMPARE(state->accounts->getById("acc")->serverUrl, d->url(QStringLiteral("/")).toString());
            QCOMPARE(password(), std::optional<QString>("pw-d"));

            // Sync Now reaches the account's calendars at d with d's password; c gets nothing.
            const int lookups = int(d->requests().size());
            SyncDriver driver(state, defaultSyncJobFactory(state));
            driver.runSyncNow();
            QTRY_VERIFY_WITH_TIMEOUT(d->requests().size() > lookups, 20000);
            const QList<QByteArray> atD = logins(*d).mid(lookups);
            for (const QByteArray &login : atD)
                QCOMPARE(login, basicLogin("ann", "pw-d"));
            QCOMPARE(c->requests().size(), 0);
            return;
        }

        QCOMPARE(state->accounts->getById("acc")->name, QStringLiteral("Mine"));
        QCOMPARE(state->accounts->getById("acc")->state, AccountState::ConfirmConnection);
        QSignalSpy wanted(&bucket.sync, &Velmora::ConfigSyncService::syncWanted);
        bucket.sync.connectAccount(account.id, asked);
        QVERIFY(!wanted.isEmpty() || wanted.wait(20000));
        const Account moved = *state->accounts->getById("acc");
        QCOMPARE(moved.serverUrl, c->url(QStringLiteral("/")).toString());
        QCOMPARE(moved.name, QStringLiteral("Mine"));
        QCOMPARE(moved.state, AccountState::None);
        QCOMPARE(password(), std::optional<QString>("pw-c"));
    }

    // Edit Account shows the account on a as ann; another device set the user ann2 (with its
    // password). The user types a password, saves and says yes to the question naming ann. While
    // the keyring (2 s a write) takes the typed password, a second record sets ann3 with ann3's
    // password. The yes answered the account as it showed ann2: the record landing after it is
    // asked about again. Yes saves ann with the typed password; No keeps ann3 with ann3's. Either
    // way Sync Now signs in with the login the password was stored for, and the settings push
    // carries that pair; the typed password is never sent as another user's.
    void yesAnswersWhatTheQuestionShowed_data()
    {
        QTest::addColumn<bool>("yesAgain");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("userPassword");
        QTest::newRow("yes again: the typed login") << true << "ann" << "typed";
        QTest::newRow("no: the other device's login") << false << "ann3" << "pw-ann3";
    }

    void yesAnswersWhatTheQuestionShowed()
    {
        QFETCH(bool, yesAgain);
        QFETCH(QString, user);
        QFETCH(QString, userPassword);
        LocalHttpServer a;
        QVERIFY(a.listen());
        Account account = storedWithCalendarOn(a, QStringLiteral("pw-ann"));
        account.updatedAt = QDateTime::currentDateTimeUtc().addSecs(-600);
        QVERIFY(state->accounts->update(account, ChangeTime::Recorded));
        SettingsBucket bucket(state);
        QVERIFY(bucket.listening);
        AccountFormDialog dialog(SessionParts::accountDialogs(state), account, nullptr);
        dialog.show();
        QJsonObject ann2 = userChangedRecord(account, QStringLiteral("ann2"), QStringLiteral("pw-ann2"));
        ann2.insert("updated_at", recordTime(-60));
        QVERIFY(bucket.land(ann2));
        QCOMPARE(state->accounts->getById("acc")->username, QStringLiteral("ann2"));

        QStringList questions;
        formsPort().question = [&](QWidget *, const QString &, const QString &text, QMessageBox::StandardButtons,
                                   QMessageBox::StandardButton) {
            questions << text;
            return questions.size() == 1 || yesAgain ? QMessageBox::Yes : QMessageBox::No;
        };
        const auto restore = qScopeGuard([] { formsPort().question = {}; });
        const auto undelay = qScopeGuard([&bucket] { bucket.service.sync.replyDelay = {}; });
        const auto slow = useSlowPasswordWrites(std::chrono::seconds(2));

        // The second record's pull is answered once the typed password is on its way in.
        QJsonObject ann3 = userChangedRecord(account, QStringLiteral("ann3"), QStringLiteral("pw-ann3"));
        ann3.insert("updated_at", recordTime(-30));
        bool pullAsked = false;
        bucket.holdPullsBack(pullAsked);
        bucket.service.sync.putBucketRecord(QStringLiteral("caldav_accounts"), ann3);
        bucket.sync.syncNow();
        QTRY_VERIFY(pullAsked);
        edit(dialog, 3)->setText(QStringLiteral("typed"));
        saveButton(dialog)->click();
        QCOMPARE(questions.size(), 1);
        QVERIFY(!saveButton(dialog)->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(state->accounts->getById("acc")->username, QStringLiteral("ann3"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!bucket.sync.isRunning(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!VelAccount::secretWritesRunning(), 20000);
        QTRY_VERIFY(saveButton(dialog)->isEnabled());

        QCOMPARE(questions.size(), 2);
        QVERIFY2(questions.at(1).contains(QStringLiteral("The password you typed is for ann on ") + account.serverUrl),
                 qPrintable(questions.at(1)));
        QCOMPARE(dialog.result() == QDialog::Accepted, yesAgain);
        QCOMPARE(state->accounts->getById("acc")->username, user);
        QCOMPARE(storedLogin(), user + u'@' + account.serverUrl + u' ' + userPassword);

        SyncDriver driver(state, defaultSyncJobFactory(state));
        driver.runSyncNow();
        QTRY_VERIFY_WITH_TIMEOUT(!logins(a).isEmpty(), 20000);
        QTest::qWait(200);
        for (const QByteArray &login : logins(a))
            QCOMPARE(login, basicLogin(user.toUtf8(), userPassword.toUtf8()));

        QVERIFY(bucket.land({}));
        const QJsonObject pushed = bucket.service.sync.bucketRecord(QStringLiteral("caldav_accounts"), account.id);
        QCOMPARE(pushed.value("username").toString(), user);
        QCOMPARE(pushed.value("password").toString(), userPassword);
    }

    // Another device moves the account from a to c with c's password (a minute ago); the move
    // waits for the user's yes. A newer record of the same move comes without a password (its
    // keyring could not be read) and renames the account. The held move keeps c's password: after
    // the yes c hears only ann with it, a's password goes nowhere, and the push carries c's.
    void heldMoveKeepsItsPasswordWhenANewerRecordHasNone()
    {
        LocalHttpServer a;
        QVERIFY(a.listen());
        const auto c = davServer();
        Account account = storedWithCalendarOn(a, QStringLiteral("pw-a"));
        account.updatedAt = QDateTime::currentDateTimeUtc().addSecs(-600);
        QVERIFY(state->accounts->update(account, ChangeTime::Recorded));
        SettingsBucket bucket(state);
        QVERIFY(bucket.listening);
        QJsonObject move{{"id", account.id},
                         {"account_type", "caldav"},
                         {"display_name", "Theirs"},
                         {"server_url", c->url(QStringLiteral("/")).toString()},
                         {"username", "ann"},
                         {"password", "pw-c"},
                         {"sync_interval_minutes", account.syncIntervalMinutes},
                         {"updated_at", recordTime(-60)}};
        QVERIFY(bucket.land(move));
        move.insert("display_name", "Renamed");
        move.insert("password", QJsonValue::Null);
        move.insert("updated_at", recordTime(-30));
        QVERIFY(bucket.land(move));
        const std::optional<Velmora::ConfigSyncService::Connection> asked = bucket.sync.pendingConnection(account.id);
        QVERIFY(asked);
        const int atA = int(a.requests().size());

        QSignalSpy wanted(&bucket.sync, &Velmora::ConfigSyncService::syncWanted);
        bucket.sync.connectAccount(account.id, asked);
        QVERIFY(!wanted.isEmpty() || wanted.wait(20000));
        const Account moved = *state->accounts->getById("acc");
        QCOMPARE(moved.serverUrl, c->url(QStringLiteral("/")).toString());
        QCOMPARE(moved.name, QStringLiteral("Renamed"));
        QCOMPARE(moved.state, AccountState::None);

        SyncDriver driver(state, defaultSyncJobFactory(state));
        driver.runSyncNow();
        QTRY_VERIFY_WITH_TIMEOUT(!logins(*c).isEmpty(), 20000);
        QTest::qWait(500);
        for (const QByteArray &login : logins(*c))
            QCOMPARE(login, basicLogin("ann", "pw-c"));
        QCOMPARE(a.requests().size(), atA);

        QVERIFY(bucket.land({}));
        const QJsonObject pushed = bucket.service.sync.bucketRecord(QStringLiteral("caldav_accounts"), account.id);
        QCOMPARE(pushed.value("server_url").toString(), moved.serverUrl);
        QCOMPARE(pushed.value("password").toString(), QStringLiteral("pw-c"));
    }

    // The user types a password for ann and saves; while the keyring (2 s a write) takes it,
    // another device sets ann2 with ann2's password, whose write queues behind. The user answers
    // No and quits at once (the end of the run gives up on what waits behind the slow write). The
    // keyring holds ann2's password for the account's login: after the next start Sync Now signs
    // in as ann2 with it, and the typed password went nowhere.
    void passwordForTheAccountsLoginOutlivesAQuit()
    {
        LocalHttpServer a;
        QVERIFY(a.listen());
        const Account account = storedWithCalendarOn(a, QStringLiteral("pw-ann"));
        SettingsBucket bucket(state);
        QVERIFY(bucket.listening);
        QStringList questions;
        const auto restore = answerQuestions(questions, QMessageBox::No);
        const auto undelay = qScopeGuard([&bucket] { bucket.service.sync.replyDelay = {}; });
        const auto slow = useSlowPasswordWrites(std::chrono::seconds(2));
        bool pullAsked = false;
        bucket.holdPullsBack(pullAsked);

        AccountFormDialog dialog(SessionParts::accountDialogs(state), account, nullptr);
        dialog.show();
        const QJsonObject ann2 = userChangedRecord(account, QStringLiteral("ann2"), QStringLiteral("pw-ann2"));
        bucket.service.sync.putBucketRecord(QStringLiteral("caldav_accounts"), ann2);
        bucket.sync.syncNow();
        QTRY_VERIFY(pullAsked);
        edit(dialog, 3)->setText(QStringLiteral("typed"));
        saveButton(dialog)->click();
        QTRY_COMPARE_WITH_TIMEOUT(questions.size(), 1, 10000);
        QVERIFY(VelAccount::secretWritesRunning());
        VelAccount::finishSecretWrites();
        QTRY_VERIFY_WITH_TIMEOUT(!bucket.sync.isRunning(), 20000);
        QVERIFY(dialog.isVisible());
        QCOMPARE(state->accounts->getById("acc")->username, QStringLiteral("ann2"));
        QCOMPARE(storedLogin(), QStringLiteral("ann2@") + account.serverUrl + QStringLiteral(" pw-ann2"));

        // The next start begins with the keys the last run left unstored.
        VelAccount::setSecretsNotStored(VelAccount::secretsNotStored());
        SyncDriver driver(state, defaultSyncJobFactory(state));
        driver.runSyncNow();
        QTRY_VERIFY_WITH_TIMEOUT(!logins(a).isEmpty(), 20000);
        QTest::qWait(200);
        for (const QByteArray &login : logins(a))
            QCOMPARE(login, basicLogin("ann2", "pw-ann2"));
        QVERIFY(state->accounts->getById("acc")->state != AccountState::PasswordMissing);
    }

    // A password stored before passwords carried their login (the bare password) still syncs:
    // it belongs to the account's login at its first read, and stays with that login. A record
    // that later sets another user without a password does not get it: the account waits for
    // its password.
    void barePasswordBelongsToTheLoginOfItsFirstRead()
    {
        LocalHttpServer a;
        QVERIFY(a.listen());
        const Account account = storedWithCalendarOn(a, QStringLiteral("pw-ann"));
        QCOMPARE(storedLogin(), QStringLiteral("pw-ann"));
        {
            SyncDriver driver(state, defaultSyncJobFactory(state));
            driver.runSyncNow();
            QTRY_VERIFY_WITH_TIMEOUT(!logins(a).isEmpty(), 20000);
            QTRY_VERIFY(!VelAccount::secretWritesRunning());
        }
        for (const QByteArray &login : logins(a))
            QCOMPARE(login, basicLogin("ann", "pw-ann"));
        QCOMPARE(storedLogin(), QStringLiteral("ann@") + account.serverUrl + QStringLiteral(" pw-ann"));

        SettingsBucket bucket(state);
        QVERIFY(bucket.listening);
        QJsonObject ann2 = userChangedRecord(account, QStringLiteral("ann2"), QString());
        ann2.insert("password", QJsonValue::Null);
        ann2.insert("updated_at", recordTime(1));
        QVERIFY(bucket.land(ann2));
        QCOMPARE(state->accounts->getById("acc")->username, QStringLiteral("ann2"));
        const int before = int(logins(a).size());
        SyncDriver driver(state, defaultSyncJobFactory(state));
        driver.runSyncNow();
        QTRY_COMPARE_WITH_TIMEOUT(state->accounts->getById("acc")->state, AccountState::PasswordMissing, 20000);
        QTest::qWait(200);
        QCOMPARE(logins(a).size(), before);
        QVERIFY(bucket.land({}));
        const QJsonObject pushed = bucket.service.sync.bucketRecord(QStringLiteral("caldav_accounts"), account.id);
        QCOMPARE(pushed.value("username").toString(), QStringLiteral("ann2"));
        QVERIFY(pushed.value("password").toString().isEmpty());
    }

    void welcomeButtons()
    {
        WelcomeDialog accepted(nullptr);
        accepted.show();
        QTest::keyClick(&accepted, Qt::Key_Return);
        QCOMPARE(accepted.result(), int(QDialog::Accepted));

        WelcomeDialog escaped(nullptr);
        escaped.show();
        QTest::keyClick(&escaped, Qt::Key_Escape);
        QCOMPARE(escaped.result(), int(QDialog::Rejected));

        WelcomeDialog started(nullptr);
        for (QPushButton *button : started.findChildren<QPushButton *>())
            if (button->text() == u"Get Started")
                button->click();
        QCOMPARE(started.result(), int(QDialog::Rejected));
    }
};

CALENDAR_TEST_MAIN(TestAccountFormDialog)
#include "tst_accountformdialog.moc"
