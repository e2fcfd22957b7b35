#include "dialogs/accountformdialog.h"

#include "dialogs/caldavaccess.h"
#include "dialogs/caldavconnectiondialog.h"
#include "dialogs/dialogmessages.h"
#include "views/formsport.h"

#include "account/credentialmanagertokenstore.h"
#include "account/secretreads.h"
#include "account/secretwrites.h"
#include "app/paths.h"
#include "app/synccoordinator.h"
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
    const QString key = CalDavAccess::passwordKey(m_account.id);
    VelAccount::lookUpSecretsOffThread(
        this, VelAccount::CredentialManagerTokenStore::make(applicationId()), {key},
        [this, key](const QHash<QString, VelAccount::TokenStore::Lookup> &lookups) {
            const VelAccount::TokenStore::Lookup found = lookups.value(key);
            hadStoredPassword = found.found == VelAccount::TokenStore::Found::Value && !found.value.isEmpty();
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
        });
}

void AccountFormDialog::save()
{
    const QString name = nameEdit->text().trimmed();
    if (name.isEmpty()) {
        DialogMessages::warning(this, tr("Missing field"), tr("Account name is required."));
        nameEdit->setFocus();
        return;
    }
    Account copy = m_account;
    copy.name = name;
    copy.syncIntervalMinutes = intervalBox->currentData().toInt();
    QString password = isCalDavFamily ? passwordEdit->text() : QString();
    bool plainHttpConfirmed = false;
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
        copy.serverUrl = server;
        copy.username = user;
        // The hosts confirmed for the old address, and the home set and principal found there,
        // are not the new address's: they go with the move.
        if (!CalDavOrigins::holdFor(m_account, copy)) {
            copy.calendarHomeSet = QStringLiteral("");
            copy.principalUrl = QStringLiteral("");
        }
    }
    copy.updatedAt = QDateTime::currentDateTimeUtc();
    if (!isCalDavFamily || password.isEmpty()) {
        commit(copy, plainHttpConfirmed, false);
        return;
    }
    // The keyring may take seconds, or wait for the user to unlock it: the window goes on, and
    // the account is saved only once the password is in.
    storingPassword = true;
    saveButton->setEnabled(false);
    VelAccount::writeSecretOffThread(
        this, VelAccount::CredentialManagerTokenStore::make(applicationId()), CalDavAccess::passwordKey(copy.id),
        password, [this, copy, plainHttpConfirmed](VelAccount::TokenStore::SaveFailure failure) {
            storingPassword = false;
            saveButton->setEnabled(true);
            if (failure != VelAccount::TokenStore::SaveFailure::None) {
                DialogMessages::warning(this, tr("Password not stored"), CalDavAccess::passwordNotStoredText(failure));
                passwordEdit->setFocus();
                return;
            }
            commit(copy, plainHttpConfirmed, true);
        });
}

void AccountFormDialog::reject()
{
    // The store's answer decides whether the account is saved; the form waits for it.
    if (storingPassword)
        return;
    QDialog::reject();
}

void AccountFormDialog::commit(Account copy, bool plainHttpConfirmed, bool passwordStored)
{
    // Removed meanwhile (here or by another device): nothing is saved, and a password just
    // stored for it is taken out again.
    if (!m_parts.accounts->getById(copy.id)) {
        if (passwordStored)
            VelAccount::removeSecretOffThread(this, VelAccount::CredentialManagerTokenStore::make(applicationId()),
                                              CalDavAccess::passwordKey(copy.id), {});
        DialogMessages::warning(this, tr("Account removed"),
                                tr("This account was removed while the form was open. Nothing was saved."));
        QDialog::reject();
        return;
    }
    // An account that was waiting for this password leaves that state and syncs at once.
    const bool endsWait = passwordStored && copy.state == AccountState::PasswordMissing;
    if (endsWait)
        copy.state = AccountState::None;
    if (!m_parts.accounts->update(copy)) {
        DialogMessages::critical(this, tr("Database Error"), tr("Could not save the account."));
        return;
    }
    if (endsWait && m_parts.requestSync)
        m_parts.requestSync();
    if (isCalDavFamily && !CalDavOrigins::holdFor(m_account, copy)) {
        CalDavOrigins::forgetConfirmed(m_parts.preferences, copy.id);
        CalDavOrigins::removeUnreachableCalendars(m_parts.preferences, m_parts.calendars, copy);
    }
    if (isCalDavFamily) {
        const QString plainKey = CalDavConnectionDialog::plainHttpKey(copy.id);
        if (plainHttpConfirmed)
            m_parts.preferences->setBool(plainKey, true);
        else if ((plainHttpBox && !plainHttpBox->isChecked())
                 || !sameOrigin(addressWithScheme(m_account.serverUrl), addressWithScheme(copy.serverUrl)))
            m_parts.preferences->remove(plainKey);
    }
    accept();
}
