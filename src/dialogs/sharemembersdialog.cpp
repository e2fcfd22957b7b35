#include "dialogs/sharemembersdialog.h"

#include "account/accountclient.h"
#include "account/accountlogging.h"
#include "account/plainmessages.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace VelAccount {

namespace {

constexpr int avatarSize = 36;
constexpr int errorLength = 300;
// Time each list's rows may take to build in one turn of the event loop.
constexpr qint64 rowBatchMs = 6;

// The first character of `text` (a whole surrogate pair), upper-cased.
QString firstLetter(const QString &text)
{
    if (text.isEmpty())
        return {};
    const int length = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(length).toUpper();
}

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
    m_rowTimer.setSingleShot(true);
    m_rowTimer.setInterval(0);
    connect(&m_rowTimer, &QTimer::timeout, this, &ShareMembersDialog::buildRows);
    m_texts.sharedWithTitle = orFallback(texts.sharedWithTitle, tr("People with access"));
    m_texts.addPeopleTitle = orFallback(texts.addPeopleTitle, tr("Add people"));
    m_texts.emptyText = orFallback(texts.emptyText, tr("Not shared with anyone yet."));
    m_texts.noGroupText = orFallback(texts.noGroupText, tr("You don't have a family group yet."));
    m_texts.allHaveAccessText = orFallback(texts.allHaveAccessText, tr("All group members already have access"));
    m_texts.shareButton = orFallback(texts.shareButton, tr("Share"));
    m_texts.removeButton = orFallback(texts.removeButton, tr("Remove access"));
    m_texts.closeButton = orFallback(texts.closeButton, tr("Close"));
    m_texts.removeConfirmTitle = orFallback(texts.removeConfirmTitle, tr("Remove access?"));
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

    m_errorLine = plainLabel({}, this);
    m_errorLine->setWordWrap(true);
    m_errorLine->setStyleSheet(QStringLiteral("QLabel { color: #b00020; padding: 4px 0; }"));
    m_errorLine->hide();
    layout->addWidget(m_errorLine);

    auto *scroll = new QScrollArea(this);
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
    const auto listIn = [](QWidget *section) {
        auto *listWidget = new QWidget(section);
        auto *list = new QVBoxLayout(listWidget);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(2);
        section->layout()->addWidget(listWidget);
        return list;
    };

    m_sharesSection = new QWidget(content);
    auto *sharesLayout = new QVBoxLayout(m_sharesSection);
    sharesLayout->setContentsMargins(0, 0, 0, 0);
    sharesLayout->setSpacing(4);
    sharesLayout->addWidget(sectionTitle(m_texts.sharedWithTitle, m_sharesSection));
    m_shareList = listIn(m_sharesSection);

    m_candidatesSection = new QWidget(content);
    auto *candidatesLayout = new QVBoxLayout(m_candidatesSection);
    candidatesLayout->setContentsMargins(0, 8, 0, 0);
    candidatesLayout->setSpacing(4);
    candidatesLayout->addWidget(sectionTitle(m_texts.addPeopleTitle, m_candidatesSection));
    m_candidateList = listIn(m_candidatesSection);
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
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    reload();
}

ShareMembersDialog::~ShareMembersDialog() = default;

QString ShareMembersDialog::makeInitials(const QString &displayName, const QString &email)
{
    if (displayName.isEmpty())
        return email.isEmpty() ? QStringLiteral("?") : firstLetter(email);
    const QStringList words = displayName.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2)
        return firstLetter(displayName);
    return firstLetter(words.first()) + firstLetter(words.last());
}

void ShareMembersDialog::reload()
{
    loadGroupMembers();
    loadShares();
}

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

void ShareMembersDialog::settleLoad(Load &load, bool ok)
{
    load = ok ? Load::Loaded : Load::Failed;
    if (!ok)
        showError(tr("Couldn't load who has access. Close and try again."));
    rebuildLists();
}

void ShareMembersDialog::showError(const QString &text)
{
    m_errorLine->setText(text.left(errorLength));
    m_errorLine->show();
}

