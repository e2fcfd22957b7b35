#pragma once

#include "account/accountrecords.h"
#include "account/sharingbackend.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimer>

class QLabel;
class QVBoxLayout;

namespace VelAccount {

class AccountClient;

// Who has access to one calendar on the sync service and which members of the user's group can
// still be added: Share gives a member access, the remove button takes it away after a question.
// It knows the service only through a `SharingBackend` and reads the user's profile and group
// through the account client. Until every load has answered nobody is offered; a failed load
// is reported in the error line and offers nobody. Names from the service are plain text; a
// person with access that the service lists without a user id is left out (and logged), so that
// no removal is ever sent for an empty id. Rows are built a batch per turn of the event loop, the
// first batch at once, so that a list of thousands shows its first rows at once and never holds
// the window up. The dialog can be deleted with requests in flight: their answers then touch
// nothing. GUI thread only.
class ShareMembersDialog : public QDialog
{
    Q_OBJECT

public:
    // The texts the caller hands over; an empty text with a built-in fallback uses that.
    struct Texts
    {
        QString windowTitle;
        QString heading;  // omitted when empty
        QString intro;  // omitted when empty
        QString sharedWithTitle;
        QString addPeopleTitle;
        QString emptyText;
        QString noGroupText;
        QString allHaveAccessText;
        QString shareButton;
        QString removeButton;  // tool tip of each remove button
        QString closeButton;
        QString defaultRole;  // sent with every share, unchanged
        QString shareFailedTitle;
        QString removeFailedTitle;
        QString removeConfirmTitle;
        QString removeConfirmText;  // %1: the person's name
    };

    // Starts loading at once. `accountClient` and `backend` must outlive the dialog's requests
    // or answer nothing once gone; `calendarId` is the calendar's id on the sync service.
    ShareMembersDialog(AccountClient *accountClient, SharingBackend *backend, const QString &calendarId,
                       const Texts &texts, QWidget *parent);
    ~ShareMembersDialog() override;

    // Two letters of a name's first and last words, else its first letter, else the e-mail's
    // first letter, else "?"; upper-cased.
    static QString makeInitials(const QString &displayName, const QString &email);

signals:
    // After every share or removal the service confirmed, before the lists reload.
    void sharingChanged();

private:
    enum class Load { Pending, Loaded, Failed };

    void reload();
    void loadGroupMembers();
    void loadShares();
    void rebuildLists();
    // Builds the next batch of rows of each list and lets go of a batch of old ones; comes back
    // on the next turn of the event loop while any are left.
    void buildRows();
    // Takes every row out of a list; they are deleted a batch at a time by buildRows.
    void retireRows(QVBoxLayout *list);
    // Records how a load ended, reports a failure and rebuilds the lists.
    void settleLoad(Load &load, bool ok);
    void showError(const QString &text);
    void shareWithMember(const QString &userId, const QString &name);
    void removeShare(const QString &id, const QString &name);
    QWidget *createShareRow(const ShareMember &share);
    QWidget *createCandidateRow(const GroupMember &member);
    QWidget *createRow(const QString &initials, const QColor &avatarColour, const QString &name,
                       const QString &secondLine, QWidget *action);
    QLabel *makeAvatar(const QString &text, const QColor &colour, int size, QWidget *parent);

    AccountClient *m_accountClient = nullptr;
    SharingBackend *m_backend = nullptr;
    QString m_calendarId;
    Texts m_texts;
    QLabel *m_errorLine = nullptr;
    QWidget *m_sharesSection = nullptr;
    QVBoxLayout *m_shareList = nullptr;
    QWidget *m_candidatesSection = nullptr;
    QVBoxLayout *m_candidateList = nullptr;
    QLabel *m_noGroupHint = nullptr;
    QLabel *m_allHaveAccessHint = nullptr;
    QList<GroupMember> m_groupMembers;
    QList<ShareMember> m_shares;
    // The rows the lists show, as the last rebuild found them, and how many of each are built.
    QList<ShareMember> m_shareRows;
    QList<GroupMember> m_candidateRows;
    qsizetype m_shareRowsBuilt = 0;
    qsizetype m_candidateRowsBuilt = 0;
    QHash<QString, qsizetype> m_memberByUserId;  // the first group member of each sharing id
    QList<QWidget *> m_retiredRows;  // hidden, waiting for deletion
    QTimer m_rowTimer;
    QString m_currentAccountId;
    Load m_membersLoad = Load::Pending;  // the profile, then the group
    Load m_sharesLoad = Load::Pending;
    bool m_busy = false;
};

} // namespace VelAccount
