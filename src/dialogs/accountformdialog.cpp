#include "dialogs/accountformdialog.h"

#include "dialogs/caldavaccess.h"
#include "dialogs/caldavaddressdiscovery.h"
#include "dialogs/caldavconnectiondialog.h"
#include "dialogs/dialogmessages.h"
#include "views/formsport.h"

#include "account/credentialmanagertokenstore.h"
#include "account/secretreads.h"
#include "account/secretwrites.h"
#include "app/caldavimport.h"
#include "app/paths.h"
#include "app/synccoordinator.h"
#include "caldav/accountpassword.h"
#include "caldav/caldavorigins.h"
#include "storage/accountrepository.h"
#include "storage/accountstate.h"
#include "storage/capabilities.h"
#include "storage/preferencesrepository.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHostAddress>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A typed server address as it is reached: "https://" when no scheme was typed.
QUrl addressWithScheme(const QString &text)
{
    const QString trimmed = text.trimmed();
    return QUrl(trimmed.contains(QLatin1StringView("://")) ? trimmed : QStringLiteral("https://") + trimmed,
                QUrl::TolerantMode);
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    const int defaultPort = a.scheme() == u"http" ? 80 : 443;
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(defaultPort) == b.port(defaultPort);
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

struct ProviderInfo
{
    QString name;
    QString hint;
};

// The display name of an account's kind and the password hint of its provider, if any; an
// unknown kind shows its stored type.
ProviderInfo providerInfo(const Account &account)
{
    switch (account.type) {
    case AccountKind::Zoho:
        return {AccountFormDialog::tr("Zoho Calendar"),
                AccountFormDialog::tr("Use your Zoho password, or an app-specific password if 2FA is enabled. "
                                      "Generate one at Zoho Account > Security > App Passwords.")};
    case AccountKind::ICloud:
        return {AccountFormDialog::tr("iCloud"),
                AccountFormDialog::tr("iCloud requires an app-specific password. Generate one at %1 > Sign-In and "
                                      "Security > App-Specific Passwords.")
                    .arg(QStringLiteral("account.apple.com"))};
    case AccountKind::CalDav:
        return {AccountFormDialog::tr("CalDAV"), {}};
    case AccountKind::Google:
        return {AccountFormDialog::tr("Google Calendar"), {}};
    case AccountKind::Microsoft:
        return {AccountFormDialog::tr("Microsoft Outlook"), {}};
    case AccountKind::Velmora:
        return {AccountFormDialog::tr("Velmora"), {}};
    case AccountKind::Webcal:
        return {AccountFormDialog::tr("Webcal Subscription"), {}};
    case AccountKind::Unknown:
        break;
    }
    return {account.unknownTypeText, {}};
}

// The sync intervals on offer, with the account's own one first when it is not among them.
void fillSyncIntervals(QComboBox *box, int current)
{
    const struct
    {
        const char *text;
        int minutes;
    } intervals[] = {{QT_TRANSLATE_NOOP("AccountFormDialog", "Manual only"), 0},       {QT_TRANSLATE_NOOP("AccountFormDialog", "Every 5 minutes"), 5},
                     {QT_TRANSLATE_NOOP("AccountFormDialog", "Every 15 minutes"), 15}, {QT_TRANSLATE_NOOP("AccountFormDialog", "Every 30 minutes"), 30},
                     {QT_TRANSLATE_NOOP("AccountFormDialog", "Every hour"), 60},       {QT_TRANSLATE_NOOP("AccountFormDialog", "Every 4 hours"), 240},
                     {QT_TRANSLATE_NOOP("AccountFormDialog", "Once a day"), 1440}};
    for (const auto &interval : intervals)
        box->addItem(AccountFormDialog::tr(interval.text), interval.minutes);
    const int index = box->findData(current);
    if (index >= 0) {
        box->setCurrentIndex(index);
        return;
    }
    box->insertItem(0, AccountFormDialog::tr("Every %n minute(s)", nullptr, current), current);
    box->setCurrentIndex(0);
}

QFont smallerFont(QFont font)
{
    font.setPointSize(qMax(8, font.pointSize() - 1));
    return font;
}

} // namespace

