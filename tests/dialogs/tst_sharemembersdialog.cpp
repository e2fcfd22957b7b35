/*
 * Drives the share dialog with mouse, keyboard and wheel events while a local fake service answers
 * its requests, and checks both what is shown and what was sent. Before each test init() sets up a
 * new service with one calendar and a group of three; a test changes that data or queues single
 * answers first and then calls openDialog(), because the dialog loads from what is there. Loading
 * is asynchronous, so tests poll before they read rows or click. Where a confirmation box will
 * come up, its answer is armed before the click, since the click does not return until the box is
 * closed.
 */
#include "account/accountclient.h"
#include "account/accountfixture.h"
#include "account/credentialmanagertokenstore.h"
#include "cloudsync/sharingbackend.h"
#include "dialogs/sharememberlist.h"
#include "dialogs/sharemembersdialog.h"
#include "support/modalscript.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>

#include <algorithm>

using VelAccount::ShareMemberList;
using VelAccount::ShareMembersDialog;

namespace {

// The tests append "/members" for the people with access, "/share" for adding one and
// "/share/<user id>" for removing one.
const QString calendarPath = "/sync/v1/calendars/cal-1";

ShareMembersDialog::Texts texts()
{
    ShareMembersDialog::Texts texts;
    texts.windowTitle = "Share Calendar";
    // Holds markup on purpose: it must appear as typed, and listsAndHints() checks that every
    // label is set to plain text.
    texts.heading = "Sharing: <i>Family</i>";
    texts.defaultRole = "member";
    return texts;  // every other text falls back to the dialog's own
}

ShareMemberList *peopleWithAccess(QWidget *dialog)
{
    return dialog->findChild<ShareMemberList *>("peopleWithAccess");
}

ShareMemberList *peopleToAdd(QWidget *dialog)
{
    return dialog->findChild<ShareMemberList *>("peopleToAdd");
}

// The labels shown, and the initials, names and second lines of the rows of both lists.
QStringList visibleTexts(QWidget *dialog)
{
    // Both lists end up in one flat result, labels first, so finding a name here does not tell
    // which list it is in; the row counts tell that. Within a list the row order is kept, which
    // longLists() relies on.
    QStringList found;
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->isVisibleTo(dialog) && !label->text().isEmpty())
            found.append(label->text());
    }
    // Rows are painted by the list and have no labels of their own, so their texts come from the
    // list's data.
    for (ShareMemberList *list : dialog->findChildren<ShareMemberList *>()) {
        if (!list->isVisibleTo(dialog))
            continue;
        for (const ShareMemberList::Row &row : list->rows()) {
            found.append(row.initials);
            found.append(row.name);
            if (!row.secondLine.isEmpty())
                found.append(row.secondLine);
        }
    }
    return found;
}

// The action button of one row, clicked with the mouse as the user does.
struct RowButton
{
    // Not owned: the dialog holding the list must still exist when click() is called.
    ShareMemberList *list = nullptr;
    // An index, not a person. After the lists are rebuilt the same number can stand for somebody
    // else, so tests fetch the buttons anew.
    int row = 0;

    // The position is worked out at the time of the click, so it follows a list that was laid out
    // again in between.
    void click() const { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->actionRect(row).center()); }
};

QList<RowButton> rowButtons(QWidget *dialog, ShareMemberList *list)
{
    QList<RowButton> found;
    // A missing or hidden list counts as having no buttons, so a test can ask at any time, also
    // before the first load is done.
    if (!list || !list->isVisibleTo(dialog))
        return found;
    // One button for each row, so the size of the result is also the number of people listed.
    for (int row = 0; row < list->rows().size(); ++row)
        found.append({list, row});
    return found;
}

QList<RowButton> shareButtons(QWidget *dialog)
{
    return rowButtons(dialog, peopleToAdd(dialog));
}

QList<RowButton> removeButtons(QWidget *dialog)
{
    return rowButtons(dialog, peopleWithAccess(dialog));
}

// The line is recognised by the colour in its style sheet and returned even while hidden, so a
// caller has to check isVisible() to know whether an error is shown. Changing that colour in the
// dialog makes this return null.
QLabel *errorLine(QWidget *dialog)
{
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->styleSheet().contains("#b00020"))
            return label;
    }
    return nullptr;
}

} // namespace

