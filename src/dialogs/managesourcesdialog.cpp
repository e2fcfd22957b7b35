/*
 * Shows the calendar accounts with their calendars as a list of rows and carries out what the user
 * picks there: adding, connecting, signing in, refreshing, reordering, sharing and removing. The
 * list is rebuilt from the repositories whenever they report a change, so most actions just write
 * and leave the redraw to those signals. Row menus post an action key and an id through the event
 * loop, and the handlers look the row up again by that id. Keyring reads and server requests
 * answer in callbacks, and the path that deletes a calendar on its server checks the account again
 * after each wait. A provider sign-in passes one shared flow object from the browser step to the
 * listing step and on to the import.
 */
#include "dialogs/managesourcesdialog.h"

#include "dialogs/accountformdialog.h"
#include "dialogs/caldavaccess.h"
#include "dialogs/caldavconnectiondialog.h"
#include "dialogs/calendarformdialog.h"
#include "dialogs/dialogmessages.h"
#include "dialogs/holidaypickerdialog.h"
#include "dialogs/oauthprogressdialog.h"
#include "dialogs/webcalsubscriptiondialog.h"

#include "account/accountclient.h"
#include "account/accountpasswordread.h"
#include "account/client.h"
#include "account/credentialmanagertokenstore.h"
#include "account/secretreads.h"
#include "account/secretwrites.h"
#include "app/caldavimport.h"
#include "app/calendarchanges.h"
#include "app/feedlogin.h"
#include "app/paths.h"
#include "app/providerimport.h"
#include "app/signintokens.h"
#include "caldav/accountpassword.h"
#include "caldav/accountwriter.h"
#include "caldav/caldavclient.h"
#include "caldav/caldavdiscovery.h"
#include "caldav/caldavorigins.h"
#include "caldav/httpsmove.h"
#include "cloudsync/calendaridentity.h"
#include "cloudsync/calendarupgradeservice.h"
#include "cloudsync/configsyncservice.h"
#include "cloudsync/sharingbackend.h"
#include "dialogs/sharemembersdialog.h"
#include "google/authservice.h"
#include "google/calendarclient.h"
#include "microsoft/authservice.h"
#include "microsoft/calendarclient.h"
#include "provider/providertokens.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/accountstate.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/capabilities.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "theme/theme.h"
#include "theme/themefollower.h"
#include "views/formsport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The account with this id gets the computer avatar and no "Remove account…" entry. Both tests
// also ask for the Velmora kind, so the id alone is not enough.
const QString localAccountId = QStringLiteral("personal-local-account");
// Stands in wherever a stored colour text cannot be parsed, see validColor().
const QString fallbackColor = QStringLiteral("#4285F4");

constexpr ushort avatarGlyph = 0xE2BD;       // a cloud: the calendars live on a server
constexpr ushort localAvatarGlyph = 0xE30A;  // a computer: the calendars of this device
constexpr ushort menuGlyph = 0xE5D4;
constexpr ushort addGlyph = 0xE145;
constexpr ushort visibleGlyph = 0xE834;
constexpr ushort hiddenGlyph = 0xE835;

// A fixed amber that does not change with the theme; the account status line and the "Sign in to
// sync" label of a calendar share it.
const QString warningStyle = QStringLiteral("color: #F59E0B; font-weight: 600;");

// Whether an account's menu offers "Sync now".
bool offersSyncNow(AccountKind type)
{
    // iCloud, Zoho and unknown kinds get no entry. The list decides about the menu alone: the sync
    // that the entry starts is one callback without an account argument.
    return type == AccountKind::CalDav || type == AccountKind::Velmora || type == AccountKind::Google
        || type == AccountKind::Microsoft || type == AccountKind::Webcal;
}

// Gives a usable colour for whatever text is stored, so the style sheets and the painter that take
// the result never see an invalid QColor. A text such as "#34A853" is used as it is; one that
// QColor cannot parse becomes the fallback.
QColor validColor(const QString &text)
{
    const QColor color(text);
    return color.isValid() ? color : QColor(fallbackColor);
}

// An account from another device that this device does not connect to before the user agrees.
bool waitsForConnection(const Account &account)
{
    return account.state == AccountState::ConfirmConnection;
}

// Such an account stays in the list because it still holds changes that were not sent; its status
// line says so.
bool removedElsewhere(const Account &account)
{
    return account.state == AccountState::RemovedOnOtherDevice;
}

// All three conditions must hold, so a disabled account does not ask for a password.
// readKeyringStates() uses the same test to choose the accounts whose password key it looks up.
bool needsPassword(const Account &account)
{
    return isCalDavFamily(account.type) && account.enabled
        && account.state == AccountState::PasswordMissing;
}

// The user-facing name of an account's kind; an unknown kind shows its stored type.
QString providerLabel(const Account &account)
{
    // The switch has no default branch, so compilers that check enum switches can point out a
    // newly added kind. Unknown leaves the switch and reaches the stored text below.
    switch (account.type) {
    case AccountKind::CalDav:
        return ManageSourcesDialog::tr("CalDAV Server");
    case AccountKind::Velmora:
        return ManageSourcesDialog::tr("Velmora Calendar");
    case AccountKind::Google:
        return QStringLiteral("Google");
    case AccountKind::Microsoft:
        return QStringLiteral("Microsoft");
    case AccountKind::ICloud:
        return QStringLiteral("iCloud");
    case AccountKind::Zoho:
        return QStringLiteral("Zoho");
    case AccountKind::Webcal:
        return QStringLiteral("Webcal");
    case AccountKind::Unknown:
        break;
    }
    return account.unknownTypeText;
}

// The "…" button at the end of a row; the row's menu is parented to it.
QToolButton *makeRowMenuButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // With InstantPopup a plain click opens the menu; the button has no action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFixedSize(28, 28);
    button->setAccessibleName(ManageSourcesDialog::tr("More actions"));
    // The icon and the style sheet take theme colours in as fixed values, so both are set in the
    // callback given to ThemeFollower and not once during construction.
    ThemeFollower::follow(button, [button] {
        button->setIcon(Theme::glyphIcon(menuGlyph, 18, Theme::textPrimary()));
        // Qt draws a small arrow on a tool button that has a menu. The last rule hides it, so the
        // glyph has the 28 pixels to itself.
        button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 6px; padding: 0; }"
                                             "QToolButton:hover { background: %1; }"
                                             "QToolButton::menu-indicator { image: none; width: 0; }")
                                  .arg(Theme::surfaceMuted().name()));
    });
    return button;
}

// A small rounded tag such as "Default".
QLabel *makeRowPill(const QString &text, QWidget *parent)
{
    auto *pill = new QLabel(text, parent);
    pill->setTextFormat(Qt::PlainText);
    QFont font = pill->font();
    // Two points below the normal font but not under 8: a 12 point font gives 10, and a 9 point
    // font gives 8 instead of 7. A font sized in pixels reports -1 as its point size and ends at 8
    // too.
    font.setPointSize(qMax(8, font.pointSize() - 2));
    font.setWeight(QFont::Bold);
    font.setCapitalization(QFont::AllUppercase);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    pill->setFont(font);
    pill->setAlignment(Qt::AlignCenter);
    ThemeFollower::setStyleSheet(pill, [] {
        return QStringLiteral("QLabel {  background: %1;  color: %2;  padding: 2px 8px;  border-radius: 8px;}")
            .arg(Theme::surfaceMuted().name(), Theme::textMuted().name());
    });
    return pill;
}

// Draws the colour marker of a calendar row on a transparent square; a colour text that cannot be
// parsed shows the fallback colour.
QPixmap colorDot(const QString &colorText)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(validColor(colorText));
    // The circle is one pixel smaller than the 12 pixel pixmap, which keeps its antialiased right
    // and bottom edges from being cut off.
    painter.drawEllipse(QRectF(0, 0, 11, 11));
    return pixmap;
}

