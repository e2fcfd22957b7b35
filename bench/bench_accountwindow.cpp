// The account window and the share-members dialog over a loopback stand-in for the maker's
// service (keep-alive HTTP on 127.0.0.1).
//
// BM_AccountWindowRefresh: from `refreshAll` to the four pages rebuilt from 200 devices, 200
// sessions and a group of 100 members, and each of them rendered into a QImage.
// BM_ShareDialogOpen: from building the share dialog to both lists shown and rendered, with a
// group of 200 members and 200 people with access (half of them members): the profile, group
// and share-list answers and the list rebuild after each load.
// BM_ShareDialogFirstRows: from building the share dialog (shown) to the first rows of both
// lists in place and rendered, with a group of 1,000 or 5,000 members and as many people with
// access (half of them members); then, untimed, every row in its list, reported as the time that
// took and the longest the event loop went without serving a 5 ms timer meanwhile
// ("longest_wait_ms": the window's worst stall).
// BM_ShareDialogFirstRowsFloor: its floor, the same three answers fetched and read through the
// account client and the sharing backend, without a dialog.
#include "account/accountclient.h"
#include "account/apiclient.h"
#include "account/client.h"
#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "account/tokenmanager.h"
#include "cloudsync/sharingbackend.h"
#include "dialogs/accountscreen.h"
#include "dialogs/sharememberlist.h"
#include "dialogs/sharemembersdialog.h"
#include "support/keepaliveserver.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString ownerToken()
{
    const auto part = [](const QJsonObject &object) {
        return QString::fromLatin1(compact(object).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return part({{"alg", "none"}}) + u'.'
        + part({{"exp", QDateTime::currentSecsSinceEpoch() + 3600},
                {"sub", "u0"},
                {"custom", QJsonObject{{"vlm", QJsonObject{{"group_id", "g"}, {"role", "owner"}}}}}})
        + u'.';
}

QJsonArray members(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        list.append(QJsonObject{{"account_id", QStringLiteral("u%1").arg(i)},
                                {"display_name", QStringLiteral("Member Number %1").arg(i)},
                                {"email", QStringLiteral("member%1@example.test").arg(i)},
                                {"role", i == 0 ? "owner" : "member"}});
    }
    return list;
}

// The service's answers, prepared once per path.
struct Answers
{
    QByteArray user, profile, devices, sessions, group, shares;

    Answers(int groupSize, int shareCount)
    {
        const QString recently = QDateTime::currentDateTimeUtc().addSecs(-5000).toString(Qt::ISODate);
        QJsonArray deviceList, sessionList, shareList;
        for (int i = 0; i < 200; ++i) {
            deviceList.append(QJsonObject{{"id", QStringLiteral("d%1").arg(i)},
                                          {"device_name", QStringLiteral("Device %1").arg(i)},
                                          {"platform", "linux"},
                                          {"app_version", "2.4.0"},
                                          {"last_sync_at", recently}});
            sessionList.append(QJsonObject{{"id", QStringLiteral("s%1").arg(i)},
                                           {"user_agent", QStringLiteral("Velmora Calendar 2.4 (Linux) session %1").arg(i)},
                                           {"ip_address", "192.0.2.1"},
                                           {"last_active_at", recently},
                                           {"is_current", i == 0}});
        }
        for (int i = 0; i < shareCount; ++i) {
            const int user = groupSize - shareCount / 2 + i;  // half of them in the group
            shareList.append(QJsonObject{{"user_id", QStringLiteral("u%1").arg(user)}, {"role", "member"}});
        }
        user = compact({{"id", "u0"}, {"email", "member0@example.test"}, {"display_name", "Member Number 0"}});
        profile = user;
        devices = compact({{"devices", deviceList}});
        sessions = compact({{"sessions", sessionList}});
        group = compact({{"id", "g"}, {"name", "Bench group"}, {"max_seats", 1000}, {"members", members(groupSize)}});
        shares = compact({{"members", shareList}});
    }

    QByteArray answer(const QByteArray &head) const
    {
        const QByteArray path = head.left(head.indexOf(" HTTP/"));
        if (path.endsWith("/users/me"))
            return user;
        if (path.endsWith("/profile"))
            return profile;
        if (path.endsWith("/sessions"))
            return sessions;
        if (path.endsWith("/devices"))
            return devices;
        if (path.endsWith("/group"))
            return group;
        if (path.endsWith("/members"))
            return shares;
        return "{}";
    }
};

ClientConfig configFor(const KeepAliveServer &server)
{
    ClientConfig config;
    config.authBaseUrl = server.url({}).toString();
    config.realmSlug = QStringLiteral("velmora");
    config.accountApiUrl = server.url(QStringLiteral("/account/v1")).toString();
    config.clientId = QStringLiteral("bench");
    config.applicationId = QStringLiteral("app.velmora.bench");
    return config;
}

void runUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    while (!done())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

// Counts the page contents put in place, so that the wait needs no search of the widgets.
class ContentCounter : public QObject
{
public:
    int added = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded)
            ++added;
        return false;
    }
};

