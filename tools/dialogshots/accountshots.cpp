/*
 * Saves pictures of the account screen and the share dialog by running the real client against a
 * local server whose replies are made up in answer(). One Scenario is shared by the whole run: the
 * server's handler reads it at each request, so a changed field shows up only in data loaded
 * afterwards. Each group of shots builds a client with a matching token, opens the widgets on it
 * and lets shoot() run the event loop while replies arrive. One block points the client at a
 * closed port instead, for the pictures of failed loads.
 */
#include "accountshots.h"

#include "account/accountclient.h"
#include "account/apiclient.h"
#include "account/client.h"
#include "account/tokenmanager.h"
#include "cloudsync/sharingbackend.h"
#include "dialogs/accountscreen.h"
#include "dialogs/sharemembersdialog.h"
#include "support/keepaliveserver.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QTcpServer>

#include <cstdio>
#include <functional>

namespace {

// What the stand-in service answers.
struct Scenario
{
    bool full = true;  // lists filled, else empty (and no group)
    // Only "owner" is tested for; with any other value the signed-in user becomes a plain member
    // and u2 the owner.
    QString role = QStringLiteral("owner");
    // Adds u3 and u4 to the calendar's shares, after which every group member has access.
    bool everyoneShared = false;
};

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Builds a token in JWT form: header, claims and an empty signature, joined by dots, so the text
// ends in a dot. It expires an hour from now, and "sub" is the u1 that answer() uses for the
// signed-in user. The format calls for URL-style base64 without padding.
QString token(const QString &role)
{
    const auto part = [](const QJsonObject &object) {
        return QString::fromLatin1(json(object).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    const QJsonObject claims{{"exp", QDateTime::currentSecsSinceEpoch() + 3600},
                             {"sub", "u1"},
                             {"custom", QJsonObject{{"vlm", QJsonObject{{"group_id", "g1"}, {"role", role}}}}}};
    return part({{"alg", "none"}}) + u'.' + part(claims) + u'.';
}

// Picks a reply by the end of the request path, so the account and sync prefixes can share one
// handler. The HTTP method is ignored.
QByteArray answer(const Scenario &scenario, const QByteArray &head)
{
    // Takes the text between the first two spaces of the request line. For "GET /account/v1/group
    // HTTP/1.1" the spaces are at 3 and 21, so 17 characters from position 4 give
    // "/account/v1/group". A query string would stay attached and keep the suffix tests from
    // matching.
    const QByteArray path = head.mid(head.indexOf(' ') + 1, head.indexOf(' ', head.indexOf(' ') + 1) - head.indexOf(' ') - 1);
    // 3900 seconds is 65 minutes, just past the hour, and dayAgo below is three days back. Both
    // are relative to now, so the ages shown stay the same from run to run.
    const QString hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3900).toString(Qt::ISODate);
    const QString dayAgo = QDateTime::currentDateTimeUtc().addDays(-3).toString(Qt::ISODate);
    if (path.endsWith("/users/me") || path.endsWith("/profile"))
        return json({{"id", "u1"}, {"email", "dana.weber@example.test"}, {"display_name", "Dana Weber"}});
    if (path.endsWith("/users/me/sessions")) {
        if (!scenario.full)
            return json({{"sessions", QJsonArray()}});
        // The three sessions differ in what they leave out: the current one has no last activity,
        // and the last has no address and carries markup as its user agent.
        return json({{"sessions",
                      QJsonArray{QJsonObject{{"id", "s1"}, {"user_agent", "Velmora Calendar 2.4 (Linux)"},
                                             {"ip_address", "192.0.2.10"}, {"is_current", true}},
                                 QJsonObject{{"id", "s2"},
                                             {"user_agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 "
                                                            "(KHTML, like Gecko) Chrome/120.0 Safari/537.36"},
                                             {"ip_address", "198.51.100.7"}, {"last_active_at", hourAgo}},
                                 QJsonObject{{"id", "s3"}, {"user_agent", "<script>alert(1)</script>"},
                                             {"last_active_at", "2025-11-02T08:00:00Z"}}}}});
    }
    if (path.endsWith("/devices")) {
        if (!scenario.full)
            return json({{"devices", QJsonArray()}});
        // The last device has neither a name nor a sync time, so the picture includes a row with
        // those fields absent.
        return json({{"devices",
                      QJsonArray{QJsonObject{{"id", "d1"}, {"device_name", "Dana's <b>ThinkPad</b>"}, {"platform", "linux"},
                                             {"app_version", "2.4.0"}, {"last_sync_at", hourAgo}},
                                 QJsonObject{{"id", "d2"}, {"device_name", "Office PC"}, {"platform", "windows"},
                                             {"last_sync_at", dayAgo}},
                                 QJsonObject{{"id", "d3"}, {"platform", "macos"}}}}});
    }
    // Exactly one member is the owner: u1 when the scenario's role is "owner", otherwise u2. The
    // third has no display name, only an email.
    const QJsonArray members{
        QJsonObject{{"account_id", "u1"}, {"display_name", "Dana Weber"}, {"email", "dana.weber@example.test"},
                    {"role", scenario.role == u"owner" ? "owner" : "member"}},
        QJsonObject{{"account_id", "u2"}, {"display_name", "Jonas <i>Weber</i>"}, {"email", "jonas@example.test"},
                    {"role", scenario.role == u"owner" ? "member" : "owner"}},
        QJsonObject{{"account_id", "u3"}, {"email", "mia@example.test"}, {"role", "member"}},
        QJsonObject{{"account_id", "u4"}, {"display_name", "Lea Brandt"}, {"email", "lea@example.test"}, {"role", "member"}}};
    if (path.endsWith("/group")) {
        // An empty object, not an error, is how this service says that the user has no group.
        if (!scenario.full)
            return json({});
        // Four members and two pending invitations against six seats. One invitation carries an
        // email, the other only a code.
        return json({{"id", "g1"},
                     {"name", "Weber family"},
                     {"max_seats", 6},
                     {"members", members},
                     {"pending_invitations",
                      QJsonArray{QJsonObject{{"id", "i1"}, {"invited_email", "opa@example.test"}},
                                 QJsonObject{{"id", "i2"}, {"invite_code", "VLM-7Q2K-9D"}}}}});
    }
    if (path.endsWith("/members")) {
        // Shares list user ids without names. u7 is not in the group above, so the dialog meets a
        // share it can't match to a member, while u3 and u4 are left without access.
        QJsonArray shares{QJsonObject{{"user_id", "u1"}, {"role", "owner"}},
                          QJsonObject{{"user_id", "u2"}, {"role", "member"}},
                          QJsonObject{{"user_id", "u7"}, {"role", "member"}}};
        if (scenario.everyoneShared) {
            shares.append(QJsonObject{{"user_id", "u3"}, {"role", "member"}});
            shares.append(QJsonObject{{"user_id", "u4"}, {"role", "member"}});
        }
        return json({{"members", shares}});
    }
    // Requests that match nothing above still get a valid empty object.
    return json({});
}

// Handles events until the time is up, in slices of at most about 20 ms. Deferred deletes are sent
// by hand because processEvents leaves them queued, and widgets released with deleteLater would
// otherwise still be in the next picture.
void settleFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Shows the widget and gives it 400 ms for replies, layout and painting before the grab. The
// widget stays visible, so one screen can be shot repeatedly with its page changed in between.
void shoot(QWidget *widget, const QDir &out, const QString &name)
{
    widget->show();
    settleFor(400);
    const QString path = out.filePath(name + QStringLiteral(".png"));
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
}

// Derives the sign-in and account addresses from one base. The sync address is not part of this,
// so callers set it on syncApi() themselves.
ClientConfig config(const QUrl &base)
{
    ClientConfig config;
    config.authBaseUrl = base.toString();
    config.realmSlug = QStringLiteral("velmora");
    config.accountApiUrl = base.toString() + QStringLiteral("/account/v1");
    config.clientId = QStringLiteral("shots");
    config.applicationId = QStringLiteral("app.velmora.shots");
    return config;
}

VelAccount::ShareMembersDialog::Texts shareTexts()
{
    VelAccount::ShareMembersDialog::Texts texts;
    texts.windowTitle = QStringLiteral("Share Calendar");
    // Markup in a calendar name, to show how the heading treats it.
    texts.heading = QStringLiteral("Sharing: Family <b>plans</b>");
    texts.intro = QStringLiteral("People you share with see the same events and changes you do. Sharing doesn't "
                                 "merge calendars; they keep their own calendar list.");
    texts.sharedWithTitle = QStringLiteral("Shared with");
    texts.noGroupText = QStringLiteral("Add family members or teammates to your Velmora group first, then come back "
                                       "here to share calendars with them.");
    texts.allHaveAccessText = QStringLiteral("Everyone in your group already has access");
    // Same spelling as the role in the replies of answer().
    texts.defaultRole = QStringLiteral("member");
    return texts;
}

} // namespace

void saveAccountShots(const QDir &out)
{
    // Declared before the server because the handler keeps a reference to it.
    Scenario scenario;
    KeepAliveServer server([&scenario](const QByteArray &head, const QByteArray &) { return answer(scenario, head); });
    const QUrl base = server.url({});

    // Sets the scenario's role and the token's role from one argument, so the claims and the group
    // list agree. The client lives only until use() returns, so whatever is built on it has to be
    // gone by then.
    const auto withClient = [&](const QString &role, const std::function<void(VelAccount::Client &)> &use) {
        scenario.role = role;
        VelAccount::Client client(config(base), nullptr);
        client.syncApi()->setBaseUrl(server.url(QStringLiteral("/sync/v1")));
        client.tokenManager()->setTokens(token(role), QStringLiteral("refresh"));
        use(client);
    };

    withClient(QStringLiteral("owner"), [&](VelAccount::Client &client) {
        VelAccount::AccountScreen screen(&client, nullptr);
        screen.setWindowTitle(QStringLiteral("Velmora Account"));
        screen.resize(640, 560);
        // Requests started here are answered while shoot() waits, not before this call returns.
        screen.refreshAll();
        // Takes the first list widget in the screen as the page list. The row numbers used below
        // depend on the order of names: profile is 0 and privacy is 4.
        auto *side = screen.findChild<QListWidget *>();
        const QStringList names{QStringLiteral("profile"), QStringLiteral("group-owner"), QStringLiteral("devices"),
                                QStringLiteral("security"), QStringLiteral("privacy-owner")};
        for (int row = 0; row < names.size(); ++row) {
            side->setCurrentRow(row);
            shoot(&screen, out, QStringLiteral("account-") + names.at(row));
        }
        side->setCurrentRow(0);
        screen.showError(QStringLiteral("Couldn't remove Jonas <i>Weber</i>."));
        shoot(&screen, out, QStringLiteral("account-profile-error"));

        // Has to change before refreshAll(), since data already loaded is not affected by it.
        scenario.full = false;
        screen.refreshAll();
        for (int row : {1, 2, 3}) {
            side->setCurrentRow(row);
            // Keeps the part before the first dash, so "group-owner" gives account-group-empty and
            // "devices" gives account-devices-empty.
            shoot(&screen, out, QStringLiteral("account-") + names.at(row).section(u'-', 0, 0) + QStringLiteral("-empty"));
        }
        // The scenario outlives this client, so the filled lists are put back for the runs that
        // follow.
        scenario.full = true;
    });

    // Repeats only the group and privacy pages, whose pictures are named by role. With this role
    // u2 is the group's owner.
    withClient(QStringLiteral("member"), [&](VelAccount::Client &client) {
        VelAccount::AccountScreen screen(&client, nullptr);
        screen.resize(640, 560);
        screen.refreshAll();
        auto *side = screen.findChild<QListWidget *>();
        side->setCurrentRow(1);
        shoot(&screen, out, QStringLiteral("account-group-member"));
        side->setCurrentRow(4);
        shoot(&screen, out, QStringLiteral("account-privacy-member"));
    });

    // Failed loads: the service is not there.
    {
        // Listening without a port number lets the system choose a free one. Closing the socket
        // again leaves an address where nothing answers, so connections are refused at once and no
        // long timeout is needed.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        const QUrl dead(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
        closed.close();
        VelAccount::Client client(config(dead), nullptr);
        client.syncApi()->setBaseUrl(dead.toString() + QStringLiteral("/sync/v1"));
        // The token is as valid as in the other runs, so the dead address is the only thing that
        // differs.
        client.tokenManager()->setTokens(token(QStringLiteral("owner")), QStringLiteral("refresh"));
        VelAccount::AccountScreen screen(&client, nullptr);
        screen.resize(640, 560);
        screen.refreshAll();
        auto *side = screen.findChild<QListWidget *>();
        side->setCurrentRow(1);
        shoot(&screen, out, QStringLiteral("account-group-failed"));

        // Uses the same unreachable client, so the dialog's own loads fail as well.
        Velmora::SharingBackend backend(client.syncApi());
        VelAccount::ShareMembersDialog dialog(client.accountClient(), &backend, QStringLiteral("cal-1"), shareTexts(),
                                              nullptr);
        shoot(&dialog, out, QStringLiteral("share-failed"));
    }

    withClient(QStringLiteral("owner"), [&](VelAccount::Client &client) {
        // Shared by the three dialogs below and declared before them, so it outlives each one.
        // Every dialog sits in its own block and is destroyed before the scenario changes.
        Velmora::SharingBackend backend(client.syncApi());
        {
            VelAccount::ShareMembersDialog dialog(client.accountClient(), &backend, QStringLiteral("cal-1"),
                                                  shareTexts(), nullptr);
            shoot(&dialog, out, QStringLiteral("share"));
        }
        // Set before the next dialog is built, so that dialog's loads see all four group members
        // as shared.
        scenario.everyoneShared = true;
        {
            VelAccount::ShareMembersDialog dialog(client.accountClient(), &backend, QStringLiteral("cal-1"),
                                                  shareTexts(), nullptr);
            shoot(&dialog, out, QStringLiteral("share-everyone"));
        }
        scenario.everyoneShared = false;
        // Empties only the group reply; the shares are still returned, so the dialog has people
        // with access but no group to choose from.
        scenario.full = false;
        {
            VelAccount::ShareMembersDialog dialog(client.accountClient(), &backend, QStringLiteral("cal-1"),
                                                  shareTexts(), nullptr);
            shoot(&dialog, out, QStringLiteral("share-no-group"));
        }
        scenario.full = true;
    });
}