// The last step before something goes for good: the user types DELETE.
bool confirmByTyping(QWidget *parent, const QString &name)
{
    // The dialog lives on the stack and exec() returns only after it has closed, so the lambdas
    // below may refer to it by reference. Its child widgets are destroyed with it.
    QDialog typed(parent);
    typed.setWindowTitle(QObject::tr("Are you sure?"));
    typed.setModal(true);
    auto *layout = new QVBoxLayout(&typed);
    layout->setSpacing(12);
    layout->setContentsMargins(16, 16, 16, 16);
    auto *label = new QLabel(QObject::tr("Type DELETE to permanently delete \"%1\". This cannot be undone.").arg(name), &typed);
    // The name is free text. As rich text, markup inside it would be rendered and could change how
    // the question reads.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    layout->addWidget(label);
    auto *edit = new QLineEdit(&typed);
    edit->setPlaceholderText(QObject::tr("Type DELETE"));
    edit->setAlignment(Qt::AlignCenter);
    layout->addWidget(edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &typed);
    QPushButton *confirm = buttons->addButton(QObject::tr("Delete Permanently"), QDialogButtonBox::DestructiveRole);
    confirm->setEnabled(false);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
    // of them. With this off for both buttons, Enter in the field is left to the returnPressed
    // handler.
    confirm->setAutoDefault(false);
    confirm->setStyleSheet(QStringLiteral("QPushButton:enabled { background: %1; color: white; border: none; "
                                          "padding: 6px 14px; border-radius: 4px; }")
                               .arg(Theme::danger().name()));
    layout->addWidget(buttons);
    // Spaces around the word and its case do not matter: " delete " enables the button, "DELET"
    // does not, and editing the word again disables it. The comparison is with the fixed word
    // DELETE, so a translated prompt must still ask for exactly that word.
    QObject::connect(edit, &QLineEdit::textChanged, confirm,
                     [confirm](const QString &text) { confirm->setEnabled(text.trimmed().toUpper() == u"DELETE"); });
    // A button with the destructive role does not make the button box emit accepted(), so its
    // click is connected to accept() directly.
    QObject::connect(confirm, &QPushButton::clicked, &typed, &QDialog::accept);
    // Enter in the field confirms only once DELETE is typed; it never presses Cancel.
    buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
    QObject::connect(edit, &QLineEdit::returnPressed, &typed, [confirm, &typed] {
        if (confirm->isEnabled())
            typed.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &typed, &QDialog::reject);
    typed.setMinimumSize(460, 200);
    typed.resize(460, 200);
    edit->setFocus();
    return typed.exec() == QDialog::Accepted;
}

// Asks twice before a calendar goes: a box naming what is lost, then typing DELETE.
// Where a removed calendar goes: nowhere else, its CalDAV server too, or this device only while
// it stays on a server the account's password may not go to.
enum class CalendarRemoval { Local, OnServer, HereOnly };

// True only when the user presses Delete in the first box and then types the word in the second.
// The caller works out `removal` beforehand, so the text tells the user which of the three
// outcomes follows.
bool confirmCalendarDeletion(QWidget *parent, const QString &name, int eventCount, CalendarRemoval removal)
{
    QString text = QObject::tr("Delete \"%1\" and all of its events?").arg(name);
    // A count of zero adds no line. The third argument of tr() fills %n and selects the plural
    // form of the translation.
    if (eventCount > 0)
        text += QStringLiteral("\n\n") + QObject::tr("This calendar contains %n event(s).", nullptr, eventCount);
    if (removal == CalendarRemoval::OnServer)
        text += QStringLiteral("\n\n") + QObject::tr("This will delete the calendar from the CalDAV server for everyone with access.");
    else if (removal == CalendarRemoval::HereOnly)
        text += QStringLiteral("\n\n") + QObject::tr("The calendar is removed from this device only; it stays on its server.");

    QMessageBox box(QMessageBox::Warning, QObject::tr("Delete Calendar?"), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *deleteButton = box.addButton(QObject::tr("Delete"), QMessageBox::DestructiveRole);
    QPushButton *cancelButton = box.addButton(QMessageBox::Cancel);
    // Cancel is both the default and the escape button, so Enter, Escape and closing the box all
    // keep the calendar.
    box.setDefaultButton(cancelButton);
    box.setEscapeButton(cancelButton);
    box.exec();
    // Delete is a custom button without a standard code, so the clicked button is compared instead
    // of the result of exec().
    if (box.clickedButton() != deleteButton)
        return false;

    return confirmByTyping(parent, name);
}

// Where a CalDAV calendar of `account` is deleted on its server: its address as the account's
// server has it now, when that lies on the account's server or on a host the user confirmed for
// the account; nothing when the account's password may not go there.
std::optional<QUrl> deletionAddress(const PreferencesRepository *preferences, const Account &account,
                                    const Calendar &calendar)
{
    const QString typed = account.serverUrl.contains(QLatin1StringView("://"))
        ? account.serverUrl
        : QStringLiteral("https://") + account.serverUrl;
    // The stored calendar address may differ from how the server is addressed now, so it is first
    // mapped against the account's server address. The mapped address is what gets checked.
    const QUrl url = HttpsMove::onServer(QUrl(calendar.url, QUrl::TolerantMode), QUrl(typed, QUrl::TolerantMode));
    // Without any origins listed for the account, the server from its own settings is the one
    // place accepted.
    QList<QUrl> origins = CalDavOrigins::ofAccount(preferences, account);
    if (origins.isEmpty())
        origins.append(QUrl(typed, QUrl::TolerantMode));
    // Callers send the request to the address returned here and not to calendar.url, because this
    // is the one that was compared with the accepted origins.
    if (!CalDavClient::isOnOrigins(origins, url))
        return std::nullopt;
    return url;
}

} // namespace

// The eye at the start of a calendar row.
class VisibilityToggle : public QToolButton
{
public:
    // Sets up the button without an icon. CalendarRow has updateVisibilityIcon() draw it, both for
    // the theme and whenever the toggle changes.
    explicit VisibilityToggle(QWidget *parent)
        : QToolButton(parent)
    {
        setCheckable(true);
        setAutoRaise(true);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(24, 24);
        setIconSize(QSize(20, 20));
        setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"
                                     "QToolButton:focus { outline: none; }"));
        setToolTip(ManageSourcesDialog::tr("Show this calendar in views"));
        setAccessibleName(ManageSourcesDialog::tr("Show this calendar in views"));
    }
};

namespace {

// Works the icon out from the checked state alone, so the same function serves a click and a theme
// change.
void updateVisibilityIcon(QToolButton *toggle)
{
    const bool on = toggle->isChecked();
    toggle->setIcon(Theme::glyphIcon(on ? visibleGlyph : hiddenGlyph, 20, on ? Theme::accent() : Theme::textMuted()));
}

} // namespace

// The row of one account: avatar, name, status and its menu.
class AccountRow : public QWidget
{
public:
    // `hasCalendars`: whether the account has calendars here; one without any shows why.
    AccountRow(ManageSourcesDialog *dialog, const Account &account, bool hasCalendars, QWidget *parent)
        : QWidget(parent)
    {
        // The row is a snapshot: it reads the account and the dialog's keyring state once, while
        // it is built, and its menu keeps no more than the account's id. A later change shows
        // because showRows() replaces the row.
        setMinimumHeight(64);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(14, 12, 12, 12);
        layout->setSpacing(14);

        // The kind and the id must both match; the menu below uses the same pair to withhold
        // "Remove account…".
        const bool local = account.type == AccountKind::Velmora && account.id == localAccountId;
        auto *avatar = new QLabel(QString(QChar(local ? localAvatarGlyph : avatarGlyph)), this);
        avatar->setObjectName(QStringLiteral("accountAvatar"));
        avatar->setFixedSize(40, 40);
        avatar->setAlignment(Qt::AlignCenter);
        QFont glyphFont(Theme::iconFontFamily());
        glyphFont.setPixelSize(22);
        avatar->setFont(glyphFont);
        avatar->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 20px; }")
                                  .arg(validColor(account.color).name()));
        layout->addWidget(avatar, 0, Qt::AlignVCenter);

        auto *text = new QVBoxLayout;
        text->setContentsMargins(0, 0, 0, 0);
        text->setSpacing(2);
        auto *name = new QLabel(account.name, this);
        name->setObjectName(QStringLiteral("accountName"));
        name->setTextFormat(Qt::PlainText);
        QFont nameFont = name->font();
        nameFont.setWeight(QFont::Bold);
        nameFont.setPointSize(nameFont.pointSize() + 3);
        name->setFont(nameFont);
        text->addWidget(name);

        // Asked of the dialog because the answer also depends on what the keyring reported, not
        // just on the stored account. It selects the status text here and hides "Sync now" further
        // down.
        const bool signIn = dialog->needsSignIn(account);
        auto *status = new QLabel(this);
        status->setTextFormat(Qt::PlainText);
        status->setObjectName(QStringLiteral("accountStatus"));
        // The first branch that matches wins, so a needed sign-in hides the other warnings. A sync
        // error appears only for an account without calendars, where it explains why nothing is
        // listed.
        if (signIn) {
            status->setText(ManageSourcesDialog::tr("%1 · sign in needed").arg(providerLabel(account)));
            status->setStyleSheet(warningStyle);
        } else if (waitsForConnection(account)) {
            status->setText(ManageSourcesDialog::tr("%1 · from another device, not connected yet")
                                .arg(providerLabel(account)));
            status->setStyleSheet(warningStyle);
        } else if (removedElsewhere(account)) {
            status->setText(ManageSourcesDialog::tr("%1 · removed on another device, holds unsent changes")
                                .arg(providerLabel(account)));
            status->setStyleSheet(warningStyle);
        } else if (needsPassword(account)) {
            // Without a keyring a typed password could not be kept, so the text names the missing
            // Secret Service and does not just ask for the password.
            status->setText(dialog->m_noKeyring
                                ? ManageSourcesDialog::tr("%1 · password needed: no system keyring (Secret Service) is "
                                                          "available to keep it")
                                      .arg(providerLabel(account))
                                : ManageSourcesDialog::tr("%1 · password needed").arg(providerLabel(account)));
            status->setStyleSheet(warningStyle);
        } else if (!hasCalendars && !account.lastSyncError.isEmpty()) {
            // The form of arg() with two strings fills both places in one pass, so a "%1" inside
            // the error text stays as it is. Two calls in a row could replace it.
            status->setText(ManageSourcesDialog::tr("%1 · %2").arg(providerLabel(account), account.lastSyncError));
            status->setToolTip(account.lastSyncError);
            status->setStyleSheet(warningStyle);
        } else {
            status->setText(providerLabel(account));
            status->setProperty("muted", true);
            ThemeFollower::setTextColor(status, Theme::textMuted);
        }
        text->addWidget(status);
        layout->addLayout(text, 1);

        QToolButton *button = makeRowMenuButton(this);
        auto *menu = new QMenu(button);
        const QString id = account.id;
        // A posted action can come up after the dialog has been destroyed; the guarded pointer is
        // then null and the action does nothing.
        QPointer<ManageSourcesDialog> target(dialog);
        const auto add = [menu, target, id](const QString &text, const char *key) {
            QAction *action = menu->addAction(text);
            action->setData(QString::fromLatin1(key));
            // The action is posted and not run here, because the menu belongs to the row and
            // actions such as "Move up" rebuild all rows. The menu's own signal handling is
            // finished before the dialog acts.
            QObject::connect(action, &QAction::triggered, menu, [target, id, key = QString::fromLatin1(key)] {
                QMetaObject::invokeMethod(
                    target.data(),
                    [target, id, key] {
                        if (target)
                            target->handleAccountAction(key, id);
                    },
                    Qt::QueuedConnection);
            });
        };
        // Before the user agrees to the connection, the entries that would contact the server,
        // "Sync now" and "Refresh calendars", are left out.
        const bool waiting = waitsForConnection(account);
        // connectAccount() takes the pending connection from the config sync service, so without
        // that service the entry would lead nowhere.
        if (waiting && dialog->m_parts.configSync)
            add(ManageSourcesDialog::tr("Connect…"), "connect");
        // Offered whether or not a sign-in is needed, so the user can renew one that still works.
        if (account.type == AccountKind::Google || account.type == AccountKind::Microsoft)
            add(ManageSourcesDialog::tr("Sign in…"), "signin");
        if (offersSyncNow(account.type) && !signIn && !waiting)
            add(ManageSourcesDialog::tr("Sync now"), "sync");
        if (account.type == AccountKind::CalDav && !waiting)
            add(ManageSourcesDialog::tr("Refresh calendars"), "refresh");
        add(ManageSourcesDialog::tr("Edit account…"), "edit");
        if (account.type == AccountKind::Velmora || account.type == AccountKind::CalDav)
            add(ManageSourcesDialog::tr("Add calendar…"), "addcal");
        menu->addSeparator();
        add(ManageSourcesDialog::tr("Move up"), "up");
        add(ManageSourcesDialog::tr("Move down"), "down");
        menu->addSeparator();
        if (!(account.type == AccountKind::Velmora && account.id == localAccountId))
            add(ManageSourcesDialog::tr("Remove account…"), "remove");
        button->setMenu(menu);
        layout->addWidget(button, 0, Qt::AlignVCenter);
    }
    ~AccountRow() override = default;
};

