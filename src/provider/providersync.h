#pragma once

#include "model/event.h"
#include "provider/oauthflow.h"
#include "provider/providerjson.h"
#include "provider/providerremote.h"
#include "provider/providersyncparts.h"
#include "provider/providertokens.h"
#include "storage/calendar.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>


// The two-way sync of one provider's calendars that Google::SyncClient and
// Microsoft::SyncClient share; the provider supplies its REST client, mapping and texts.
//
// One syncCalendar call makes sure of an access token, lists the calendar's events (from its
// token, else all of them: the whole calendar on Google, a window on Graph), applies them in one
// transaction in which each row is a savepoint of its own, pushes every pending row and ends in
// exactly one calendarSyncCompleted or calendarSyncFailed. Nothing is reported as done that did
// not reach the provider: a write that fails leaves its row pending and fails the sync. Only the
// calendar row's token columns are written. GUI thread only; a listing is mapped and stored on a
// pool thread, on a connection of its own to the database file of the parts' `database`.
class ProviderSync : public QObject
{
    Q_OBJECT

public:
    // What differs between the providers.
    struct Provider
    {
        QString logName;              // "[Google]"
        QString tokensKeyPrefix;      // "google-tokens-"
        bool windowedDeltaRead = false; // Graph: a read without a token covers a window; delta token
        std::function<std::unique_ptr<ProviderRemote>(const QString &accessToken, QObject *parent)> remote;
        std::function<Event(const QJsonObject &json, const QString &calendarId, const QString &ownEmail)> fromJson;
        std::function<QJsonObject(const Event &)> insertBody;
        std::function<QJsonObject(const Event &)> patchBody;
        std::function<std::optional<CancelledOccurrence>(const QJsonObject &)> cancelledOccurrence;
        std::function<bool(const QJsonObject &)> isRemoval;
        // Graph: a series' exception dates are not part of its body; each excluded occurrence
        // is deleted as an instance of its own before the series' other changes go out.
        bool excludesByDeletingInstances = false;
        // Graph: where a new series' first occurrence is not where the series' start says (see
        // OccurrenceMove), it is moved there as an instance of its own; none when it is.
        std::function<std::optional<OccurrenceMove>(const Event &)> firstOccurrenceMove;
        // Why the row holds a change the provider cannot take; empty when it can take all of it.
        std::function<QString(const Event &)> unsendableChange;
        // The provider id of the series an occurrence belongs to; empty for any other event.
        std::function<QString(const QJsonObject &)> masterIdOf;
        std::function<QString(const QJsonObject &)> etagOf; // the ETag of a read-back event
        // What ties a provider's event to the local row whose insert made it: of a listed event
        // (Google: its id; Graph: its transaction id) and of a local row id. A listed event whose
        // insert's answer never arrived is then known as the row's own copy, not a new event.
        std::function<QString(const QJsonObject &)> insertKeyOfListed;
        std::function<QString(const QString &localId)> insertKeyOfRow;
        ProviderTokens::Renewer renew;
        QString noCredentialsText;    // "No saved Google credentials. Sign in again."
        QString refreshFailedText;    // "Google token refresh failed: %1"
    };

    ProviderSync(const ProviderSyncParts &parts, Provider provider, QObject *parent);
    ~ProviderSync() override;

    void syncCalendar(const Calendar &calendar);
    // The calendars whose sync has started and not yet ended.
    int activeSyncs() const { return m_active; }

    // An access token of the calendar's account, or the reason there is none.
    // `refused`: a token the provider has just refused, which is then renewed.
    void withAccessToken(const Calendar &calendar, QObject *context, std::function<void(const QString &)> onToken,
                         std::function<void(const QString &)> onFailure, const QString &refused = QString());

signals:
    void calendarSyncStarted(const QString &calendarId);
    // `eventCount` and `taskCount`: the events and tasks this sync sent and received (written,
    // changed or removed here); a series with its moved occurrences counts once.
    void calendarSyncCompleted(const QString &calendarId, int eventCount, int taskCount);
    void calendarSyncFailed(const QString &calendarId, const QString &reason);
    // Something the user should know of the calendar's sync, before its end signal.
    void calendarSyncNotice(const QString &calendarId, const QString &text);

private:
    struct Run;
    using RunPtr = std::shared_ptr<Run>;

    void runPull(const RunPtr &run);
    // Stores the listing (off the GUI thread when the database has a file), then pushes.
    void applyPage(const RunPtr &run, const QList<QJsonObject> &items, const QString &nextToken);
    void runPush(const RunPtr &run);
    void pushRow(const RunPtr &run, const Event &row);
    void pushOccurrence(const RunPtr &run, const Event &row);
    // Deletes the service's event `remoteId` (the row's own, or the instance standing for it).
    // Refused as changed there since (412), it is read again and settled once.
    void removeRemote(const RunPtr &run, const Event &row, const QString &remoteId, const QString &etag,
                      bool isRetry);
    // The row deleted here met the provider's changed version `serverJson`: the deletion goes
    // over it when nothing the user would see changed, else the server's version comes back
    // (with the series' deleted occurrence rows), as a conflict with a notice.
    void settleDeleteOfChanged(const RunPtr &run, const Event &row, const QString &remoteId,
                               const QJsonObject &serverJson);
    // The provider's version `json` of the stored row `current`, keeping what only this device holds.
    Event withServerVersion(const RunPtr &run, const Event &current, const QJsonObject &json) const;
    // Deletes the instances of the series `row` at its exception dates from `index` on (those
    // already gone are passed over), then sends the series' other changes.
    void deleteExcludedInstances(const RunPtr &run, const Event &row, const QList<QDateTime> &starts, qsizetype index);
    // After the insert of the series `row`: its first occurrence moved as `move` says.
    void moveFirstOccurrence(const RunPtr &run, const Event &row, const ProviderRemote::Written &inserted,
                             const OccurrenceMove &move);
    void sendUpdate(const RunPtr &run, const Event &row, const QString &eventId, const QJsonObject &body,
                    const QString &etag, bool isRetry);
    // The row merged with the server's current version (what only one side changed is taken
    // from it; where both changed a field the user's value stays, and the server's is kept in the
    // conflict store) and stored; nothing when it cannot be merged (no version of its own to
    // compare with) or the user changed it meanwhile.
    std::optional<Event> mergeWithServer(const RunPtr &run, const Event &row, const QJsonObject &serverJson);
    void onEventWritten(const RunPtr &run, const Event &pushed, const ProviderRemote::Written &written);
    void onEventWriteFailed(const RunPtr &run, const Event &row, const QString &reason, int status);
    void onEventDeleted(const RunPtr &run, const Event &row);
    // Removes the row from the store; a series master takes all its occurrence rows with it.
    void removeLocally(const RunPtr &run, const Event &row);
    void rowDone(const RunPtr &run);
    void fail(const RunPtr &run, const QString &reason);
    void finish(const RunPtr &run);

    ProviderSyncParts m_parts;
    Provider m_provider;
    int m_active = 0;
    // The runs started, so that a client destroyed mid-sync drops their requests (each pending
    // request's callback holds its run, and the run holds the requests).
    QList<std::weak_ptr<Run>> m_runs;
};