// The members are rebuilt by init() for each test. Dialogs are locals of the test functions, so
// they are destroyed before init() drops the backend and client they point to.
class ShareMembersDialogTest : public QObject
{
    Q_OBJECT

private:
    // Holds the tokens for all stores made by the factory in initTestCase(). The factory reads
    // this member at each call, so the new vault from init() takes effect without installing the
    // factory again.
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> m_vault;
    std::unique_ptr<FakeAccountService> m_service;
    std::unique_ptr<VelAccount::Client> m_client;
    // Built on the client's syncApi(), hence declared after the client: members are destroyed in
    // reverse order, the backend first, then the client, then the service.
    std::unique_ptr<Velmora::SharingBackend> m_backend;

    std::unique_ptr<ShareMembersDialog> openDialog()
    {
        // Each call replaces the client and the backend, and the dialog keeps a plain pointer to
        // the backend. A dialog from an earlier call must therefore be gone before this is called
        // again.
        m_client = signedInClient(*m_service, "u1");
        m_backend = std::make_unique<Velmora::SharingBackend>(m_client->syncApi());
        auto dialog = std::make_unique<ShareMembersDialog>(m_client->accountClient(), m_backend.get(), "cal-1",
                                                           texts(), nullptr);
        dialog->show();
        return dialog;
    }

    // Waits until the group and the people with access are both shown.
    static bool loaded(ShareMembersDialog &dialog)
    {
        // Looks once and does not wait, so tests call it from QTRY_VERIFY.
        const QStringList shown = visibleTexts(&dialog);
        // Each half counts as known when there are rows or when a hint explains why there are
        // none. After a failed load of the people with access neither is shown and this stays
        // false, which is why the tests of failures wait for the error line instead.
        const bool sharesKnown = shown.contains("Not shared with anyone yet.") || !removeButtons(&dialog).isEmpty();
        const bool membersKnown = !shareButtons(&dialog).isEmpty() || shown.contains("You don't have a family group yet.")
            || shown.contains("All group members already have access");
        return sharesKnown && membersKnown;
    }

    void share(const QString &userId, const QString &role = "member")
    {
        // Writes straight into the fake's data without a request, so it affects a dialog only if
        // it is done before the load.
        m_service->sync.calendars["cal-1"].members.insert(userId, role);
    }

