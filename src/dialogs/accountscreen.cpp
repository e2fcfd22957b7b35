/*
 * Shows the account page of the application: a side list switches between five scrolling pages,
 * with a shared status line below them for the result of an action. The constructor builds the
 * pages empty and fetches nothing, so the data appears once refreshAll or a single refresh method
 * has run. Group, devices and sessions are drawn anew from each reply: a fresh content widget is
 * filled off the page and then swapped in by replaceContent. An action prompts or asks where
 * needed, sends its request, reports in the status line or a notice and usually refreshes the page
 * it changed. Replies may arrive after the screen is gone, so the callbacks hold a QPointer and
 * check it first.
 */
#include "dialogs/accountscreen.h"

#include "account/accountclient.h"
#include "account/authclient.h"
#include "account/client.h"
#include "account/plainmessages.h"
#include "model/datetexts.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace VelAccount {

namespace {

// Longest piece of a user agent that clientLine shows before it cuts the text.
constexpr int userAgentLength = 60;
const QString middleDot = QStringLiteral("  \u00B7  ");

// A font `delta` points from `font`'s size, never below `minimum` points.
QFont resized(QFont font, int delta, int minimum = 7)
{
    // pointSize() is -1 for a font whose size was set in pixels; such a font is returned
    // unchanged, as there is no point size to shift. With the default minimum and a delta of -1, 9
    // points become 8, and 7 points stay at 7.
    if (font.pointSize() > 0)
        font.setPointSize(qMax(minimum, font.pointSize() + delta));
    return font;
}

// Takes the font by value, as resized does, so the two can be nested and the caller's font stays
// as it was until the result is set on a widget.
QFont weighted(QFont font, QFont::Weight weight)
{
    font.setWeight(weight);
    return font;
}

// A label showing `text` as typed, whatever it holds; a text too long for the window is cut
// at its edge rather than widening the page.
QLabel *plainLabel(const QString &text, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // An explicit minimum width overrides the label's own minimum size hint, which for unwrapped
    // text is as wide as the text. Without it one long name would force its page wider than the
    // scroll area, which has its horizontal scroll bar switched off.
    label->setMinimumWidth(1);
    return label;
}

// Gives the label the application's placeholder colour by way of the palette rather than a style
// sheet. All three colour groups are set, so the text keeps the same shade when the window loses
// focus or the label is disabled. The colour is read at the time of the call.
void makeMuted(QLabel *label)
{
    QPalette palette = label->palette();
    const QColor muted = QApplication::palette().color(QPalette::PlaceholderText);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, muted);
    label->setPalette(palette);
}

// Works from the label's current font, so a second call would shrink it by another point, down to
// the minimum in resized.
void makeSmall(QLabel *label)
{
    label->setFont(resized(label->font(), -1));
}

void makeMedium(QLabel *label)
{
    label->setFont(weighted(label->font(), QFont::Medium));
}

// Gives the "#rrggbb" form that the style sheet needs; an alpha value in the palette colour is
// dropped.
QString hex(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

// The side list's style sheet from the palette: light windows (lightness 128 and up) get a
// slightly darker list, dark ones a lighter one.
QString sideListStyleSheet(const QPalette &palette)
{
    const QColor window = palette.color(QPalette::Window);
    const bool dark = window.lightness() < 128;
    const QColor alternate = palette.color(QPalette::AlternateBase);
    // The palette's alternate base colour wins when it is valid; the shades made from the window
    // colour are only the fallback. QColor::lighter with a factor below 100 darkens, so
    // lighter(97) gives a slightly darker background for a light window.
    const QColor background = alternate.isValid() ? alternate : (dark ? window.lighter(115) : window.lighter(97));
    const QColor hover = dark ? window.lighter(135) : window.darker(105);
    return QStringLiteral("QListWidget {  background: %1; border: none; padding: 12px 8px;}"
                          "QListWidget::item {  padding: 8px 12px; border-radius: 6px;}"
                          "QListWidget::item:hover { background: %2; }"
                          "QListWidget::item:selected { background: %3; color: %4; }")
        .arg(hex(background), hex(hover), hex(palette.color(QPalette::Highlight)),
             hex(palette.color(QPalette::HighlightedText)));
}

// The row has no parent yet: the caller must add it to a layout, which then owns it. The right
// margin stays 0, so buttons after a stretch line up with the edge of the page.
QHBoxLayout *indentedRow(int left, int top = 0, int bottom = 0)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(left, top, 0, bottom);
    return row;
}

// Turns a session's user agent into one short line. A text of exactly 60 characters is shown
// whole; one of 61 is cut to its first 60 and gets three dots, so it ends up 63 long.
QString clientLine(const QString &userAgent)
{
    if (userAgent.isEmpty())
        return QStringLiteral("Unknown client");
    if (userAgent.size() > userAgentLength)
        return userAgent.left(userAgentLength) + QStringLiteral("...");
    return userAgent;
}

