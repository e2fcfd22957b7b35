/*
 * Checks an AccountScreen from the outside, against a fake account service that listens locally
 * and records the requests it gets. init() seeds that service with one group, two devices and
 * three sessions; openScreen() then signs a client in and starts the loads. Tests change roles or
 * queue failures on the service before opening the screen, then read labels, buttons and the
 * status line as a user would. Dialogs are answered by a ModalScript, which has to be started
 * before the click that opens them. Replies come through the event loop, so the QTRY_ macros wait
 * for results.
 */
#include "account/accountfixture.h"
#include "account/credentialmanagertokenstore.h"
#include "dialogs/accountscreen.h"
#include "support/modalscript.h"
#include "support/testmain.h"

#include <QInputDialog>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

using namespace VelAccount;

namespace {

// The values are positions in the screen's QStackedWidget and rows of its side list, so their
// order must follow the order of the pages in the screen.
enum PageIndex { ProfilePage, GroupPage, DevicesPage, SecurityPage, PrivacyPage };

QWidget *page(AccountScreen &screen, int index)
{
    // Takes the first stacked widget found below the screen. An index outside its pages gives
    // null, which the helpers below don't accept.
    return screen.findChild<QStackedWidget *>()->widget(index);
}

// The texts of the labels a user can see on a page (old content waiting for deletion is hidden).
QStringList texts(QWidget *page)
{
    QStringList found;
    for (QLabel *label : page->findChildren<QLabel *>()) {
        // openScreen() never shows the window, so isVisible() would be false for every label.
        // isVisibleTo() asks instead whether the label would be seen if the page were.
        if (label->isVisibleTo(page))
            found.append(label->text());
    }
    return found;
}

// Finds the visible button with this text that has `index` matches before it, or null when there
// are too few.
QPushButton *button(QWidget *page, const QString &text, int index = 0)
{
    for (QPushButton *button : page->findChildren<QPushButton *>()) {
        // The order of the conditions matters: `index` only counts down on a button that is
        // visible and has the right text. With index 1 and two "Remove" buttons, the first
        // compares 1 with 0 and leaves 0, and the second is returned.
        if (button->isVisibleTo(page) && button->text() == text && index-- == 0)
            return button;
    }
    return nullptr;
}

int buttonCount(QWidget *page, const QString &text)
{
    int count = 0;
    // Asks for match 0, 1, 2 and so on until button() returns null. With two matches the call for
    // index 2 fails and the count stays 2.
    while (button(page, text, count))
        ++count;
    return count;
}

QString statusText(AccountScreen &screen)
{
    return screen.findChild<QLabel *>("statusLine")->text();
}

// Answers the next input prompt with `text`, or cancels it when `text` is null.
ModalScript::Step answerPrompt(const QString &text)
{
    // `text` is captured by value because the step runs later, when the dialog is open and this
    // function has long returned.
    return [text] {
        auto *dialog = ModalScript::modal<QInputDialog>();
        if (!dialog)
            return false;
        // Null and empty differ here: QString() cancels, while "" would be entered and accepted as
        // an empty answer.
        if (text.isNull()) {
            dialog->reject();
        } else {
            dialog->setTextValue(text);
            dialog->accept();
        }
        return true;
    };
}

// Builds a step that clicks `answer` in the next message box. The box has to offer that button,
// since QMessageBox::button() returns null for one it lacks. `shownText`, if given, is written
// when the step runs and must still exist then.
ModalScript::Step answerBox(QMessageBox::StandardButton answer, QString *shownText = nullptr)
{
    return [answer, shownText] {
        auto *box = ModalScript::modal<QMessageBox>();
        if (!box)
            return false;
        // The text is copied before the click, because the click closes the box and it may not
        // outlive that.
        if (shownText)
            *shownText = box->text();
        box->button(answer)->click();
        return true;
    };
}

} // namespace

