// Authenticated requests through the account-service request client.
//
// A loopback HTTP/1.1 server with keep-alive answers every GET with a small JSON object and
// "/auth/token/refresh" with a fresh token pair. 1,000 GETs are started at once through
// ApiClient (the common headers, the bearer token, the per-reply limits) against a floor of the
// same GETs with the same headers through a bare QNetworkAccessManager. The last case starts
// with an expired access token: every GET waits for the one refresh, which is counted.
#include "account/apiclient.h"
#include "account/inmemorytokenstore.h"
#include "account/tokenmanager.h"
#include "support/keepaliveserver.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

namespace {

constexpr int requestCount = 1000;

QString tokenExpiringAt(qint64 exp)
{
    const auto part = [](const QJsonObject &json) {
        return QString::fromLatin1(QJsonDocument(json).toJson(QJsonDocument::Compact)
                                       .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return part({{"alg", "none"}}) + u'.' + part({{"exp", exp}, {"sub", "bench"}}) + u'.';
}

// Answers "/auth/token/refresh" with a fresh token pair and every other request with a small
// JSON object; counts the refreshes.
struct BenchServer
{
    int refreshes = 0;
    KeepAliveServer http{[this](const QByteArray &head, const QByteArray &) {
        if (!head.contains("/auth/token/refresh"))
            return QByteArray(R"({"devices":[{"id":"d1","device_name":"Laptop"}]})");
        ++refreshes;
        return QJsonDocument(QJsonObject{{"access_token", tokenExpiringAt(QDateTime::currentSecsSinceEpoch() + 3600)},
                                         {"refresh_token", "r"}})
            .toJson(QJsonDocument::Compact);
    }};

    QUrl base() const { return http.url(QStringLiteral("/api")); }
};

BenchServer &server()
{
    static BenchServer instance;
    return instance;
}

void runUntil(int &done, int target)
{
    QEventLoop loop;
    while (done < target)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_BareNetworkGets(benchmark::State &state)
{
    const QByteArray bearer = "Bearer " + tokenExpiringAt(QDateTime::currentSecsSinceEpoch() + 3600).toUtf8();
    QUrl url = server().base();
    url.setPath(url.path() + QStringLiteral("/devices"));
    for (auto _ : state) {
        // A manager of its own per round, as each request client has (no connection carried over).
        state.PauseTiming();
        auto network = std::make_unique<QNetworkAccessManager>();
        state.ResumeTiming();
        int done = 0;
        for (int i = 0; i < requestCount; ++i) {
            QNetworkRequest request(url);
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
            request.setRawHeader("Accept", "application/json");
            request.setRawHeader("X-App-Id", "app.velmora.bench");
            request.setRawHeader("X-App-Version", "1.0");
            request.setRawHeader("X-Platform", "linux");
            request.setRawHeader("Authorization", bearer);
            QNetworkReply *reply = network->get(request);
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, &done] {
                reply->deleteLater();
                QJsonDocument::fromJson(reply->readAll());
                ++done;
            });
        }
        runUntil(done, requestCount);
        state.PauseTiming();
        network.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * requestCount);
}

void apiClientGets(benchmark::State &state, bool startExpired)
{
    for (auto _ : state) {
        state.PauseTiming();
        VelAccount::TokenManager tokens(std::make_unique<VelAccount::InMemoryTokenStore>("bench", nullptr), nullptr);
        VelAccount::ApiClient api(&tokens, nullptr);
        api.setBaseUrl(server().base());
        api.setAppInfo("app.velmora.bench", "1.0", "linux");
        tokens.setRefreshFunction([&api](const QString &refresh, auto onSuccess, auto onFailure) {
            api.postPublic("/auth/token/refresh", {{"refresh_token", refresh}},
                           [onSuccess, onFailure](bool ok, int, const QJsonObject &body) {
                               if (ok)
                                   onSuccess(body.value("access_token").toString(), body.value("refresh_token").toString());
                               else
                                   onFailure(false);
                           });
        });
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        tokens.setTokens(tokenExpiringAt(startExpired ? now - 60 : now + 3600), "r");
        const int refreshesBefore = server().refreshes;
        state.ResumeTiming();

        int done = 0;
        for (int i = 0; i < requestCount; ++i) {
            api.get(QStringLiteral("/devices"), [&done](bool, int, const QJsonObject &) { ++done; });
        }
        runUntil(done, requestCount);

        state.PauseTiming();
        state.counters["refreshes"] = server().refreshes - refreshesBefore;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * requestCount);
}

void BM_ApiClientGets(benchmark::State &state)
{
    apiClientGets(state, false);
}

void BM_ApiClientGetsAfterExpiredToken(benchmark::State &state)
{
    apiClientGets(state, true);
}

BENCHMARK(BM_BareNetworkGets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApiClientGets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApiClientGetsAfterExpiredToken)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // As in the program, where debug output is off unless asked for.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