// A single-line prompt; nullopt when it was cancelled.
std::optional<QString> prompt(QWidget *parent, const QString &title, const QString &label,
                              QLineEdit::EchoMode echo = QLineEdit::Normal, const QString &initial = {})
{
    // getText returns an empty string on cancel, which looks the same as an empty text that was
    // accepted. The flag keeps the two apart, and callers that treat them alike merge them with
    // value_or.
    bool accepted = false;
    const QString text = QInputDialog::getText(parent, title, label, echo, initial, &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

} // namespace

// `client` must be usable already here: the Data & Privacy page asks it for the user's claims
// while it is being built. The screen only keeps the pointer and does not delete the client in its
// destructor.
AccountScreen::AccountScreen(Client *client, QWidget *parent)
    : QWidget(parent)
    , m_client(client)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_sideList = new QListWidget(this);
    m_sideList->setFixedWidth(180);
    m_sideList->setFrameShape(QFrame::NoFrame);
    m_sideList->setFocusPolicy(Qt::NoFocus);
    m_sideList->setSpacing(2);
    m_sideList->setStyleSheet(sideListStyleSheet(QApplication::palette()));
    m_sideList->addItems({QStringLiteral("Profile"), QStringLiteral("Group"), QStringLiteral("Devices"),
                          QStringLiteral("Security"), QStringLiteral("Data & Privacy")});

    // A page scrolls when its list is longer than the window, so that every row stays reachable.
    m_pages = new QStackedWidget(this);
    // The pages must come in the same order as the names in the side list, because the list's row
    // number is used directly as the page index: row 2 is "Devices" and opens the third page. To
    // add a page, insert it at the same place in both lists.
    for (QWidget *page : {createProfileTab(), createGroupTab(), createDevicesTab(), createSecurityTab(),
                          createPrivacyTab()}) {
        auto *scroll = new QScrollArea(m_pages);
        // Lets the page follow the width of the window while still growing taller than it; without
        // this the page would stay at its own size hint.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The page was made without a parent; the scroll area takes ownership of it here.
        scroll->setWidget(page);
        m_pages->addWidget(scroll);
    }
    // Connected before the first row is selected, so that selection already goes through the same
    // path as a click.
    connect(m_sideList, &QListWidget::currentRowChanged, m_pages, &QStackedWidget::setCurrentIndex);
    m_sideList->setCurrentRow(0);

    m_statusLine = new QLabel(this);
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    m_statusLine->setTextFormat(Qt::PlainText);
    // The height is fixed so that the pages above do not jump when a message appears or is
    // cleared.
    m_statusLine->setFixedHeight(24);
    m_statusLine->setFont(resized(m_statusLine->font(), -1));

    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(m_pages, 1);
    right->addWidget(m_statusLine);

    layout->addWidget(m_sideList);
    layout->addLayout(right, 1);
}

AccountScreen::~AccountScreen() = default;

// Starts four separate requests. Each one fills its own page from its own callback, so a failed
// one leaves the others alone. The Data & Privacy page is not among them, since it shows no
// fetched data.
void AccountScreen::refreshAll()
{
    refreshProfile();
    refreshGroup();
    refreshDevices();
    refreshSessions();
}

// Turns a moment into a rough age, rounding down: 59 seconds is "Active now", 3599 seconds is "59m
// ago", 90000 seconds is "1d ago" and 604799 seconds is "6d ago". From seven full days on, the
// local date is shown instead. `now` is a parameter so that all rows of a list are measured from
// the same moment.
QString AccountScreen::formatLastActive(const QDateTime &time, const QDateTime &now)
{
    // An invalid time has to be caught first, because secsTo gives 0 for it, which would read as
    // "Active now".
    if (!time.isValid())
        return QStringLiteral("Unknown");
    const qint64 seconds = time.secsTo(now);
    // Also true for a negative difference, so a time slightly ahead of this computer's clock
    // counts as active.
    if (seconds < 60)
        return QStringLiteral("Active now");
    if (seconds < 3600)
        return QStringLiteral("%1m ago").arg(seconds / 60);
    if (seconds < 86400)
        return QStringLiteral("%1h ago").arg(seconds / 3600);
    if (seconds < 604800)
        return QStringLiteral("%1d ago").arg(seconds / 86400);
    return localDateText(time.toLocalTime().date(), WeekdayForm::None, MonthForm::Short, true);
}

void AccountScreen::showError(const QString &text)
{
    showStatus(text, QStringLiteral("color: #C62828; padding: 4px;"), 4000);
}

void AccountScreen::showSuccess(const QString &text)
{
    showStatus(text, QStringLiteral("color: #2E7D32; padding: 4px;"), 3000);
}