// The members are destroyed in reverse order, so the client goes before the service it talks to,
// and the service before the vault.
class AccountScreenTest : public QObject
{
    Q_OBJECT

private:
    // Token stores made by the factory in initTestCase() share this vault, so what one stores
    // another can read within the same test.
    std::shared_ptr<InMemoryTokenStore::Vault> m_vault;
    std::unique_ptr<FakeAccountService> m_service;
    // The screen gets this as a raw pointer. Tests keep their screen in a local variable, so it is
    // gone before init() resets the client.
    std::unique_ptr<Client> m_client;

    // Returns while the first loads are still under way, so callers must wait for a page to fill
    // before reading it. A test that needs another role or a failing load has to set that on
    // m_service first, because both sign-in and loading start here.
    std::unique_ptr<AccountScreen> openScreen()
    {
        m_client = signedInClient(*m_service, "u1");
        auto screen = std::make_unique<AccountScreen>(m_client.get(), nullptr);
        screen->resize(640, 560);
        screen->refreshAll();
        return screen;
    }

private slots:
    void initTestCase()
    {
        // The lambda holds `this` and reads m_vault only when a store is made. That is why it can
        // be installed once, before init() has created any vault, and still use the new vault of
        // each test.
        CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
            return std::make_unique<InMemoryTokenStore>(serviceId, m_vault);
        });
    }
    // Removes the factory while the test object it points to still exists.
    void cleanupTestCase() { CredentialManagerTokenStore::setFactoryForTesting({}); }

    void init()
    {
        // The old client must go first, before the service and the vault it was using are
        // replaced.
        m_client.reset();
        m_vault = std::make_shared<InMemoryTokenStore::Vault>();
        m_service = std::make_unique<FakeAccountService>();
        QVERIFY(m_service->listen());
        // The last field is left empty, and the profile page is expected to show "(not set)" for
        // it.
        m_service->addUser({"u1", "ann@example.org", ""});
        // Three members in five seats give "3 of 5 seats used"; the pending invitation takes no
        // seat. Names with tags show whether text is rendered as markup, and m3 has no display
        // name, so its e-mail has to stand in.
        m_service->group = {
            {"id", "g1"},
            {"name", "Family <i>North</i>"},
            {"max_seats", 5},
            {"members", QJsonArray{QJsonObject{{"account_id", "u1"}, {"display_name", "Ann"}, {"role", "owner"}},
                                   QJsonObject{{"account_id", "m2"}, {"display_name", "<b>Bob</b>"},
                                               {"email", "bob@example.org"}, {"role", "member"}},
                                   QJsonObject{{"account_id", "m3"}, {"email", "cy@example.org"}, {"role", "member"}}}},
            {"pending_invitations", QJsonArray{QJsonObject{{"id", "i1"}, {"invite_code", "K7"}}}}};
        // 7200 seconds back reads as "2h ago". The time is taken from the real clock because the
        // screen compares it with the real clock too.
        const QString now = QDateTime::currentDateTimeUtc().addSecs(-7200).toString(Qt::ISODate);
        // d2 has neither name, version nor sync time, which covers the fallback texts.
        m_service->devices = QJsonArray{
            QJsonObject{{"id", "d1"}, {"device_name", "<b>x</b>"}, {"platform", "linux"}, {"app_version", "2.1"},
                        {"last_sync_at", now}},
            QJsonObject{{"id", "d2"}, {"platform", "windows"}}};
        // The user agents sit on both sides of the length limit: 60 characters are shown whole, 61
        // are cut. The third is only spaces and must appear unchanged. Only s1 is the current
        // session.
        m_service->sessions = QJsonArray{
            QJsonObject{{"id", "s1"}, {"user_agent", QString(60, u'a')}, {"is_current", true},
                        {"ip_address", "10.0.0.1"}, {"last_active_at", "2001-01-01T00:00:00Z"}},
            QJsonObject{{"id", "s2"}, {"user_agent", QString(61, u'b')}, {"last_active_at", now}},
            QJsonObject{{"id", "s3"}, {"user_agent", "   "}}};
    }

    // The rows come in pairs around each change of unit: 60, 3600, 86400 and 604800 seconds. Units
    // are rounded down, so 3599 s is 59 minutes and not an hour. From seven days on the date is
    // shown: 604800 s before 1 March 2026 is 22 February. A time in the future counts as active
    // now.
    void formatLastActive_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 s") << qint64(59) << "Active now";
        QTest::newRow("60 s") << qint64(60) << "1m ago";
        QTest::newRow("3599 s") << qint64(3599) << "59m ago";
        QTest::newRow("3600 s") << qint64(3600) << "1h ago";
        QTest::newRow("86399 s") << qint64(86399) << "23h ago";
        QTest::newRow("86400 s") << qint64(86400) << "1d ago";
        QTest::newRow("604799 s") << qint64(604799) << "6d ago";
        QTest::newRow("604800 s") << qint64(604800) << "Feb 22, 2026";
        QTest::newRow("future") << qint64(-3600) << "Active now";
    }

    void formatLastActive()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        // A fixed `now` is passed in, so the row that expects a date gives the same result on any
        // day.
        const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        QCOMPARE(AccountScreen::formatLastActive(now.addSecs(-secondsAgo), now), text);
        // A default QDateTime is invalid and stands for a time that was never reported.
        QCOMPARE(AccountScreen::formatLastActive(QDateTime(), now), QString("Unknown"));
    }

    // 127 and 128 are the two sides of the limit between dark and light. The third row checks that
    // a valid alternate base colour wins over the derived one.
    void sideListFollowsThePalette_data()
    {
        QTest::addColumn<int>("lightness");
        QTest::addColumn<bool>("withAlternate");
        QTest::newRow("127 is dark") << 127 << false;
        QTest::newRow("128 is light") << 128 << false;
        QTest::newRow("alternate base") << 128 << true;
    }

    void sideListFollowsThePalette()
    {
        QFETCH(int, lightness);
        QFETCH(bool, withAlternate);
        const QPalette saved = QApplication::palette();
        QPalette palette = saved;
        const QColor window = QColor::fromHsl(0, 0, lightness);
        palette.setColor(QPalette::Window, window);
        // The invalid QColor() leaves the screen without a usable alternate base, so it has to
        // derive the background from the window colour.
        palette.setColor(QPalette::AlternateBase, withAlternate ? QColor("#123456") : QColor());
        QApplication::setPalette(palette);
        m_client = signedInClient(*m_service, "u1");
        AccountScreen screen(m_client.get(), nullptr);
        // Restored before the first check, because a failing QVERIFY2 or QCOMPARE returns from the
        // function at once and would leave the changed palette to later tests. The checks below
        // therefore expect the colours that were in force when the screen was built.
        QApplication::setPalette(saved);

        const bool dark = lightness < 128;
        // A factor below 100 makes lighter() darken. A window of 127 goes up to about 146 with
        // 115, and one of 128 goes down to about 124 with 97, so the list stands out a little in
        // both cases.
        const QString background =
            withAlternate ? QString("#123456") : (dark ? window.lighter(115) : window.lighter(97)).name();
        const QString hover = (dark ? window.lighter(135) : window.darker(105)).name();
        const QString sheet = screen.findChild<QListWidget *>()->styleSheet();
        QVERIFY2(sheet.contains("background: " + background + ";"), qPrintable(sheet));
        QVERIFY2(sheet.contains("hover { background: " + hover + "; }"), qPrintable(sheet));

        // The selected row and the visible page go together.
        auto *list = screen.findChild<QListWidget *>();
        auto *pages = screen.findChild<QStackedWidget *>();
        QCOMPARE(list->count(), 5);
        // The rows are out of order and each differs from the one before, so a page that merely
        // stays put or steps forward would be noticed.
        for (int row : {3, 1, 4}) {
            list->setCurrentRow(row);
            QCOMPARE(pages->currentIndex(), row);
        }
    }

    // Every page fills from the service; text from the service shows as sent.
    void pagesShowTheServicesData()
    {
        auto screen = openScreen();
        QWidget *profile = page(*screen, ProfilePage);
        // Only the first look at a page waits. The rest of its texts are then read at once, as a
        // page is filled from one answer.
        QTRY_VERIFY(texts(profile).contains("(not set)"));
        QVERIFY(texts(profile).contains("ann@example.org"));

        QWidget *devices = page(*screen, DevicesPage);
        QTRY_VERIFY(texts(devices).contains("<b>x</b>"));
        const QStringList deviceTexts = texts(devices);
        QVERIFY(deviceTexts.contains(QString::fromUtf8("linux  \u00B7  v2.1")));
        QVERIFY(deviceTexts.contains("2h ago"));
        QVERIFY(deviceTexts.contains("Unknown Device"));
        QVERIFY(deviceTexts.contains("windows"));
        // QStringList::contains() compares whole strings, so "Unknown Device" doesn't satisfy
        // this. It has to be the missing sync time of d2.
        QVERIFY(deviceTexts.contains("Unknown"));
        // QLabel::text() returns the source string whether or not it is rendered as markup, so
        // texts() alone can't prove that the tags are visible. The format has to be plain, and the
        // bold look has to come from the font.
        for (QLabel *label : devices->findChildren<QLabel *>()) {
            if (label->text() == "<b>x</b>") {
                QCOMPARE(label->textFormat(), Qt::PlainText);
                QVERIFY(label->font().bold());
            }
        }
        QCOMPARE(buttonCount(devices, "Remove"), 2);

        QWidget *security = page(*screen, SecurityPage);
        QTRY_VERIFY(texts(security).contains(QString(60, u'a')));
        const QStringList sessionTexts = texts(security);
        QVERIFY(sessionTexts.contains(QString(60, u'b') + "..."));
        QVERIFY(sessionTexts.contains("   "));
        QVERIFY(sessionTexts.contains(QString::fromUtf8("This session  \u00B7  10.0.0.1")));
        QVERIFY(sessionTexts.contains("Current"));
        // Three sessions but two buttons: the current one can't be revoked here.
        QCOMPARE(buttonCount(security, "Revoke"), 2);

        // Opening again sends every request again; each page shows one whole answer.
        m_service->devices = QJsonArray{QJsonObject{{"id", "d9"}, {"device_name", "Tablet"}}};
        // Two refreshes without a pause put two answers on their way at once, the case in which a
        // page could end up with its rows twice.
        screen->refreshAll();
        screen->refreshAll();
        QTRY_VERIFY(texts(devices).contains("Tablet"));
        // One request from openScreen() and two from the refreshes.
        QTRY_COMPARE(m_service->requestsTo("/account/v1/devices").size(), 3);
        // The requests have been counted, but the last reply may still be coming. The pause lets
        // it arrive, so that a second "Tablet" would show up in the checks below.
        QTest::qWait(100);
        QCOMPARE(buttonCount(devices, "Remove"), 1);
        QCOMPARE(texts(devices).count("Tablet"), 1);
    }

    void ownerAndMemberViews_data()
    {
        QTest::addColumn<QString>("role");
        QTest::newRow("owner") << "owner";
        QTest::newRow("member") << "member";
        // A token without a role must give the member's view, not the owner's.
        QTest::newRow("no claims") << "";
    }

    void ownerAndMemberViews()
    {
        QFETCH(QString, role);
        // Has to come before openScreen(), which signs in and so fetches the token that carries
        // the role.
        m_service->tokenRole = role;
        auto screen = openScreen();
        QWidget *group = page(*screen, GroupPage);
        QTRY_VERIFY(texts(group).contains("Family <i>North</i>"));
        const QStringList shown = texts(group);
        QVERIFY(shown.contains("3 of 5 seats used"));
        QVERIFY(shown.contains("<b>Bob</b>"));
        QVERIFY(shown.contains("bob@example.org"));
        QCOMPARE(shown.count("cy@example.org"), 1);  // the name is the e-mail: one line
        QCOMPARE(shown.count("Owner"), 1);
        const bool owner = role == "owner";
        // The owner can remove m2 and m3 but gets no button on their own row, hence two for three
        // members.
        QCOMPARE(buttonCount(group, "Remove"), owner ? 2 : 0);
        QCOMPARE(shown.contains("Pending Invitations"), owner);
        QCOMPARE(shown.contains("Invite code: K7"), owner);
        QCOMPARE(buttonCount(group, "Invite by Email"), owner ? 1 : 0);
        // An owner can't leave, and by the same rule can't delete the account further down.
        QCOMPARE(buttonCount(group, "Leave Group"), owner ? 0 : 1);

        QWidget *privacy = page(*screen, PrivacyPage);
        QCOMPARE(button(privacy, "Delete Account")->isEnabled(), !owner);
        // filter() matches part of a string, unlike contains() above, so the rest of the notice
        // may change freely.
        QCOMPARE(texts(privacy).filter("You are the group owner").size(), owner ? 1 : 0);
    }

    // A failed load says so; it never shows as an empty group, list or session list.
    void failedLoadsAreReported()
    {
        // Each queued answer serves one request, so these have to be in place before openScreen()
        // sends the first loads.
        m_service->answerNext("GET", "/account/v1/group", jsonResponse(503, {}));
        m_service->answerNext("GET", "/account/v1/devices", jsonResponse(500, {}));
        m_service->answerNext("GET", "/api/v1/realms/velmora/users/me/sessions", jsonResponse(502, {}));
        auto screen = openScreen();
        QTRY_VERIFY(texts(page(*screen, GroupPage)).contains("Couldn't load your group."));
        QVERIFY(!texts(page(*screen, GroupPage)).contains("No Group"));
        // Offering to join after a failed load would tell someone who has a group that they have
        // none.
        QCOMPARE(buttonCount(page(*screen, GroupPage), "Join with Invite Code"), 0);
        QTRY_VERIFY(texts(page(*screen, DevicesPage)).contains("Couldn't load devices."));
        QVERIFY(!texts(page(*screen, DevicesPage)).contains("No devices registered."));
        QTRY_VERIFY(texts(page(*screen, SecurityPage)).contains("Couldn't load sessions."));

        // Without a group (the service's 404) the page offers joining.
        m_service->group = {};
        m_service->devices = {};
        m_service->sessions = {};
        // The queued failures were used up by the first loads, so this refresh gets the real,
        // empty answers and must replace the error texts.
        screen->refreshAll();
        QTRY_VERIFY(texts(page(*screen, GroupPage)).contains("No Group"));
        QVERIFY(button(page(*screen, GroupPage), "Join with Invite Code"));
        QTRY_VERIFY(texts(page(*screen, DevicesPage)).contains("No devices registered."));
        QTRY_VERIFY(texts(page(*screen, SecurityPage)).contains("No active sessions."));
    }

    // `asks` says whether a confirmation comes before the request, and `reload` is the list that
    // must be fetched again afterwards. The paths name the first row that has such a button: s2,
    // since s1 is the current session, and m2, since the owner's row has none.
    void actionsReportWhatTheServiceAnswered_data()
    {
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<QString>("buttonText");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("success");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reload");
        const QString auth = "/api/v1/realms/velmora";
        QTest::newRow("device") << int(DevicesPage) << "Remove" << true << QByteArray("DELETE")
                                << "/account/v1/devices/d1" << "Device removed." << "Couldn't remove the device." << "/account/v1/devices";
        QTest::newRow("session") << int(SecurityPage) << "Revoke" << false << QByteArray("DELETE")
                                 << auth + "/users/me/sessions/s2" << "Session revoked." << "Couldn't revoke the session."
                                 << auth + "/users/me/sessions";
        QTest::newRow("member") << int(GroupPage) << "Remove" << true << QByteArray("DELETE")
                                << "/account/v1/group/members/m2" << "<b>Bob</b> removed." << "Couldn't remove <b>Bob</b>."
                                << "/account/v1/group";
        QTest::newRow("invitation") << int(GroupPage) << "Revoke" << false << QByteArray("DELETE")
                                    << "/account/v1/group/invitations/i1" << "Invitation revoked."
                                    << "Couldn't revoke the invitation." << "/account/v1/group";
    }

    void actionsReportWhatTheServiceAnswered()
    {
        QFETCH(int, pageIndex);
        QFETCH(QString, buttonText);
        QFETCH(bool, asks);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, success);
        QFETCH(QString, failure);
        QFETCH(QString, reload);
        auto screen = openScreen();
        QWidget *target = page(*screen, pageIndex);
        QTRY_VERIFY(button(target, buttonText));

        // The refusal goes first because it leaves the row in place, so the same action can be
        // tried again and succeed. The status text differs between the passes, so the second wait
        // can't be satisfied by the first message.
        for (const bool refused : {true, false}) {
            if (refused)
                m_service->answerNext(method, path, jsonResponse(403, {{"error", "no"}}));
            // Counted before the click, so that the reload it causes is seen as exactly one more.
            const int loads = m_service->requestsTo(reload).size();
            ModalScript script;
            QString question;
            if (asks)
                script.then(answerBox(QMessageBox::Yes, &question));
            script.start();
            // Looked up again in each pass, as the reload after the first may have replaced the
            // row and its button.
            QPushButton *action = button(target, buttonText);
            QVERIFY(action);
            action->click();
            QTRY_COMPARE(statusText(*screen), refused ? failure : success);
            QVERIFY(script.finished());
            // The question has to name what is about to be removed, the member or the device.
            if (asks)
                QVERIFY(question.contains("Bob") || question.contains("<b>x</b>"));
            QCOMPARE(m_service->requestsTo(path).size(), refused ? 1 : 2);
            // The page reloads at once after the answer.
            QTRY_COMPARE(m_service->requestsTo(reload).size(), loads + 1);
        }
    }

    void leavingTheGroup()
    {
        // Owners get no "Leave Group" button, so the test needs a member.
        m_service->tokenRole = "member";
        auto screen = openScreen();
        QWidget *group = page(*screen, GroupPage);
        QTRY_VERIFY(button(group, "Leave Group"));

        // Refused: the error, never "Left group.".
        m_service->answerNext("POST", "/account/v1/group/leave", jsonResponse(409, {}));
        ModalScript refused;
        refused.then(answerBox(QMessageBox::Yes)).start();
        button(group, "Leave Group")->click();
        QTRY_COMPARE(statusText(*screen), QString("Couldn't leave the group."));
        // The page reloads after the refusal too, so the button has to be waited for before it is
        // used again.
        QTRY_VERIFY(button(group, "Leave Group"));

        // No leaves nothing.
        ModalScript no;
        no.then(answerBox(QMessageBox::No)).start();
        button(group, "Leave Group")->click();
        QVERIFY(no.finished());
        // Still the one refused request from above; answering No added none.
        QCOMPARE(m_service->requestsTo("/account/v1/group/leave").size(), 1);

        ModalScript yes;
        yes.then(answerBox(QMessageBox::Yes)).start();
        button(group, "Leave Group")->click();
        QTRY_COMPARE(statusText(*screen), QString("Left group."));
        QTRY_VERIFY(texts(group).contains("No Group"));
    }

    // The answers are given in the order current password, new password, confirmation. A list that
    // ends early shows that no further prompt may open: seven characters are refused before the
    // confirmation is asked for. Cancelling either of the first two prompts stays silent, while
    // cancelling the confirmation counts as a mismatch. In " 2345678" the leading space is one of
    // the eight characters.
    void changingThePassword_data()
    {
        QTest::addColumn<QStringList>("answers");  // null: cancel
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("sent");
        const QString cancel;
        QTest::newRow("cancel current") << QStringList{cancel} << "" << false;
        QTest::newRow("cancel new") << QStringList{"secret", cancel} << "" << false;
        QTest::newRow("7 characters") << QStringList{"secret", "1234567"} << "Password must be at least 8 characters."
                                      << false;
        QTest::newRow("cancel confirmation") << QStringList{"secret", "12345678", cancel} << "Passwords do not match."
                                             << false;
        QTest::newRow("different") << QStringList{"secret", "12345678", "12345679"} << "Passwords do not match." << false;
        QTest::newRow("8 characters") << QStringList{"secret", " 2345678", " 2345678"} << "Password changed." << true;
        QTest::newRow("refused") << QStringList{"wrong", "12345678", "12345678"} << "Failed to change password." << true;
    }

    void changingThePassword()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, status);
        QFETCH(bool, sent);
        auto screen = openScreen();
        QTRY_VERIFY(texts(page(*screen, ProfilePage)).contains("(not set)"));
        ModalScript script;
        for (const QString &answer : answers)
            script.then(answerPrompt(answer));
        script.start();
        button(page(*screen, ProfilePage), "Change Password")->click();
        // Checked right after click() returns, so the prompts must all have run inside the click.
        QVERIFY(script.finished());
        const QString path = "/api/v1/realms/velmora/users/me/password";
        if (sent) {
            // The event loop hasn't run since the request was sent, so the reply can't have been
            // handled yet and the button must still be disabled. That keeps a second change from
            // starting meanwhile.
            QVERIFY(!button(page(*screen, ProfilePage), "Change Password")->isEnabled());
            QTRY_COMPARE(statusText(*screen), status);
            QVERIFY(button(page(*screen, ProfilePage), "Change Password")->isEnabled());
            // Never trimmed.
            QVERIFY(m_service->requestsTo(path).value(0).body.contains(answers.at(1).toUtf8()));
        } else {
            // There is nothing to wait for when no request is expected, so a short fixed pause
            // gives a wrongly sent one time to arrive.
            QTest::qWait(50);
            QCOMPARE(statusText(*screen), status);
            QCOMPARE(m_service->requestsTo(path).size(), 0);
        }
    }

    // The word has to match exactly. Unlike names and invite codes, it is neither trimmed nor
    // compared without regard to case.
    void deletingTheAccount_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("sent");
        QTest::newRow("DELETE") << "DELETE" << true;
        QTest::newRow("lower case") << "delete" << false;
        QTest::newRow("space before") << " DELETE" << false;
        QTest::newRow("space after") << "DELETE " << false;
        QTest::newRow("cancel") << QString() << false;
    }

    void deletingTheAccount()
    {
        QFETCH(QString, word);
        QFETCH(bool, sent);
        // The button is disabled for an owner, and a click on it would do nothing.
        m_service->tokenRole = "member";
        auto screen = openScreen();
        QSignalSpy logout(screen.get(), &AccountScreen::logoutRequested);
        QStringList order;
        // Writes into the same list as the message box step, so one comparison proves both that
        // the two events happened and which came first.
        connect(screen.get(), &AccountScreen::logoutRequested, this, [&] { order.append("logout"); });
        ModalScript script;
        script.then(answerPrompt(word));
        if (sent) {
            // Written out instead of using answerBox(), because the title must be recorded before
            // Ok is clicked; logging out may follow directly from that click.
            script.then([&] {
                auto *box = ModalScript::modal<QMessageBox>();
                if (!box)
                    return false;
                order.append(box->windowTitle());
                box->button(QMessageBox::Ok)->click();
                return true;
            });
        }
        script.start();
        button(page(*screen, PrivacyPage), "Delete Account")->click();
        if (sent) {
            QTRY_COMPARE(order, (QStringList{"Account Scheduled for Deletion", "logout"}));
        } else {
            QTest::qWait(50);
            QCOMPARE(logout.size(), 0);
        }
        // The screen sends nothing else to this path, so the number of requests alone tells
        // whether the deletion went out.
        QCOMPARE(m_service->requestsTo("/account/v1/profile").size(), sent ? 1 : 0);
    }

    void editingTheNameAndJoining()
    {
        m_service->group = {};
        auto screen = openScreen();
        QWidget *profile = page(*screen, ProfilePage);
        QTRY_VERIFY(texts(profile).contains("(not set)"));
        const QString mePath = "/api/v1/realms/velmora/users/me";

        ModalScript spaces;
        // A name of only spaces must be dropped without a request. The count of one PATCH below
        // proves it, as the second edit accounts for that one.
        spaces.then(answerPrompt("   ")).start();
        button(profile, "Edit Display Name")->click();
        ModalScript named;
        named.then(answerPrompt("  <i>Ann</i> ")).start();
        button(profile, "Edit Display Name")->click();
        QTRY_COMPARE(statusText(*screen), QString("Display name updated."));
        QVERIFY(texts(profile).contains("<i>Ann</i>"));
        int patches = 0;
        // Counted by method, because other requests to the same path, such as a load of the
        // profile, must not be mistaken for an edit.
        for (const auto &request : m_service->requestsTo(mePath))
            patches += request.method == "PATCH";
        QCOMPARE(patches, 1);

        QWidget *group = page(*screen, GroupPage);
        QTRY_VERIFY(button(group, "Join with Invite Code"));
        ModalScript blank;
        blank.then(answerPrompt("  ")).start();
        button(group, "Join with Invite Code")->click();
        ModalScript wrong;
        wrong.then(answerPrompt("NOPE")).start();
        button(group, "Join with Invite Code")->click();
        QTRY_COMPARE(statusText(*screen), QString("Invalid or expired invite code."));
        ModalScript right;
        // The spaces around the code must be removed before it becomes part of the request path.
        right.then(answerPrompt(" " + m_service->joinCode + " ")).start();
        button(group, "Join with Invite Code")->click();
        QTRY_COMPARE(statusText(*screen), QString("Joined group."));
        QTRY_VERIFY(texts(group).contains("Joined"));
        int joins = 0;
        // The code is part of the path, so joins are recognised by their prefix. "NOPE" and the
        // right code make two; the blank entry must not have sent any.
        for (const auto &request : m_service->requests())
            joins += request.path.startsWith("/account/v1/group/join/");
        QCOMPARE(joins, 2);
    }

    void invitingMembers()
    {
        auto screen = openScreen();
        QWidget *group = page(*screen, GroupPage);
        QTRY_VERIFY(button(group, "Invite by Email"));

        ModalScript mail;
        mail.then(answerPrompt(" dee@example.org ")).start();
        button(group, "Invite by Email")->click();
        QTRY_COMPARE(statusText(*screen), QString("Invitation sent."));
        QTRY_VERIFY(texts(group).contains("dee@example.org"));

        QString shown;
        ModalScript code;
        code.then(answerBox(QMessageBox::Ok, &shown)).start();
        button(group, "Generate Invite Code")->click();
        // Waits, unlike the prompts, because the box shows the code from the service and can only
        // open after the reply, when click() has already returned.
        QTRY_VERIFY(code.finished());
        QVERIFY(shown.startsWith("Share this code with the person you want to invite:\n\nCODE-"));
        QTRY_VERIFY(texts(group).filter("Invite code: CODE-").size() == 1);

        // No script is started here: a failure goes to the status line and must not open a box.
        m_service->answerNext("POST", "/account/v1/group/invite", jsonResponse(500, {}));
        button(group, "Generate Invite Code")->click();
        QTRY_COMPARE(statusText(*screen), QString("Failed to generate code."));
    }

    // Replies that arrive after the window is gone touch nothing.
    void closingWithRequestsInFlight()
    {
        LocalHttpServer::Response silent;
        // The first group request is left hanging, so at least one is sure to be open when the
        // screen is destroyed.
        silent.neverAnswer = true;
        m_service->answerNext("GET", "/account/v1/group", silent);
        auto screen = openScreen();
        QTRY_VERIFY(texts(page(*screen, DevicesPage)).contains("<b>x</b>"));
        screen->refreshAll();
        // Only the screen goes; m_client lives on and can still receive replies. The pause after
        // this lets them arrive, and the test passes if none of them reaches the destroyed screen
        // and crashes.
        screen.reset();
        QTest::qWait(100);
    }
};

CALENDAR_TEST_MAIN(AccountScreenTest)
#include "tst_accountscreen.moc"
