/*
 * This dialog turns a typed server address and login into a stored account, in steps that each
 * hand over to the next: discover() starts a background search, onDiscoveryCompleted() lists what
 * was found, addCalendars() checks the choice, and saveAccount() writes it. The rows of the list
 * and the entries of `discovered` share their index, so both are filled and cleared together.
 * `busy` blocks a second search, while `storingPassword` also blocks closing until the credential
 * store has answered. The discovery object keeps the answers given on the way (pinned certificate,
 * confirmed hosts), and saveAccount() reads them from there.
 */
#include "dialogs/caldavconnectiondialog.h"

#include "dialogs/caldavaccess.h"
#include "dialogs/caldavaddressdiscovery.h"
#include "dialogs/dialogmessages.h"

#include "account/credentialmanagertokenstore.h"
#include "account/secretwrites.h"
#include "app/caldavaccountaccess.h"
#include "app/caldavimport.h"
#include "app/paths.h"
#include "caldav/accountwriter.h"
#include "caldav/caldavorigins.h"
#include "model/addresslogin.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/preferencesrepository.h"
#include "theme/screenfit.h"
#include "views/formsport.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>

namespace {

// Tells whether http traffic to the host stays on this machine, in which case discover() asks
// nothing about missing encryption. "localhost" is matched by name in any letter case.
bool isLoopbackHost(const QString &host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The address as the user means it: "https://" added when no scheme was typed.
QUrl typedUrl(const QString &text)
{
    QUrl url = QUrl::fromUserInput(text);
    if (!text.contains(QStringLiteral("://")))
        url.setScheme(QStringLiteral("https"));
    return url;
}

} // namespace

CalDavConnectionDialog::CalDavConnectionDialog(const AccountDialogParts &parts, QWidget *parent)
    : QDialog(parent)
    , m_parts(parts)
{
    setWindowTitle(tr("Add CalDAV Server"));
    setModal(true);
    discovery = new CalDavAddressDiscovery(this);
    // The handlers run with the dialog as context object, so a signal that comes after the dialog
    // is gone calls nothing.
    connect(discovery, &CalDavAddressDiscovery::completed, this,
            [this](const QList<CalDavParse::DiscoveredCalendar> &calendars) { onDiscoveryCompleted(calendars); });
    connect(discovery, &CalDavAddressDiscovery::failed, this, [this](const QString &reason) { onDiscoveryFailed(reason); });
    connect(discovery, &CalDavAddressDiscovery::retrying, this, [this](const QString &status) { setBusy(true, status); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto *help = new QLabel(tr("Connect to a CalDAV server (Radicale, Baikal, Nextcloud, iCloud, Fastmail, Zoho, ...). "
                               "Enter the server URL or your account URL, discovery will find your calendars from there."),
                            this);
    help->setWordWrap(true);
    layout->addWidget(help);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    urlEdit = new QLineEdit(this);
    urlEdit->setPlaceholderText(QStringLiteral("https://dav.example.com/dav/"));
    userEdit = new QLineEdit(this);
    userEdit->setPlaceholderText(tr("Your username or email"));
    passwordEdit = new QLineEdit(this);
    passwordEdit->setEchoMode(QLineEdit::Password);
    nameEdit = new QLineEdit(this);
    nameEdit->setPlaceholderText(tr("e.g. Work Nextcloud"));
    const auto addRow = [&](const QString &caption, QLineEdit *edit) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(edit);
        form->addRow(label, edit);
    };
    addRow(tr("&Server URL:"), urlEdit);
    addRow(tr("&Username:"), userEdit);
    addRow(tr("&Password:"), passwordEdit);
    addRow(tr("&Account name:"), nameEdit);
    layout->addLayout(form);

    auto *discoverRow = new QHBoxLayout;
    discoverRow->addStretch();
    discoverButton = new QPushButton(tr("Discover Calendars"), this);
    // An auto-default button becomes the dialog's default when it gets the focus; turned off here,
    // so that it does not compete with the OK button for Enter.
    discoverButton->setAutoDefault(false);
    discoverRow->addWidget(discoverButton);
    layout->addLayout(discoverRow);

    statusLabel = new QLabel(this);
    statusLabel->setWordWrap(true);
    // The label also shows failure reasons handed over by the discovery; as plain text, markup in
    // them is displayed and not interpreted.
    statusLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(statusLabel);

    calendarList = new QListWidget(this);
    calendarList->setMinimumHeight(140);
    layout->addWidget(calendarList);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    okButton->setText(tr("Add Calendars"));
    // Nothing can be added yet. onDiscoveryCompleted() turns the button on once there is at least
    // one calendar.
    okButton->setEnabled(false);
    layout->addWidget(buttons);

    connect(discoverButton, &QPushButton::clicked, this, [this] { discover(); });
    connect(passwordEdit, &QLineEdit::returnPressed, this, [this] { discover(); });
    // Connected to addCalendars() and not to accept(): the dialog closes with success only from
    // saveAccount(), after the account is stored.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { addCalendars(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancel(); });

    resizeWithinScreen(this, 560);
    urlEdit->setFocus();
}

CalDavConnectionDialog::~CalDavConnectionDialog() = default;

QString CalDavConnectionDialog::plainHttpKey(const QString &accountId)
{
    return CalDavAccountAccess::plainHttpKey(accountId);
}

// Going busy turns OK off, but going idle does not turn it on again, because only the caller knows
// whether there is something to add. A caller that wants OK enabled does so after this call.
void CalDavConnectionDialog::setBusy(bool on, const QString &status)
{
    busy = on;
    discoverButton->setEnabled(!on);
    if (on)
        okButton->setEnabled(false);
    setCursor(on ? Qt::BusyCursor : Qt::ArrowCursor);
    statusLabel->setText(status);
}

void CalDavConnectionDialog::discover()
{
    // Enter in the password field comes here too, even while the discover button is disabled, so
    // the state is tested again.
    if (busy)
        return;
    // Comes before the user field is read below, since a user name typed into the address is moved
    // into that field by this call.
    QString address = takeTypedLogin();
    // A bare address ("dav.example.com/dav") means https; discovery and the stored account
    // take the full form.
    if (!address.isEmpty() && !address.contains(QStringLiteral("://"))) {
        const QUrl url = typedUrl(address);
        if (url.isValid()) {
            address = url.toString();
            urlEdit->setText(address);
        }
    }
    // Blanks around the user name are dropped; the password goes out exactly as typed, and may be
    // empty.
    const QString user = userEdit->text().trimmed();
    if (address.isEmpty() || user.isEmpty()) {
        statusLabel->setText(tr("Enter the server URL and your username first."));
        return;
    }

    const QUrl url = typedUrl(address);
    // Hosts confirmed in an earlier search count only for the address they were confirmed with, so
    // they are matched against the new one before the search starts.
    discovery->keepConfirmedHostsFor(url);
    if (url.scheme().compare(u"http", Qt::CaseInsensitive) == 0 && !isLoopbackHost(url.host()) && !plainHttpAllowed) {
        const auto answer = askQuestion(
            this, tr("Unencrypted connection"),
            tr("This server does not use encryption. Your password and calendar data would travel over the network "
               "readable by anyone on the way. Connect anyway?"));
        if (answer != QMessageBox::Yes) {
            statusLabel->setText(tr("Connection cancelled. Use an https:// address."));
            return;
        }
        // Recorded twice: the discovery needs the permission now, and saveAccount() passes the
        // flag on with the new account.
        plainHttpAllowed = true;
        discovery->setAllowPlainHttp(true);
    }

    // Old results go before the search starts, so a failed or cancelled one leaves no calendars of
    // an earlier address to add.
    discovered.clear();
    calendarList->clear();
    setBusy(true, tr("Connecting…"));
    discovery->start(QUrl(address), user, passwordEdit->text());
}

QString CalDavConnectionDialog::takeTypedLogin()
{
    // User information typed into the address goes to its fields and out of the address.
    const AddressLogin typed = takeAddressLogin(urlEdit->text());
    // An empty part leaves its field alone: an address without a login does not wipe a name or
    // password typed in the proper field.
    if (!typed.user.isEmpty())
        userEdit->setText(typed.user);
    if (!typed.password.isEmpty())
        passwordEdit->setText(typed.password);
    // Written back only when something was taken out, since setText() moves the cursor and drops
    // the undo history.
    if (typed.address != urlEdit->text())
        urlEdit->setText(typed.address);
    return typed.address;
}

// Fills one row per calendar in the order received. addCalendars() finds the calendar of a row by
// its index, so the list must not be sorted or filtered apart from `discovered`.
void CalDavConnectionDialog::onDiscoveryCompleted(const QList<CalDavParse::DiscoveredCalendar> &calendars)
{
    setBusy(false, tr("Found %n calendar(s). Pick which to add.", nullptr, int(calendars.size())));
    discovered = calendars;
    calendarList->clear();
    for (const CalDavParse::DiscoveredCalendar &calendar : calendars) {
        // A calendar on another host is named with its host and left unticked.
        const QString label = calendar.onAccountHost
            ? calendar.displayName
            : tr("%1 (on %2)").arg(calendar.displayName, CalDavAddressDiscovery::hostOf(calendar.href));
        auto *item = new QListWidgetItem(label, calendarList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Adding a calendar on another host sends the password there as well, so that takes a
        // deliberate tick; calendars on the account's own host start ticked.
        item->setCheckState(calendar.onAccountHost ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(calendar.href);
    }
    // Comes after setBusy(false), which leaves the button off. An empty result keeps it off.
    okButton->setEnabled(!calendars.isEmpty());
}

// OK stays off and `discovered` stays empty from the start of the search, so only the message has
// to be shown.
void CalDavConnectionDialog::onDiscoveryFailed(const QString &reason)
{
    setBusy(false, reason);
}

// The Cancel button does one of three things: nothing while the password is being stored, stop a
// running search but keep the dialog, or close it when idle. Storing sets `busy` too, so it has to
// be tested first; otherwise this would report "Cancelled." while the store is still at work.
void CalDavConnectionDialog::cancel()
{
    if (storingPassword)
        return;
    if (busy) {
        discovery->abort();
        setBusy(false, tr("Cancelled."));
        return;
    }
    reject();
}

// Every check comes before the first write, so returning from one of them leaves no account and no
// stored password behind. The password is stored before the account, and saveAccount() runs last.
void CalDavConnectionDialog::addCalendars()
{
    if (discovered.isEmpty()) {
        DialogMessages::warning(this, tr("Discover first"), tr("Click \"Discover Calendars\" before saving."));
        return;
    }
    QList<CalDavParse::DiscoveredCalendar> ticked;
    for (int i = 0; i < calendarList->count() && i < discovered.size(); ++i)
        if (calendarList->item(i)->checkState() == Qt::Checked)
            ticked.append(discovered.at(i));
    if (ticked.isEmpty()) {
        DialogMessages::warning(this, tr("Pick at least one"), tr("Select one or more calendars to add."));
        return;
    }
    // Each host is named once in the question, however many of its calendars are ticked: two on
    // cal.example.com and one on the account's host ask about cal.example.com alone.
    QStringList otherHosts;
    for (const CalDavParse::DiscoveredCalendar &calendar : std::as_const(ticked)) {
        const QString host = CalDavAddressDiscovery::hostOf(calendar.href);
        if (!calendar.onAccountHost && !otherHosts.contains(host))
            otherHosts.append(host);
    }
    if (!otherHosts.isEmpty()
        && !discovery->confirmOtherHosts(tr("Some of the chosen calendars are on %1, not on the server you entered. "
                                 "Your password will be sent there too. Add them?"),
                              otherHosts))
        return;

    // An address edited after the discovery still keeps no login.
    const QString serverUrl = takeTypedLogin();
    if (!discovery->confirmedOrigins().isEmpty()) {
        // The hosts confirmed hold for the address discovered, not for another one typed since.
        discovery->keepConfirmedHostsFor(typedUrl(serverUrl));
        // An empty list after the call means the address no longer matches the one searched. The
        // results then belong to the old address and are dropped together, so a new search is
        // needed.
        if (discovery->confirmedOrigins().isEmpty()) {
            discovered.clear();
            calendarList->clear();
            okButton->setEnabled(false);
            DialogMessages::warning(this, tr("Discover first"), tr("Click \"Discover Calendars\" before saving."));
            return;
        }
    }
    // The same user at the same server address counts as the same account. This is tested before
    // the password is stored, so a duplicate leaves no credential behind.
    const QString user = userEdit->text().trimmed();
    if (const auto existing =
            m_parts.accounts->getByIdentity(AccountKind::CalDav, user, serverUrl, QString(), QString())) {
        DialogMessages::information(this, tr("Already added"),
                                    tr("This server is already added as \"%1\". Its calendars are already available "
                                       "— no need to add it again.")
                                        .arg(existing->name));
        return;
    }

    // The id is made now because the password is stored for it before the account itself exists.
    const QString accountId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString password = passwordEdit->text();
    if (password.isEmpty()) {
        saveAccount(accountId, serverUrl, user, ticked);
        return;
    }
    // The keyring may take seconds, or wait for the user to unlock it: the window goes on, and
    // the account is added only once its password is in.
    storingPassword = true;
    setBusy(true, tr("Storing the password…"));
    // Carries just the id, address and user name for storing the password; the full account is
    // built in saveAccount().
    Account login;
    login.id = accountId;
    login.serverUrl = serverUrl;
    login.username = user;
    m_parts.accountWriter->storePassword(
        this, login, password,
        [this, accountId, serverUrl, user, ticked](VelAccount::TokenStore::SaveFailure failure) {
            // Cleared on failure as well as success: while it is set, cancel() and reject() do
            // nothing and the dialog could not be closed.
            storingPassword = false;
            if (failure != VelAccount::TokenStore::SaveFailure::None) {
                const QString why = CalDavAccess::passwordNotStoredText(failure);
                setBusy(false, why);
                // The calendars found are still listed, so the user may try again without a new
                // search. Each try makes a new account id.
                okButton->setEnabled(true);
                DialogMessages::warning(this, tr("Password not stored"), why);
                return;
            }
            setBusy(false, QString());
            saveAccount(accountId, serverUrl, user, ticked);
        });
}

// Esc and the window's close button come here without passing through cancel(), so the wait for
// the store has to be tested here as well.
void CalDavConnectionDialog::reject()
{
    // The store's answer decides whether the account is added; the dialog waits for it.
    if (storingPassword)
        return;
    QDialog::reject();
}

void CalDavConnectionDialog::saveAccount(const QString &accountId, const QString &serverUrl, const QString &user,
                                         const QList<CalDavParse::DiscoveredCalendar> &ticked)
{
    Account account;
    account.id = accountId;
    account.name = nameEdit->text().trimmed();
    if (account.name.isEmpty())
        account.name = tr("CalDAV (%1)").arg(typedUrl(serverUrl).host());
    account.type = AccountKind::CalDav;
    account.serverUrl = serverUrl;
    account.username = user;
    account.syncIntervalMinutes = 15;
    account.enabled = true;
    account.color = QStringLiteral("#4285F4");
    // Keeps the certificate the user trusted during the search with the account, so that later
    // connections can be held against it.
    account.trustedCertSha256 = discovery->pinnedFingerprint();
    // A home set on a confirmed host is kept with the account, so its other devices ask about
    // that host too and new calendars are made there.
    const QUrl homeSet = discovery->confirmedHomeSet();
    if (!homeSet.isEmpty())
        account.calendarHomeSet = homeSet.toString();
    account.createdAt = QDateTime::currentDateTimeUtc();
    account.updatedAt = account.createdAt;
    // The user's yes to the other hosts above: the account's password may go there too.
    QList<QUrl> confirmedElsewhere = discovery->confirmedOrigins();
    // Adds the ticked calendars on other hosts to the hosts confirmed during the search. Full
    // calendar addresses are appended without removing duplicates, so one host may occur several
    // times.
    for (const CalDavParse::DiscoveredCalendar &calendar : std::as_const(ticked)) {
        if (!calendar.onAccountHost)
            confirmedElsewhere.append(QUrl(calendar.href));
    }
    int added = 0;
    // Account, confirmed addresses, http permission and calendars go to the writer in one call. On
    // failure the dialog stays open with its entries.
    if (!m_parts.accountWriter->add(account, confirmedElsewhere, plainHttpAllowed, ticked, &added)) {
        DialogMessages::critical(this, tr("Database Error"), tr("Could not save the account."));
        return;
    }
    // The sync callback is optional, and without an added calendar there is nothing new to fetch.
    if (added > 0 && m_parts.requestSync)
        m_parts.requestSync();
    accept();
}