// Shared by showError and showSuccess, so the style is set anew with every message. The label is
// the timer's context object: if the screen is destroyed before the time is up, the timer's call
// is dropped.
void AccountScreen::showStatus(const QString &text, const QString &styleSheet, int milliseconds)
{
    m_statusLine->setStyleSheet(styleSheet);
    m_statusLine->setText(text);
    // Each message has its own timer, so a later message can be cleared by an earlier timer.
    QTimer::singleShot(milliseconds, m_statusLine, &QLabel::clear);
}

void AccountScreen::refreshProfile()
{
    // The screen can be destroyed while the request is out. The QPointer turns null when that
    // happens, and the callback returns before it touches a member. The other requests in this
    // class use the same guard.
    const QPointer<AccountScreen> self(this);
    m_client->authClient()->fetchCurrentUser([self](const User &user) {
        if (!self)
            return;
        self->m_displayNameLine->setText(user.displayName.isEmpty() ? QStringLiteral("(not set)") : user.displayName);
        self->m_emailLine->setText(user.email);
    });
}

void AccountScreen::refreshGroup()
{
    const QPointer<AccountScreen> self(this);
    m_client->accountClient()->getGroup([self](bool ok, const Group &group) {
        if (!self)
            return;
        // A failed load replaces the old list with the error text instead of leaving outdated rows
        // with working buttons on the page. The next successful refresh swaps the error out again.
        if (!ok) {
            self->replaceContent(Page::Group, self->loadFailedContent(QStringLiteral("Couldn't load your group.")));
            return;
        }
        // The new content is filled completely before it goes onto the page, so the old rows stay
        // visible until this point and no half-built list is shown.
        QWidget *content = self->newContent(8);
        self->fillGroup(content, group);
        self->replaceContent(Page::Group, content);
    });
}

void AccountScreen::refreshDevices()
{
    const QPointer<AccountScreen> self(this);
    m_client->accountClient()->getDevices([self](bool ok, const QList<Device> &devices) {
        if (!self)
            return;
        if (!ok) {
            self->replaceContent(Page::Devices, self->loadFailedContent(QStringLiteral("Couldn't load devices.")));
            return;
        }
        QWidget *content = self->newContent(4);
        self->fillDevices(content, devices);
        self->replaceContent(Page::Devices, content);
    });
}

void AccountScreen::refreshSessions()
{
    const QPointer<AccountScreen> self(this);
    m_client->authClient()->listSessions([self](bool ok, const QList<Session> &sessions) {
        if (!self)
            return;
        if (!ok) {
            self->replaceContent(Page::Security, self->loadFailedContent(QStringLiteral("Couldn't load sessions.")));
            return;
        }
        QWidget *content = self->newContent(8);
        self->fillSessions(content, sessions);
        self->replaceContent(Page::Security, content);
    });
}

// Makes the frame common to all five pages and hands its layout back through `layout`. The title
// takes index 0 and the spacing below it index 1, so whatever a page adds next lands at index 2;
// replaceContent relies on that number.
QWidget *AccountScreen::createPage(const QString &title, QVBoxLayout **layout)
{
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(24, 24, 24, 24);
    pageLayout->setSpacing(8);
    auto *titleLabel = new QLabel(title, page);
    titleLabel->setFont(weighted(resized(titleLabel->font(), 4), QFont::DemiBold));
    pageLayout->addWidget(titleLabel);
    pageLayout->addSpacing(12);
    *layout = pageLayout;
    return page;
}

// The title goes through plainLabel because it can be text from outside the program: fillGroup
// passes the group's name, which must not be read as rich text. An empty subtitle adds no label
// and so leaves no gap.
QWidget *AccountScreen::createSectionHeader(const QString &title, const QString &subtitle)
{
    auto *header = new QWidget;
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 8);
    auto *titleLabel = plainLabel(title, header);
    titleLabel->setFont(weighted(resized(titleLabel->font(), 1), QFont::Medium));
    layout->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto *subtitleLabel = plainLabel(subtitle, header);
        subtitleLabel->setWordWrap(true);
        makeMuted(subtitleLabel);
        subtitleLabel->setFont(resized(subtitleLabel->font(), -2));
        layout->addWidget(subtitleLabel);
    }
    return header;
}

QFrame *AccountScreen::createSeparator()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Makes the widget that a refresh fills and replaceContent then puts on the page. It has no parent
// until that swap, so it must be handed on. The fill methods cast its layout to QVBoxLayout, so
// the layout type here has to stay in step with them.
QWidget *AccountScreen::newContent(int spacing)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return content;
}