void ShareMembersDialog::rebuildLists()
{
    retireRows(m_shareList);
    retireRows(m_candidateList);
    m_shareRows.clear();
    m_candidateRows.clear();
    m_shareRowsBuilt = 0;
    m_candidateRowsBuilt = 0;
    m_noGroupHint->hide();
    m_allHaveAccessHint->hide();

    // Nothing is said about who has access until the service told it.
    if (m_sharesLoad != Load::Loaded) {
        buildRows();
        return;
    }
    QList<QString> memberUserIds;
    memberUserIds.reserve(m_groupMembers.size());
    m_memberByUserId.clear();
    for (qsizetype i = 0; i < m_groupMembers.size(); ++i) {
        memberUserIds.append(m_backend->memberUserId(m_groupMembers.at(i)));
        if (!m_memberByUserId.contains(memberUserIds.last()))
            m_memberByUserId.insert(memberUserIds.last(), i);
    }
    QSet<QString> withAccess;
    for (const ShareMember &share : std::as_const(m_shares)) {
        if (share.role == QLatin1String("owner"))
            continue;
        withAccess.insert(share.userId);
        m_shareRows.append(share);
    }
    if (m_shareRows.isEmpty()) {
        auto *empty = plainLabel(m_texts.emptyText, m_shareList->parentWidget());
        usePlaceholderColour(empty);
        empty->setContentsMargins(0, 4, 0, 4);
        m_shareList->addWidget(empty);
    }

    // Members are offered only once both the group and the shares are known, so that nobody
    // who has access, nor the user, is offered.
    if (m_membersLoad == Load::Loaded && m_groupMembers.isEmpty()) {
        m_noGroupHint->show();
    } else if (m_membersLoad == Load::Loaded) {
        QString currentUserId;
        for (qsizetype i = 0; i < m_groupMembers.size(); ++i) {
            if (m_groupMembers.at(i).accountId == m_currentAccountId) {
                currentUserId = memberUserIds.at(i);
                break;
            }
        }
        for (qsizetype i = 0; i < m_groupMembers.size(); ++i) {
            const QString &userId = memberUserIds.at(i);
            if (userId != currentUserId && !withAccess.contains(userId))
                m_candidateRows.append(m_groupMembers.at(i));
        }
        m_allHaveAccessHint->setVisible(m_candidateRows.isEmpty());
    }
    buildRows();
}

void ShareMembersDialog::buildRows()
{
    // A batch goes into the list as one widget that is not shown while its rows are added, so
    // that the list is laid out once per batch rather than once per row.
    const auto fill = [](QVBoxLayout *list, qsizetype &built, qsizetype total, const auto &makeRow) {
        if (built >= total)
            return;
        QElapsedTimer clock;
        clock.start();
        auto *batch = new QWidget;
        auto *rows = new QVBoxLayout(batch);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(list->spacing());
        do {
            rows->addWidget(makeRow(built++));
        } while (built < total && clock.elapsed() < rowBatchMs);
        list->addWidget(batch);
    };
    fill(m_shareList, m_shareRowsBuilt, m_shareRows.size(),
         [this](qsizetype i) { return createShareRow(m_shareRows.at(i)); });
    fill(m_candidateList, m_candidateRowsBuilt, m_candidateRows.size(),
         [this](qsizetype i) { return createCandidateRow(m_candidateRows.at(i)); });
    if (!m_retiredRows.isEmpty())
        m_retiredRows.takeLast()->deleteLater();
    // While a load is under way its answer rebuilds the lists anyway: only the first rows are
    // built meanwhile, and the turns of the event loop go to reading the answer.
    const bool loading = m_sharesLoad == Load::Pending || m_membersLoad == Load::Pending;
    const bool rowsLeft = m_shareRowsBuilt < m_shareRows.size() || m_candidateRowsBuilt < m_candidateRows.size();
    if ((rowsLeft && !loading) || !m_retiredRows.isEmpty())
        m_rowTimer.start();
}

void ShareMembersDialog::retireRows(QVBoxLayout *list)
{
    // Deleted later, never here: a rebuild can run from a row's own button.
    while (QLayoutItem *item = list->takeAt(list->count() - 1)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            m_retiredRows.append(widget);
        }
        delete item;
    }
}

