#pragma once

#include "caldav/caldavclient.h"
#include "caldav/caldavparse.h"
#include "caldav/caldavsyncclient.h"
#include "model/event.h"
#include "model/task.h"
#include "storage/calendar.h"
#include "storage/changeorigin.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

// What the event and task stages of CalDavSyncClient share: one calendar's sync in flight and
// the checks and writes both make. Internal to the caldav layer.
namespace CalDavSyncRun {

bool isSuccess(int status);

// Why a reply of the server cannot be used: the kind of failure and the user's text.
struct ReplyFailure
{
    enum class Kind {
        Network,     // no reply: the connection failed, timed out or was refused
        HttpStatus,  // a reply whose status is not 2xx
    };
    Kind kind;
    QString text;
};

// The one check of a reply before its body is read: nothing for a success status; else the
// failure, with "Network error: %1" or `statusText` ("Server returned HTTP %1" unless given)
// filled in.
std::optional<ReplyFailure> replyFailure(const CalDavClient::Response &response, const QString &statusText = QString());

// The reply's ETag without its quotes, whatever the case the server wrote the header in.
QString etagOf(const CalDavClient::Response &response);

// A new row id.
QString newId();

// Whether `href` names a resource directly inside the collection, on the collection's origin.
bool isMemberHref(const QUrl &collection, const QString &href);

// Runs one write of the push as a change made by the sync.
template<typename Repository, typename Write>
bool writeAsSync(Repository *repository, Write &&write)
{
    bool result = false;
    repository->writeBatch([&] {
        result = write();
        return true;
    }, ChangeOrigin::Sync);
    return result;
}

// One server resource with the pending rows that go out together in its one request.
struct PushUnit
{
    QString uid;
    QString href;             // empty: a new resource
    QString etag;
    QString baseText;         // the resource's text as last stored
    QList<Event> rows;        // pending rows of the resource, tombstones included
    QStringList memberIds;    // every stored row of the resource, pending or not
    bool deletesResource = false;
};

} // namespace CalDavSyncRun

struct CalDavSyncClient::Run
{
    CalDavClient *client = nullptr;
    Calendar calendar;
    QUrl url;
    std::optional<QString> ctag;
    QString serverSyncToken;      // the collection's token when the sync began
    bool collectionUnchanged = false;
    bool incremental = false;     // the pull holds only what changed since the stored token
    QSet<QString> removedHrefs;   // incremental: resources the server reported gone
    QString nextSyncToken;        // incremental: the token the changes lead to
    QList<CalDavParse::CalendarObject> objects;
    QSet<QString> receivedEventHrefs;  // resources whose events the pulls wrote, merged or removed here
    int sentEvents = 0;           // event resources the server took from this side (written or deleted)
    int receivedTasks = 0;        // tasks the pull wrote, merged or removed here
    int sentTasks = 0;            // task resources the server took from this side
    QList<CalDavSyncRun::PushUnit> pushQueue;
    QList<Task> taskQueue;
    QStringList failures;         // what was not read or not sent; the sync goes on and ends failed
    QStringList notices;          // what the user is told when the sync ends
    int replacedChanges = 0;      // server changes the user's own replaced in a merge
    bool pullAgain = false;       // a write met a newer copy on the server
    bool pulledAgain = false;
    bool ended = false;
    std::unique_ptr<Apply> apply;  // while the stored pull is being finished
};
