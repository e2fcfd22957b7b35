/*
 * Builds the dialog once and then keeps redrawing two lists from what the service answers. Two
 * independent loads run side by side, the profile followed by the group, and the people with
 * access; each ends in `settleLoad`, which records the outcome and rebuilds both lists from the
 * data held so far. Sharing and removing are guarded by one busy flag, so a single change is in
 * flight at a time, and a confirmed change emits `sharingChanged` and loads everything again. Each
 * reply checks a `QPointer` to the dialog before it touches a member.
 */
#include "dialogs/sharemembersdialog.h"

#include "account/accountclient.h"
#include "account/accountlogging.h"
#include "account/plainmessages.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace VelAccount {

namespace {

constexpr int errorLength = 300;

// The first character of `text` (a whole surrogate pair), upper-cased.
QString firstLetter(const QString &text)
{
    if (text.isEmpty())
        return {};
    // A character outside the basic plane takes two UTF-16 units, so cutting after one would leave
    // half a character. A high surrogate that ends the text is taken alone.
    const int length = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(length).toUpper();
}

// A QLabel guesses the format by default and would render a text that looks like HTML as rich
// text. Captions and messages here can come from the caller or the service, so the format is fixed
// to plain.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void usePlaceholderColour(QLabel *label)
{
    label->setForegroundRole(QPalette::PlaceholderText);
}

// `font` is a copy, so the caller has to set the result on its widget for the weight to show.
QFont weighted(QFont font, QFont::Weight weight)
{
    font.setWeight(weight);
    return font;
}

QString orFallback(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

} // namespace

ShareMembersDialog::ShareMembersDialog(AccountClient *accountClient, SharingBackend *backend,
                                       const QString &calendarId, const Texts &texts, QWidget *parent)
    : QDialog(parent)
    , m_accountClient(accountClient)
    , m_backend(backend)
    , m_calendarId(calendarId)
    , m_texts(texts)
{
    // `m_texts` already holds a copy of `texts`; only the entries with a built-in fallback are set
    // again. The window title, heading, intro and default role stay as given, even when empty.
    m_texts.sharedWithTitle = orFallback(texts.sharedWithTitle, tr("People with access"));
    m_texts.addPeopleTitle = orFallback(texts.addPeopleTitle, tr("Add people"));
    m_texts.emptyText = orFallback(texts.emptyText, tr("Not shared with anyone yet."));
    m_texts.noGroupText = orFallback(texts.noGroupText, tr("You don't have a family group yet."));
    m_texts.allHaveAccessText = orFallback(texts.allHaveAccessText, tr("All group members already have access"));
    m_texts.shareButton = orFallback(texts.shareButton, tr("Share"));
    m_texts.removeButton = orFallback(texts.removeButton, tr("Remove access"));
    m_texts.closeButton = orFallback(texts.closeButton, tr("Close"));
    m_texts.removeConfirmTitle = orFallback(texts.removeConfirmTitle, tr("Remove access?"));
    // The text goes through `arg(name)` in `removeShare`, so a caller's own wording needs a %1 for
    // the name to appear.
    m_texts.removeConfirmText = orFallback(texts.removeConfirmText, tr("%1 will no longer have access. Continue?"));

    setWindowTitle(m_texts.windowTitle);
    setMinimumSize(560, 560);
    resize(620, 620);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    if (!m_texts.heading.isEmpty()) {
        auto *heading = plainLabel(m_texts.heading, this);
        QFont font = weighted(heading->font(), QFont::DemiBold);
        // `pointSize()` is -1 for a font sized in pixels; adding 2 to that would give a
        // meaningless size, so such a heading only gets bolder.
        if (font.pointSize() > 0)
            font.setPointSize(font.pointSize() + 2);
        heading->setFont(font);
        heading->setWordWrap(true);
        layout->addWidget(heading);
    }
    if (!m_texts.intro.isEmpty()) {
        auto *intro = plainLabel(m_texts.intro, this);
        intro->setWordWrap(true);
        usePlaceholderColour(intro);
        layout->addWidget(intro);
    }
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: rgba(128,128,128,0.25);"));
    layout->addWidget(line);

    // The error line sits in the outer layout, above the scroll area, so a message stays in view
    // however far the lists are scrolled.
    m_errorLine = plainLabel({}, this);
    m_errorLine->setWordWrap(true);
    m_errorLine->setStyleSheet(QStringLiteral("QLabel { color: #b00020; padding: 4px 0; }"));
    m_errorLine->hide();
    layout->addWidget(m_errorLine);

    auto *scroll = new QScrollArea(this);
    // Lets the content follow the width of the viewport; otherwise it would keep its own size and
    // the rows would not widen with the dialog.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(8);

    const auto sectionTitle = [](const QString &text, QWidget *parent) {
        auto *title = plainLabel(text, parent);
        title->setFont(weighted(title->font(), QFont::DemiBold));
        return title;
    };

    m_sharesSection = new QWidget(content);
    auto *sharesLayout = new QVBoxLayout(m_sharesSection);
    sharesLayout->setContentsMargins(0, 0, 0, 0);
    sharesLayout->setSpacing(4);
    sharesLayout->addWidget(sectionTitle(m_texts.sharedWithTitle, m_sharesSection));
    m_shareList = new ShareMemberList(ShareMemberList::Action::Remove, m_texts.removeButton, 1.0, m_sharesSection);
    m_shareList->setObjectName(QStringLiteral("peopleWithAccess"));
    connect(m_shareList, &ShareMemberList::actionTriggered, this, &ShareMembersDialog::removeShare);
    m_shareList->hide();
    sharesLayout->addWidget(m_shareList);
    m_emptyHint = plainLabel(m_texts.emptyText, m_sharesSection);
    usePlaceholderColour(m_emptyHint);
    m_emptyHint->setContentsMargins(0, 4, 0, 4);
    m_emptyHint->hide();
    sharesLayout->addWidget(m_emptyHint);

    m_candidatesSection = new QWidget(content);
    auto *candidatesLayout = new QVBoxLayout(m_candidatesSection);
    candidatesLayout->setContentsMargins(0, 8, 0, 0);
    candidatesLayout->setSpacing(4);
    candidatesLayout->addWidget(sectionTitle(m_texts.addPeopleTitle, m_candidatesSection));
    m_candidateList =
        new ShareMemberList(ShareMemberList::Action::Share, m_texts.shareButton, 0.55, m_candidatesSection);
    m_candidateList->setObjectName(QStringLiteral("peopleToAdd"));
    connect(m_candidateList, &ShareMemberList::actionTriggered, this, &ShareMembersDialog::shareWithMember);
    m_candidateList->hide();
    candidatesLayout->addWidget(m_candidateList);
    // Appends a hidden label below the candidate list. It needs the section's layout to exist
    // already, and `rebuildLists` later shows at most one of the labels made here.
    const auto hint = [this](const QString &text) {
        auto *label = plainLabel(text, m_candidatesSection);
        label->setWordWrap(true);
        usePlaceholderColour(label);
        label->setContentsMargins(0, 8, 0, 0);
        label->hide();
        m_candidatesSection->layout()->addWidget(label);
        return label;
    };
    m_noGroupHint = hint(m_texts.noGroupText);
    m_allHaveAccessHint = hint(m_texts.allHaveAccessText);

    contentLayout->addWidget(m_sharesSection);
    contentLayout->addWidget(m_candidatesSection);
    contentLayout->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *close = new QPushButton(m_texts.closeButton, this);
    // Sharing and removal are sent as soon as they are chosen, so closing has nothing to save or
    // to undo and simply accepts.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // Must stay last: a reply delivered before the call returns goes straight to the labels and
    // lists created above.
    reload();
}

ShareMembersDialog::~ShareMembersDialog() = default;

QString ShareMembersDialog::makeInitials(const QString &displayName, const QString &email)
{
    if (displayName.isEmpty())
        return email.isEmpty() ? QStringLiteral("?") : firstLetter(email);
    // Skipping empty parts keeps doubled spaces from counting as words. "anna  maria berg" gives
    // three words and the initials "AB"; "anna" gives one word and "A".
    const QStringList words = displayName.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2)
        return firstLetter(displayName);
    return firstLetter(words.first()) + firstLetter(words.last());
}