QWidget *ShareMembersDialog::createShareRow(const ShareMember &share)
{
    QString displayName = share.displayName;
    QString email = share.email;
    const auto member = m_memberByUserId.constFind(share.userId);
    if (member != m_memberByUserId.constEnd() && *member < m_groupMembers.size()) {
        const GroupMember &known = m_groupMembers.at(*member);
        if (displayName.isEmpty())
            displayName = known.displayName;
        if (email.isEmpty())
            email = known.email;
    }
    const QString initials = makeInitials(displayName, email);
    const QString name = !displayName.isEmpty() ? displayName : !email.isEmpty() ? email : share.userId;

    auto *remove = new QToolButton;
    remove->setText(QStringLiteral("\u00D7"));
    remove->setAutoRaise(true);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setFixedSize(28, 28);
    remove->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; }"));
    QFont font = remove->font();
    if (font.pointSize() > 0)
        font.setPointSize(font.pointSize() + 4);
    remove->setFont(font);
    remove->setToolTip(m_texts.removeButton);
    const QString id = share.id;
    connect(remove, &QToolButton::clicked, this, [this, id, name] { removeShare(QString(id), QString(name)); });

    const QString secondLine = !email.isEmpty() && email != name ? email : QString();
    return createRow(initials, palette().color(QPalette::Highlight), name, secondLine, remove);
}

QWidget *ShareMembersDialog::createCandidateRow(const GroupMember &member)
{
    const QString initials = makeInitials(member.displayName, member.email);
    const QString name = member.displayName.isEmpty() ? member.email : member.displayName;
    auto *share = new QPushButton(m_texts.shareButton);
    share->setCursor(Qt::PointingHandCursor);
    const QString userId = m_backend->memberUserId(member);
    connect(share, &QPushButton::clicked, this, [this, userId, name] { shareWithMember(QString(userId), QString(name)); });

    QColor colour = palette().color(QPalette::Highlight);
    colour.setAlphaF(0.55);
    const bool both = !member.displayName.isEmpty() && !member.email.isEmpty() && member.displayName != member.email;
    return createRow(initials, colour, name, both ? member.email : QString(), share);
}

QWidget *ShareMembersDialog::createRow(const QString &initials, const QColor &avatarColour, const QString &name,
                                       const QString &secondLine, QWidget *action)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(10);
    layout->addWidget(makeAvatar(initials, avatarColour, avatarSize, row));
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    // A long name is cut at the row's edge instead of pushing its button out of sight.
    auto *nameLabel = plainLabel(name, row);
    nameLabel->setFont(weighted(nameLabel->font(), QFont::Medium));
    nameLabel->setMinimumWidth(1);
    column->addWidget(nameLabel);
    if (!secondLine.isEmpty()) {
        auto *email = plainLabel(secondLine, row);
        usePlaceholderColour(email);
        email->setMinimumWidth(1);
        column->addWidget(email);
    }
    layout->addLayout(column, 1);
    action->setParent(row);
    layout->addWidget(action);
    return row;
}

QLabel *ShareMembersDialog::makeAvatar(const QString &text, const QColor &colour, int size, QWidget *parent)
{
    auto *avatar = plainLabel(text, parent);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFixedSize(size, size);
    avatar->setStyleSheet(QStringLiteral("QLabel { background: rgba(%1, %2, %3, %4); color: white; "
                                         "border-radius: %5px; font-weight: 600; }")
                              .arg(colour.red())
                              .arg(colour.green())
                              .arg(colour.blue())
                              .arg(colour.alpha())
                              .arg(size / 2));
    QFont font = avatar->font();
    font.setPointSize(qMax(8, size / 3));
    avatar->setFont(font);
    return avatar;
}

void ShareMembersDialog::shareWithMember(const QString &userId, const QString &name)
{
    if (m_busy)
        return;
    m_busy = true;
    m_errorLine->hide();
    const QPointer<ShareMembersDialog> self(this);
    m_backend->shareWith(m_calendarId, userId, m_texts.defaultRole, [self, name](bool ok, const QString &error) {
        if (!self)
            return;
        self->m_busy = false;
        if (!ok) {
            self->showError(error.isEmpty() ? tr("Could not share with %1.").arg(name) : error);
            return;
        }
        emit self->sharingChanged();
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
