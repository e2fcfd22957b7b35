#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "app/appstate.h"
#include "app/feedlogin.h"
#include "caldav/holidaycatalogue.h"
#include "caldav/webcalaccount.h"
#include "dialogs/dialogmessages.h"
#include "dialogs/holidaypickerdialog.h"
#include "dialogs/webcalsubscriptiondialog.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "support/localhttpserver.h"
#include "support/sessionparts.h"
#include "support/testmain.h"
#include "../app/statefixture.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTreeWidget>

namespace {

const QByteArray feedBody = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                            "BEGIN:VEVENT\r\nUID:one@test\r\nDTSTAMP:20260101T000000Z\r\n"
                            "DTSTART:20260105T100000Z\r\nDTEND:20260105T110000Z\r\nSUMMARY:Match day\r\n"
                            "END:VEVENT\r\nEND:VCALENDAR\r\n";

struct Message
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// Top-level rows and their children as "Region/Country" or "Region" text.
QStringList treeRows(QTreeWidget *tree)
{
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tree->topLevelItem(i);
        rows << top->text(0);
        for (int j = 0; j < top->childCount(); ++j)
            rows << top->text(0) + u'/' + top->child(j)->text(0);
    }
    return rows;
}

QTreeWidgetItem *countryRow(QTreeWidget *tree, const QString &country)
{
    const auto found = tree->findItems(country, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

class TestSubscriptionDialogs : public QObject
{
    Q_OBJECT

    StateFixture fixture;
    AppState *state = nullptr;
    QList<Message> messages;
    LocalHttpServer server;

    QList<Calendar> subscriptions() const { return state->calendars->getForAccount(QString::fromLatin1(Webcal::subscriptionsAccountId)); }

private slots:
    void initTestCase()
    {
        LocalHttpServer::trustTestCertificate();
        QVERIFY(server.listen());
        DialogMessages::handler() = [this](QWidget *, QMessageBox::Icon icon, const QString &title, const QString &text) {
            messages.append({icon, title, text});
        };
        setHolidayFeedBaseUrl(server.url());
    }

    void init()
    {
        state = fixture.open();
        QVERIFY(fixture.initialized);
        for (const Calendar &calendar : subscriptions())
            state->calendars->hardDelete(calendar.id);
        messages.clear();
    }

    void cleanupTestCase()
    {
        DialogMessages::handler() = {};
        fixture.state.reset();
    }

    void subscribeStoresTheFeed_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("webcal keeps its scheme, name from host")
            << "  webcal://feeds.example.org/team.ics " << "" << "feeds.example.org";
        QTest::newRow("name trimmed") << "https://feeds.example.org/a.ics" << "  Team games  " << "Team games";
    }

    void subscribeStoresTheFeed()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QFETCH(QString, expectedName);
        // The first fetch of a feed on another host goes to a proxy of the test's own that
        // answers nothing, so no request leaves this machine and none is left running.
        QTcpServer proxy;
        QVERIFY(proxy.listen(QHostAddress::LocalHost));
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"),
                                                         proxy.serverPort()));
        const auto restoreProxy = qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); });
        WebcalSubscriptionDialog dialog(SessionParts::accountDialogs(state), nullptr);
        dialog.findChildren<QLineEdit *>().at(0)->setText(url);
        dialog.findChildren<QLineEdit *>().at(1)->setText(name);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        // The calendar is there while the dialog waits for the first fetch.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
        QVERIFY(messages.isEmpty());
        const QList<Calendar> stored = subscriptions();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().url, url.trimmed());
        QCOMPARE(stored.first().name, expectedName);
        QCOMPARE(stored.first().color.toLower(), QStringLiteral("#4285f4"));
        QVERIFY(stored.first().isReadOnly);
        QVERIFY(stored.first().isVisible);
        QTRY_VERIFY(proxy.hasPendingConnections());
        // Cancelled while it waits: no calendar is left.
        dialog.reject();
        QVERIFY(subscriptions().isEmpty());
    }

    void refusedAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "   " << "URL required" << "Enter a feed URL to subscribe.";
        QTest::newRow("no scheme") << "feeds.example.org/a.ics" << "Invalid URL"
                                   << "Couldn't parse \"feeds.example.org/a.ics\". Provide a full URL (https://, http://, or webcal://).";
        QTest::newRow("file") << "file:///etc/passwd" << "Invalid URL" << "Invalid subscription URL: file:///etc/passwd";
        QTest::newRow("data") << "data:text/calendar,BEGIN" << "Invalid URL" << "Invalid subscription URL: data:text/calendar,BEGIN";
    }

    void refusedAddresses()
    {
        QFETCH(QString, url);
        QFETCH(QString, title);
        QFETCH(QString, text);
        WebcalSubscriptionDialog dialog(SessionParts::accountDialogs(state), nullptr);
        dialog.findChildren<QLineEdit *>().at(0)->setText(url);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().title, title);
        QCOMPARE(messages.first().text, text);
        QVERIFY(subscriptions().isEmpty());
    }

    void subscribedFeedIsFetched()
    {
        server.setResponse(QStringLiteral("/team.ics"), 200, feedBody, {{"Content-Type", "text/calendar"}});
        WebcalSubscriptionDialog dialog(SessionParts::accountDialogs(state), nullptr);
        dialog.findChildren<QLineEdit *>().at(0)->setText(server.url(QStringLiteral("/team.ics")).toString());
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(subscriptions().size(), 1);
        const QString calendarId = subscriptions().first().id;
        QTRY_COMPARE(state->events->getForCalendar(calendarId).size(), 1);
    }

    // A first fetch that fails is told in the dialog, which stays open with what was typed, and
    // leaves no calendar.
    void failedFirstFetchIsTold_data()
    {
        QTest::addColumn<QString>("path");  // empty: an address without a host
        QTest::addColumn<QString>("reason");
        QTest::newRow("404") << "/missing.ics" << "Subscription fetch failed (404): ";
        QTest::newRow("html login page") << "/login" << "Subscription did not return calendar data.";
        QTest::newRow("no host") << "" << "Invalid subscription URL: webcal:/local/feed.ics";
    }

    void failedFirstFetchIsTold()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        server.setResponse(QStringLiteral("/login"), 200, "<!DOCTYPE html><html><body><form>Sign in</form></body></html>",
                           {{"Content-Type", "text/html"}});
        const QString url = path.isEmpty() ? QStringLiteral("webcal:/local/feed.ics") : server.url(path).toString();
        WebcalSubscriptionDialog dialog(SessionParts::accountDialogs(state), nullptr);
        dialog.findChildren<QLineEdit *>().at(0)->setText(url);
        dialog.findChildren<QLineEdit *>().at(1)->setText(QStringLiteral("Team games"));
        QPushButton *subscribe = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        subscribe->click();
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first().icon, QMessageBox::Warning);
        QCOMPARE(messages.first().title, QStringLiteral("Couldn't subscribe"));
        QVERIFY2(messages.first().text.startsWith(reason), qPrintable(messages.first().text));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(subscribe->isEnabled());
        QCOMPARE(dialog.findChildren<QLineEdit *>().at(0)->text(), url);
        QCOMPARE(dialog.findChildren<QLineEdit *>().at(1)->text(), QStringLiteral("Team games"));
        QVERIFY(subscriptions().isEmpty());
        for (const Calendar &removed : state->calendars->getDeleted())
            QVERIFY(removed.accountId != QLatin1StringView(Webcal::subscriptionsAccountId));
    }

    // A feed already subscribed to is refused, however its address is written; another is not.
    void sameFeedTwiceIsRefused()
    {
        LocalHttpServer secure;
        secure.useTls();
        QVERIFY(secure.listen());
        secure.setResponse(QStringLiteral("/team.ics"), 200, feedBody, {{"Content-Type", "text/calendar"}});
        secure.setResponse(QStringLiteral("/other.ics"), 200, feedBody, {{"Content-Type", "text/calendar"}});
        const auto subscribeTo = [this](const QString &url) {
            WebcalSubscriptionDialog dialog(SessionParts::accountDialogs(state), nullptr);
            dialog.findChildren<QLineEdit *>().at(0)->setText(url);
            dialog.findChildren<QLineEdit *>().at(1)->setText(QStringLiteral("Team"));
            dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            (void)QTest::qWaitFor([&] { return dialog.result() == QDialog::Accepted || !messages.isEmpty(); }, 10000);
            return dialog.result() == QDialog::Accepted;
        };
        const int port = secure.port();
        QVERIFY(subscribeTo(QStringLiteral("https://127.0.0.1:%1/team.ics").arg(port)));
        for (const QString &again : {QStringLiteral("https://127.0.0.1:%1/team.ics"), QStringLiteral("webcal://127.0.0.1:%1/team.ics"),
                                     QStringLiteral("WEBCALS://127.0.0.1:%1/team.ics"),
                                     QStringLiteral("webcal://me:secret@127.0.0.1:%1/team.ics")}) {
            messages.clear();
            QVERIFY2(!subscribeTo(again.arg(port)), qPrintable(again));
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages.first().title, QStringLiteral("Already subscribed"));
            QCOMPARE(messages.first().text, QStringLiteral("You're already subscribed to \"Team\"."));
        }
        QCOMPARE(subscriptions().size(), 1);
        QCOMPARE(secure.requestCount(QStringLiteral("/team.ics")), 1);
        messages.clear();
        QVERIFY(subscribeTo(QStringLiteral("webcal://127.0.0.1:%1/other.ics").arg(port)));
        QVERIFY(messages.isEmpty());
        QCOMPARE(subscriptions().size(), 2);
    }

    // A login typed into the feed address goes to the secret store, not into the stored address,
    // and the first fetch answers the feed's request for it.
    void loginLeavesTheAddress()
    {
        auto vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([vault](const QString &serviceId) {
            return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
        });
        const auto restore = qScopeGuard([] { VelAccount::CredentialManagerTokenStore::setFactoryForTesting({}); });
        LocalHttpServer feed;
        QVERIFY(feed.listen());
        const QByteArray expected = "Basic " + QByteArray("me:feedtoken123").toBase64();
        feed.setRequestHandler([&](const LocalHttpServer::Request &request) -> std::optional<LocalHttpServer::Response> {
            if (request.headers.value("authorization") == expected)
                return LocalHttpServer::Response{200, feedBody, {{"Content-Type", "text/calendar"}}};
            return LocalHttpServer::Response{401, QByteArray(), {{"WWW-Authenticate", "Basic realm=\"feed\""}}};
        });
        QUrl typed = feed.url(QStringLiteral("/private.ics"));
        typed.setUserInfo(QStringLiteral("me:feedtoken123"));

        WebcalSubscriptionDialog dialog(SessionParts::accountDialogs(state), nullptr);
        dialog.findChildren<QLineEdit *>().at(0)->setText(typed.toString());
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        const QList<Calendar> stored = subscriptions();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().url, feed.url(QStringLiteral("/private.ics")).toString());
        QCOMPARE(stored.first().name, QStringLiteral("127.0.0.1"));
        QTRY_COMPARE(FeedLogin::load(stored.first().id).password, QStringLiteral("feedtoken123"));
        QCOMPARE(FeedLogin::load(stored.first().id).user, QStringLiteral("me"));
        QTRY_COMPARE(state->events->getForCalendar(stored.first().id).size(), 1);
    }

    void holidayTreeFilters_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("regions");
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("absent");
        QTest::newRow("region name") << "  EUROPE " << QStringList{"Europe"} << "Europe/Germany" << "Americas/Canada";
        QTest::newRow("country letters") << "an" << QStringList() << "Europe/France" << "Europe/Spain";
    }

    void holidayTreeFilters()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, regions);
        QFETCH(QString, present);
        QFETCH(QString, absent);
        HolidayPickerDialog dialog(SessionParts::accountDialogs(state), nullptr);
        auto *tree = dialog.findChild<QTreeWidget *>();
        const QStringList all = treeRows(tree);
        QCOMPARE(tree->topLevelItemCount(), holidayRegions().size());
        QCOMPARE(all.size(), holidayRegions().size() + holidayCatalogue().size());

        dialog.findChild<QLineEdit *>()->setText(search);
        const QStringList rows = treeRows(tree);
        if (!regions.isEmpty()) {
            QStringList tops;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                tops << tree->topLevelItem(i)->text(0);
            QCOMPARE(tops, regions);
        }
        QVERIFY2(rows.contains(present), qPrintable(rows.join(u", ")));
        QVERIFY(!rows.contains(absent));
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QVERIFY(tree->topLevelItem(i)->childCount() > 0);
            QVERIFY(tree->topLevelItem(i)->isExpanded());
        }

        dialog.findChild<QLineEdit *>()->setText(QStringLiteral("  Atlantis "));
        QCOMPARE(treeRows(tree), QStringList{"No holiday feeds match \"Atlantis\"."});
        QVERIFY(!(tree->topLevelItem(0)->flags() & Qt::ItemIsSelectable));
    }

    void holidaySubscribeOnceAndFetch()
    {
        const HolidayFeed germany = holidayFeedsInRegion(QStringLiteral("Europe")).at(1);
        QCOMPARE(germany.country, QStringLiteral("Germany"));
        server.setResponse(QUrl(germany.url).path(), 200, feedBody, {{"Content-Type", "text/calendar"}});

        HolidayPickerDialog dialog(SessionParts::accountDialogs(state), nullptr);
        auto *tree = dialog.findChild<QTreeWidget *>();
        auto *button = qobject_cast<QPushButton *>(tree->itemWidget(countryRow(tree, germany.country), 1));
        QVERIFY(button);
        button->click();
        QTRY_VERIFY(qobject_cast<QLabel *>(tree->itemWidget(countryRow(tree, germany.country), 1)));
        QCOMPARE(qobject_cast<QLabel *>(tree->itemWidget(countryRow(tree, germany.country), 1))->text(),
                 QStringLiteral("Subscribed"));
        QVERIFY(dialog.result() != QDialog::Accepted);

        const QList<Calendar> stored = subscriptions();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().name, QStringLiteral("Germany Holidays"));
        QCOMPARE(stored.first().url, germany.url);
        QCOMPARE(stored.first().color.toLower(), QStringLiteral("#0f9d58"));
        QVERIFY(stored.first().isReadOnly);
        QTRY_COMPARE(state->events->getForCalendar(stored.first().id).size(), 1);

        // A feed added through the subscription dialog counts as subscribed too.
        const HolidayFeed france = holidayFeedsInRegion(QStringLiteral("Europe")).at(2);
        WebcalSubscriptionDialog feedDialog(SessionParts::accountDialogs(state), nullptr);
        feedDialog.findChildren<QLineEdit *>().at(0)->setText(france.url);
        feedDialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        HolidayPickerDialog again(SessionParts::accountDialogs(state), nullptr);
        auto *againTree = again.findChild<QTreeWidget *>();
        QVERIFY(qobject_cast<QLabel *>(againTree->itemWidget(countryRow(againTree, france.country), 1)));
        QVERIFY(qobject_cast<QPushButton *>(againTree->itemWidget(countryRow(againTree, QStringLiteral("Spain")), 1)));
    }
};

CALENDAR_TEST_MAIN(TestSubscriptionDialogs)
#include "tst_subscriptiondialogs.moc"