void BM_AccountWindowRefresh(benchmark::State &state)
{
    const Answers answers(100, 0);
    KeepAliveServer server([&answers](const QByteArray &head, const QByteArray &) { return answers.answer(head); });
    VelAccount::Client client(configFor(server), nullptr);
    client.tokenManager()->setTokens(ownerToken(), QStringLiteral("r"));
    VelAccount::AccountScreen screen(&client, nullptr);
    screen.resize(640, 560);
    auto *pages = screen.findChild<QStackedWidget *>();
    ContentCounter counter;
    QList<QWidget *> listPages;
    for (int index : {1, 2, 3}) {
        QWidget *page = qobject_cast<QScrollArea *>(pages->widget(index))->widget();
        page->installEventFilter(&counter);
        listPages.append(page);
    }
    QList<QLabel *> nameLines;  // the profile's two lines, empty until the first answer
    for (QLabel *label : pages->widget(0)->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            nameLines.append(label);
    }
    QImage image(screen.size(), QImage::Format_ARGB32_Premultiplied);

    for (auto _ : state) {
        state.PauseTiming();
        for (QLabel *label : nameLines)
            label->clear();
        counter.added = 0;
        state.ResumeTiming();

        screen.refreshAll();
        runUntil([&] { return counter.added >= 3 && !nameLines.value(0)->text().isEmpty(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int index = 0; index < 4; ++index) {
            pages->setCurrentIndex(index);
            screen.render(&image);
        }
    }
    state.counters["devices"] = 200;
    state.counters["sessions"] = 200;
    state.counters["members"] = 100;
}

// The service's answers for the share dialog, a signed-in client and the sharing backend.
struct SharingService
{
    Answers answers;
    KeepAliveServer server;
    VelAccount::Client client;
    Velmora::SharingBackend backend;

    SharingService(int groupSize, int shareCount)
        : answers(groupSize, shareCount)
        , server([this](const QByteArray &head, const QByteArray &) { return answers.answer(head); })
        , client(configFor(server), nullptr)
        , backend(client.syncApi())
    {
        client.syncApi()->setBaseUrl(server.url(QStringLiteral("/sync/v1")));
        client.tokenManager()->setTokens(ownerToken(), QStringLiteral("r"));
    }
};

VelAccount::ShareMembersDialog::Texts shareTexts()
{
    VelAccount::ShareMembersDialog::Texts texts;
    texts.windowTitle = QStringLiteral("Share Calendar");
    texts.defaultRole = QStringLiteral("member");
    return texts;
}

// The rows of each list: people with access, and members that can be added.
struct ShareLists
{
    VelAccount::ShareMemberList *shares = nullptr;
    VelAccount::ShareMemberList *candidates = nullptr;

    explicit ShareLists(QWidget *dialog)
        : shares(dialog->findChild<VelAccount::ShareMemberList *>(QStringLiteral("peopleWithAccess")))
        , candidates(dialog->findChild<VelAccount::ShareMemberList *>(QStringLiteral("peopleToAdd")))
    {
    }

    std::pair<int, int> rows() const { return {int(shares->rows().size()), int(candidates->rows().size())}; }
};

void BM_ShareDialogOpen(benchmark::State &state)
{
    SharingService service(200, 200);
    const VelAccount::ShareMembersDialog::Texts texts = shareTexts();
    QImage image(620, 620, QImage::Format_ARGB32_Premultiplied);
    int shareRows = 0;
    int candidateRows = 0;

    for (auto _ : state) {
        VelAccount::ShareMembersDialog dialog(service.client.accountClient(), &service.backend, QStringLiteral("cal"),
                                              texts, nullptr);
        const ShareLists lists(&dialog);
        // Both lists are in once they hold 200 people with access and 99 members to add.
        runUntil([&] {
            std::tie(shareRows, candidateRows) = lists.rows();
            return shareRows == 200 && candidateRows == 99;
        });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialog.render(&image);
    }
    state.counters["withAccess"] = shareRows;
    state.counters["offered"] = candidateRows;
}

// Runs the event loop until `done` says so, asking it every 100 ms; returns the longest the loop
// went without serving a 5 ms timer meanwhile.
qint64 longestWaitUntil(const std::function<bool()> &done)
{
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.elapsed());
        sinceTick.restart();
    });
    tick.start();
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    QEventLoop loop;
    while (true) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
        if (sinceAsked.elapsed() < 100)
            continue;
        const qint64 sinceLastTick = sinceTick.elapsed();  // not counting the question's own time
        if (done())
            return std::max(longest, sinceLastTick);
        sinceAsked.restart();
    }
}

