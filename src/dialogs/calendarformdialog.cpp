/*
 * One form creates a calendar on this device, creates one on a CalDAV server, or edits an existing
 * one; the constructor used sets the mode and onAccepted() branches on it. Server work runs as a
 * chain of callbacks: withPassword() reads the password, a client sends the request, and the local
 * row is written only after the server agreed. m_shown holds the calendar as the user first saw
 * it, and comparing with it tells what the user changed and what changed elsewhere. One request
 * runs at a time, under m_busy; Cancel makes a pending password read stale and deletes the client,
 * so neither reports back.
 */
#include "dialogs/calendarformdialog.h"

#include "dialogs/caldavaccess.h"
#include "dialogs/dialogmessages.h"

#include "caldav/accountwriter.h"
#include "caldav/caldavclient.h"
#include "caldav/caldavparse.h"
#include "caldav/objectlocation.h"
#include "cloudsync/calendaridentity.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/capabilities.h"
#include "views/formsport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

namespace {

// The one local account is found again by this fixed id; with another value ensureLocalAccount()
// would miss the existing account and add a second.
const QString localAccountId = QStringLiteral("personal-local-account");
const QString defaultColor = QStringLiteral("#4285F4");
// JSON array text, given to calendars created here, local or on a server: they take events and
// tasks.
const QString componentsEventsAndTasks = QStringLiteral("[\"VEVENT\",\"VTODO\"]");

// The collection that holds a resource or collection: /a/b/c/ and /a/b/c both give /a/b/.
QUrl parentCollectionUrl(const QUrl &url)
{
    // Decoded, because setPath() below expects decoded text by default; a path still
    // percent-encoded would be encoded a second time, "%20" turning into "%2520".
    QString path = url.path(QUrl::FullyDecoded);
    if (path.endsWith(u'/'))
        path.chop(1);
    // In "/a/b/c" the last slash is at index 4, so the first 5 characters, "/a/b/", are kept. A
    // bare "/" is empty after the chop, has no slash left, and the address comes back unchanged.
    const auto slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return url;
    QUrl parent = url;
    parent.setPath(path.left(slash + 1));
    return parent;
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

CalendarFormDialog::CalendarFormDialog(const AccountDialogParts &parts, QWidget *parent)
    : QDialog(parent)
    , m_parts(parts)
    , m_mode(Mode::LocalAdd)
{
    setWindowTitle(tr("Add Calendar"));
    buildUi();
    // Needs the button that buildUi() creates, so it comes second.
    updateColorButton();
}

// Keeps a copy of the account. withPassword() reads the account again before a request, and that
// reading replaces the copy.
CalendarFormDialog::CalendarFormDialog(const AccountDialogParts &parts, const Account &account, QWidget *parent)
    : QDialog(parent)
    , m_parts(parts)
    , m_mode(Mode::CalDavAdd)
    , m_account(account)
{
    setWindowTitle(tr("Add Calendar to %1").arg(account.name));
    buildUi();
    updateColorButton();
}

// Takes two copies of the calendar: m_calendar is worked on and receives the new task setting,
// while m_shown stays as displayed, the baseline for telling which fields the user touched.
CalendarFormDialog::CalendarFormDialog(const AccountDialogParts &parts, const Calendar &calendar, QWidget *parent)
    : QDialog(parent)
    , m_parts(parts)
    , m_mode(Mode::Edit)
    , m_calendar(calendar)
    , m_shown(calendar)
    , m_color(calendar.color)
{
    setWindowTitle(tr("Edit Calendar"));
    buildUi();
    nameEdit->setText(calendar.name);
    updateColorButton();
}

CalendarFormDialog::~CalendarFormDialog() = default;

// Reads m_mode and, for an edit, m_calendar, so the constructors set these before the call.
void CalendarFormDialog::buildUi()
{
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    if (m_mode != Mode::Edit) {
        auto *help = new QLabel(m_mode == Mode::LocalAdd
                                    ? tr("Create a calendar stored on this device.")
                                    : tr("Create a new calendar on the CalDAV server. The server must allow MKCALENDAR "
                                         "for your user; if it refuses, the calendar will not be created."),
                                this);
        help->setWordWrap(true);
        help->setProperty("muted", true);
        layout->addWidget(help);
    }

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->setFormAlignment(Qt::AlignTop);
    nameEdit = new QLineEdit(this);
    nameEdit->setPlaceholderText(tr("e.g. Personal, Work, Family"));
    auto *nameLabel = new QLabel(tr("&Name:"), this);
    nameLabel->setBuddy(nameEdit);
    form->addRow(nameLabel, nameEdit);
    colorButton = new QPushButton(this);
    colorButton->setMinimumWidth(120);
    colorButton->setAutoDefault(false);
    auto *colorLabel = new QLabel(tr("&Color:"), this);
    colorLabel->setBuddy(colorButton);
    form->addRow(colorLabel, colorButton);
    connect(colorButton, &QPushButton::clicked, this, &CalendarFormDialog::pickColor);

    if (m_mode == Mode::Edit) {
        const auto account = m_parts.accounts->getById(m_calendar.accountId);
        const bool calDavFamily = account && isCalDavFamily(account->type);
        // The choice is offered only where it can matter: a writable calendar of a CalDAV-type
        // account whose server does not announce tasks. In other cases no box is made, so code
        // that reads it tests the pointer first.
        if (calDavFamily && !m_calendar.isReadOnly && !serverTakesTasks(m_calendar)) {
            allowTasksBox = new QCheckBox(tr("Allow tasks on this calendar"), this);
            allowTasksBox->setChecked(m_calendar.allowTasksOverride);
            allowTasksBox->setToolTip(tr("Store tasks here even if the server doesn't advertise task support. Enable "
                                         "only if your provider (such as Fastmail) accepts tasks."));
            form->addRow(QString(), allowTasksBox);
        }
    }
    layout->addLayout(form);

    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("calendarFormStatus"));
    statusLabel->setWordWrap(true);
    // The messages can carry network error text, which is shown literally and not as markup.
    statusLabel->setTextFormat(Qt::PlainText);
    statusLabel->hide();
    layout->addWidget(statusLabel);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(m_mode == Mode::Edit ? tr("Save") : tr("Create"));
    // Goes to onAccepted() and not to accept(), since the form may close only after everything has
    // been saved, possibly several callbacks later.
    connect(buttons, &QDialogButtonBox::accepted, this, &CalendarFormDialog::onAccepted);
    connect(buttons, &QDialogButtonBox::rejected, this, &CalendarFormDialog::onRejected);
    layout->addWidget(buttons);

    resize(440, sizeHint().height());
    nameEdit->setFocus();
}

void CalendarFormDialog::onRejected()
{
    // Cancel during a request stops it and keeps the form; otherwise it closes the form.
    if (m_busy) {
        // Raising the number makes the answer of a running password read stale, and releasing the
        // client silences its request. Both are needed, as either may be what the form is waiting
        // for. What the server has already carried out is not undone.
        ++m_passwordReads;
        releaseClient();
        setBusy(false, tr("Cancelled."));
        return;
    }
    reject();
}

void CalendarFormDialog::onAccepted()
{
    if (m_busy)
        return;
    const QString name = nameEdit->text().trimmed();
    if (name.isEmpty()) {
        DialogMessages::warning(this, tr("Name required"), tr("Please enter a name for the calendar."));
        nameEdit->setFocus();
        return;
    }
    if (m_mode == Mode::CalDavAdd) {
        runCalDavCreate(name);
        return;
    }
    if (m_mode == Mode::Edit) {
        // Asked before anything is sent, so that declining leaves the server as well as the local
        // row untouched.
        if (!keepsChangesMadeElsewhere(name))
            return;
        // Only switching the box from off to on needs a test against the server. Leaving it on, or
        // turning it off, is saved directly.
        if (allowTasksBox && allowTasksBox->isChecked() && !m_calendar.allowTasksOverride) {
            runTaskSupportProbe(name);
            return;
        }
        // Set before saveEdit(), because storeEdit() takes the setting from m_calendar and not
        // from the box.
        if (allowTasksBox)
            m_calendar.allowTasksOverride = allowTasksBox->isChecked();
        saveEdit(name);
        return;
    }

    // The calendar row needs an account to belong to, so the local account is found or made first.
    const QString accountId = ensureLocalAccount();
    if (accountId.isEmpty()) {
        DialogMessages::critical(this, tr("Database Error"), tr("Could not create the local account row."));
        return;
    }
    Calendar calendar;
    calendar.id = newId();
    calendar.accountId = accountId;
    calendar.url = QStringLiteral("local://calendar/") + calendar.id;
    calendar.name = name;
    calendar.color = m_color;
    // Asked before the insert: the very first calendar becomes the default, later ones do not.
    calendar.isDefault = m_parts.calendars->getAll().isEmpty();
    calendar.supportedComponents = componentsEventsAndTasks;
    calendar.syncEnabled = true;
    calendar.createdAt = QDateTime::currentDateTimeUtc();
    calendar.updatedAt = calendar.createdAt;
    if (!m_parts.calendars->insert(calendar)) {
        DialogMessages::critical(this, tr("Database Error"), tr("Could not save the calendar."));
        return;
    }
    accept();
}

// Tries three ways in turn: the account that exists, a new one, or the restored old one. Returns
// an empty id when all fail, which the caller reports.
QString CalendarFormDialog::ensureLocalAccount()
{
    if (const auto existing = m_parts.accounts->getById(localAccountId))
        return existing->id;
    Account account;
    account.id = localAccountId;
    account.name = QStringLiteral("Velmora");
    account.type = AccountKind::Velmora;
    account.syncIntervalMinutes = 15;
    account.enabled = true;
    account.color = defaultColor;
    account.createdAt = QDateTime::currentDateTimeUtc();
    account.updatedAt = account.createdAt;
    // A local account has no server, hence no confirmed hosts, no plain http permission and no
    // calendars to add along with it.
    if (m_parts.accountWriter->add(account, {}, false, {}))
        return account.id;
    // A removed local account leaves its row behind as a tombstone; bring that back instead.
    return m_parts.accountWriter->restore(localAccountId) && m_parts.accounts->getById(localAccountId)
        ? localAccountId
        : QString();
}

QUrl CalendarFormDialog::newCalendarUrl(const Account &account) const
{
    QString base = account.calendarHomeSet;
    if (base.isEmpty()) {
        for (const Calendar &calendar : m_parts.calendars->getForAccount(account.id)) {
            const QUrl url(calendar.url);
            // An address without a scheme is relative and cannot serve as a base, so the next
            // calendar is tried. The first usable one decides.
            if (url.isValid() && !url.scheme().isEmpty()) {
                base = parentCollectionUrl(url).toString();
                break;
            }
        }
    }
    if (base.isEmpty())
        base = account.serverUrl;
    QUrl url(base);
    // The slash is added first, as otherwise the new id would be glued to the last path segment.
    QString path = url.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + newId() + u'/');
    return url;
}