// Swaps the changing part of a page and takes over `content`. `current` points at the member that
// holds the page's content widget, so one piece of code serves all three pages. That member must
// not be null, which is why the create methods put an empty widget on the page first.
void AccountScreen::replaceContent(Page page, QWidget *content)
{
    QVBoxLayout *layout = nullptr;
    QWidget **current = nullptr;
    switch (page) {
    case Page::Group:
        layout = m_groupLayout;
        current = &m_groupContent;
        break;
    case Page::Devices:
        layout = m_devicesLayout;
        current = &m_devicesContent;
        break;
    case Page::Security:
        layout = m_securityLayout;
        current = &m_securityContent;
        break;
    }
    // The old content may hold the button whose action is still running (a reply can arrive
    // while its question is open), so it goes later; it leaves the page at once.
    layout->removeWidget(*current);
    (*current)->hide();
    (*current)->deleteLater();
    *current = content;
    // Index 2 is the place after the title and its spacing. Taking the old content out moved the
    // closing stretch from index 3 to 2; inserting here pushes it back to 3, so the content stays
    // at the top of the page. Appending instead would put the content below the stretch.
    layout->insertWidget(2, content);
}

// Returns a widget of the same kind as newContent, so callers can pass it to replaceContent just
// like a filled list.
QWidget *AccountScreen::loadFailedContent(const QString &text)
{
    QWidget *content = newContent(8);
    auto *label = plainLabel(text, content);
    label->setStyleSheet(QStringLiteral("color: #C62828;"));
    label->setContentsMargins(12, 0, 0, 0);
    content->layout()->addWidget(label);
    return content;
}

// ---- Profile and Data & Privacy ----

QWidget *AccountScreen::createProfileTab()
{
    // Both text lines start empty and are filled by refreshProfile. This page is never swapped
    // out, so its labels and buttons can be kept in members and updated in place.
    QVBoxLayout *layout = nullptr;
    QWidget *page = createPage(QStringLiteral("Profile"), &layout);
    layout->addWidget(createSectionHeader(QStringLiteral("Personal Information"), {}));

    auto *lines = new QVBoxLayout;
    lines->setContentsMargins(12, 0, 0, 0);
    lines->setSpacing(6);
    m_displayNameLine = plainLabel({}, page);
    m_emailLine = plainLabel({}, page);
    makeMuted(m_emailLine);
    lines->addWidget(m_displayNameLine);
    lines->addWidget(m_emailLine);
    layout->addLayout(lines);
    layout->addSpacing(8);

    QHBoxLayout *nameRow = indentedRow(12);
    m_editNameButton = new QPushButton(QStringLiteral("Edit Display Name"), page);
    auto *signOut = new QPushButton(QStringLiteral("Sign Out"), page);
    nameRow->addWidget(m_editNameButton);
    nameRow->addStretch();
    nameRow->addWidget(signOut);
    layout->addLayout(nameRow);
    connect(m_editNameButton, &QPushButton::clicked, this, &AccountScreen::editDisplayName);
    // Signing out is left to whoever is connected to logoutRequested; the screen only passes the
    // click on. deleteAccount ends with the same signal.
    connect(signOut, &QPushButton::clicked, this, &AccountScreen::logoutRequested);

    layout->addSpacing(16);
    layout->addWidget(createSeparator());
    layout->addSpacing(8);
    layout->addWidget(createSectionHeader(QStringLiteral("Password"), QStringLiteral("Change your account password.")));
    QHBoxLayout *passwordRow = indentedRow(12);
    m_changePasswordButton = new QPushButton(QStringLiteral("Change Password"), page);
    passwordRow->addWidget(m_changePasswordButton);
    passwordRow->addStretch();
    layout->addLayout(passwordRow);
    connect(m_changePasswordButton, &QPushButton::clicked, this, &AccountScreen::changePassword);
    layout->addStretch();
    return page;
}

QWidget *AccountScreen::createPrivacyTab()
{
    QVBoxLayout *layout = nullptr;
    QWidget *page = createPage(QStringLiteral("Data & Privacy"), &layout);
    layout->addWidget(createSectionHeader(
        QStringLiteral("Danger Zone"), QStringLiteral("Permanently delete your account. This cannot be undone after 30 days.")));

    // Read once, while the page is built. An owner gets a disabled button and a note that gives
    // the reason.
    const bool isOwner = m_client->claims().isOwner();
    auto *deleteButton = new QPushButton(QStringLiteral("Delete Account"), page);
    deleteButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: #C62828; border: none;  border-radius: 4px; padding: 6px 16px; "
        "font-weight: 600; }QPushButton:hover { background: #B71C1C; }QPushButton:disabled { background: #666; }"));
    if (isOwner) {
        deleteButton->setEnabled(false);
        auto *note = plainLabel(QStringLiteral("You are the group owner. Transfer ownership or remove all members "
                                               "before deleting your account."),
                                page);
        note->setWordWrap(true);
        makeMuted(note);
        makeSmall(note);
        note->setContentsMargins(12, 0, 0, 0);
        layout->addWidget(note);
    }
    QHBoxLayout *row = indentedRow(12);
    row->addWidget(deleteButton);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    connect(deleteButton, &QPushButton::clicked, this, &AccountScreen::deleteAccount);
    return page;
}