void BM_ShareDialogFirstRows(benchmark::State &state)
{
    const int listSize = int(state.range(0));
    SharingService service(listSize, listSize);
    const VelAccount::ShareMembersDialog::Texts texts = shareTexts();
    QImage image(620, 620, QImage::Format_ARGB32_Premultiplied);
    const int expectedCandidates = listSize - listSize / 2 - 1;  // less those with access and the user
    qint64 allRowsMs = 0;
    qint64 longestWaitMs = 0;

    for (auto _ : state) {
        auto dialog = std::make_unique<VelAccount::ShareMembersDialog>(service.client.accountClient(), &service.backend,
                                                                       QStringLiteral("cal"), texts, nullptr);
        dialog->show();
        QElapsedTimer sinceOpen;
        sinceOpen.start();
        const ShareLists lists(dialog.get());
        // Both lists have rows once the three answers are in.
        runUntil([&] { return lists.rows().first > 0 && lists.rows().second > 0; });
        dialog->render(&image);

        state.PauseTiming();
        const std::pair allRows{listSize, expectedCandidates};
        const qint64 longest = longestWaitUntil([&] { return lists.rows() == allRows; });
        allRowsMs = std::max(allRowsMs, sinceOpen.elapsed());
        longestWaitMs = std::max(longestWaitMs, longest);
        dialog.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["withAccess"] = listSize;
    state.counters["offered"] = expectedCandidates;
    state.counters["all_rows_ms"] = double(allRowsMs);
    state.counters["longest_wait_ms"] = double(longestWaitMs);
}

void BM_ShareDialogFirstRowsFloor(benchmark::State &state)
{
    const int listSize = int(state.range(0));
    SharingService service(listSize, listSize);
    VelAccount::AccountClient *accounts = service.client.accountClient();
    qsizetype members = 0;
    qsizetype shares = 0;

    for (auto _ : state) {
        members = -1;
        shares = -1;
        accounts->getProfile([&](bool, const VelAccount::Profile &) {
            accounts->getGroup([&](bool, const VelAccount::Group &group) { members = group.members.size(); });
        });
        service.backend.listMembers(QStringLiteral("cal"), [&](bool, const QList<VelAccount::ShareMember> &list) {
            shares = list.size();
        });
        runUntil([&] { return members >= 0 && shares >= 0; });
    }
    state.counters["members"] = double(members);
    state.counters["withAccess"] = double(shares);
}

} // namespace

BENCHMARK(BM_AccountWindowRefresh)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ShareDialogOpen)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ShareDialogFirstRows)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ShareDialogFirstRowsFloor)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const auto vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
    VelAccount::CredentialManagerTokenStore::setFactoryForTesting([vault](const QString &serviceId) {
        return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
    });
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