// Replaces any earlier client, so at most one is held in m_client. The dialog is passed as its
// parent.
CalDavClient *CalendarFormDialog::startClient(const Account &account, const QString &password)
{
    releaseClient();
    m_client = CalDavAccess::makeClient(m_parts.preferences, account, password, this);
    return m_client;
}

void CalendarFormDialog::releaseClient()
{
    // Deleting the client aborts its requests without calling them back.
    if (m_client)
        delete m_client.data();
}

// Sorts a failed request into three cases. NotNeeded means the failure had nothing to do with a
// certificate, and the caller has to show the error itself. Refused has already been put in the
// status line. Trusted has already queued `retry`, so the caller only returns.
CalDavAccess::CertificateReview CalendarFormDialog::reviewCertificate(const CalDavClient *client,
                                                                      const QString &accountId,
                                                                      std::function<void()> retry)
{
    using Review = CalDavAccess::CertificateReview;
    if (!client || !client->pendingUntrustedCert())
        return Review::NotNeeded;
    setBusy(false, QString());
    const Review review = CalDavAccess::reviewCertificate(this, *m_parts.accounts, accountId, client);
    if (review == Review::Refused) {
        setBusy(false, CalDavAccess::certificateRefusedText());
    } else if (review == Review::Trusted) {
        if (m_mode == Mode::CalDavAdd) {
            // The review works on the stored account, so the form's copy is read again to keep up
            // with it. An edit holds no account copy and looks it up by id on each try.
            if (const auto account = m_parts.accounts->getById(m_account.id))
                m_account = *account;
        }
        // Queued: the failed request's client is still calling back and goes first.
        QMetaObject::invokeMethod(this, std::move(retry), Qt::QueuedConnection);
    }
    return review;
}