void AccountScreen::editDisplayName()
{
    const std::optional<QString> entered = prompt(this, QStringLiteral("Edit Display Name"),
                                                  QStringLiteral("Display name:"), QLineEdit::Normal,
                                                  m_displayNameLine->text());
    // Cancelling, an empty text and a text of spaces all end up empty here and leave the name
    // unchanged without a message.
    const QString name = entered.value_or(QString()).trimmed();
    if (name.isEmpty())
        return;
    // Disabled until the reply arrives, so a second request cannot be started by a click in the
    // meantime. The callback enables it again before it looks at the result, so a failure does not
    // leave it locked.
    m_editNameButton->setEnabled(false);
    const QPointer<AccountScreen> self(this);
    m_client->authClient()->updateProfile(name, [self](const User &user) {
        if (!self)
            return;
        self->m_editNameButton->setEnabled(true);
        // A user without an id is how this request reports failure. On success the name from the
        // reply is shown rather than the typed one.
        if (user.id.isEmpty()) {
            self->showError(QStringLiteral("Failed to update profile."));
            return;
        }
        self->m_displayNameLine->setText(user.displayName);
        self->showSuccess(QStringLiteral("Display name updated."));
    });
}

// Three prompts in a row, and nothing is sent until all of them have passed. The entries are not
// trimmed, unlike names and codes elsewhere in this class, because a space can be part of a
// password.
void AccountScreen::changePassword()
{
    const QString title = QStringLiteral("Change Password");
    const std::optional<QString> current = prompt(this, title, QStringLiteral("Current password:"), QLineEdit::Password);
    if (!current || current->isEmpty())
        return;
    const std::optional<QString> next =
        prompt(this, title, QStringLiteral("New password (min 8 characters):"), QLineEdit::Password);
    if (!next || next->isEmpty())
        return;
    // Checked before the confirmation prompt, so a password that is too short need not be typed
    // twice. Seven characters are turned down, eight pass.
    if (next->size() < 8) {
        showError(QStringLiteral("Password must be at least 8 characters."));
        return;
    }
    const std::optional<QString> confirmed = prompt(this, title, QStringLiteral("Confirm new password:"), QLineEdit::Password);
    if (!confirmed || *confirmed != *next) {
        showError(QStringLiteral("Passwords do not match."));
        return;
    }
    m_changePasswordButton->setEnabled(false);
    const QPointer<AccountScreen> self(this);
    m_client->authClient()->changePassword(*current, *next, [self](bool ok) {
        if (!self)
            return;
        self->m_changePasswordButton->setEnabled(true);
        if (ok)
            self->showSuccess(QStringLiteral("Password changed."));
        else
            self->showError(QStringLiteral("Failed to change password."));
    });
}

void AccountScreen::deleteAccount()
{
    const std::optional<QString> word = prompt(
        this, QStringLiteral("Delete Account"),
        QStringLiteral("This will schedule your account for permanent deletion after 30 days.\n\nType DELETE to confirm:"));
    // The match is exact: "delete" or "DELETE " with a space ends the action silently. A cancelled
    // prompt is nullopt, which is unequal to any string, so it ends here too.
    if (word != QStringLiteral("DELETE"))
        return;
    const QPointer<AccountScreen> self(this);
    m_client->accountClient()->deleteAccount([self](bool ok) {
        if (!self)
            return;
        if (!ok) {
            self->showError(QStringLiteral("Failed to delete account."));
            return;
        }
        PlainMessages::inform(self, QStringLiteral("Account Scheduled for Deletion"),
                              QStringLiteral("Your account will be permanently deleted in 30 days. You can recover "
                                             "it by signing in before then."));
        // Checked a second time because the screen may have been destroyed while the notice was
        // open.
        if (self)
            emit self->logoutRequested();
    });
}

// ---- Group ----

QWidget *AccountScreen::createGroupTab()
{
    // The empty widget stands in until the first reply, so replaceContent has something to take
    // out. The stretch after it keeps the content at the top. The Devices and Security pages are
    // set up the same way.
    QWidget *page = createPage(QStringLiteral("Group"), &m_groupLayout);
    m_groupContent = new QWidget(page);
    m_groupLayout->addWidget(m_groupContent);
    m_groupLayout->addStretch();
    return page;
}