// The row of one calendar, indented under its account.
class CalendarRow : public QWidget
{
public:
    CalendarRow(ManageSourcesDialog *dialog, const Calendar &calendar, bool isVelmoraAccount, QWidget *parent)
        : QWidget(parent)
    {
        // Like AccountRow a snapshot of stored data; the handlers keep the calendar's id and look
        // the calendar up when they run.
        setMinimumHeight(40);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(48, 8, 12, 8);
        layout->setSpacing(10);

        const QString id = calendar.id;
        QPointer<ManageSourcesDialog> target(dialog);

        auto *toggle = new VisibilityToggle(this);
        // The state is set before the signals are connected, so building a row does not count as a
        // click and writes nothing to the repository.
        toggle->setChecked(calendar.isVisible);
        ThemeFollower::follow(toggle, [toggle] { updateVisibilityIcon(toggle); });
        connect(toggle, &QToolButton::toggled, toggle, [toggle] { updateVisibilityIcon(toggle); });
        // Kept apart from the icon update above: this connection stores the choice, and the write
        // leads to a rebuild of the rows, this one included.
        connect(toggle, &QToolButton::toggled, this, [target, id](bool on) {
            if (target)
                target->setCalendarVisible(id, on);
        });
        layout->addWidget(toggle);

        auto *dot = new QLabel(this);
        dot->setFixedWidth(16);
        dot->setPixmap(colorDot(calendar.color));
        layout->addWidget(dot);

        auto *name = new QLabel(calendar.name, this);
        name->setObjectName(QStringLiteral("calendarName"));
        name->setTextFormat(Qt::PlainText);
        if (!calendar.isVisible) {
            QFont italic = name->font();
            italic.setItalic(true);
            name->setFont(italic);
            ThemeFollower::setTextColor(name, Theme::textMuted);
        }
        layout->addWidget(name, 1);

        // All three conditions are needed. A calendar that is read-only but still syncs, or one
        // without a canonical key, shows no hint.
        if (!calendar.canonicalKey.isEmpty() && calendar.isReadOnly && !calendar.syncEnabled) {
            auto *signIn = new QLabel(ManageSourcesDialog::tr("Sign in to sync"), this);
            signIn->setStyleSheet(warningStyle);
            layout->addWidget(signIn);
        }
        // This state is held in the dialog and not in the repository, which is why shareCalendar()
        // and endPreparing() call reload() themselves to show or remove the label.
        if (dialog->isPreparingToShare(calendar.id)) {
            auto *preparing = new QLabel(ManageSourcesDialog::tr("Preparing to share…"), this);
            ThemeFollower::setTextColor(preparing, Theme::textMuted);
            layout->addWidget(preparing);
        }
        if (calendar.isDefault)
            layout->addWidget(makeRowPill(ManageSourcesDialog::tr("Default"), this));

        QToolButton *button = makeRowMenuButton(this);
        auto *menu = new QMenu(button);
        const auto add = [menu, target, id](const QString &text, const char *key) {
            QAction *action = menu->addAction(text);
            action->setData(QString::fromLatin1(key));
            // Posted for the same reason as in AccountRow: the action may replace the row that
            // owns this menu.
            QObject::connect(action, &QAction::triggered, menu, [target, id, key = QString::fromLatin1(key)] {
                QMetaObject::invokeMethod(
                    target.data(),
                    [target, id, key] {
                        if (target)
                            target->handleCalendarAction(key, id);
                    },
                    Qt::QueuedConnection);
            });
        };
        add(ManageSourcesDialog::tr("Edit calendar…"), "edit");
        // A hidden calendar cannot be made the default from here, and the present default needs no
        // such entry.
        if (!calendar.isDefault && calendar.isVisible)
            add(ManageSourcesDialog::tr("Set as default"), "default");
        if (isVelmoraAccount)
            add(ManageSourcesDialog::tr("Share…"), "share");
        menu->addSeparator();
        add(ManageSourcesDialog::tr("Remove calendar…"), "remove");
        button->setMenu(menu);
        layout->addWidget(button);
    }
};