// Calls `then` only with a password that is not empty, and with the form still busy, so the next
// step just replaces the message. Every other outcome ends here with a message and an idle form.
void CalendarFormDialog::withPassword(const QString &accountId,
                                      std::function<void(const Account &account, const QString &password)> then)
{
    // The keyring may take seconds: the form waits with its buttons off and says why; Cancel
    // drops the read.
    setBusy(true, tr("Reading the password from the system keyring…"));
    // Each read has its own number. If read 1 is cancelled the counter goes to 2, so when the
    // answer to read 1 arrives the numbers differ and it is dropped.
    const quint64 read = ++m_passwordReads;
    CalDavAccess::readPassword(this, *m_parts.accounts, accountId,
                               [this, read, then = std::move(then)](const CalDavAccess::PasswordRead &found) {
        if (read != m_passwordReads)
            return;
        // An empty password has three causes, told apart below: the account is gone, the keyring
        // read failed with a reason, or no password was saved.
        if (found.password.isEmpty()) {
            setBusy(false, QString());
            if (!found.account) {
                DialogMessages::critical(this, tr("Account missing"), tr("Could not find the parent account."));
                return;
            }
            const QString why = CalDavAccess::passwordNotReadText(found);
            DialogMessages::critical(this, tr("Missing password"),
                                     !why.isEmpty() ? why
                                                    : tr("No saved password for this account. Edit the account first "
                                                         "to re-enter your credentials."));
            return;
        }
        then(*found.account, found.password);
    });
}