AccountFormDialog::AccountFormDialog(const AccountDialogParts &parts, const Account &account, QWidget *parent)
    : QDialog(parent)
    , m_parts(parts)
    , m_account(account)
    , isCalDavFamily(::isCalDavFamily(account.type))
{
    setWindowTitle(tr("Edit Account"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    const ProviderInfo info = providerInfo(account);
    auto *providerRow = new QHBoxLayout;
    auto *providerCaption = new QLabel(tr("Provider:"), this);
    QFont bold = providerCaption->font();
    bold.setWeight(QFont::Bold);
    providerCaption->setFont(bold);
    providerRow->addWidget(providerCaption);
    auto *badge = new QLabel(info.name, this);
    badge->setTextFormat(Qt::PlainText);
    badge->setProperty("badge", true);
    badge->setStyleSheet(QStringLiteral("QLabel { background: palette(highlight); color: palette(highlighted-text); "
                                        "padding: 4px 10px; border-radius: 10px; }"));
    providerRow->addWidget(badge);
    providerRow->addStretch();
    layout->addLayout(providerRow);
    layout->addSpacing(8);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    const auto addRow = [this, form](const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    nameEdit = new QLineEdit(account.name, this);
    addRow(isCalDavFamily ? tr("Account name") : tr("Name"), nameEdit);
    if (isCalDavFamily) {
        serverEdit = new QLineEdit(account.serverUrl, this);
        addRow(tr("Server URL"), serverEdit);
        userEdit = new QLineEdit(account.username, this);
        addRow(tr("Username"), userEdit);
        passwordEdit = new QLineEdit(this);
        passwordEdit->setEchoMode(QLineEdit::Password);
        // The stored password is only asked whether it exists; it never enters the form. The
        // keyring may take seconds: the form opens at once and says what it waits for.
        passwordEdit->setPlaceholderText(tr("(reading the system keyring…)"));
        lookUpStoredPassword();
        addRow(account.type == AccountKind::CalDav ? tr("Password") : tr("App password"), passwordEdit);
        if (!info.hint.isEmpty()) {
            auto *hint = new QLabel(info.hint, this);
            hint->setWordWrap(true);
            hint->setProperty("muted", true);
            hint->setFont(smallerFont(hint->font()));
            form->addRow(QString(), hint);
        }
        const QString plainKey = CalDavConnectionDialog::plainHttpKey(account.id);
        if (m_parts.preferences->getBool(plainKey, false)) {
            plainHttpBox = new QCheckBox(tr("Allow unencrypted connection (http)"), this);
            plainHttpBox->setChecked(true);
            plainHttpBox->setToolTip(tr("This server does not use encryption. Untick to refuse sending your password "
                                        "over plain http."));
            form->addRow(QString(), plainHttpBox);
        }
    }
    intervalBox = new QComboBox(this);
    fillSyncIntervals(intervalBox, account.syncIntervalMinutes);
    addRow(tr("Sync interval"), intervalBox);
    layout->addLayout(form);

    if (isCalDavFamily) {
        layout->addSpacing(6);
        auto *note = new QLabel(tr("The password is stored in your platform's secure credential store, not in the "
                                   "app's database."),
                                this);
        note->setWordWrap(true);
        note->setFont(smallerFont(note->font()));
        layout->addWidget(note);
    }

    statusLabel = new QLabel(this);
    statusLabel->setWordWrap(true);
    statusLabel->setTextFormat(Qt::PlainText);
    statusLabel->hide();
    layout->addWidget(statusLabel);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    saveButton = buttons->button(QDialogButtonBox::Ok);
    saveButton->setText(tr("Save"));
    connect(buttons, &QDialogButtonBox::accepted, this, &AccountFormDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    resize(480, sizeHint().height());
    nameEdit->setFocus();
}

AccountFormDialog::~AccountFormDialog() = default;

void AccountFormDialog::lookUpStoredPassword()
{
    // Only a password stored for the address the form shows counts.
    const VelAccount::AccountPasswordRead reading =
        VelAccount::beginAccountPasswordRead(m_account, CalDavAccess::passwordKey(m_account.id));
    VelAccount::lookUpSecretsOffThread(
        this, VelAccount::CredentialManagerTokenStore::make(applicationId()), {reading.key},
        [this, reading](const QHash<QString, VelAccount::TokenStore::Lookup> &lookups) {
            const VelAccount::TokenStore::Lookup found = lookups.value(reading.key);
            hadStoredPassword = !AccountPassword::forAccount(reading, found).isEmpty();
            switch (found.found) {
            case VelAccount::TokenStore::Found::Value:
            case VelAccount::TokenStore::Found::Nothing:
                passwordEdit->setPlaceholderText(hadStoredPassword ? tr("(unchanged, type to replace)") : QString());
                break;
            case VelAccount::TokenStore::Found::Locked:
                passwordEdit->setPlaceholderText(tr("(the system keyring is locked; type to replace)"));
                break;
            case VelAccount::TokenStore::Found::Unavailable:
                passwordEdit->setPlaceholderText(tr("(the system keyring did not answer; type to replace)"));
                break;
            case VelAccount::TokenStore::Found::NoStore:
                passwordEdit->setPlaceholderText(tr("(no system keyring is available to keep it)"));
                break;
            }
        },
        VelAccount::NotStoredKeys::AreAsked);
}

void AccountFormDialog::save()
{
    const QString name = nameEdit->text().trimmed();
    if (name.isEmpty()) {
        DialogMessages::warning(this, tr("Missing field"), tr("Account name is required."));
        nameEdit->setFocus();
        return;
    }
    // The change carries only what the user changed, over the account as the form showed it.
    AccountChange change;
    change.base = m_account;
    if (name != m_account.name)
        change.patch.name = name;
    const int interval = intervalBox->currentData().toInt();
    if (interval != m_account.syncIntervalMinutes)
        change.patch.syncIntervalMinutes = interval;
    QString password = isCalDavFamily ? passwordEdit->text() : QString();
    bool plainHttpConfirmed = false;
    bool plainHttpForLookup = false;
    if (isCalDavFamily) {
        QString server = serverEdit->text().trimmed();
        QString user = userEdit->text().trimmed();
        // A user name or password typed into the address goes to its own field: the password
        // into the credential store, never into the stored address.
        QUrl address(server, QUrl::TolerantMode);
        if (!address.userInfo().isEmpty()) {
            if (!address.userName().isEmpty())
                user = address.userName(QUrl::FullyDecoded);
            if (!address.password().isEmpty())
                password = address.password(QUrl::FullyDecoded);
            address.setUserInfo(QString());
            server = address.toString();
            serverEdit->setText(server);
            userEdit->setText(user);
        }
        if (server.isEmpty() || user.isEmpty()) {
            DialogMessages::warning(this, tr("Missing field"), tr("Server URL and username are required."));
            return;
        }
        // The address is stored as it is reached: a bare "dav.example.com/dav/" is https.
        const QUrl after = addressWithScheme(server);
        if (!after.isValid() || (after.scheme() != u"http" && after.scheme() != u"https") || after.host().isEmpty()) {
            DialogMessages::warning(this, tr("Invalid server URL"),
                                    tr("Enter the server's address with its host name, such as "
                                       "https://dav.example.com/dav/."));
            serverEdit->setFocus();
            return;
        }
        if (!server.contains(QLatin1StringView("://"))) {
            server = after.toString();
            serverEdit->setText(server);
        }
        // The yes to plain http was given for one host: another address asks again.
        const QUrl before = addressWithScheme(m_account.serverUrl);
        if (!sameOrigin(before, after)) {
            if (after.scheme() == u"http" && !isLoopbackHost(after.host())) {
                const auto answer = askQuestion(
                    this, QCoreApplication::translate("CalDavConnectionDialog", "Unencrypted connection"),
                    QCoreApplication::translate("CalDavConnectionDialog",
                                                "This server does not use encryption. Your password and calendar data "
                                                "would travel over the network readable by anyone on the way. Connect "
                                                "anyway?"));
                if (answer != QMessageBox::Yes) {
                    serverEdit->setFocus();
                    return;
                }
                plainHttpConfirmed = true;
            }
            if (plainHttpBox)
                plainHttpBox->setChecked(plainHttpConfirmed);
        }
        plainHttpForLookup = plainHttpConfirmed || (plainHttpBox && plainHttpBox->isChecked());
        if (plainHttpConfirmed)
            change.patch.plainHttpAllowed = true;
        else if (plainHttpBox && !plainHttpBox->isChecked())
            change.patch.plainHttpAllowed = false;
        Account moved = m_account;
        moved.serverUrl = server;
        moved.username = user;
        // A move is looked up first, and saves the address it was looked up for: server and user
        // together (the home set and principal found at the old address go with the move).
        if (!CalDavOrigins::holdFor(m_account, moved)) {
            change.patch.serverUrl = server;
            change.patch.username = user;
            discoverNewAddress(change, password, plainHttpForLookup);
            return;
        }
        if (server != m_account.serverUrl)
            change.patch.serverUrl = server;
        // A typed password belongs to the address the form shows: the change names it, so that
        // another address set meanwhile is asked about instead of getting this password.
        if (!password.isEmpty()) {
            change.patch.serverUrl = server;
            change.patch.username = user;
        }
    }
    storePasswordAndCommit(change, password);
}

void AccountFormDialog::discoverNewAddress(const AccountChange &change, const QString &password, bool allowPlainHttp)
{
    if (!discovery) {
        discovery = new CalDavAddressDiscovery(this);
        discovery->setPinnedFingerprint(m_account.trustedCertSha256);
        connect(discovery, &CalDavAddressDiscovery::completed, this,
                [this](const QList<CalDavParse::DiscoveredCalendar> &calendars) { onDiscovered(calendars); });
        connect(discovery, &CalDavAddressDiscovery::failed, this,
                [this](const QString &reason) { discoveryFailed(reason); });
        connect(discovery, &CalDavAddressDiscovery::retrying, this,
                [this](const QString &status) { setWaiting(true, status); });
    }
    discovery->setAllowPlainHttp(allowPlainHttp);
    pendingMove = PendingMove{change, password};
    discovering = true;
    const int run = ++lookup;
    setWaiting(true, QCoreApplication::translate("CalDavConnectionDialog", "Connecting…"));
    const QUrl server(*change.patch.serverUrl, QUrl::TolerantMode);
    if (!password.isEmpty()) {
        discovery->start(server, *change.patch.username, password);
        return;
    }
    // No password typed: the one stored for the account as the form shows it goes to the new
    // address the user typed, read off the GUI thread. One stored for another address, or
    // written since, does not: the save asks for the password instead.
    CalDavAccess::readPassword(this, *m_parts.accounts, change.base.id,
                               [this, run](const CalDavAccess::PasswordRead &read) {
        if (run != lookup || !discovering)
            return;
        const Account &shown = pendingMove.change.base;
        if (read.account && (read.account->serverUrl != shown.serverUrl || read.account->username != shown.username)) {
            passwordChangedElsewhere();
            return;
        }
        const QString why = CalDavAccess::passwordNotReadText(read);
        if (read.password.isEmpty() && !why.isEmpty()) {
            discoveryFailed(why);
            return;
        }
        pendingMove.change.passwordRead = read.reading;
        discovery->start(QUrl(*pendingMove.change.patch.serverUrl, QUrl::TolerantMode),
                         *pendingMove.change.patch.username, read.password);
    });
}

void AccountFormDialog::onDiscovered(const QList<CalDavParse::DiscoveredCalendar> &calendars)
{
    // Calendars listed on yet other origins: the password goes there only after a yes.
    Found found{discovery->confirmedOrigins(), calendars};
    QStringList otherHosts;
    for (const CalDavParse::DiscoveredCalendar &calendar : calendars) {
        if (calendar.onAccountHost)
            continue;
        found.otherOrigins.append(QUrl(calendar.href));
        const QString host = CalDavAddressDiscovery::hostOf(calendar.href);
        if (!otherHosts.contains(host))
            otherHosts.append(host);
    }
    const int run = lookup;
    const bool agreed = otherHosts.isEmpty()
        || discovery->confirmOtherHosts(tr("Some calendars of this account are on %1, not on the server you entered. "
                                           "Your password will be sent there too. Continue?"),
                                        otherHosts);
    if (run != lookup || !discovering)
        return;
    if (!agreed) {
        discoveryFailed(tr("Nothing was sent to %1.").arg(otherHosts.join(QStringLiteral(", "))));
        return;
    }
    discovering = false;
    AccountChange change = pendingMove.change;
    const QUrl homeSet = discovery->confirmedHomeSet();
    change.patch.calendarHomeSet = homeSet.isEmpty() ? QStringLiteral("") : homeSet.toString();
    change.patch.trustedCertSha256 = discovery->pinnedFingerprint();
    change.confirmedOrigins = found.otherOrigins;
    change.calendars = found.calendars;
    storePasswordAndCommit(change, pendingMove.typedPassword);
}

void AccountFormDialog::discoveryFailed(const QString &reason)
{
    discovering = false;
    setWaiting(false, tr("%1 The account was not changed.").arg(reason));
    serverEdit->setFocus();
}

void AccountFormDialog::setWaiting(bool waiting, const QString &status)
{
    saveButton->setEnabled(!waiting);
    for (QWidget *field : std::initializer_list<QWidget *>{nameEdit, serverEdit, userEdit, passwordEdit, plainHttpBox,
                                                           intervalBox}) {
        if (field)
            field->setEnabled(!waiting);
    }
    setCursor(waiting ? Qt::BusyCursor : Qt::ArrowCursor);
    statusLabel->setText(status);
    statusLabel->setVisible(!status.isEmpty());
}

void AccountFormDialog::storePasswordAndCommit(AccountChange change, const QString &password)
{
    // What was changed elsewhere meanwhile is told before the password goes into the store.
    const std::optional<Account> shown = m_parts.accounts->getById(change.base.id);
    const QList<AccountField> conflicts = m_parts.accountWriter->conflicts(change);
    if (!conflicts.isEmpty()) {
        if (!saveOverChangesElsewhere(conflicts, change, password))
            return;
        // The yes answers the account as the question showed it: the change goes over that,
        // and whatever lands after it is asked about again.
        if (shown)
            change.base = *shown;
    }
    if (password.isEmpty()) {
        setWaiting(false, QString());
        commit(change, password, nullptr);
        return;
    }
    // The keyring may take seconds, or wait for the user to unlock it: the window goes on, and
    // the account is saved only once the password is in.
    storingPassword = true;
    setWaiting(true, QString());
    auto stored = std::make_shared<std::shared_ptr<VelAccount::ReplacedSecret>>();
    *stored = m_parts.accountWriter->storePassword(
        this, patchedAccount(change.base, change.patch), password,
        [this, change, password, stored](VelAccount::TokenStore::SaveFailure failure) {
            storingPassword = false;
            setWaiting(false, QString());
            if (failure != VelAccount::TokenStore::SaveFailure::None) {
                DialogMessages::warning(this, tr("Password not stored"), CalDavAccess::passwordNotStoredText(failure));
                passwordEdit->setFocus();
                return;
            }
            commit(change, password, *stored);
        });
}

void AccountFormDialog::reject()
{
    // The store's answer decides whether the account is saved; the form waits for it.
    if (storingPassword)
        return;
    // Cancel during the lookup of a new address stops it; the form stays open.
    if (discovering) {
        discovering = false;
        ++lookup;
        discovery->abort();
        setWaiting(false, QCoreApplication::translate("CalDavConnectionDialog", "Cancelled."));
        return;
    }
    QDialog::reject();
}

void AccountFormDialog::commit(const AccountChange &change, const QString &password,
                               const std::shared_ptr<VelAccount::ReplacedSecret> &storedPassword)
{
    const bool passwordStored = storedPassword != nullptr;
    const AccountWrite write = m_parts.accountWriter->change(change);
    switch (write.outcome) {
    case AccountWrite::Outcome::Removed:
        // Removed meanwhile (here or by another device): nothing is saved, and a password just
        // stored for it is taken out again.
        if (passwordStored)
            m_parts.accountWriter->removePassword(change.base.id);
        DialogMessages::warning(this, tr("Account removed"),
                                tr("This account was removed while the form was open. Nothing was saved."));
        QDialog::reject();
        return;
    case AccountWrite::Outcome::Failed:
        // Nothing typed stays unless the save goes through.
        if (passwordStored)
            m_parts.accountWriter->takeBackPassword(storedPassword);
        DialogMessages::critical(this, tr("Database Error"), tr("Could not save the account."));
        return;
    case AccountWrite::Outcome::Conflict: {
        // Changed elsewhere while the password was being stored.
        if (!saveOverChangesElsewhere(write.conflicts, change, password)) {
            if (passwordStored)
                m_parts.accountWriter->takeBackPassword(storedPassword);
            return;
        }
        // The yes answers the account as the question showed it; a change landing after it is
        // asked about again.
        AccountChange again = change;
        again.base = write.account;
        // A password the other device's record brought may have been written after the typed
        // one: it is written again, so that the account is saved with the one typed.
        if (passwordStored)
            storePasswordAndCommit(again, password);
        else
            commit(again, password, nullptr);
        return;
    }
    case AccountWrite::Outcome::Saved:
        break;
    }
    // An account that was waiting for this password leaves that state and syncs at once.
    const bool endsWait = passwordStored && write.account.state == AccountState::PasswordMissing;
    if (endsWait) {
        AccountChange ended;
        ended.base = write.account;
        ended.patch.state = AccountState::None;
        m_parts.accountWriter->change(ended);
    }
    if ((endsWait || write.calendarsAdded > 0) && m_parts.requestSync)
        m_parts.requestSync();
    accept();
}

QString AccountFormDialog::fieldText(AccountField field)
{
    switch (field) {
    case AccountField::Name:
        return tr("name");
    case AccountField::ServerUrl:
        return tr("server URL");
    case AccountField::Username:
        return tr("username");
    case AccountField::CalendarHomeSet:
        return tr("calendar home");
    case AccountField::PrincipalUrl:
        return tr("principal address");
    case AccountField::SyncInterval:
        return tr("sync interval");
    case AccountField::Color:
        return tr("color");
    case AccountField::ExcludeFromSync:
        return tr("sync setting");
    case AccountField::State:
        return tr("state");
    case AccountField::TrustedCertificate:
        return tr("trusted certificate");
    case AccountField::Password:
        return tr("password");
    }
    return QString();
}

bool AccountFormDialog::saveOverChangesElsewhere(const QList<AccountField> &conflicts, const AccountChange &change,
                                                 const QString &password)
{
    if (conflicts.contains(AccountField::Password)) {
        passwordChangedElsewhere();
        return false;
    }
    QStringList fields;
    for (AccountField field : conflicts)
        fields << fieldText(field);
    // A typed password goes only with the address it was typed for.
    const bool addressMoved = conflicts.contains(AccountField::ServerUrl) || conflicts.contains(AccountField::Username);
    const bool passwordAtStake = addressMoved && !password.isEmpty() && change.patch.serverUrl && change.patch.username;
    const QString question = passwordAtStake
        ? tr("While this form was open, the %1 of this account changed elsewhere (by a sync or another device). The "
             "password you typed is for %2 on %3, as this form shows. Save that address with your password? No keeps "
             "the address changed elsewhere and does not store your password.")
              .arg(fields.join(QStringLiteral(", ")), *change.patch.username, *change.patch.serverUrl)
        : tr("While this form was open, the %1 of this account changed elsewhere (by a sync or another device). Save "
             "your changes over them?")
              .arg(fields.join(QStringLiteral(", ")));
    const auto answer =
        askQuestion(this, tr("Changed elsewhere"), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        return true;
    if (passwordAtStake)
        passwordEdit->clear();
    // The form takes what is stored now in the fields changed elsewhere; the user's other
    // changes stay in the form.
    if (const std::optional<Account> stored = m_parts.accounts->getById(m_account.id)) {
        if (conflicts.contains(AccountField::Name))
            nameEdit->setText(stored->name);
        if (serverEdit && conflicts.contains(AccountField::ServerUrl))
            serverEdit->setText(stored->serverUrl);
        if (userEdit && conflicts.contains(AccountField::Username))
            userEdit->setText(stored->username);
        if (conflicts.contains(AccountField::SyncInterval)) {
            const int index = intervalBox->findData(stored->syncIntervalMinutes);
            if (index >= 0)
                intervalBox->setCurrentIndex(index);
        }
        m_account = *stored;
    }
    setWaiting(false, tr("Nothing was saved. The form now shows what was changed elsewhere."));
    return false;
}

void AccountFormDialog::passwordChangedElsewhere()
{
    discovering = false;
    setWaiting(false, tr("While this form was open, this account's username or stored password changed "
                         "elsewhere, so the stored password is not sent to the new server. Type the password for "
                         "the new server to save. The account was not changed."));
    passwordEdit->setFocus();
}