// Builds the fixed frame, the scrolling list and the "Add Account" menu, then fills the list.
// `syncNow` may be empty, so it is tested before each use.
ManageSourcesDialog::ManageSourcesDialog(const AccountDialogParts &parts, std::function<void()> syncNow, QWidget *parent)
    : QDialog(parent)
    , m_parts(parts)
    , m_syncNow(std::move(syncNow))
{
    setWindowTitle(tr("Calendar Accounts"));
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(12);

    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("accountsCard"));
    ThemeFollower::setStyleSheet(card, [] {
        return QStringLiteral("QFrame#accountsCard {  background: %1;  border: 1px solid %2;  border-radius: %3px;}")
            .arg(Theme::surface().name(), Theme::border().name())
            .arg(10);
    });
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);
    auto *scroll = new QScrollArea(card);
    scroll->setObjectName(QStringLiteral("accountsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea#accountsScroll { background: transparent; }"));
    // Created without a parent because QScrollArea::setWidget() takes ownership of it further
    // down.
    listHost = new QWidget;
    listHost->setObjectName(QStringLiteral("accountsListHost"));
    listHost->setStyleSheet(QStringLiteral("QWidget#accountsListHost { background: transparent; }"));
    auto *listLayout = new QVBoxLayout(listHost);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    // The stretch stays the last item for the life of the dialog and keeps the rows at the top.
    // showRows() relies on it: it clears the list down to one item and inserts in front of that
    // item.
    listLayout->addStretch(1);
    scroll->setWidget(listHost);
    cardLayout->addWidget(scroll);
    outer->addWidget(card, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    auto *addButton = new QToolButton(this);
    addButton->setObjectName(QStringLiteral("addAccountButton"));
    addButton->setText(QStringLiteral("  ") + tr("Add Account"));
    addButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addButton->setPopupMode(QToolButton::InstantPopup);
    addButton->setCursor(Qt::PointingHandCursor);
    ThemeFollower::follow(addButton, [addButton] {
        addButton->setIcon(Theme::glyphIcon(addGlyph, 16, Theme::textPrimary()));
        addButton->setStyleSheet(
            QStringLiteral("QToolButton {  border: 1px solid %1;  border-radius: 6px;  padding: 6px 14px;  "
                           "font-weight: bold;}QToolButton:hover { background: %2; border-color: %3; }"
                           "QToolButton::menu-indicator { image: none; width: 0; }")
                .arg(Theme::border().name(), Theme::surfaceMuted().name(), Theme::borderStrong().name()));
    });
    auto *addMenu = new QMenu(addButton);
    // Each entry runs from the event loop after the menu has closed, not inside the menu's signal,
    // because most entries open a modal dialog with an event loop of its own. With this dialog as
    // the receiver, an entry still waiting is dropped when the dialog is destroyed.
    const auto addEntry = [this, addMenu](const QString &text, std::function<void()> run) {
        QAction *action = addMenu->addAction(text);
        connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
            QMetaObject::invokeMethod(this, run, Qt::QueuedConnection);
        });
    };
    // The result of exec() is not needed: what the form saves reaches the list through the
    // repository signals connected below. The other forms in this menu work the same way.
    addEntry(tr("Local Calendar…"), [this] {
        CalendarFormDialog form(m_parts, this);
        form.exec();
    });
    addEntry(tr("Velmora…"), [this] {
        // The browser sign-in; the rows change when the sign-in's sync writes its calendars.
        VelAccount::Client *client = m_parts.accountClient;
        if (!client)
            return;
        // The browser sign-in starts only without a valid session; a signed-in user gets the
        // message that follows instead.
        if (!client->isAuthenticated()) {
            client->authClient()->login();
            return;
        }
        DialogMessages::information(this, tr("Velmora account ready"),
                                    tr("You're signed in to Velmora. Existing local calendars can be upgraded "
                                       "from each calendar's row."));
    });
    // Offered only when the OAuth settings for the provider are present. The null account id asks
    // for a new account, while the "Sign in…" entry of a row passes the id of an existing one.
    if (Google::isConfigured(m_parts.googleSync.oauth))
        addEntry(tr("Google…"), [this] { signInGoogle(QString()); });
    if (Microsoft::isConfigured(m_parts.microsoftSync.oauth))
        addEntry(tr("Microsoft…"), [this] { signInMicrosoft(QString()); });
    addEntry(tr("CalDAV Server…"), [this] {
        CalDavConnectionDialog connection(m_parts, this);
        connection.exec();
    });
    addEntry(tr("Subscription (ICS URL)…"), [this] {
        WebcalSubscriptionDialog subscription(m_parts, this);
        subscription.exec();
    });
    addEntry(tr("Holiday Calendars…"), [this] {
        HolidayPickerDialog holidays(m_parts, this);
        holidays.exec();
    });
    addButton->setMenu(addMenu);
    bottom->addWidget(addButton);
    bottom->addStretch();
    auto *done = new QPushButton(tr("Done"), this);
    done->setDefault(true);
    done->setMinimumWidth(80);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(done);
    outer->addLayout(bottom);

    // Either signal rebuilds the whole list and asks the keyring again, so code that writes to
    // these repositories does not need to refresh the rows.
    connect(m_parts.accounts, &AccountRepository::accountsChanged, this, &ManageSourcesDialog::reload);
    connect(m_parts.calendars, &CalendarRepository::calendarsChanged, this, &ManageSourcesDialog::reload);
    reload();

    setMinimumWidth(720);
    resize(820, 560);
}

// Override cursors form a stack for the whole application, so each one set needs exactly one
// restore. A refresh and two moves that are still running make three restores here.
ManageSourcesDialog::~ManageSourcesDialog()
{
    // A refresh still running goes with the dialog; its wait cursor must not outlive it.
    if (refreshCursorSet)
        QApplication::restoreOverrideCursor();
    // Moves still running end with the dialog (their calendars stay on this device).
    for (qsizetype i = 0; i < m_preparing.size(); ++i)
        QApplication::restoreOverrideCursor();
}

// False for all kinds but Google and Microsoft, the two whose sign-ins are kept as tokens in the
// keyring.
bool ManageSourcesDialog::needsSignIn(const Account &account) const
{
    if (account.type != AccountKind::Google && account.type != AccountKind::Microsoft)
        return false;
    // Until the keyring has answered once, the stored state alone decides; otherwise all provider
    // accounts would show a warning for a moment when the dialog opens. After that, a key missing
    // from m_heldSignIns also counts as a needed sign-in.
    return account.state == AccountState::SignInRequired
        || (m_keyringRead && !m_heldSignIns.contains(signInTokensKey(account)));
}

// Draws at once with what the keyring said last, then asks it again. The answer draws a second
// time only if it differs.
void ManageSourcesDialog::reload()
{
    showRows();
    readKeyringStates();
}

// Finds out which provider sign-ins the keyring holds and whether there is a keyring at all. The
// answer goes into m_heldSignIns and m_noKeyring, which needsSignIn() and AccountRow read while
// rows are built.
void ManageSourcesDialog::readKeyringStates()
{
    QStringList keys;
    for (const Account &account : m_parts.accounts->getAll()) {
        // An account that has a token key is asked for that key. The password key is looked up
        // only for accounts already marked as lacking a password, and it serves to learn whether a
        // keyring exists, which selects their status text.
        if (!signInTokensKey(account).isEmpty())
            keys.append(signInTokensKey(account));
        else if (needsPassword(account))
            keys.append(CalDavAccess::passwordKey(account.id));
    }
    // Without keys there is nothing to look up; the previous answer stays in place.
    if (keys.isEmpty())
        return;
    // Off the GUI thread; the rows show what the keyring said once it answers. Only the latest
    // read counts.
    const quint64 read = ++m_keyringReads;
    VelAccount::lookUpSecretsOffThread(
        this, VelAccount::CredentialManagerTokenStore::make(applicationId()), keys,
        [this, read](const QHash<QString, VelAccount::TokenStore::Lookup> &lookups) {
            // The counter may have moved on since this read began. If two reloads start reads 4
            // and 5, the answer to 4 finds the counter at 5 and is dropped, even when it arrives
            // last.
            if (read != m_keyringReads)
                return;
            QSet<QString> held;
            bool noKeyring = false;
            for (auto it = lookups.cbegin(); it != lookups.cend(); ++it) {
                // One key answered with NoStore is enough, since the store is shared by all keys.
                noKeyring = noKeyring || it->found == VelAccount::TokenStore::Found::NoStore;
                // A keyring that does not answer or stays locked asks for no new sign-in.
                const bool unknown = it->found == VelAccount::TokenStore::Found::Unavailable
                    || it->found == VelAccount::TokenStore::Found::Locked;
                // A value counts only if it contains a refresh token; an entry without one leaves
                // the account asking for a sign-in.
                if (unknown || (it->found == VelAccount::TokenStore::Found::Value && holdsRefreshToken(it->value)))
                    held.insert(it.key());
            }
            // An unchanged answer leaves the rows alone, so a menu that is open on one of them is
            // not torn down. The first answer passes even if it is empty, because m_keyringRead is
            // still false then.
            if (m_keyringRead && held == m_heldSignIns && noKeyring == m_noKeyring)
                return;
            m_keyringRead = true;
            m_heldSignIns = held;
            m_noKeyring = noKeyring;
            // showRows() and not reload(), which would ask the keyring again for what it has just
            // answered.
            showRows();
        });
}