// Also the entry point for the retry after a certificate was trusted: starting from the password
// read fetches the account anew, with what the review stored.
void CalendarFormDialog::runCalDavCreate(const QString &name)
{
    withPassword(m_account.id, [this, name](const Account &account, const QString &password) {
        // The account as its password was read for.
        m_account = account;
        createOnServer(name, password);
    });
}

// Makes the collection, asks the server whether it is really there, and only then stores the local
// row. A failure at either request leaves no local calendar behind.
void CalendarFormDialog::createOnServer(const QString &name, const QString &password)
{
    // Fixed once per try and captured by both callbacks, since each call would make a new id: the
    // address created, checked and stored must be the same.
    const QUrl url = newCalendarUrl(m_account);
    CalDavClient *client = startClient(m_account, password);
    setBusy(true, tr("Creating calendar on server…"));
    const QString color = m_color;
    client->mkcalendar(url, CalDavParse::mkcalendarBody(name, color, QString()), [this, client, url, name, color](const CalDavClient::Response &created) {
        if (!created.error.isEmpty()) {
            // Deferred deletion waits until control is back in the event loop this callback was
            // called from, so the client can still be asked for its certificate below, even while
            // a question is open.
            client->deleteLater();
            if (reviewCertificate(client, m_account.id, [this, name] { runCalDavCreate(name); })
                == CalDavAccess::CertificateReview::NotNeeded)
                setBusy(false, tr("Network error: %1").arg(created.error));
            return;
        }
        // A status of 201 or 207 goes on to the check that follows; other answers are shown as a
        // refusal with their number.
        if (created.status != 201 && created.status != 207) {
            setBusy(false, tr("Server refused (HTTP %1). Your account may not have permission to create calendars on "
                              "this server.")
                               .arg(created.status));
            client->deleteLater();
            return;
        }
        // The depth of 0 asks about the new collection itself and not its contents. The same
        // client is used again, so it is released only when this second answer is in.
        client->propfind(url, CalDavParse::calendarsPropfindBody(), 0, [this, client, url, name, color](const CalDavClient::Response &found) {
            client->deleteLater();
            if (found.status != 207 && found.status != 200) {
                setBusy(false, tr("Server returned success but the new calendar isn't reachable. This server may not "
                                  "support MKCALENDAR."));
                return;
            }
            // Where new calendars are made, unless one was found for the account meanwhile. The
            // collection was made as the user the form read: the change names that address, so
            // that an account moved meanwhile to another user or server does not take it.
            if (m_account.calendarHomeSet.isEmpty()) {
                // Names only the fields meant to change, next to the account as read. For
                // ".../user/<new id>/" the home set becomes ".../user/". The outcome is not looked
                // at, so a change not taken does not keep the calendar from being stored.
                AccountChange change;
                change.base = m_account;
                change.patch.serverUrl = m_account.serverUrl;
                change.patch.username = m_account.username;
                change.patch.calendarHomeSet = parentCollectionUrl(url).toString();
                m_parts.accountWriter->change(change);
            }
            Calendar calendar;
            calendar.id = newId();
            calendar.accountId = m_account.id;
            calendar.url = url.toString();
            // The same key an imported calendar of this address gets, so the cloud sync knows it.
            calendar.canonicalKey = canonicalCalendarKey(m_account.type, calendar.url).value_or(QString());
            calendar.name = name;
            calendar.color = color;
            calendar.isDefault = m_parts.calendars->getAll().isEmpty();
            calendar.supportedComponents = componentsEventsAndTasks;
            calendar.syncEnabled = true;
            calendar.createdAt = QDateTime::currentDateTimeUtc();
            calendar.updatedAt = calendar.createdAt;
            // The collection exists on the server by now and is not removed again; the form stays
            // open and the message points to a sync.
            if (!m_parts.calendars->insert(calendar)) {
                setBusy(false, tr("Created on server, but couldn't save locally. Run sync to recover."));
                return;
            }
            // Cleared directly and not through setBusy(), since the form closes at once and its
            // widgets need no update.
            m_busy = false;
            accept();
        });
    });
}