// The two loads may answer in either order. Their states are not put back to Pending, so during a
// repeated load the lists keep showing the earlier data until a reply replaces it.
void ShareMembersDialog::reload()
{
    loadGroupMembers();
    loadShares();
}

// The group is requested only after the profile, because the account id from the profile is what
// keeps the user out of the candidates. A failed profile settles the load at once and no group is
// requested.
void ShareMembersDialog::loadGroupMembers()
{
    const QPointer<ShareMembersDialog> self(this);
    m_accountClient->getProfile([self](bool ok, const Profile &profile) {
        if (!self)
            return;
        if (!ok) {
            self->settleLoad(self->m_membersLoad, false);
            return;
        }
        self->m_currentAccountId = profile.id;
        self->m_accountClient->getGroup([self](bool ok, const Group &group) {
            if (!self)
                return;
            // A failure keeps the members of an earlier load. They are no longer offered, since
            // the state becomes Failed, but they still supply names and e-mails for the people
            // with access.
            if (ok)
                self->m_groupMembers = group.members;
            self->settleLoad(self->m_membersLoad, ok);
        });
    });
}

void ShareMembersDialog::loadShares()
{
    const QPointer<ShareMembersDialog> self(this);
    m_backend->listMembers(m_calendarId, [self](bool ok, const QList<ShareMember> &shares) {
        if (!self)
            return;
        // On failure the earlier shares stay in memory but are not shown, because `rebuildLists`
        // hides both lists unless this load is Loaded.
        if (ok) {
            // An entry without ids cannot be shown by name nor removed: its removal would name
            // no one.
            self->m_shares.clear();
            qsizetype unnamed = 0;
            for (const ShareMember &share : shares) {
                if (share.userId.isEmpty() || share.id.isEmpty())
                    ++unnamed;
                else
                    self->m_shares.append(share);
            }
            if (unnamed > 0)
                qCWarning(lcAccount) << "Left out" << unnamed << "people with access listed without a user id";
        }
        self->settleLoad(self->m_sharesLoad, ok);
    });
}

