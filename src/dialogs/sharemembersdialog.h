#pragma once

#include "account/accountrecords.h"
#include "account/sharingbackend.h"
#include "dialogs/sharememberlist.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

class QLabel;

namespace VelAccount {

class AccountClient;

// Who has access to one calendar on the sync service and which members of the user's group can
// still be added: Share gives a member access, the remove button takes it away after a question.
// It knows the service only through a `SharingBackend` and reads the user's profile and group
// through the account client. Until every load has answered nobody is offered; a failed load
// is reported in the error line and offers nobody. Names from the service are plain text; a
// person with access that the service lists without a user id is left out (and logged), so that
// no removal is ever sent for an empty id. Each list paints only the rows in view, so a list of
// thousands shows at once and never holds the window up. The dialog can be deleted with requests
// in flight: their answers then touch nothing. GUI thread only.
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
    // Records how a load ended, reports a failure and rebuilds the lists.
    void settleLoad(Load &load, bool ok);
    void showError(const QString &text);
    void shareWithMember(const QString &userId, const QString &name);
    void removeShare(const QString &id, const QString &name);
    ShareMemberList::Row createShareRow(const ShareMember &share) const;
    // `userId` is the member's `memberUserId`, which Share sends.
    ShareMemberList::Row createCandidateRow(const GroupMember &member, const QString &userId) const;

    AccountClient *m_accountClient = nullptr;
    SharingBackend *m_backend = nullptr;
    QString m_calendarId;
    Texts m_texts;
    QLabel *m_errorLine = nullptr;
    QWidget *m_sharesSection = nullptr;
    ShareMemberList *m_shareList = nullptr;
    QLabel *m_emptyHint = nullptr;
    QWidget *m_candidatesSection = nullptr;
    ShareMemberList *m_candidateList = nullptr;
    QLabel *m_noGroupHint = nullptr;
    QLabel *m_allHaveAccessHint = nullptr;
    QList<GroupMember> m_groupMembers;
    QList<ShareMember> m_shares;
    QHash<QString, qsizetype> m_memberByUserId;  // the first group member of each sharing id
    QString m_currentAccountId;
    Load m_membersLoad = Load::Pending;  // the profile, then the group
    Load m_sharesLoad = Load::Pending;
    bool m_busy = false;
};

} // namespace VelAccount