void AccountScreen::fillGroup(QWidget *content, const Group &group)
{
    // Holds only for a widget from newContent, whose layout is a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(content->layout());
    // A reply can succeed without there being a group; the empty id marks that case, and the page
    // then offers only the way to join one.
    if (group.id.isEmpty()) {
        layout->addWidget(createSectionHeader(
            QStringLiteral("No Group"),
            QStringLiteral("You're not part of a group. The group owner can invite you, or you can join with an "
                           "invite code.")));
        auto *row = new QHBoxLayout;
        auto *join = new QPushButton(QStringLiteral("Join with Invite Code"), content);
        connect(join, &QPushButton::clicked, this, &AccountScreen::joinGroup);
        row->addWidget(join);
        row->addStretch();
        layout->addLayout(row);
        return;
    }

    layout->addWidget(createSectionHeader(
        group.name, QStringLiteral("%1 of %2 seats used").arg(group.members.size()).arg(group.maxSeats)));
    layout->addSpacing(4);
    auto *membersLabel = new QLabel(QStringLiteral("Members"), content);
    makeMedium(membersLabel);
    layout->addWidget(membersLabel);

    // Decides what the signed-in user may do and comes from the client's claims, while the badge
    // on each row comes from the role in the group data. The two answer different questions and
    // are read separately.
    const bool isOwner = m_client->claims().isOwner();
    for (const GroupMember &member : group.members) {
        auto *row = new QWidget(content);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(12, 6, 0, 6);
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        // The email stands in for a missing display name. The second line is then left out,
        // because it would only repeat the first.
        const QString name = member.displayName.isEmpty() ? member.email : member.displayName;
        auto *nameLabel = plainLabel(name, row);
        makeMedium(nameLabel);
        column->addWidget(nameLabel);
        if (!member.email.isEmpty() && member.email != name) {
            auto *email = plainLabel(member.email, row);
            makeMuted(email);
            makeSmall(email);
            column->addWidget(email);
        }
        rowLayout->addLayout(column);
        rowLayout->addStretch();
        const bool memberIsOwner = member.role == QLatin1String("owner");
        // The owner's row gets the badge in place of a button, so an owner is not offered to
        // remove themselves. Other rows have a Remove button only when the signed-in user is the
        // owner.
        if (memberIsOwner) {
            auto *badge = new QLabel(QStringLiteral("Owner"), row);
            badge->setFont(weighted(resized(badge->font(), -2), QFont::Medium));
            badge->setStyleSheet(QStringLiteral("color: #00897B;"));
            rowLayout->addWidget(badge);
        } else if (isOwner) {
            auto *remove = new QPushButton(QStringLiteral("Remove"), row);
            // Captures copies, since `member` refers to the reply's data, which need not outlive
            // this call, while the button can be clicked much later.
            connect(remove, &QPushButton::clicked, this, [this, member, name] { removeMember(member, name); });
            rowLayout->addWidget(remove);
        }
        layout->addWidget(row);
    }

    const auto addSeparatorBlock = [&] {
        layout->addSpacing(12);
        layout->addWidget(createSeparator());
        layout->addSpacing(4);
    };
    // Members who are not the owner get the Leave button and nothing more: the return keeps
    // pending invitations and the invite buttons for the owner, who in turn has no Leave button.
    if (!isOwner) {
        addSeparatorBlock();
        QHBoxLayout *row = indentedRow(12);
        auto *leave = new QPushButton(QStringLiteral("Leave Group"), content);
        connect(leave, &QPushButton::clicked, this, &AccountScreen::leaveGroup);
        row->addWidget(leave);
        row->addStretch();
        layout->addLayout(row);
        return;
    }

    if (!group.pendingInvitations.isEmpty()) {
        layout->addSpacing(8);
        layout->addWidget(createSeparator());
        layout->addSpacing(4);
        auto *pendingLabel = new QLabel(QStringLiteral("Pending Invitations"), content);
        makeMedium(pendingLabel);
        layout->addWidget(pendingLabel);
        for (const GroupInvitation &invitation : group.pendingInvitations) {
            QHBoxLayout *row = indentedRow(12, 4, 4);
            // An invitation made by code has no email address, so its code is what tells it apart
            // in the list.
            const QString text = invitation.invitedEmail.isEmpty()
                ? QStringLiteral("Invite code: %1").arg(invitation.inviteCode)
                : invitation.invitedEmail;
            row->addWidget(plainLabel(text, content));
            row->addStretch();
            auto *revoke = new QPushButton(QStringLiteral("Revoke"), content);
            const QString id = invitation.id;
            connect(revoke, &QPushButton::clicked, this, [this, id] { revokeInvitation(id); });
            row->addWidget(revoke);
            layout->addLayout(row);
        }
    }
    addSeparatorBlock();
    layout->addWidget(createSectionHeader(QStringLiteral("Invite Members"), {}));
    QHBoxLayout *row = indentedRow(12);
    row->setSpacing(8);
    auto *byEmail = new QPushButton(QStringLiteral("Invite by Email"), content);
    auto *code = new QPushButton(QStringLiteral("Generate Invite Code"), content);
    connect(byEmail, &QPushButton::clicked, this, &AccountScreen::inviteByEmail);
    connect(code, &QPushButton::clicked, this, &AccountScreen::generateInviteCode);
    row->addWidget(byEmail);
    row->addWidget(code);
    row->addStretch();
    layout->addLayout(row);
}