// Only a new name or colour on a CalDAV account goes to the server. The task setting is local, so
// an edit that changes nothing else is stored without a request, as are edits to calendars of
// other account types.
void CalendarFormDialog::saveEdit(const QString &name)
{
    const auto account = m_parts.accounts->getById(m_calendar.accountId);
    const bool isCalDav = account && account->type == AccountKind::CalDav;
    if (!isCalDav || (name == m_shown.name && m_color == m_shown.color)) {
        if (!storeEdit(name)) {
            DialogMessages::critical(this, tr("Database Error"), tr("Could not save the calendar."));
            return;
        }
        accept();
        return;
    }
    runCalDavEdit(name);
}

void CalendarFormDialog::runCalDavEdit(const QString &name)
{
    withPassword(m_calendar.accountId, [this, name](const Account &account, const QString &password) {
        editOnServer(name, account, password);
    });
}

// Changes the server first and the local row second, so a refused edit leaves the local calendar
// as it was.
void CalendarFormDialog::editOnServer(const QString &name, const Account &account, const QString &password)
{
    CalDavClient *client = startClient(account, password);
    setBusy(true, tr("Saving changes to server…"));
    // Compared with what the form showed: a property the user did not touch is passed as an empty
    // string and not as a new value. Changing just the colour passes an empty name.
    const QString displayName = name != m_shown.name ? name : QString();
    const QString color = m_color != m_shown.color ? m_color : QString();
    client->proppatch(QUrl(m_calendar.url), CalDavParse::proppatchBody(displayName, color, QString()),
                      [this, client, name, accountId = account.id](const CalDavClient::Response &response) {
                          // The client stays readable for the certificate review below, as its
                          // deletion waits for the event loop.
                          client->deleteLater();
                          if (!response.error.isEmpty()) {
                              if (reviewCertificate(client, accountId, [this, name] { runCalDavEdit(name); })
                                  == CalDavAccess::CertificateReview::NotNeeded)
                                  setBusy(false, tr("Network error: %1").arg(response.error));
                              return;
                          }
                          if (response.status != 200 && response.status != 207) {
                              setBusy(false, tr("Server refused (HTTP %1). You may not have permission to rename or "
                                                "recolour this calendar.")
                                                 .arg(response.status));
                              return;
                          }
                          if (!storeEdit(name)) {
                              setBusy(false, tr("Saved on server, but couldn't update locally."));
                              return;
                          }
                          m_busy = false;
                          accept();
                      });
}