    // Adds members "m00", "m01", ... named "Member m00", ... to the group.
    void addMembers(int count)
    {
        // value() and toArray() give a copy, so the longer array has to be written back at the
        // end.
        QJsonArray group = m_service->group.value("members").toArray();
        for (int i = 0; i < count; ++i) {
            // Padded to two digits: 7 gives "m07".
            const QString id = QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0'));
            group.append(QJsonObject{{"account_id", id}, {"display_name", "Member " + id}});
            // The sync service knows these people but has no name for them; their names come from
            // the group.
            m_service->sync.users.insert(id, {"", ""});
        }
        m_service->group["members"] = group;
    }

private slots:
    void initTestCase()
    {
        // Tokens are kept in memory, so the tests neither read nor change the credentials stored
        // on the machine.
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
            return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, m_vault);
        });
    }
    // The factory captures this object and must not outlive it.
    void cleanupTestCase() { VelAccount::CredentialManagerTokenStore::setFactoryForTesting({}); }

    void init()
    {
        // The backend goes before the client it was built on, and both go before the service they
        // talk to is replaced below.
        m_backend.reset();
        m_client.reset();
        m_vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
        m_service = std::make_unique<FakeAccountService>();
        QVERIFY(m_service->listen());
        m_service->addUser({"u1", "ann@example.org", "Ann"});
        // Three kinds of member: Ann is the signed-in user, Bob has markup in his name, and u3 has
        // only an e-mail address, which then stands in for the name.
        m_service->group = {
            {"id", "g1"},
            {"name", "Family"},
            {"members", QJsonArray{QJsonObject{{"account_id", "u1"}, {"display_name", "Ann"}},
                                   QJsonObject{{"account_id", "u2"}, {"display_name", "<b>Bob</b>"},
                                               {"email", "bob@example.org"}},
                                   QJsonObject{{"account_id", "u3"}, {"email", "cy@example.org"}}}}};
        m_service->sync.addCalendar("cal-1", "Family", "u1");
        m_service->sync.users.insert("u2", {"", ""});  // the service lists Bob without his name
        m_service->sync.users.insert("u3", {"cy@example.org", "Cy North"});
        // The owner is among the calendar's members like everyone else, so the dialog has to leave
        // this entry out of the people with access.
        share("u1", "owner");
    }

    void makeInitials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("initials");
        QTest::newRow("two words") << "north wind" << "" << "NW";
        // Initials come from the first and the last word, so "east" is passed over, and the e-mail
        // address plays no part when there is a name.
        QTest::newRow("three words") << "north east wind" << "x@y" << "NW";
        QTest::newRow("one word") << "north" << "" << "N";
        // Runs of spaces count as one gap and those at the ends are ignored; otherwise an empty
        // word would supply one of the letters.
        QTest::newRow("outer spaces") << "  north   wind " << "" << "NW";
        // Without a name the first letter of the address is used, in upper case.
        QTest::newRow("e-mail only") << "" << "bob@example.org" << "B";
        QTest::newRow("nothing") << "" << "" << "?";
        QTest::newRow("spaces only") << "   " << "" << " ";
        // This letter takes two UTF-16 units, a surrogate pair. Taking just the first QChar would
        // cut it in half and show a broken character.
        QTest::newRow("outside the BMP") << QString::fromUtf8("\U0001D4D0nna") << "" << QString::fromUtf8("\U0001D4D0");
    }

    void makeInitials()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, initials);
        QCOMPARE(ShareMembersDialog::makeInitials(name, email), initials);
    }

    // The counts follow from the group of three: with Ann left out, two people remain, and each
    // one shared with moves from the offered list to the other.
    void listsAndHints_data()
    {
        QTest::addColumn<QStringList>("shared");  // user ids with access besides the owner
        QTest::addColumn<bool>("hasGroup");
        QTest::addColumn<QStringList>("shownWithAccess");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("hint");
        QTest::newRow("only the owner") << QStringList() << true << QStringList{"Not shared with anyone yet."}
                                        << QStringList{"<b>Bob</b>", "cy@example.org"} << "";
        // Bob's entry on the sync service is empty, so his name and address must both come from
        // the group.
        QTest::newRow("one shared") << QStringList{"u2"} << true << QStringList{"<b>Bob</b>", "bob@example.org"}
                                    << QStringList{"cy@example.org"} << "";
        // With nobody left to offer, a hint takes the place of the rows.
        QTest::newRow("everyone") << QStringList{"u2", "u3"} << true << QStringList{"<b>Bob</b>", "Cy North"}
                                  << QStringList() << "All group members already have access";
        // Without a group the name and address of u3 can only come from the sync service, so
        // losing the group does not hide who has access.
        QTest::newRow("no group") << QStringList{"u3"} << false << QStringList{"Cy North", "cy@example.org"}
                                  << QStringList() << "You don't have a family group yet.";
        // In neither the group nor the service's users, so the id is shown in place of a name and
        // "?" in place of initials. The row must still be there, or this access could not be
        // removed.
        QTest::newRow("former member") << QStringList{"u9"} << true << QStringList{"u9", "?"}
                                       << QStringList{"<b>Bob</b>", "cy@example.org"} << "";
    }

    void listsAndHints()
    {
        QFETCH(QStringList, shared);
        QFETCH(bool, hasGroup);
        QFETCH(QStringList, shownWithAccess);
        QFETCH(QStringList, offered);
        QFETCH(QString, hint);
        // All data has to be in place before openDialog(), which loads it.
        for (const QString &userId : shared)
            share(userId);
        if (!hasGroup)
            m_service->group = {};
        auto dialog = openDialog();
        QTRY_VERIFY(loaded(*dialog));
        const QStringList shown = visibleTexts(dialog.get());
        for (const QString &text : shownWithAccess)
            QVERIFY2(shown.contains(text), qPrintable(text + " in " + shown.join('|')));
        // The owner is not in `shared`, so equal sizes also show that the owner has no row that
        // could be removed.
        QCOMPARE(removeButtons(dialog.get()).size(), shared.size());
        QCOMPARE(shareButtons(dialog.get()).size(), offered.size());
        for (const QString &name : offered)
            QVERIFY2(shown.contains(name), qPrintable(name));
        QVERIFY(!shown.contains("Ann"));  // neither the user nor the owner
        // Each hint must appear exactly when it is the expected one. With an empty `hint` both
        // must be absent.
        for (const QString &text : {QString("All group members already have access"),
                                    QString("You don't have a family group yet.")})
            QCOMPARE(shown.contains(text), text == hint);
        // Covers hidden labels too, as these may show a name or an error from the service later.
        for (QLabel *label : dialog->findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // A failed load is reported and offers nobody; it never reads as "nobody has access".
    void failedLoads_data()
    {
        // Each row makes one of the three loads fail while the other two succeed.
        QTest::addColumn<QString>("path");
        QTest::newRow("people with access") << calendarPath + "/members";
        QTest::newRow("profile") << "/account/v1/profile";
        QTest::newRow("group") << "/account/v1/group";
    }

    void failedLoads()
    {
        QFETCH(QString, path);
        // Somebody does have access here, so a hint saying the opposite would be plainly false.
        share("u2");
        m_service->answerNext("GET", path, jsonResponse(503, {}));
        auto dialog = openDialog();
        QTRY_VERIFY(errorLine(dialog.get())->isVisible());
        QCOMPARE(errorLine(dialog.get())->text(), QString("Couldn't load who has access. Close and try again."));
        // Leaves time for the loads that succeed. Their answers must not bring up share buttons or
        // one of the hints after the error is already shown.
        QTest::qWait(200);
        QVERIFY(shareButtons(dialog.get()).isEmpty());
        const QStringList shown = visibleTexts(dialog.get());
        QVERIFY(!shown.contains("Not shared with anyone yet."));
        QVERIFY(!shown.contains("You don't have a family group yet."));
        QVERIFY(!shown.contains("All group members already have access"));
        // What did load is still shown: who has access when only the group failed.
        QCOMPARE(removeButtons(dialog.get()).size(), path.endsWith("/members") ? 0 : 1);
    }

    // A 200 whose body holds no list of members says nothing about who has access: it is a
    // failed load like any other, while an empty list is an answer.
    void unreadableListOfPeopleWithAccess_data()
    {
        // The bodies are given as raw bytes, so each shape reaches the dialog exactly as written
        // here.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("readable");
        QTest::newRow("an error in a 200") << QByteArray(R"({"error":"upstream timeout"})") << false;
        QTest::newRow("members an object") << QByteArray(R"({"members":{"user_id":"u2"}})") << false;
        QTest::newRow("members a string") << QByteArray(R"({"members":"u2"})") << false;
        QTest::newRow("members null") << QByteArray(R"({"members":null})") << false;
        QTest::newRow("an empty list") << QByteArray(R"({"members":[]})") << true;
    }

    void unreadableListOfPeopleWithAccess()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, readable);
        // Replaces only the next answer to this request; the status stays 200, so the body alone
        // decides whether the load counts as failed.
        m_service->answerNext("GET", calendarPath + "/members",
                              LocalHttpServer::Response{200, body, {{"Content-Type", "application/json"}}});
        auto dialog = openDialog();
        if (readable) {
            QTRY_VERIFY(loaded(*dialog));
            // The answer lists nobody, so both Bob and u3 are offered.
            QCOMPARE(shareButtons(dialog.get()).size(), 2);
            QVERIFY(!errorLine(dialog.get())->isVisible());
            return;
        }
        QTRY_VERIFY(errorLine(dialog.get())->isVisible());
        QCOMPARE(errorLine(dialog.get())->text(), QString("Couldn't load who has access. Close and try again."));
        // The group has to be asked for as well. Otherwise the missing share buttons below could
        // just mean that the group was not loaded yet.
        QTRY_COMPARE(m_service->requestsTo("/account/v1/group").size(), 1);
        QTest::qWait(200);
        QVERIFY(!visibleTexts(dialog.get()).contains("Not shared with anyone yet."));
        QVERIFY(shareButtons(dialog.get()).isEmpty());
    }

    // Entries the service lists without a user id are left out; a removal only ever names one.
    void peopleWithoutAUserId()
    {
        share("u3");
        // Seven of the eight entries carry no usable user id: three are not objects, two lack the
        // key, one has an empty string and one a number. Only u3 may become a row.
        const QJsonArray members{1,
                                 "u2",
                                 QJsonValue::Null,
                                 QJsonObject{},
                                 QJsonObject{{"role", "member"}},
                                 QJsonObject{{"user_id", ""}, {"display_name", "Nobody"}, {"role", "member"}},
                                 QJsonObject{{"user_id", 7}, {"display_name", "Seven"}, {"role", "member"}},
                                 QJsonObject{{"user_id", "u3"}, {"display_name", "Cy North"}, {"role", "member"}}};
        m_service->answerNext("GET", calendarPath + "/members", jsonResponse(200, {{"members", members}}));
        auto dialog = openDialog();
        QTRY_VERIFY(loaded(*dialog));
        // Time for a further rebuild of the lists, so the counts below are the settled ones.
        QTest::qWait(100);
        QCOMPARE(removeButtons(dialog.get()).size(), 1);
        const QStringList shown = visibleTexts(dialog.get());
        QVERIFY(shown.contains("Cy North"));
        QVERIFY(!shown.contains("Nobody") && !shown.contains("Seven"));
        // u3 has access, which leaves one person of the group to offer.
        QCOMPARE(shareButtons(dialog.get()).size(), 1);  // Bob

        ModalScript yes;
        // Armed before the click, which does not return while the box is open. The step returns
        // false as long as there is no message box to answer.
        yes.then([] {
            auto *box = ModalScript::modal<QMessageBox>();
            if (!box)
                return false;
            box->button(QMessageBox::Yes)->click();
            return true;
        }).start();
        removeButtons(dialog.get()).at(0).click();
        QTRY_VERIFY(!m_service->sync.calendars["cal-1"].members.contains("u3"));
        // The only removal allowed is the one naming u3. An entry with an empty id would have
        // produced a path ending in "/share/".
        for (const auto &request : m_service->requests())
            QVERIFY2(request.method != "DELETE" || request.path == calendarPath + "/share/u3", qPrintable(request.path));
    }

    // A list of hundreds is shown whole, in the service's order, once per rebuild: a second
    // load arriving while the first rows are still being built replaces them.
    void longLists()
    {
        // Every second person is given access, so 200 are listed as having it. The other 200 are
        // offered together with Bob and u3, 202 in all.
        constexpr int people = 400;
        QJsonArray group = m_service->group.value("members").toArray();
        for (int i = 0; i < people; ++i) {
            // Three digits keep the order of the strings equal to the order of the numbers, which
            // the is_sorted checks below depend on.
            const QString id = QStringLiteral("m%1").arg(i, 3, 10, QLatin1Char('0'));
            group.append(QJsonObject{{"account_id", id}, {"display_name", "Member " + id}});
            m_service->sync.users.insert(id, {"", ""});
            if (i % 2 == 0)
                share(id);
        }
        m_service->group["members"] = group;
        // Taken after the group has been extended, since the response is made from the group as it
        // is now. Coming 100 ms late, it makes the dialog build its lists once without the group
        // and then again with it.
        LocalHttpServer::Response lateGroup = jsonResponse(200, m_service->group);
        lateGroup.delayMs = 100;
        m_service->answerNext("GET", "/account/v1/group", lateGroup);
        auto dialog = openDialog();
        QTRY_COMPARE_WITH_TIMEOUT(removeButtons(dialog.get()).size(), people / 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(shareButtons(dialog.get()).size(), people / 2 + 2, 20000);
        // Rows added twice by overlapping rebuilds would only show up after the expected count was
        // first reached, so the count is taken once more after a pause.
        QTest::qWait(100);
        QCOMPARE(removeButtons(dialog.get()).size(), people / 2);
        QStringList withAccess;
        QStringList offered;
        for (const QString &text : visibleTexts(dialog.get())) {
            if (!text.startsWith("Member "))
                continue;
            // Seven is the length of "Member ". "Member m004" gives the id "m004", whose number 4
            // is even, so it belongs to those with access; "m005" belongs to the offered ones.
            const QString id = text.mid(7);
            (id.mid(1).toInt() % 2 == 0 ? withAccess : offered).append(id);
        }
        QCOMPARE(withAccess.size(), people / 2);
        // Two fewer than the share buttons: Bob and u3 have no name starting with "Member " and
        // were skipped.
        QCOMPARE(offered.size(), people / 2);
        QVERIFY(std::is_sorted(withAccess.cbegin(), withAccess.cend()));
        QVERIFY(std::is_sorted(offered.cbegin(), offered.cend()));
        // Rows are painted, not built: the dialog holds as many widgets as with two rows.
        QVERIFY2(dialog->findChildren<QWidget *>().size() < 60,
                 qPrintable(QString::number(dialog->findChildren<QWidget *>().size())));
    }

    // Only a click that starts and ends on a row's button takes its action.
    void clicksBesideTheButton()
    {
        auto dialog = openDialog();
        QTRY_VERIFY(loaded(*dialog));
        ShareMemberList *list = peopleToAdd(dialog.get());
        QWidget *rows = list->viewport();
        // Row 1 of the people to add is u3; row 0 is Bob.
        const QRect button = list->actionRect(1);
        const QRect row = list->visualRect(list->model()->index(1, 0));
        // The button lies inside its row, so the clicks beside it below still land on the same row
        // and really test the button's edges.
        QVERIFY(row.contains(button) && !row.isEmpty());

        QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(row.left() + 70, row.center().y()));  // the name
        // Pressed on the button but released 20 pixels to its left, which must count as a change
        // of mind.
        QTest::mousePress(rows, Qt::LeftButton, {}, button.center());
        QTest::mouseRelease(rows, Qt::LeftButton, {}, QPoint(button.left() - 20, button.center().y()));
        QTest::mouseClick(rows, Qt::RightButton, {}, button.center());
        // Gives a request sent by mistake time to reach the service before the count.
        QTest::qWait(100);
        QCOMPARE(m_service->requestsTo(calendarPath + "/share").size(), 0);

        // The counter-check: an ordinary click at the same spot does share, so the earlier silence
        // was not due to a wrong position.
        QTest::mouseClick(rows, Qt::LeftButton, {}, button.center());
        QTRY_COMPARE(m_service->requestsTo(calendarPath + "/share").size(), 1);
        QCOMPARE(m_service->requestsTo(calendarPath + "/share").at(0).body,
                 QByteArray(R"({"role":"member","user_id":"u3"})"));
    }

    // The current row's button is pressed from the keyboard; the dialog's default button is not.
    void keyboardTakesTheCurrentRowsAction_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void keyboardTakesTheCurrentRowsAction()
    {
        QFETCH(int, key);
        // Bob gets access so that both lists have exactly one row, one to remove and one to add.
        share("u2");
        auto dialog = openDialog();
        QTRY_VERIFY(loaded(*dialog));

        ShareMemberList *withAccess = peopleWithAccess(dialog.get());
        withAccess->setFocus();
        QTRY_VERIFY(withAccess->hasFocus());
        // Taking the focus is enough to have a current row, so the key works without an arrow key
        // being pressed first.
        QCOMPARE(withAccess->currentIndex().row(), 0);
        QString question;
        ModalScript no;
        // Answers No, so Bob keeps his access and the lists stay as they are for the second half
        // of the test.
        no.then([&question] {
            auto *box = ModalScript::modal<QMessageBox>();
            if (!box)
                return false;
            question = box->text();
            box->button(QMessageBox::No)->click();
            return true;
        }).start();
        // Returns only after the box has been answered, so `question` is already filled in when it
        // is compared.
        QTest::keyClick(withAccess, Qt::Key(key));
        QCOMPARE(question, QString("<b>Bob</b> will no longer have access. Continue?"));

        ShareMemberList *toAdd = peopleToAdd(dialog.get());
        // Here the current row is set directly, and keyClick() sends the key to the list whether
        // or not it has the focus.
        toAdd->setCurrentIndex(toAdd->model()->index(0, 0));
        QCOMPARE(toAdd->rows().at(0).name, QString("cy@example.org"));
        QTest::keyClick(toAdd, Qt::Key(key));
        QTRY_COMPARE(m_service->requestsTo(calendarPath + "/share").size(), 1);
        QCOMPARE(m_service->requestsTo(calendarPath + "/share").at(0).body,
                 QByteArray(R"({"role":"member","user_id":"u3"})"));
        // In a QDialog, Return and Enter normally press the default button. The dialog staying
        // open shows that the list kept the key for itself.
        QVERIFY(dialog->isVisible());
        // Rejected is also the result of a dialog that was not closed yet, so this rules out that
        // it was accepted.
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(m_service->requestsTo(calendarPath + "/share/u2").size(), 0);
    }

    // The lists are as tall as their rows: moving through one from the keyboard scrolls the
    // dialog's scroll area to the current row.
    void keyboardMovesScrollTheDialog()
    {
        // With Bob and u3 this makes 62 rows, so the last one is row 61, far below what the dialog
        // can show at once.
        addMembers(60);
        auto dialog = openDialog();
        QTRY_VERIFY(loaded(*dialog));
        QTRY_COMPARE(shareButtons(dialog.get()).size(), 62);
        auto *area = dialog->findChild<QScrollArea *>();
        ShareMemberList *list = peopleToAdd(dialog.get());
        // Translates the current row's button from the list's viewport to that of the scroll area.
        // The whole button has to be inside: a row cut off at the edge fails.
        const auto rowInView = [area, list] {
            const QRect button = list->actionRect(list->currentIndex().row());
            const QRect inArea(list->viewport()->mapTo(area->viewport(), button.topLeft()), button.size());
            return area->viewport()->rect().contains(inArea);
        };
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        // The dialog's contents are laid out from posted events: wait until the area can scroll.
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);

        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(list->currentIndex().row(), 61);
        // The list has the height of all its rows and does not scroll itself, so it is the bar of
        // the area around it that must have moved.
        QVERIFY(area->verticalScrollBar()->value() > 0);
        QVERIFY(rowInView());
        QTest::keyClick(list, Qt::Key_Home);
        QCOMPARE(list->currentIndex().row(), 0);
        QVERIFY(rowInView());
        // A page is what the dialog shows: some rows, not the whole list.
        QTest::keyClick(list, Qt::Key_PageDown);
        const int pageDown = list->currentIndex().row();
        // A page reckoned from the list's own height would jump to the last row, 61, and one of a
        // single row would be no better than the Down key.
        QVERIFY2(pageDown > 1 && pageDown < 20, qPrintable(QString::number(pageDown)));
        QVERIFY(rowInView());
        QTest::keyClick(list, Qt::Key_PageUp);
        QCOMPARE(list->currentIndex().row(), 0);
        QVERIFY(rowInView());
        // Thirty single steps lead past the visible part, so the area has to follow little by
        // little and not just on big jumps.
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 30);
        QVERIFY(rowInView());
    }

    // The wheel over a list scrolls the dialog, as over any other line of it.
    void wheelOverAListScrollsTheDialog()
    {
        addMembers(60);
        auto dialog = openDialog();
        QTRY_COMPARE(shareButtons(dialog.get()).size(), 62);
        auto *area = dialog->findChild<QScrollArea *>();
        QWidget *rows = peopleToAdd(dialog.get())->viewport();
        // The dialog laid out: the area has somewhere to scroll and the lists are where they show.
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
        // Layout work still waiting in the event queue would move the list after the position
        // below was worked out.
        QCoreApplication::sendPostedEvents();
        // The middle of the visible part, expressed in the coordinates of the rows, which reach
        // far beyond it.
        const QPoint pos = rows->mapFrom(area->viewport(), area->viewport()->rect().center());
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        // An angle of -120 is one notch of an ordinary wheel, turned towards the user.
        QWheelEvent down(pos, rows->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        // As from the window system, which lets it pass up to the widgets around (as QTest does).
        QSpontaneKeyEvent::setSpontaneous(&down);
        qApp->notify(rows, &down);
        QVERIFY(area->verticalScrollBar()->value() > 0);
    }

    // The remove button tells what it does; the Share button says it on its face.
    void removeButtonToolTip()
    {
        share("u2");
        auto dialog = openDialog();
        QTRY_VERIFY(loaded(*dialog));
        ShareMemberList *list = peopleWithAccess(dialog.get());
        // Sends the event that Qt sends when the pointer rests, so the test need not wait for the
        // tooltip delay. It goes to the viewport because that is the widget under the pointer.
        const auto askToolTipAt = [list](const QPoint &pos) {
            QHelpEvent help(QEvent::ToolTip, pos, list->viewport()->mapToGlobal(pos));
            QCoreApplication::sendEvent(list->viewport(), &help);
        };
        // In the same row, 40 pixels to the left of the button: the tooltip belongs to the button,
        // not to the row.
        const QPoint beside(list->actionRect(0).left() - 40, list->actionRect(0).center().y());
        askToolTipAt(beside);
        QTest::qWait(50);
        QVERIFY(!QToolTip::isVisible());
        askToolTipAt(list->actionRect(0).center());
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("Remove access"));
        // Asking at a place without a tooltip must also take away the one still shown.
        askToolTipAt(beside);
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void sharingWithAMember()
    {
        auto dialog = openDialog();
        QSignalSpy changed(dialog.get(), &ShareMembersDialog::sharingChanged);
        QTRY_VERIFY(loaded(*dialog));
        QCOMPARE(shareButtons(dialog.get()).size(), 2);

        // Cy: the second click while the first share runs sends nothing more.
        const RowButton cy = shareButtons(dialog.get()).at(1);
        cy.click();
        cy.click();
        QTRY_COMPARE(changed.size(), 1);
        const auto posts = m_service->requestsTo(calendarPath + "/share");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.at(0).body, QByteArray(R"({"role":"member","user_id":"u3"})"));
        // After a successful share the lists are brought up to date without reopening: u3 changes
        // over to the people with access and only Bob is left to offer.
        QTRY_COMPARE(removeButtons(dialog.get()).size(), 1);
        QTRY_COMPARE(shareButtons(dialog.get()).size(), 1);

        // A refusal shows the service's text, plain and cut; the next click is taken again.
        const QString longError = "<b>No</b> " + QString(1000, u'x');
        // Two answers queued for the same request are used up in this order, the 400 by the first
        // click and the 500 by the second.
        m_service->answerNext("POST", calendarPath + "/share", jsonResponse(400, {{"error", longError}}));
        m_service->answerNext("POST", calendarPath + "/share", jsonResponse(500, {{"error", ""}}));
        shareButtons(dialog.get()).at(0).click();
        QTRY_VERIFY(errorLine(dialog.get())->isVisible());
        QCOMPARE(errorLine(dialog.get())->text(), longError.left(300));
        QCOMPARE(errorLine(dialog.get())->textFormat(), Qt::PlainText);
        shareButtons(dialog.get()).at(0).click();
        // An empty error text from the service is not shown as an empty line; the dialog falls
        // back to its own sentence with the person's name.
        QTRY_COMPARE(errorLine(dialog.get())->text(), QString("Could not share with <b>Bob</b>."));
        // Still the one signal from u3: refused attempts must not announce a change.
        QCOMPARE(changed.size(), 1);
    }

    void removingAccess()
    {
        share("u2");
        auto dialog = openDialog();
        QSignalSpy changed(dialog.get(), &ShareMembersDialog::sharingChanged);
        QTRY_VERIFY(loaded(*dialog));
        QCOMPARE(removeButtons(dialog.get()).size(), 1);

        QString question;
        bool plain = true;
        // Makes the step for one box. `question` and `plain` are captured by reference and have to
        // outlive the scripts, while the button is copied because the parameter is gone by the
        // time the step runs.
        const auto answer = [&question, &plain](QMessageBox::StandardButton button) {
            return [&question, &plain, button] {
                auto *box = ModalScript::modal<QMessageBox>();
                if (!box)
                    return false;
                question = box->text();
                // Once a box was not plain text this stays false, whatever the later ones are.
                plain = plain && box->textFormat() == Qt::PlainText;
                box->button(button)->click();
                return true;
            };
        };
        ModalScript no;
        no.then(answer(QMessageBox::No)).start();
        removeButtons(dialog.get()).at(0).click();
        QCOMPARE(question, QString("<b>Bob</b> will no longer have access. Continue?"));
        QVERIFY(plain);
        // Answering No sends nothing at all.
        QCOMPARE(m_service->requestsTo(calendarPath + "/share/u2").size(), 0);

        // The body has no error text, so the dialog uses its own sentence here.
        m_service->answerNext("DELETE", calendarPath + "/share/u2", jsonResponse(500, {}));
        ModalScript refused;
        refused.then(answer(QMessageBox::Yes)).start();
        removeButtons(dialog.get()).at(0).click();
        QTRY_COMPARE(errorLine(dialog.get())->text(), QString("Could not remove <b>Bob</b>."));
        // Neither the removal that was declined nor the one that failed may announce a change.
        QCOMPARE(changed.size(), 0);

        ModalScript yes;
        yes.then(answer(QMessageBox::Yes)).start();
        // Bob's row survived the failed attempt, so the same button can be used again. This time
        // the service answers normally.
        removeButtons(dialog.get()).at(0).click();
        QTRY_COMPARE(changed.size(), 1);
        QVERIFY(!m_service->sync.calendars["cal-1"].members.contains("u2"));
        QTRY_VERIFY(visibleTexts(dialog.get()).contains("Not shared with anyone yet."));
        // Without access Bob is offered again, next to u3.
        QTRY_COMPARE(shareButtons(dialog.get()).size(), 2);
    }



    // Answers that arrive after the dialog is gone touch nothing.
    void closingWithRequestsInFlight()
    {
        LocalHttpServer::Response late;
        // Long enough for the dialog to be destroyed while its requests are still open.
        late.delayMs = 150;
        m_service->answerNext("GET", calendarPath + "/members", late);
        m_service->answerNext("GET", "/account/v1/profile", late);
        auto dialog = openDialog();
        dialog.reset();
        // Twice the delay, so the late answers come in while this test is still running and any
        // use of the destroyed dialog would happen here.
        QTest::qWait(300);

        auto second = openDialog();
        QTRY_VERIFY(loaded(*second));
        m_service->answerNext("POST", calendarPath + "/share", late);
        shareButtons(second.get()).at(0).click();
        // Destroyed right after the click, before the answer to the share can arrive.
        second.reset();
        QTest::qWait(300);
        // Closing the dialog does not take back a share that was already clicked: the request
        // reaches the service, once.
        QCOMPARE(m_service->requestsTo(calendarPath + "/share").size(), 1);
    }
};

CALENDAR_TEST_MAIN(ShareMembersDialogTest)
#include "tst_sharemembersdialog.moc"