void AccountScreen::joinGroup()
{
    const QString code =
        prompt(this, QStringLiteral("Join Group"), QStringLiteral("Enter invite code:")).value_or(QString()).trimmed();
    if (code.isEmpty())
        return;
    const QPointer<AccountScreen> self(this);
    m_client->accountClient()->joinGroup(code, [self](bool ok) {
        if (!self)
            return;
        if (!ok) {
            self->showError(QStringLiteral("Invalid or expired invite code."));
            return;
        }
        self->showSuccess(QStringLiteral("Joined group."));
        // Refreshed only on success, as a refused code leaves the group page as it was.
        // inviteByEmail does the same.
        self->refreshGroup();
    });
}

void AccountScreen::inviteByEmail()
{
    const QString email =
        prompt(this, QStringLiteral("Invite by Email"), QStringLiteral("Email address:")).value_or(QString()).trimmed();
    if (email.isEmpty())
        return;
    const QPointer<AccountScreen> self(this);
    m_client->accountClient()->inviteByEmail(email, [self](const GroupInvitation &invitation) {
        if (!self)
            return;
        // The reply has no success flag; an invitation without an id means it failed.
        // generateInviteCode looks at the code instead, because the code is what it has to show.
        if (invitation.id.isEmpty()) {
            self->showError(QStringLiteral("Failed to send invitation."));
            return;
        }
        self->showSuccess(QStringLiteral("Invitation sent."));
        self->refreshGroup();
    });
}

void AccountScreen::generateInviteCode()
{
    const QPointer<AccountScreen> self(this);
    m_client->accountClient()->generateInviteCode([self](const GroupInvitation &invitation) {
        if (!self)
            return;
        if (invitation.inviteCode.isEmpty()) {
            self->showError(QStringLiteral("Failed to generate code."));
            return;
        }
        PlainMessages::inform(self, QStringLiteral("Invite Code"),
                              QStringLiteral("Share this code with the person you want to invite:\n\n%1")
                                  .arg(invitation.inviteCode));
        // The screen may have gone while the code was on display, so the pointer is checked again
        // before the refresh.
        if (self)
            self->refreshGroup();
    });
}

void AccountScreen::leaveGroup()
{
    if (!PlainMessages::askYesNo(this, QStringLiteral("Leave Group"),
                                 QStringLiteral("Leave this group? You will lose access to shared data.")))
        return;
    const QPointer<AccountScreen> self(this);
    m_client->accountClient()->leaveGroup([self](bool ok) {
        if (!self)
            return;
        if (ok)
            self->showSuccess(QStringLiteral("Left group."));
        else
            self->showError(QStringLiteral("Couldn't leave the group."));
        // Runs after a failure too, because the group may have changed elsewhere and the page
        // should show what is stored now. The message stays visible, as a refresh does not write
        // to the status line.
        self->refreshGroup();
    });
}

// Takes its arguments by value so that it works on its own copies: a refresh can replace the row
// and its button while the question is open, and the member and name are still needed after it.
void AccountScreen::removeMember(GroupMember member, QString name)
{
    if (!PlainMessages::askYesNo(this, QStringLiteral("Remove Member"),
                                 QStringLiteral("Remove %1 from the group?").arg(name)))
        return;
    const QPointer<AccountScreen> self(this);
    m_client->accountClient()->removeMember(member.accountId, [self, name](bool ok) {
        if (!self)
            return;
        if (ok)
            self->showSuccess(QStringLiteral("%1 removed.").arg(name));
        else
            self->showError(QStringLiteral("Couldn't remove %1.").arg(name));
        self->refreshGroup();
    });
}

// Sends the request at once, without the question that removeMember asks first. The id is a copy
// for the same reason as there.
void AccountScreen::revokeInvitation(QString invitationId)
{
    const QPointer<AccountScreen> self(this);
    m_client->accountClient()->revokeInvitation(invitationId, [self](bool ok) {
        if (!self)
            return;
        if (ok)
            self->showSuccess(QStringLiteral("Invitation revoked."));
        else
            self->showError(QStringLiteral("Couldn't revoke the invitation."));
        self->refreshGroup();
    });
}

// ---- Devices and Security ----

QWidget *AccountScreen::createDevicesTab()
{
    QWidget *page = createPage(QStringLiteral("Devices"), &m_devicesLayout);
    m_devicesContent = new QWidget(page);
    m_devicesLayout->addWidget(m_devicesContent);
    m_devicesLayout->addStretch();
    return page;
}

QWidget *AccountScreen::createSecurityTab()
{
    QWidget *page = createPage(QStringLiteral("Security"), &m_securityLayout);
    m_securityContent = new QWidget(page);
    m_securityLayout->addWidget(m_securityContent);
    m_securityLayout->addStretch();
    return page;
}

