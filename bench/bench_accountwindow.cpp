// The account window and the share-members dialog over a loopback stand-in for the maker's
// service (keep-alive HTTP on 127.0.0.1).
//
// BM_AccountWindowRefresh: from `refreshAll` to the four pages rebuilt from 200 devices, 200
// sessions and a group of 100 members, and each of them rendered into a QImage.
// BM_ShareDialogOpen: from building the share dialog to both lists shown and rendered, with a
// group of 200 members and 200 people with access (half of them members): the profile, group
// and share-list answers and the list rebuild after each load.
#include "account/accountclient.h"
#include "account/apiclient.h"
#include "account/client.h"
#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "account/tokenmanager.h"
#include "cloudsync/sharingbackend.h"
#include "dialogs/accountscreen.h"
#include "dialogs/sharemembersdialog.h"
#include "support/keepaliveserver.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

#include <functional>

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

void BM_ShareDialogOpen(benchmark::State &state)
{
    const Answers answers(200, 200);
    KeepAliveServer server([&answers](const QByteArray &head, const QByteArray &) { return answers.answer(head); });
    VelAccount::Client client(configFor(server), nullptr);
    client.syncApi()->setBaseUrl(server.url(QStringLiteral("/sync/v1")));
    client.tokenManager()->setTokens(ownerToken(), QStringLiteral("r"));
    Velmora::SharingBackend backend(client.syncApi());
    VelAccount::ShareMembersDialog::Texts texts;
    texts.windowTitle = QStringLiteral("Share Calendar");
    texts.defaultRole = QStringLiteral("member");
    QImage image(620, 620, QImage::Format_ARGB32_Premultiplied);
    int shareRows = 0;
    int candidateRows = 0;

    for (auto _ : state) {
        VelAccount::ShareMembersDialog dialog(client.accountClient(), &backend, QStringLiteral("cal"), texts, nullptr);
        // Both lists are in once 200 remove buttons and 100 Share buttons show.
        runUntil([&] {
            shareRows = 0;
            candidateRows = 0;
            for (QToolButton *button : dialog.findChildren<QToolButton *>())
                shareRows += button->isVisibleTo(&dialog);
            for (QPushButton *button : dialog.findChildren<QPushButton *>())
                candidateRows += button->isVisibleTo(&dialog) && button->text() == u"Share";
            return shareRows == 200 && candidateRows == 99;
        });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialog.render(&image);
    }
    state.counters["withAccess"] = shareRows;
    state.counters["offered"] = candidateRows;
}

} // namespace

BENCHMARK(BM_AccountWindowRefresh)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ShareDialogOpen)->Unit(benchmark::kMillisecond)->Repetitions(5);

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