// `load` is one of the two state fields, passed by reference, and must be set before
// `rebuildLists` reads it. A success does not hide an earlier error message; the start of the next
// share or removal does.
void ShareMembersDialog::settleLoad(Load &load, bool ok)
{
    load = ok ? Load::Loaded : Load::Failed;
    if (!ok)
        showError(tr("Couldn't load who has access. Close and try again."));
    rebuildLists();
}

void ShareMembersDialog::showError(const QString &text)
{
    // The message may be a text from the service of any length, so it is cut to its first 300
    // UTF-16 units before it can push the lists out of the dialog.
    m_errorLine->setText(text.left(errorLength));
    m_errorLine->show();
}

// Rebuilds everything from the stored data, so it can run after either load and any number of
// times. All hints are hidden first, and only those that apply are shown again.
void ShareMembersDialog::rebuildLists()
{
    // An empty list is hidden, so that Tab never stops on it.
    const auto showRows = [](ShareMemberList *list, QList<ShareMemberList::Row> rows) {
        // The emptiness has to be read before the move, which may leave `rows` without its
        // contents.
        list->setVisible(!rows.isEmpty());
        list->setRows(std::move(rows));
    };
    m_emptyHint->hide();
    m_noGroupHint->hide();
    m_allHaveAccessHint->hide();

    // Nothing is said about who has access until the service told it.
    if (m_sharesLoad != Load::Loaded) {
        showRows(m_shareList, {});
        showRows(m_candidateList, {});
        return;
    }
    // Runs parallel to `m_groupMembers`: index i in both is the same person. The backend is asked
    // once per member here, and the ids are reused for the lookup and the candidates below.
    QList<QString> memberUserIds;
    memberUserIds.reserve(m_groupMembers.size());
    m_memberByUserId.clear();
    m_memberByUserId.reserve(m_groupMembers.size());
    for (qsizetype i = 0; i < m_groupMembers.size(); ++i) {
        memberUserIds.append(m_backend->memberUserId(m_groupMembers.at(i)));
        // The first member with an id wins. Ids a, b, a give a→0 and b→1, and the third member is
        // not found through the hash.
        if (!m_memberByUserId.contains(memberUserIds.last()))
            m_memberByUserId.insert(memberUserIds.last(), i);
    }
    QSet<QString> withAccess;
    withAccess.reserve(m_shares.size());
    QList<ShareMemberList::Row> shareRows;
    shareRows.reserve(m_shares.size());
    for (const ShareMember &share : std::as_const(m_shares)) {
        // The owner's entry gets no row and therefore no remove button. If it is the only entry,
        // the hint that nobody has access yet is shown.
        if (share.role == QLatin1String("owner"))
            continue;
        withAccess.insert(share.userId);
        shareRows.append(createShareRow(share));
    }
    m_emptyHint->setVisible(shareRows.isEmpty());
    showRows(m_shareList, std::move(shareRows));

    // Members are offered only once both the group and the shares are known, so that nobody
    // who has access, nor the user, is offered.
    QList<ShareMemberList::Row> candidateRows;
    // An empty group and a group with nobody left to add get different hints. While the members
    // are pending or failed neither is shown, since neither is known to be true.
    if (m_membersLoad == Load::Loaded && m_groupMembers.isEmpty()) {
        m_noGroupHint->show();
    } else if (m_membersLoad == Load::Loaded) {
        QString currentUserId;
        for (qsizetype i = 0; i < m_groupMembers.size(); ++i) {
            // The user is recognised by account id but left out by sharing id, the form in which
            // `withAccess` also holds its people. With members a, b and c, where b is the user and
            // a has access, only c is offered.
            if (m_groupMembers.at(i).accountId == m_currentAccountId) {
                currentUserId = memberUserIds.at(i);
                break;
            }
        }
        for (qsizetype i = 0; i < m_groupMembers.size(); ++i) {
            const QString &userId = memberUserIds.at(i);
            if (userId != currentUserId && !withAccess.contains(userId))
                candidateRows.append(createCandidateRow(m_groupMembers.at(i), userId));
        }
        // Also shown when the user is the only member of the group, as that leaves no candidate
        // either.
        m_allHaveAccessHint->setVisible(candidateRows.isEmpty());
    }
    showRows(m_candidateList, std::move(candidateRows));
}