// Lists the fields where saving would overwrite someone else's change: the user changed the field,
// the stored value changed too, and the two differ. With "Work" shown and "Job" typed, a stored
// "Office" is a conflict, while a stored "Job" or "Work" is not.
QStringList CalendarFormDialog::changedElsewhere(const Calendar &stored, const QString &name) const
{
    QStringList fields;
    if (name != m_shown.name && stored.name != m_shown.name && stored.name != name)
        fields << tr("name");
    if (m_color != m_shown.color && stored.color != m_shown.color && stored.color != m_color)
        fields << tr("color");
    // Without the box the setting equals the one shown, so it can never count as changed by the
    // user.
    const bool allowTasks = allowTasksBox ? allowTasksBox->isChecked() : m_shown.allowTasksOverride;
    if (allowTasks != m_shown.allowTasksOverride && stored.allowTasksOverride != m_shown.allowTasksOverride
        && stored.allowTasksOverride != allowTasks)
        fields << tr("task setting");
    return fields;
}

// Returns true when the save may go on, and false when the user chose to keep the stored values.
bool CalendarFormDialog::keepsChangesMadeElsewhere(const QString &name)
{
    const std::optional<Calendar> stored = m_parts.calendars->getById(m_shown.id);
    // A calendar that is gone has nothing to conflict with; storeEdit() then finds no row and
    // reports failure.
    if (!stored)
        return true;
    const QStringList fields = changedElsewhere(*stored, name);
    if (fields.isEmpty())
        return true;
    const auto answer = askQuestion(this, tr("Changed elsewhere"),
                                    tr("While this form was open, the %1 of this calendar changed elsewhere (by a "
                                       "sync or another device). Save your changes over them?")
                                        .arg(fields.join(QStringLiteral(", "))),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // m_shown keeps the old values here, so storeEdit() still sees the user's fields as changed
    // and writes them over the stored ones.
    if (answer == QMessageBox::Yes)
        return true;
    // The form takes what is stored now, and the user sees it before saving again.
    m_shown = *stored;
    // Both copies take the stored row, otherwise values just loaded would look like edits of the
    // user at the next save.
    m_calendar = *stored;
    nameEdit->setText(stored->name);
    m_color = stored->color;
    updateColorButton();
    if (allowTasksBox)
        allowTasksBox->setChecked(stored->allowTasksOverride);
    setBusy(false, tr("Nothing was saved. The form now shows the calendar as it is stored."));
    return false;
}

// Starts from the row as stored now and replaces only the fields the user changed, so what a sync
// wrote to the other fields while the form was open survives. Returns false when the row is gone
// or the update fails.
bool CalendarFormDialog::storeEdit(const QString &name)
{
    std::optional<Calendar> stored = m_parts.calendars->getById(m_shown.id);
    if (!stored)
        return false;
    Calendar copy = *stored;
    if (name != m_shown.name)
        copy.name = name;
    if (m_color != m_shown.color)
        copy.color = m_color;
    // m_calendar differs from m_shown here only if onAccepted() or the task probe set a new value.
    if (m_calendar.allowTasksOverride != m_shown.allowTasksOverride)
        copy.allowTasksOverride = m_calendar.allowTasksOverride;
    copy.updatedAt = QDateTime::currentDateTimeUtc();
    return m_parts.calendars->update(copy);
}

// Tests by experiment whether the server stores tasks, before the setting is turned on. It is also
// where the retry after a trusted certificate starts.
void CalendarFormDialog::runTaskSupportProbe(const QString &name)
{
    const auto account = m_parts.accounts->getById(m_calendar.accountId);
    if (!account) {
        // Without an account there is no server to ask, so the user's choice is taken as it is.
        m_calendar.allowTasksOverride = allowTasksBox->isChecked();
        saveEdit(name);
        return;
    }
    withPassword(account->id, [this, name](const Account &account, const QString &password) {
        probeTaskSupport(name, account, password);
    });
}

// Puts a throwaway task into the calendar. If the server takes it, the task is deleted again and
// the edit is saved; if not, the box is unticked and nothing of the edit is stored.
void CalendarFormDialog::probeTaskSupport(const QString &name, const Account &account, const QString &password)
{
    // The probe carries the account's pin like every other request: without it a self-signed
    // server that the user trusted would fail the probe.
    CalDavClient *client = startClient(account, password);
    // The random part keeps the probe from landing on an existing object. The same text serves as
    // resource name and UID.
    const QString probeName = QStringLiteral("vel-task-probe-") + newId();
    // Inside the collection whether or not its stored address ends in "/".
    const QUrl probeUrl = newObjectLocation(QUrl(m_calendar.url, QUrl::TolerantMode), probeName).url;
    const QStringList lines = {QStringLiteral("BEGIN:VCALENDAR"),
                               QStringLiteral("VERSION:2.0"),
                               QStringLiteral("PRODID:-//Velmora//probe//EN"),
                               QStringLiteral("BEGIN:VTODO"),
                               QStringLiteral("UID:") + probeName,
                               QStringLiteral("DTSTAMP:")
                                   + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")),
                               QStringLiteral("SUMMARY:Velmora task-support check"),
                               QStringLiteral("STATUS:NEEDS-ACTION"),
                               QStringLiteral("END:VTODO"),
                               QStringLiteral("END:VCALENDAR")};
    // iCalendar lines end in CR LF, the last one included; join() only puts it between lines, so
    // one more is added.
    const QByteArray body = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    setBusy(true, tr("Checking whether this calendar accepts tasks…"));
    client->put(probeUrl, body, QStringLiteral("text/calendar; charset=utf-8"),
                [this, client, probeUrl, name, accountId = account.id](const CalDavClient::Response &response) {
                    // Any 2xx status counts as taken, whether the server answers 201 or 204.
                    if (response.status >= 200 && response.status <= 299) {
                        // The clean-up is not awaited and outlives the dialog, so the probe does
                        // not stay on the server; the client goes once it answers (or times out).
                        m_client = nullptr;
                        // The pointer was cleared first because saveEdit() below may start another
                        // client, and startClient() deletes the one it finds in m_client. With the
                        // application as parent, closing the form does not delete it either.
                        client->setParent(QCoreApplication::instance());
                        client->deleteResource(probeUrl, [client](const CalDavClient::Response &) { client->deleteLater(); });
                        // Ends the busy state of the probe before saving, since saveEdit() either
                        // closes the form, shows an error, or goes busy again for its own request.
                        setBusy(false, QString());
                        m_calendar.allowTasksOverride = true;
                        saveEdit(name);
                        return;
                    }
                    client->deleteLater();
                    if (!response.error.isEmpty()) {
                        const auto review =
                            reviewCertificate(client, accountId, [this, name] { runTaskSupportProbe(name); });
                        // The box stays ticked, since the queued retry will give the answer.
                        if (review == CalDavAccess::CertificateReview::Trusted)
                            return;
                        if (review == CalDavAccess::CertificateReview::NotNeeded)
                            setBusy(false, tr("Couldn't verify task support: %1").arg(response.error));
                    } else {
                        setBusy(false, tr("This calendar does not accept tasks (server returned HTTP %1).")
                                           .arg(response.status));
                    }
                    // Shows that the setting was not taken. Saving again now stores the other
                    // edits without a probe, unless the user ticks the box once more.
                    allowTasksBox->setChecked(false);
                });
}

// Cancel stays enabled while busy, as it is the way to stop a request. An empty message hides the
// status line.
void CalendarFormDialog::setBusy(bool busy, const QString &message)
{
    m_busy = busy;
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!busy);
    nameEdit->setEnabled(!busy);
    colorButton->setEnabled(!busy);
    setCursor(busy ? Qt::BusyCursor : Qt::ArrowCursor);
    statusLabel->setText(message);
    statusLabel->setVisible(!message.isEmpty());
}

void CalendarFormDialog::pickColor()
{
    const QColor chosen = QColorDialog::getColor(QColor(m_color), this, tr("Pick a calendar color"));
    // The colour dialog returns an invalid colour when cancelled; the current one is then kept.
    if (!chosen.isValid())
        return;
    m_color = chosen.name();
    updateColorButton();
}

void CalendarFormDialog::updateColorButton()
{
    // The default only stands in for display when the stored text is not a colour; m_color itself
    // is left as it is.
    QColor color(m_color);
    if (!color.isValid())
        color = QColor(defaultColor);
    // Lightness runs from 0 to 255 and is the mean of the largest and smallest channel. For
    // #4285F4 that is (244 + 66) / 2 = 155, above 128, so the text is black; a dark #1A237E gives
    // 76 and white text.
    const QString text = color.lightness() <= 128 ? QStringLiteral("#fff") : QStringLiteral("#000");
    colorButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid #888; "
                                              "padding: 6px 12px; border-radius: 4px; }")
                                   .arg(color.name(), text));
    colorButton->setText(color.name().toUpper());
}