// Throws all rows away and builds them anew from the repositories. No state is carried over from
// the old rows, so anything a row displays must come from stored data or from members of the
// dialog.
void ManageSourcesDialog::showRows()
{
    auto *layout = qobject_cast<QVBoxLayout *>(listHost->layout());
    if (!layout)
        return;
    // Rows may be inside their own signal handler (the eye's write reloads synchronously), so
    // they are only scheduled for deletion.
    while (layout->count() > 1) {
        // takeAt() hands over the layout item but not the widget it holds, so the two are disposed
        // of separately. The loop ends at one item, the stretch.
        QLayoutItem *item = layout->takeAt(0);
        if (QWidget *widget = item->widget()) {
            // The widget exists until the event loop deletes it and is no longer in the layout;
            // unless hidden, it would be painted over the new rows meanwhile.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }

    // Inserts in front of the stretch. With the stretch alone, count() is 1 and the row goes to
    // index 0; after three rows count() is 4 and the next goes to index 3.
    const auto insert = [layout](QWidget *widget) { layout->insertWidget(layout->count() - 1, widget); };
    const QList<Account> accounts = m_parts.accounts->getAll();
    bool first = true;
    for (const Account &account : accounts) {
        // Lines go between accounts and not above the first: three accounts get two lines.
        if (!first) {
            auto *line = new QFrame(listHost);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Plain);
            ThemeFollower::setTextColor(line, Theme::border);
            line->setMaximumHeight(1);
            line->setObjectName(QStringLiteral("accountSeparator"));
            insert(line);
        }
        first = false;
        const QList<Calendar> calendars = m_parts.calendars->getForAccount(account.id);
        insert(new AccountRow(this, account, !calendars.isEmpty(), listHost));
        const bool isVelmora = account.type == AccountKind::Velmora;
        for (const Calendar &calendar : calendars)
            insert(new CalendarRow(this, calendar, isVelmora, listHost));
    }
    if (accounts.isEmpty()) {
        auto *empty = new QLabel(tr("No accounts yet. Click \"Add Account\" below to get started."), listHost);
        empty->setObjectName(QStringLiteral("accountsEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(24, 48, 24, 48);
        ThemeFollower::setTextColor(empty, Theme::textMuted);
        insert(empty);
    }
}

// Receives the keys that AccountRow gave its menu entries; a new entry needs the same key in both
// places, as an unknown key does nothing. The account is looked up by id because it may have been
// changed or removed while the action waited in the event loop.
void ManageSourcesDialog::handleAccountAction(const QString &action, const QString &accountId)
{
    // The callback takes no account, so `accountId` has no influence on what is synced.
    if (action == u"sync") {
        if (m_syncNow)
            m_syncNow();
    } else if (action == u"edit") {
        if (const auto account = m_parts.accounts->getById(accountId)) {
            AccountFormDialog form(m_parts, *account, this);
            form.exec();
        }
    } else if (action == u"signin") {
        if (const auto account = m_parts.accounts->getById(accountId)) {
            if (account->type == AccountKind::Google)
                signInGoogle(accountId);
            else if (account->type == AccountKind::Microsoft)
                signInMicrosoft(accountId);
        }
    } else if (action == u"connect") {
        connectAccount(accountId);
    } else if (action == u"addcal") {
        addCalendar(accountId);
    } else if (action == u"refresh") {
        refreshCalendars(accountId);
    } else if (action == u"remove") {
        removeAccount(accountId);
    } else if (action == u"up") {
        moveAccount(accountId, -1);
    } else if (action == u"down") {
        moveAccount(accountId, +1);
    }
}

// Asks before an account from another device is used here. Without the service, or when nothing is
// pending for this account any more, it ends without a question.
void ManageSourcesDialog::connectAccount(const QString &accountId)
{
    Velmora::ConfigSyncService *configSync = m_parts.configSync;
    const std::optional<Velmora::ConfigSyncService::Connection> connection =
        configSync ? configSync->pendingConnection(accountId) : std::nullopt;
    if (!connection)
        return;
    const QString host = connection->host.isEmpty() ? tr("(no server)") : connection->host;
    const QString user = connection->username.isEmpty() ? tr("(no user name)") : connection->username;
    // Every host the password will go to is named.
    const QString question = connection->otherHosts.isEmpty()
        ? tr("Connect to %1 as %2?").arg(host, user)
        : tr("Connect to %1 as %2? Your password will also be sent to %3.")
              .arg(host, user, connection->otherHosts.join(QStringLiteral(", ")));
    // No is the default button, so a quick Enter does not agree to sending the password. Host and
    // user name come from another device and are shown as plain text.
    QMessageBox box(QMessageBox::Question, tr("Connect Account"), question, QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    // The connection that the question was built from is passed on and not fetched again after the
    // box, so the answer stays tied to the server, user and hosts that were named.
    if (box.exec() == QMessageBox::Yes)
        configSync->connectAccount(accountId, connection);
}

// The counterpart of handleAccountAction() for the keys that CalendarRow sets; the same rule
// applies to new entries and unknown keys.
void ManageSourcesDialog::handleCalendarAction(const QString &action, const QString &calendarId)
{
    if (action == u"edit") {
        if (const auto calendar = m_parts.calendars->getById(calendarId)) {
            CalendarFormDialog form(m_parts, *calendar, this);
            form.exec();
        }
    } else if (action == u"default") {
        m_parts.calendars->setDefault(calendarId);
    } else if (action == u"share") {
        shareCalendar(calendarId);
    } else if (action == u"remove") {
        removeCalendar(calendarId);
    }
}

// Swaps the account with its neighbour: `delta` is -1 for up and +1 for down. The writer gets the
// complete list of ids in the new order and not just the two that changed.
void ManageSourcesDialog::moveAccount(const QString &accountId, int delta)
{
    QStringList ids;
    for (const Account &account : m_parts.accounts->getAll())
        ids.append(account.id);
    const auto index = ids.indexOf(accountId);
    const auto other = index + delta;
    // indexOf() gives -1 for an account that is gone. The first account cannot move up nor the
    // last one down; both requests end here.
    if (index < 0 || other < 0 || other >= ids.size())
        return;
    // With the ids A, B, C and C moved up, index is 2 and other is 1, which gives A, C, B.
    ids.swapItemsAt(index, other);
    m_parts.accountWriter->reorder(ids);
}

// A CalDAV account gets the form bound to that account.
void ManageSourcesDialog::addCalendar(const QString &accountId)
{
    const auto account = accountId.isEmpty() ? std::nullopt : m_parts.accounts->getById(accountId);
    if (account && account->type == AccountKind::CalDav) {
        CalendarFormDialog form(m_parts, *account, this);
        form.exec();
        return;
    }
    // Other kinds, and an id that no longer exists, get the general form, which is not told which
    // account was clicked.
    CalendarFormDialog form(m_parts, this);
    form.exec();
}

// Looks for new calendars on a CalDAV server in two steps: the password from the keyring, then
// discoverCalendars(). The wait cursor spans both and is taken back on each way out.
void ManageSourcesDialog::refreshCalendars(const QString &accountId)
{
    const auto account = m_parts.accounts->getById(accountId);
    if (!account || account->type != AccountKind::CalDav || refreshCursorSet)
        return;
    // The wait cursor shows from the keyring read on; the window goes on meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Doubles as the mark of a running refresh: while it is set, the check above ignores a further
    // refresh, whichever account it is for.
    refreshCursorSet = true;
    CalDavAccess::readPassword(this, *m_parts.accounts, accountId, [this](const CalDavAccess::PasswordRead &read) {
        // The cursor is restored before the message opens, otherwise the box would be shown under
        // a wait cursor.
        if (read.password.isEmpty()) {
            if (refreshCursorSet) {
                QApplication::restoreOverrideCursor();
                refreshCursorSet = false;
            }
            const QString why = CalDavAccess::passwordNotReadText(read);
            DialogMessages::warning(this, tr("Missing password"),
                                    why.isEmpty() ? tr("No saved password for this account.") : why);
            return;
        }
        discoverCalendars(*read.account, read.password);
    });
}

// The network half of a refresh. The client and the discovery are children of the dialog, so
// closing the dialog ends them; otherwise `finish` cleans up after either result.
void ManageSourcesDialog::discoverCalendars(const Account &account, const QString &password)
{
    CalDavClient *client = CalDavAccess::makeClient(m_parts.preferences, account, password, this);
    auto *discovery = new CalDavDiscovery(client, this);
    // Called first in both handlers. It uses deleteLater() because the handlers run inside a
    // signal of the discovery, which must not be destroyed while it is still emitting. It also
    // clears the refresh mark, which lets the retry after a trusted certificate start.
    const auto finish = [this, client, discovery] {
        if (refreshCursorSet) {
            QApplication::restoreOverrideCursor();
            refreshCursorSet = false;
        }
        discovery->deleteLater();
        client->deleteLater();
    };
    connect(discovery, &CalDavDiscovery::completed, this,
            [this, finish, id = account.id](const QList<CalDavParse::DiscoveredCalendar> &calendars) {
                finish();
                // A calendar on another host is added only from the connection dialog, with a yes.
                QList<CalDavParse::DiscoveredCalendar> onAccountHost;
                for (const CalDavParse::DiscoveredCalendar &calendar : calendars) {
                    if (calendar.onAccountHost)
                        onAccountHost.append(calendar);
                }
                // Returns how many calendars were new. Zero and negative results are both reported
                // as nothing new, and no sync is started for them.
                const int added = importDiscoveredCalendars(m_parts.calendars, m_parts.accounts, id, onAccountHost);
                if (added <= 0) {
                    DialogMessages::information(this, tr("Refresh complete"), tr("No new calendars found."));
                    return;
                }
                DialogMessages::information(this, tr("Refresh complete"), tr("Found %n new calendar(s).", nullptr, added));
                if (m_syncNow)
                    m_syncNow();
            });
    connect(discovery, &CalDavDiscovery::failed, this, [this, finish, client, id = account.id](const QString &reason) {
        finish();
        // The client can still be used although finish() has scheduled its deletion: Qt runs a
        // deferred delete once control is back in the event loop it was posted from, not in the
        // nested loop of a message box.
        switch (CalDavAccess::reviewCertificate(this, *m_parts.accounts, id, client)) {
        case CalDavAccess::CertificateReview::Trusted:
            // Starts over from the password read, so the account is loaded again with the
            // certificate the user has just accepted.
            refreshCalendars(id);
            return;
        case CalDavAccess::CertificateReview::Refused:
            DialogMessages::warning(this, tr("Refresh failed"), CalDavAccess::certificateRefusedText());
            return;
        case CalDavAccess::CertificateReview::NotNeeded:
            break;
        }
        DialogMessages::warning(this, tr("Refresh failed"), reason);
    });
    discovery->discover(QUrl(account.serverUrl));
}

// Called by the eye of a row. It loads the calendar anew, changes the flag and writes the row
// back, so edits made since the row was drawn are not overwritten. When the flag already has the
// wanted value, nothing is written and no reload follows.
void ManageSourcesDialog::setCalendarVisible(const QString &calendarId, bool visible)
{
    auto calendar = m_parts.calendars->getById(calendarId);
    if (!calendar || calendar->isVisible == visible)
        return;
    calendar->isVisible = visible;
    calendar->updatedAt = QDateTime::currentDateTimeUtc();
    m_parts.calendars->update(*calendar);
}

// Works out where the calendar lives, has the user confirm, then takes one of three ways: removal
// with a tombstone for calendars of the Velmora service, deletion on the server first for CalDAV,
// or deletion on this device alone.
void ManageSourcesDialog::removeCalendar(const QString &calendarId)
{
    const auto calendar = m_parts.calendars->getById(calendarId);
    if (!calendar)
        return;
    const auto account = m_parts.accounts->getById(calendar->accountId);
    const bool isCalDav = account && account->type == AccountKind::CalDav;

    // A negative count is raised to 0, which drops the line about events from the question.
    const int eventCount = std::max(0, m_parts.events->countRows(calendarId));
    CalendarRemoval removal = CalendarRemoval::Local;
    // Decided before the question, so that the text can say whether the server's copy goes too.
    // deleteCalendarOnServer() checks the address again afterwards.
    if (isCalDav)
        removal = deletionAddress(m_parts.preferences, *account, *calendar) ? CalendarRemoval::OnServer
                                                                             : CalendarRemoval::HereOnly;

    if (!confirmCalendarDeletion(this, calendar->name, eventCount, removal))
        return;

    // A calendar that someone else shared, or one in an account kept out of sync, does not count
    // as a service calendar and is deleted just here.
    const bool isServiceCalendar = account && account->type == AccountKind::Velmora && !account->excludeFromSync
        && !calendar->sharedWithMe;
    if (isServiceCalendar) {
        // The tombstone remains as a record for the sync that is started next; a plain deletion
        // would leave that sync nothing to work from.
        m_parts.changes->removeCalendarKeepingTombstone(calendarId);
        if (m_syncNow)
            m_syncNow();
    } else if (removal == CalendarRemoval::OnServer) {
        deleteCalendarOnServer(calendarId);
    } else {
        deleteCalendarLocally(calendarId);
    }
}

// Loads the rows again, because the confirmation boxes ran event loops in which the calendar or
// its account could have changed or gone.
void ManageSourcesDialog::deleteCalendarOnServer(const QString &calendarId)
{
    const auto calendar = m_parts.calendars->getById(calendarId);
    const auto account = calendar ? m_parts.accounts->getById(calendar->accountId) : std::nullopt;
    if (!calendar || !account)
        return;
    // The password goes only to the account's server and the hosts the user confirmed for it: a
    // calendar elsewhere is removed here only.
    if (!deletionAddress(m_parts.preferences, *account, *calendar)) {
        deleteCalendarLocally(calendarId);
        return;
    }
    // Allows one repeat, so the keyring is read at most twice for one deletion.
    readPasswordAndDelete(calendarId, 1);
}

// Fetches the password and checks that it still belongs to the account before sendCalendarDelete()
// runs. `rereads` is how many more times it may start over when the account changed during the
// read.
void ManageSourcesDialog::readPasswordAndDelete(const QString &calendarId, int rereads)
{
    const auto calendar = m_parts.calendars->getById(calendarId);
    const auto account = calendar ? m_parts.accounts->getById(calendar->accountId) : std::nullopt;
    if (!calendar || !account)
        return;
    // Read off the GUI thread: a keyring that does not answer must not freeze the window.
    const VelAccount::AccountPasswordRead reading =
        VelAccount::beginAccountPasswordRead(*account, CalDavAccess::passwordKey(account->id));
    // `reading` holds the account row as it was when the read began, to be compared with the
    // current one later. The name is captured as well, so a warning can still name the calendar
    // after its row has gone.
    VelAccount::lookUpSecretsOffThread(this, VelAccount::CredentialManagerTokenStore::make(applicationId()),
                                       {reading.key},
                                       [this, calendarId, reading, rereads, name = calendar->name](
                                           const QHash<QString, VelAccount::TokenStore::Lookup> &found) {
        VelAccount::AccountPasswordRead read = reading;
        // Only a password stored for the account's login goes to its server.
        read.password = AccountPassword::forAccount(read, found.value(read.key));
        // The password goes only with the account row it was read for: an account whose server,
        // user or password changed while the keyring was read is read again.
        if (!VelAccount::passwordReadHolds(read, m_parts.accounts->getById(read.row.id))) {
            // Starting with 1, the first mismatch reads again with 0 left, and a second mismatch
            // ends with the warning. The limit keeps an account that goes on changing from causing
            // an endless series of reads.
            if (rereads > 0 && m_parts.calendars->getById(calendarId)) {
                readPasswordAndDelete(calendarId, rereads - 1);
                return;
            }
            DialogMessages::warning(this, tr("Could not delete on server"),
                                    tr("\"%1\" was not deleted: its account changed while the password was read, so "
                                       "nothing was sent to the server. The calendar stays as it was.")
                                        .arg(name));
            return;
        }
        if (read.password.isEmpty()) {
            // Nothing is sent without the account's password; the calendar stays as it was.
            DialogMessages::warning(this, tr("Could not delete on server"),
                                    tr("\"%1\" was not deleted: the account's password could not be read from the "
                                       "system keyring, so nothing was sent to the server. The calendar stays as it "
                                       "was.")
                                        .arg(name));
            return;
        }
        sendCalendarDelete(calendarId, read);
    }, VelAccount::NotStoredKeys::AreAsked);
}

// Sends the request and removes the calendar here once the server has agreed. It calls itself
// again after the user accepts a certificate, so it checks all its conditions anew at the start.
void ManageSourcesDialog::sendCalendarDelete(const QString &calendarId, const VelAccount::AccountPasswordRead &read)
{
    const auto calendar = m_parts.calendars->getById(calendarId);
    const auto account = calendar ? m_parts.accounts->getById(calendar->accountId) : std::nullopt;
    // An account can be found only if the calendar was, so testing `account` covers both. The id
    // test catches a calendar that has moved to another account since the password was read.
    if (!account || account->id != read.row.id || !VelAccount::passwordReadHolds(read, account))
        return;
    // Worked out from the current rows and not handed down from the earlier check, as server and
    // confirmed hosts may have changed in between.
    const std::optional<QUrl> url = deletionAddress(m_parts.preferences, *account, *calendar);
    if (!url)
        return;
    CalDavClient *client = CalDavAccess::makeClient(m_parts.preferences, *account, read.password, this);
    // The password read is captured by value because the answer arrives after this method has
    // returned and a retry needs it again.
    client->deleteResource(*url, [this, client, calendarId, read, accountId = account->id,
                                  name = calendar->name](const CalDavClient::Response &response) {
        client->deleteLater();
        // 404 counts as success because the calendar is already gone from the server. So 204 and
        // 404 remove it here too, while 403 or 500 keep it. An error text means failure whatever
        // the status says.
        const bool accepted = response.error.isEmpty()
            && ((response.status >= 200 && response.status <= 299) || response.status == 404);
        if (accepted) {
            // The local copy goes after the server has answered. In the opposite order, a failed
            // request would lose the calendar here while it still exists there.
            deleteCalendarLocally(calendarId);
            return;
        }
        QString error = response.error;
        // The certificate is looked at only when the request itself failed; a plain HTTP status
        // shows that the connection worked.
        if (!error.isEmpty()) {
            switch (CalDavAccess::reviewCertificate(this, *m_parts.accounts, accountId, client)) {
            case CalDavAccess::CertificateReview::Trusted: {
                // The same server with the certificate the user has just trusted.
                VelAccount::AccountPasswordRead trusted = read;
                // Just the certificate is brought up to date in the saved row, so accepting it
                // does not count as a change of the account. If the server or the user changed
                // meanwhile, the check at the start of the retry still stops it.
                if (const std::optional<Account> current = m_parts.accounts->getById(accountId))
                    trusted.row.trustedCertSha256 = current->trustedCertSha256;
                sendCalendarDelete(calendarId, trusted);
                return;
            }
            case CalDavAccess::CertificateReview::Refused:
                error = CalDavAccess::certificateRefusedText();
                break;
            case CalDavAccess::CertificateReview::NotNeeded:
                break;
            }
        }
        // The calendar stays exactly as it was, syncing as before.
        QString reason = !error.isEmpty() ? error : tr("HTTP %1").arg(response.status);
        // "Connection refused." loses its last character here, so the sentence ends with one full
        // stop and not two.
        if (reason.endsWith(u'.'))
            reason.chop(1); // the message puts its own full stop after it
        DialogMessages::warning(this, tr("Could not delete on server"),
                                tr("\"%1\" could not be deleted on the server: %2.\n\nThe calendar still exists on the "
                                   "server and stays here; it keeps syncing.")
                                    .arg(name, reason));
    });
}

// The last step of each deletion except the one that keeps a tombstone. The login of a subscribed
// feed is kept under the calendar's id apart from the calendar row, so it has to be removed by a
// call of its own.
void ManageSourcesDialog::deleteCalendarLocally(const QString &calendarId)
{
    m_parts.calendars->hardDelete(calendarId);
    FeedLogin::remove(calendarId);
}

// Removes the account from this device without sending anything to its server. The calendars go
// first and the account after them.
void ManageSourcesDialog::removeAccount(const QString &accountId)
{
    const auto account = m_parts.accounts->getById(accountId);
    if (!account)
        return;
    // Read before the question: the number the user is shown and the calendars deleted afterwards
    // come from the same list.
    const QList<Calendar> calendars = m_parts.calendars->getForAccount(accountId);
    const auto answer = askQuestion(this, tr("Remove account?"),
                                    tr("Remove \"%1\" and its %n calendar(s)? Events from this account will be deleted "
                                       "from this device. Server data (if any) is left untouched.",
                                       nullptr, int(calendars.size()))
                                        .arg(account->name),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // The second dialog opens only after a Yes in the first, and failing either one leaves the
    // account as it is.
    if (answer != QMessageBox::Yes || !confirmByTyping(this, account->name))
        return;
    // Goes through deleteCalendarLocally() for each calendar, so that the feed logins are removed
    // along with the rows.
    for (const Calendar &calendar : calendars)
        deleteCalendarLocally(calendar.id);
    // The account's secrets, the hosts confirmed for it and a move held for it go with it.
    m_parts.accountWriter->remove(accountId);
}

// The state of one sign-in flow of the Calendar Accounts dialog, shared by its steps.
struct OAuthSignInFlow
{
    QString accountId;  // empty: a new account
    // Guarded, because the progress dialog belongs to the accounts dialog and is also deleted by
    // closeProgress(), while callbacks may keep the flow alive for longer.
    QPointer<OAuthProgressDialog> progress;
    // Set when the user closes the progress dialog. An answer already on its way may still arrive,
    // so the steps test this before they pass a result on or show a warning.
    bool cancelled = false;
    // Replaced as the flow moves on: first it cancels the browser sign-in, later it deletes the
    // client that lists the calendars.
    std::function<void()> cancelStep;  // stops the step that runs now

    // Closes with accept() and not reject(), because the rejected signal is what marks the flow as
    // cancelled. Calling it again after the dialog has been deleted does nothing.
    void closeProgress()
    {
        if (progress) {
            progress->accept();
            progress->deleteLater();
        }
    }
};

namespace {

// Starts the browser sign-in of `Service` (Google::AuthService, Microsoft::AuthService) under
// the progress dialog; `succeeded` gets the result unless the flow was cancelled.
template<class Service>
void startSignIn(QWidget *dialog, const OAuthClient &client, const std::shared_ptr<OAuthSignInFlow> &flow,
                 const QString &providerName, const QString &failureTitle,
                 std::function<void(const OAuthSignInResult &)> succeeded)
{
    // A child of the accounts dialog, so it cannot outlive it; both result handlers also delete it
    // as soon as the sign-in has ended.
    auto *service = new Service(client, dialog);
    flow->progress = new OAuthProgressDialog(providerName, dialog);
    // The user may cancel later, when the service has been deleted; the guard then turns the call
    // into nothing.
    QPointer<Service> guard(service);
    flow->cancelStep = [guard] {
        if (guard)
            guard->cancelSignIn();
    };
    // Covers all ways of dismissing the progress dialog. The flag is set before the step is
    // stopped, so a failure reported during the stop is already recognised as a cancellation.
    QObject::connect(flow->progress, &QDialog::rejected, dialog, [flow] {
        flow->cancelled = true;
        if (flow->cancelStep)
            flow->cancelStep();
    });
    QObject::connect(service, &Service::signInFailed, dialog, [dialog, service, flow, failureTitle](const QString &reason) {
        flow->closeProgress();
        service->deleteLater();
        // A cancellation also arrives as a failure. It is recognised by the flag, or by the word
        // in the reason when the cancelling happened elsewhere, and ends without a warning.
        if (flow->cancelled || reason.contains(QLatin1String("cancelled"), Qt::CaseInsensitive))
            return;
        DialogMessages::warning(dialog, failureTitle, reason);
    });
    QObject::connect(service, &Service::signInSucceeded, dialog, [service, flow, succeeded](const OAuthSignInResult &result) {
        service->deleteLater();
        if (flow->cancelled) {
            flow->closeProgress();
            return;
        }
        // The progress dialog stays open here, since listCalendars() goes on using it with a new
        // status text.
        succeeded(result);
    });
    // Shown without blocking, and all connections are in place before the start, so a failure
    // reported immediately is handled and finds a dialog to close.
    flow->progress->show();
    service->startSignIn();
}

// Lists the calendars with `Client` (Google::CalendarClient, Microsoft::CalendarClient) and the
// signed-in access token; `listed` gets them unless the flow was cancelled.
template<class Client, class Discovered>
void listCalendars(QWidget *dialog, const QUrl &apiBase, const QString &accessToken,
                   const std::shared_ptr<OAuthSignInFlow> &flow, const QString &statusText,
                   const QString &failureTitle, std::function<void(const QList<Discovered> &)> listed)
{
    // Reuses the dialog of the sign-in step, so the user sees one window for the whole flow and
    // can cancel in either step.
    if (flow->progress)
        flow->progress->setStatusText(statusText);
    auto *client = new Client(apiBase, dialog);
    client->accessToken = accessToken;
    QPointer<Client> guard(client);
    // From now on, cancelling deletes the client, and with it the connections that would have
    // delivered the list.
    flow->cancelStep = [guard] {
        if (guard)
            guard->deleteLater();
    };
    QObject::connect(client, &Client::requestFailed, dialog, [dialog, client, flow, failureTitle](const QString &reason) {
        flow->closeProgress();
        client->deleteLater();
        if (!flow->cancelled)
            DialogMessages::warning(dialog, failureTitle, reason);
    });
    QObject::connect(client, &Client::calendarsListed, dialog, [client, flow, listed](const QList<Discovered> &calendars) {
        // The progress dialog is closed before the list is handed on, because the import may open
        // message boxes of its own.
        flow->closeProgress();
        client->deleteLater();
        if (!flow->cancelled)
            listed(calendars);
    });
    client->listCalendars();
}

} // namespace

// An empty id makes a new account, otherwise the result is for the account with that id. The steps
// are startSignIn(), listGoogleCalendars(), importGoogleCalendars() and importEnded().
void ManageSourcesDialog::signInGoogle(const QString &accountId)
{
    // Each attempt gets its own flow, so cancelling an earlier one cannot affect this one. The
    // callbacks hold shared pointers to it, which keep it alive after this method returns.
    auto flow = std::make_shared<OAuthSignInFlow>();
    flow->accountId = accountId;
    startSignIn<Google::AuthService>(
        this, m_parts.googleSync.oauth, flow, tr("Google"), tr("Google sign-in failed"),
        [this, flow](const OAuthSignInResult &result) { listGoogleCalendars(result, flow); });
}

// The same steps as signInGoogle() with Microsoft's service and client; a change to one path
// usually belongs in the other too.
void ManageSourcesDialog::signInMicrosoft(const QString &accountId)
{
    auto flow = std::make_shared<OAuthSignInFlow>();
    flow->accountId = accountId;
    startSignIn<Microsoft::AuthService>(
        this, m_parts.microsoftSync.oauth, flow, tr("Microsoft"), tr("Microsoft sign-in failed"),
        [this, flow](const OAuthSignInResult &result) { listMicrosoftCalendars(result, flow); });
}

// The sign-in result is copied into the callback, because its tokens are handed to the import only
// after the calendars have been listed. If the listing fails or is cancelled, they go no further.
void ManageSourcesDialog::listGoogleCalendars(const OAuthSignInResult &result,
                                              const std::shared_ptr<OAuthSignInFlow> &flow)
{
    listCalendars<Google::CalendarClient, Google::DiscoveredCalendar>(
        this, m_parts.googleSync.apiBase, result.accessToken, flow, tr("Importing calendars from Google…"),
        tr("Google import failed"), [this, result, flow](const QList<Google::DiscoveredCalendar> &calendars) {
            importGoogleCalendars(calendars, result, flow->accountId);
        });
}

void ManageSourcesDialog::listMicrosoftCalendars(const OAuthSignInResult &result,
                                                 const std::shared_ptr<OAuthSignInFlow> &flow)
{
    listCalendars<Microsoft::CalendarClient, Microsoft::DiscoveredCalendar>(
        this, m_parts.microsoftSync.apiBase, result.accessToken, flow, tr("Importing calendars from Microsoft…"),
        tr("Microsoft import failed"), [this, result, flow](const QList<Microsoft::DiscoveredCalendar> &calendars) {
            importMicrosoftCalendars(calendars, result, flow->accountId);
        });
}

// Translates Google's calendars into the form shared by both providers, so that importSignIn()
// needs no code for either one.
void ManageSourcesDialog::importGoogleCalendars(const QList<Google::DiscoveredCalendar> &calendars,
                                                const OAuthSignInResult &result, const QString &accountId)
{
    // With nothing to import the flow ends here: no account is added and the tokens are not passed
    // on.
    if (calendars.isEmpty()) {
        DialogMessages::information(this, tr("No calendars"), tr("Google reports no calendars on this account."));
        return;
    }
    // Filled by position, so the values must keep the order of the struct's fields. The empty
    // braces at the end are the calendar list, which the loop fills.
    ProviderSignIn signIn{AccountKind::Google, Google::AuthService::tokensKey(QString()), result.email, result.name,
                          QString(), QStringLiteral("#EA4335"),
                          OAuthTokens{result.accessToken, result.refreshToken, result.expiresAt}, {}};
    for (const Google::DiscoveredCalendar &calendar : calendars) {
        // Only owner and writer allow changes. A calendar with the role "reader", or with a role
        // not known here, is imported as read-only.
        const bool writable = calendar.accessRole == u"owner" || calendar.accessRole == u"writer";
        signIn.calendars.append(ProviderCalendar{calendar.id, calendar.summary, calendar.description, true,
                                                 calendar.backgroundColor, calendar.backgroundColor,
                                                 !writable, calendar.primary});
    }
    importSignIn(signIn, accountId, QStringLiteral("Google"));
}

// The Microsoft counterpart of importGoogleCalendars(), with the same early end for an empty list.
void ManageSourcesDialog::importMicrosoftCalendars(const QList<Microsoft::DiscoveredCalendar> &calendars,
                                                   const OAuthSignInResult &result, const QString &accountId)
{
    if (calendars.isEmpty()) {
        DialogMessages::information(this, tr("No calendars"), tr("Microsoft reports no calendars on this account."));
        return;
    }
    ProviderSignIn signIn{AccountKind::Microsoft, Microsoft::AuthService::tokensKey(QString()), result.email,
                          result.name, tr("Microsoft Account"), QStringLiteral("#0078D4"),
                          OAuthTokens{result.accessToken, result.refreshToken, result.expiresAt}, {}};
    for (const Microsoft::DiscoveredCalendar &calendar : calendars) {
        // The provider reports whether a calendar can be edited, while ProviderCalendar stores
        // whether it is read-only, hence the negation. No description is taken over, so that field
        // stays empty.
        signIn.calendars.append(ProviderCalendar{calendar.id, calendar.name, QString(), false, calendar.color,
                                                 calendar.color, !calendar.canEdit, calendar.isDefaultCalendar});
    }
    importSignIn(signIn, accountId, QStringLiteral("Microsoft"));
}

// Hands the sign-in to the shared import and reports the outcome through importEnded(). The
// callback keeps a copy of `signIn`, because the message about a wrong user names its address.
void ManageSourcesDialog::importSignIn(const ProviderSignIn &signIn, const QString &accountId, const QString &providerName)
{
    importProviderAccount(this, ProviderImportParts{m_parts.accounts, m_parts.calendars, m_parts.providerTokens},
                          accountId, signIn, [this, signIn, providerName](const ProviderImportResult &result) {
        importEnded(signIn, result, providerName);
    });
}

// Turns the outcome of an import into a message.
void ManageSourcesDialog::importEnded(const ProviderSignIn &signIn, const ProviderImportResult &result,
                                      const QString &providerName)
{
    // Compares with the untranslated name that importGoogleCalendars() passes. Any other text gets
    // the Microsoft messages, so a third provider would need its own case here.
    const bool google = providerName == u"Google";
    switch (result.outcome) {
    // Success needs no message, since the new rows appear through the repository signals.
    case ProviderImportResult::Outcome::Imported:
        return;
    // The user signed in with a different identity than the one the existing account belongs to,
    // so the message names both.
    case ProviderImportResult::Outcome::OtherIdentity:
        DialogMessages::warning(this, google ? tr("Google sign-in failed") : tr("Microsoft sign-in failed"),
                                tr("You signed in as %1, but this account belongs to %2.")
                                    .arg(signIn.email, result.accountUser));
        return;
    case ProviderImportResult::Outcome::TokensRefused:
        DialogMessages::warning(this, google ? tr("Google sign-in failed") : tr("Microsoft sign-in failed"),
                                tr("The system keyring refused to store the sign-in, so nothing was added. Unlock "
                                   "or set up the keyring and try again."));
        return;
    case ProviderImportResult::Outcome::AccountGone:
        DialogMessages::critical(this, tr("Database Error"),
                                 tr("The account row this sign-in was bound to no longer exists."));
        return;
    case ProviderImportResult::Outcome::AccountNotSaved:
        DialogMessages::critical(this, tr("Database Error"),
                                 google ? tr("Could not save the Google account row.")
                                        : tr("Could not save the Microsoft account row."));
        return;
    }
}

// Opens the sharing dialog, first moving the calendar to the Velmora service if it is not there
// yet. The checks run from the general to the particular: signed in, account confirmed, no move
// already running, calendar still present.
void ManageSourcesDialog::shareCalendar(const QString &calendarId)
{
    VelAccount::Client *client = m_parts.accountClient;
    if (!client || !client->isAuthenticated()) {
        DialogMessages::information(this, tr("Share Calendar"), tr("Sign in to Velmora to share calendars."));
        return;
    }
    // The callback may be unset, and then nothing needs to be confirmed.
    if (m_parts.isServiceUserConfirmed && !m_parts.isServiceUserConfirmed()) {
        DialogMessages::information(this, tr("Share Calendar"),
                                    tr("Answer which Velmora account this device uses before sharing calendars."));
        return;
    }
    // A second "Share…" during a running move would start another move of the same calendar, so it
    // is ignored.
    if (m_preparing.contains(calendarId))
        return;
    const std::optional<Calendar> calendar = m_parts.calendars->getById(calendarId);
    if (!calendar)
        return;
    // This scheme marks a calendar that already lives on the service and can be shared straight
    // away. Any other address, or none, leads to the upgrade below.
    if (calendar->url.startsWith(QLatin1String("velmora://"))) {
        openShareDialog(*calendar);
        return;
    }

    CloudSyncStores stores;
    stores.accounts = m_parts.accounts;
    stores.calendars = m_parts.calendars;
    stores.events = m_parts.events;
    stores.tasks = m_parts.tasks;
    auto *upgrade = new Velmora::CalendarUpgradeService(stores, client->syncApi(), this);
    // The calendar is read again because the upgrade gives it a new address, and openShareDialog()
    // takes the server's calendar id from that address. The copy loaded above still has the old
    // one.
    connect(upgrade, &Velmora::CalendarUpgradeService::upgradeCompleted, this, [this, upgrade, calendarId] {
        upgrade->deleteLater();
        endPreparing(calendarId);
        // Emitted from here on the repository's behalf, so that its other listeners take notice of
        // the moved calendar as well.
        emit m_parts.calendars->calendarsChanged();
        if (const std::optional<Calendar> moved = m_parts.calendars->getById(calendarId))
            openShareDialog(*moved);
    });
    connect(upgrade, &Velmora::CalendarUpgradeService::upgradeFailed, this,
            [this, upgrade, calendarId](const QString &, const QString &reason) {
                upgrade->deleteLater();
                endPreparing(calendarId);
                DialogMessages::warning(this, tr("Couldn't prepare calendar"), reason);
            });
    // The entry and the cursor are set before the upgrade starts, so a result that arrives at once
    // finds them in endPreparing(). Each entry in m_preparing stands for one override cursor.
    m_preparing.insert(calendarId);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    reload();
    upgrade->upgradeCalendar(*calendar);
}

// Undoes what shareCalendar() set up before the move. remove() tells whether the entry was there,
// so a second call for the same calendar cannot take away a cursor that belongs to another move.
void ManageSourcesDialog::endPreparing(const QString &calendarId)
{
    if (!m_preparing.remove(calendarId))
        return;
    QApplication::restoreOverrideCursor();
    reload();
}

// Expects a calendar that is already on the service, because the server's id is read from its
// address. The window is opened without waiting, so this returns while it is still showing.
void ManageSourcesDialog::openShareDialog(const Calendar &calendar)
{
    VelAccount::Client *client = m_parts.accountClient;
    if (!client)
        return;
    // Belongs to the accounts dialog and not to the sharing dialog that uses it, so it stays until
    // the accounts dialog is destroyed.
    auto *backend = new Velmora::SharingBackend(client->syncApi(), this);
    VelAccount::ShareMembersDialog::Texts texts;
    texts.windowTitle = tr("Share Calendar");
    texts.heading = tr("Sharing: %1").arg(calendar.name);
    texts.intro = tr("People you share with see the same events and changes you do. Sharing doesn't merge "
                     "calendars; they keep their own calendar list.");
    texts.sharedWithTitle = tr("Shared with");
    texts.addPeopleTitle = tr("Add people");
    texts.emptyText = tr("Not shared with anyone yet.");
    texts.noGroupText = tr("Add family members or teammates to your Velmora group first, then come back here to "
                           "share calendars with them.");
    texts.allHaveAccessText = tr("Everyone in your group already has access");
    texts.shareButton = tr("Share");
    texts.removeButton = tr("Remove access");
    texts.closeButton = tr("Close");
    texts.defaultRole = QStringLiteral("member");
    texts.shareFailedTitle = tr("Couldn't share calendar");
    texts.removeFailedTitle = tr("Couldn't remove person");
    texts.removeConfirmTitle = tr("Stop sharing?");
    // The %1 is left open for the sharing dialog, as the person is not known yet; the heading
    // above is filled in at once.
    texts.removeConfirmText = tr("%1 will no longer see this calendar's events on any of their devices. Continue?");

    auto *dialog = new VelAccount::ShareMembersDialog(client->accountClient(), backend,
                                                      serverCalendarId(calendar.url), texts, this);
    // The dialog is on the heap and nothing waits for its end, so it deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Connected only when there is a sync to start, so the lambda can call it without a test of
    // its own.
    if (m_syncNow)
        connect(dialog, &VelAccount::ShareMembersDialog::sharingChanged, this, [this] { m_syncNow(); });
    dialog->show();
}