// What the share itself says comes first; the group member with the same sharing id only fills in
// a missing name or e-mail.
ShareMemberList::Row ShareMembersDialog::createShareRow(const ShareMember &share) const
{
    QString displayName = share.displayName;
    QString email = share.email;
    const auto member = m_memberByUserId.constFind(share.userId);
    // The hash stores positions, not members, so the bound guards against a position that is past
    // the end of the present list.
    if (member != m_memberByUserId.constEnd() && *member < m_groupMembers.size()) {
        const GroupMember &known = m_groupMembers.at(*member);
        if (displayName.isEmpty())
            displayName = known.displayName;
        if (email.isEmpty())
            email = known.email;
    }
    ShareMemberList::Row row;
    row.initials = makeInitials(displayName, email);
    // `loadShares` drops entries without a user id, so the last choice leaves no row nameless.
    // With only an e-mail known, that becomes the name and the second line stays empty instead of
    // repeating it.
    row.name = !displayName.isEmpty() ? displayName : !email.isEmpty() ? email : share.userId;
    row.secondLine = !email.isEmpty() && email != row.name ? email : QString();
    // A share row carries the id of the share, which a removal names; a candidate row carries the
    // person's user id instead. The two must not be mixed up.
    row.id = share.id;
    return row;
}

ShareMemberList::Row ShareMembersDialog::createCandidateRow(const GroupMember &member, const QString &userId) const
{
    ShareMemberList::Row row;
    row.initials = makeInitials(member.displayName, member.email);
    row.name = member.displayName.isEmpty() ? member.email : member.displayName;
    const bool both = !member.displayName.isEmpty() && !member.email.isEmpty() && member.displayName != member.email;
    row.secondLine = both ? member.email : QString();
    row.id = userId;
    return row;
}

void ShareMembersDialog::shareWithMember(const QString &userId, const QString &name)
{
    if (m_busy)
        return;
    // Set before the request goes out, so that a further click is ignored until the reply. The
    // reply clears it first, on success and failure alike, or the dialog would accept no more
    // actions.
    m_busy = true;
    m_errorLine->hide();
    const QPointer<ShareMembersDialog> self(this);
    m_backend->shareWith(m_calendarId, userId, m_texts.defaultRole, [self, name](bool ok, const QString &error) {
        if (!self)
            return;
        self->m_busy = false;
        if (!ok) {
            // The service's own explanation is preferred; the general message stands in only when
            // it sent none.
            self->showError(error.isEmpty() ? tr("Could not share with %1.").arg(name) : error);
            return;
        }
        emit self->sharingChanged();
        // A receiver of `sharingChanged` may delete the dialog, so the pointer is tested again
        // before reloading.
        if (self)
            self->reload();
    });
}

void ShareMembersDialog::removeShare(const QString &id, const QString &name)
{
    if (m_busy)
        return;
    const QPointer<ShareMembersDialog> self(this);
    const bool confirmed = PlainMessages::askYesNo(this, m_texts.removeConfirmTitle, m_texts.removeConfirmText.arg(name));
    // The dialog can be closed and deleted, or another action started, while the question is open,
    // because the busy flag is not set yet. `self` is tested first, as reading `m_busy` needs a
    // living dialog.
    if (!self || !confirmed || m_busy)
        return;
    m_busy = true;
    m_errorLine->hide();
    m_backend->removeShare(m_calendarId, id, [self, name](bool ok) {
        if (!self)
            return;
        self->m_busy = false;
        if (!ok) {
            self->showError(tr("Could not remove %1.").arg(name));
            return;
        }
        emit self->sharingChanged();
        if (self)
            self->reload();
    });
}

} // namespace VelAccount