// Fills a widget from newContent with one row per device. The header comes first, so it is also
// shown above the text for an empty list.
void AccountScreen::fillDevices(QWidget *content, const QList<Device> &devices)
{
    auto *layout = static_cast<QVBoxLayout *>(content->layout());
    layout->addWidget(createSectionHeader(QStringLiteral("Registered Devices"),
                                          QStringLiteral("Devices that have synced with your account.")));
    if (devices.isEmpty()) {
        auto *empty = new QLabel(QStringLiteral("No devices registered."), content);
        makeMuted(empty);
        empty->setContentsMargins(12, 0, 0, 0);
        layout->addWidget(empty);
        return;
    }
    // Taken once before the loop, so that all rows are measured from the same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Device &device : devices) {
        QHBoxLayout *row = indentedRow(12, 6, 6);
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        auto *name = plainLabel(device.deviceName.isEmpty() ? QStringLiteral("Unknown Device") : device.deviceName,
                                content);
        name->setFont(weighted(name->font(), QFont::Bold));
        // The version is joined on only when there is one, so no loose dot is left at the end:
        // platform "Linux" with version "1.4" gives "Linux  ·  v1.4", without a version just
        // "Linux".
        QString detailText = device.platform;
        if (!device.appVersion.isEmpty())
            detailText += middleDot + QStringLiteral("v") + device.appVersion;
        auto *detail = plainLabel(detailText, content);
        auto *time = plainLabel(formatLastActive(device.lastSyncAt, now), content);
        for (QLabel *label : {detail, time}) {
            makeMuted(label);
            makeSmall(label);
        }
        column->addWidget(name);
        column->addWidget(detail);
        column->addWidget(time);
        row->addLayout(column);
        row->addStretch();
        auto *remove = new QPushButton(QStringLiteral("Remove"), content);
        // The lambda keeps its own copy of the device, because the list it comes from belongs to
        // the reply. The connection ends with the button when the content is replaced.
        connect(remove, &QPushButton::clicked, this, [this, device] { removeDevice(device); });
        row->addWidget(remove);
        layout->addLayout(row);
        layout->addWidget(createSeparator());
    }
}

// By value, so that the id is still there after the question even if a refresh has removed the row
// meanwhile.
void AccountScreen::removeDevice(Device device)
{
    if (!PlainMessages::askYesNo(this, QStringLiteral("Remove Device"),
                                 QStringLiteral("Remove %1?").arg(device.deviceName)))
        return;
    const QPointer<AccountScreen> self(this);
    m_client->accountClient()->removeDevice(device.id, [self](bool ok) {
        if (!self)
            return;
        if (ok)
            self->showSuccess(QStringLiteral("Device removed."));
        else
            self->showError(QStringLiteral("Couldn't remove the device."));
        self->refreshDevices();
    });
}

// Lists the sessions in the order of the reply. The current one is marked instead of getting a
// Revoke button, so this page offers no way to end the session it is running in.
void AccountScreen::fillSessions(QWidget *content, const QList<Session> &sessions)
{
    auto *layout = static_cast<QVBoxLayout *>(content->layout());
    layout->addWidget(createSectionHeader(QStringLiteral("Active Sessions"),
                                          QStringLiteral("Sessions currently signed in to your account.")));
    if (sessions.isEmpty()) {
        auto *empty = new QLabel(QStringLiteral("No active sessions."), content);
        empty->setContentsMargins(12, 0, 0, 0);
        layout->addWidget(empty);
        return;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Session &session : sessions) {
        QHBoxLayout *row = indentedRow(12, 6, 6);
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        auto *client = plainLabel(clientLine(session.userAgent), content);
        makeMedium(client);
        // The current session shows "This session" in place of an age, since it is in use right
        // now. The IP address follows after the dot only when it is known.
        QString detailText = session.isCurrent ? QStringLiteral("This session") : formatLastActive(session.lastActiveAt, now);
        if (!session.ipAddress.isEmpty())
            detailText += middleDot + session.ipAddress;
        auto *detail = plainLabel(detailText, content);
        makeMuted(detail);
        makeSmall(detail);
        column->addWidget(client);
        column->addWidget(detail);
        row->addLayout(column);
        row->addStretch();
        if (session.isCurrent) {
            auto *current = new QLabel(QStringLiteral("Current"), content);
            current->setStyleSheet(QStringLiteral("color: #2E7D32;"));
            makeMedium(current);
            row->addWidget(current);
        } else {
            auto *revoke = new QPushButton(QStringLiteral("Revoke"), content);
            const QString id = session.id;
            connect(revoke, &QPushButton::clicked, this, [this, id] { revokeSession(id); });
            row->addWidget(revoke);
        }
        layout->addLayout(row);
        layout->addWidget(createSeparator());
    }
}

// Refreshes the list whether or not the request went through, so a session that had already ended
// elsewhere disappears from the page as well.
void AccountScreen::revokeSession(QString sessionId)
{
    const QPointer<AccountScreen> self(this);
    m_client->authClient()->revokeSession(sessionId, [self](bool ok) {
        if (!self)
            return;
        if (ok)
            self->showSuccess(QStringLiteral("Session revoked."));
        else
            self->showError(QStringLiteral("Couldn't revoke the session."));
        self->refreshSessions();
    });
}

} // namespace VelAccount
