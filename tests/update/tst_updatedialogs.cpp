/*
 * Runs the update dialogs, the release notes fetcher and the interactive flows of VelUpdate
 * against two local HTTP servers, one plain and one with TLS. Both servers and the list of opened
 * addresses are renewed before a test function runs, so responses and requests do not carry over.
 * A test registers responses by path, starts a dialog or flow, lets the event loop run until the
 * outcome shows, then checks widgets, status lines and recorded requests. Links meant for the
 * desktop browser are caught by a handler and stored, so no browser starts.
 */
#include "support/localhttpserver.h"
#include "support/testmain.h"
#include "update/releasenotesfetcher.h"
#include "update/updatedialog.h"
#include "update/updateflows.h"
#include "update/whatsnewdialog.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>

using namespace VelUpdate;

namespace {

// Builds a compact manifest with a single artifact filed under the given platform key. The version
// also goes into the download address: "1.4.0" gives cal-1.4.0.bin, which the fallback test later
// expects to be opened.
QByteArray manifestWith(const QString &key, const QString &version, const QUrl &notesUrl)
{
    // The digest is 64 hex characters because that is the length of a SHA-256 in hex; the value
    // itself matches no real download.
    QJsonObject artifact{{"version", version},
                         {"released_at", "2025-03-01T10:00:00Z"},
                         {"url", "https://downloads.example.org/cal-" + version + ".bin"},
                         {"size", 1000},
                         {"sha256", QString(64, 'b')}};
    // A default-constructed QUrl is invalid, so passing QUrl() leaves the field out of the
    // manifest altogether instead of writing an empty string.
    if (notesUrl.isValid())
        artifact.insert("release_notes_url", notesUrl.toString());
    const QJsonObject root{{"schema", 1}, {"app", "calendar"}, {"channel", "stable"},
                           {"artifacts", QJsonObject{{key, artifact}}}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// The dialog must contain a QDialogButtonBox, since the result of findChild is used without a null
// check. The texts come in the order of buttons(), and the tests count on the download button
// being first there.
QStringList buttonTexts(QDialog *dialog)
{
    QStringList texts;
    for (QAbstractButton *button : dialog->findChild<QDialogButtonBox *>()->buttons())
        texts.append(button->text());
    return texts;
}

// The status bar of a window, as the flows see it.
struct StatusLog
{
    QStringList lines;

    // The lambdas capture this, so the StatusLog must stay alive and in place until the flow has
    // made its last call. The three entries are filled by position: a lasting message, clearing,
    // and a message with a timeout. A timed message is logged as "show <text> for 5000", so one
    // string comparison covers both text and duration.
    StatusCallbacks callbacks()
    {
        return StatusCallbacks{
            [this](const QString &text) { lines.append("show " + text); },
            [this] { lines.append("clear"); },
            [this](const QString &text, int timeout) { lines.append(QString("show %1 for %2").arg(text).arg(timeout)); }};
    }
};

} // namespace

// Qt Test runs the private slots as tests, apart from the reserved names initTestCase, init,
// cleanup and cleanupTestCase and the _data functions. The helpers read the server pointers, so
// they may be called only between init() and cleanup().
class UpdateDialogsTest : public QObject
{
    Q_OBJECT

public slots:
    // Has to be a slot because QDesktopServices invokes the handler by its name. It is public
    // because Qt Test would otherwise take a private slot for a test.
    void openUrl(const QUrl &url) { openedUrls.append(url); }

private:
    LocalHttpServer *server = nullptr;
    LocalHttpServer *secure = nullptr;
    QList<QUrl> openedUrls;

    UpdateConfig config() const
    {
        return UpdateConfig{"calendar", "stable", server->url("/calendar/stable/"), "1.3.7"};
    }

    // Version 1.4.0 is newer than the running 1.3.7. Without a notes address the releaseNotesUrl
    // stays invalid, which the dialog tests use to get a dialog without a notes browser.
    Artifact artifact(bool mandatory, const QUrl &notesUrl = QUrl()) const
    {
        Artifact result;
        result.version = "1.4.0";
        result.url = QUrl("https://downloads.example.org/cal.bin");
        result.size = 10;
        result.sha256 = QString(64, 'c');
        result.mandatory = mandatory;
        result.releaseNotesUrl = notesUrl;
        return result;
    }

private slots:
    void initTestCase()
    {
        LocalHttpServer::trustTestCertificate();
        // Plain http is caught as well as https, so an insecure download that did get opened would
        // show up in openedUrls and fail the test.
        QDesktopServices::setUrlHandler("https", this, "openUrl");
        QDesktopServices::setUrlHandler("http", this, "openUrl");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
    }

    // Called by Qt Test before each test function and again for each data row, so every row starts
    // with an empty openedUrls.
    void init()
    {
        server = new LocalHttpServer(this);
        QVERIFY(server->listen());
        secure = new LocalHttpServer(this);
        secure->useTls();
        QVERIFY(secure->listen());
        openedUrls.clear();
    }

    // Also runs after a failed test. Windows still alive are deleted here because a leftover
    // dialog would be counted by a later test that walks the top-level widgets.
    void cleanup()
    {
        delete server;
        delete secure;
        const QWidgetList windows = QApplication::topLevelWidgets();
        qDeleteAll(windows);
    }

    void fetchesTheRunningVersionsNotes()
    {
        // The blank lines around the text are there to be trimmed; the one between heading and
        // list must survive.
        server->setResponse("/calendar/1.3.7/release-notes.md", 200, "\n\n# Notes\n\n- fixed\n\n");
        ReleaseNotesFetcher fetcher(config());
        QCOMPARE(fetcher.notesAddress().path(), QString("/calendar/1.3.7/release-notes.md"));
        QVERIFY(fetcher.localizedAddress().isEmpty());
        // The spy is connected before fetch() so that the signal cannot be missed.
        QSignalSpy ready(&fetcher, &ReleaseNotesFetcher::notesReady);
        fetcher.fetch();
        QVERIFY(ready.wait(5000));
        QCOMPARE(ready.first().first().toString(), QString("# Notes\n\n- fixed"));
        // English asks for the default notes only.
        QCOMPARE(server->requestedPaths(), QStringList{"/calendar/1.3.7/release-notes.md"});
        QCOMPARE(server->requests().first().headers.value("user-agent"), QByteArray("VelUpdateQt/0.1 (calendar)"));
    }

    // The last folder of the base address, the channel, gives way to version and file name:
    // /calendar/stable/ becomes /calendar/1.3.7/release-notes.md. The first two rows show that a
    // trailing slash makes no difference.
    void notesAddressKeepsTheFolderAboveTheChannel_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::newRow("trailing slash") << "https://dl.example.org/calendar/stable/" << "/calendar/1.3.7/release-notes.md";
        QTest::newRow("no trailing slash") << "https://dl.example.org/calendar/stable" << "/calendar/1.3.7/release-notes.md";
        QTest::newRow("no path") << "https://dl.example.org" << "1.3.7/release-notes.md";
    }

    void notesAddressKeepsTheFolderAboveTheChannel()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        // Only the address is computed and fetch() is not called, so the example.org hosts are
        // never contacted.
        const ReleaseNotesFetcher fetcher(UpdateConfig{"calendar", "stable", QUrl(base), "1.3.7"});
        QCOMPARE(fetcher.notesAddress().path(), path);
    }

    // A successful response holding nothing but whitespace counts as no notes at all, so the
    // fetcher must report them as unavailable instead of handing over an empty text.
    void blankNotesAreUnavailable()
    {
        server->setResponse("/calendar/1.3.7/release-notes.md", 200, "\n   \n\t\n");
        ReleaseNotesFetcher fetcher(config());
        QSignalSpy unavailable(&fetcher, &ReleaseNotesFetcher::notesUnavailable);
        fetcher.fetch();
        QVERIFY(unavailable.wait(5000));
    }

    void updateDialogButtonsFollowMandatory()
    {
        UpdateDialog optional(artifact(false), "1.3.7", "Velmora Calendar");
        QCOMPARE(buttonTexts(&optional), (QStringList{"Download", "Later"}));
        // "default" is a property of QPushButton, while buttons() returns QAbstractButton
        // pointers; reading it by name avoids a cast.
        QVERIFY(optional.findChild<QDialogButtonBox *>()->buttons().first()->property("default").toBool());
        QVERIFY(!optional.notesBrowser());
        QCOMPARE(optional.windowTitle(), QString("Update available"));
        QStringList labels;
        for (QLabel *label : optional.findChildren<QLabel *>())
            labels.append(label->text());
        // Comparing the whole list also proves that the dialog has no further labels.
        QCOMPARE(labels, (QStringList{"A new version of Velmora Calendar is available.",
                                      "You have version 1.3.7. The latest version is 1.4.0."}));
        // 520 by 420 is the size the dialog takes when it shows notes; without them it must not
        // claim that room.
        QVERIFY(optional.size() != QSize(520, 420));

        UpdateDialog mandatory(artifact(true), "1.3.7", "Velmora Calendar");
        QCOMPARE(buttonTexts(&mandatory), QStringList{"Download"});
    }

    void updateDialogShowsReleaseNotes()
    {
        secure->setResponse("/calendar/1.4.0/release-notes.md", 200, "# Better\n\nFaster sync.");
        UpdateDialog dialog(artifact(false, secure->url("/calendar/1.4.0/release-notes.md")), "1.3.7", "Velmora Calendar");
        QVERIFY(dialog.notesBrowser());
        // No event loop has run since the dialog was built, so the response cannot have been
        // handled yet and the placeholder is still the state to expect.
        QCOMPARE(dialog.notesBrowser()->placeholderText(), QString("Loading release notes…"));
        QCOMPARE(dialog.size(), QSize(520, 420));
        QTRY_VERIFY_WITH_TIMEOUT(dialog.notesBrowser()->toPlainText().contains("Faster sync."), 5000);
        QCOMPARE(secure->requestCount("/calendar/1.4.0/release-notes.md"), 1);
        // Requests made by the dialog itself carry "update-dialog" in the user agent, while the
        // fetcher and the flows send the product name.
        QCOMPARE(secure->requests().first().headers.value("user-agent"), QByteArray("VelUpdateQt/0.1 (update-dialog)"));
    }

    // Texts from the feed never render as HTML: a version or notes carrying tags show the tags.
    void feedTextsAreShownAsPlainText()
    {
        const QByteArray hostile = "Fixes <b>bold</b><img src='file:///etc/hostname'>";
        secure->setResponse("/calendar/1.4.0/release-notes.md", 200, hostile);
        Artifact tagged = artifact(false, secure->url("/calendar/1.4.0/release-notes.md"));
        tagged.version = "1.4.0<font color=red>";
        UpdateDialog dialog(tagged, "1.3.7", "Velmora Calendar");
        for (QLabel *label : dialog.findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
        // Finding the tag in the plain text proves it was inserted as characters; a parsed image
        // would leave no such text.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.notesBrowser()->toPlainText().contains("<img src="), 5000);
        // toHtml() writes literal angle brackets as entities and a real image as an img tag with
        // double quotes, so this string would appear only if the image had been parsed.
        QVERIFY(!dialog.notesBrowser()->toHtml().contains("<img src=\"file"));

        WhatsNewDialog whatsNew(QString::fromUtf8(hostile), "1.4.0<font>", "1.3.7", "Velmora Calendar");
        for (QLabel *label : whatsNew.findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(whatsNew.findChild<QTextBrowser *>()->toPlainText().contains("<b>bold</b>"));
    }

    // No response is registered for the notes, so the request fails. toPlainText() does not
    // include the placeholder, so the message must have been set as actual content.
    void updateDialogSaysWhenNotesAreMissing()
    {
        UpdateDialog dialog(artifact(false, secure->url("/calendar/1.4.0/release-notes.md")), "1.3.7", "Velmora Calendar");
        QTRY_COMPARE_WITH_TIMEOUT(dialog.notesBrowser()->toPlainText(),
                                  QString("Release notes are not available for this version."), 5000);
    }

    void updateDialogNeverFetchesPlainHttpNotes()
    {
        // The notes are really available at this address, so a fetch would succeed and be
        // recorded; their absence is therefore the dialog's own decision.
        server->setResponse("/calendar/1.4.0/release-notes.md", 200, "# injected");
        UpdateDialog dialog(artifact(false, server->url("/calendar/1.4.0/release-notes.md")), "1.3.7", "Velmora Calendar");
        QVERIFY(!dialog.notesBrowser());
        // Gives a request time to reach the server; without the wait the next check would pass
        // even if one had been started.
        QTest::qWait(50);
        QVERIFY(server->requests().isEmpty());
    }

    void downloadOpensTheBrowser()
    {
        UpdateDialog dialog(artifact(false), "1.3.7", "Velmora Calendar");
        dialog.show();
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.findChild<QDialogButtonBox *>()->buttons().first()->click();
        QCOMPARE(accepted.size(), 1);
        QCOMPARE(openedUrls, QList<QUrl>{QUrl("https://downloads.example.org/cal.bin")});

        // With an http address the click still accepts and closes the dialog, but a warning is
        // logged and nothing is opened, so openedUrls keeps its single entry from the first half.
        Artifact insecure = artifact(false);
        insecure.url = QUrl("http://downloads.example.org/cal.bin");
        UpdateDialog refused(insecure, "1.3.7", "Velmora Calendar");
        refused.show();
        QSignalSpy closed(&refused, &QDialog::accepted);
        // Must be set up before the click. It also makes the test fail if the warning does not
        // come.
        QTest::ignoreMessage(QtWarningMsg, "VelUpdate: download URL is empty or invalid");
        refused.findChild<QDialogButtonBox *>()->buttons().first()->click();
        QCOMPARE(closed.size(), 1);
        QCOMPARE(openedUrls.size(), 1);
    }

    void whatsNewDialogOffersTheDownload()
    {
        WhatsNewDialog withDownload("# Hi", "1.4.0", "1.3.7", "Velmora Calendar", nullptr,
                                    QUrl("https://downloads.example.org/cal.bin"));
        QCOMPARE(withDownload.windowTitle(), QString("What's New in Velmora Calendar 1.4.0"));
        QCOMPARE(withDownload.isModal(), false);
        QCOMPARE(buttonTexts(&withDownload), (QStringList{"Download 1.4.0", "Close"}));
        QStringList labels;
        for (QLabel *label : withDownload.findChildren<QLabel *>())
            labels.append(label->text());
        QCOMPARE(labels, (QStringList{"What's new in Velmora Calendar 1.4.0", "You are running version 1.3.7"}));

        // Without a download address only Close remains.
        WhatsNewDialog plain("# Hi", "1.3.7", "1.3.7", "Velmora Calendar");
        QCOMPARE(buttonTexts(&plain), QStringList{"Close"});
    }

    void interactiveCheckReportsUpToDate()
    {
        StatusLog status;
        QWidget window;
        // The first status line is checked straight after the call, so it has to be written before
        // the flow returns to the event loop. No manifest is registered, and the flow is still
        // expected to end as up to date, not as a failure.
        checkForUpdatesInteractive(config(), "Velmora Calendar", &window, status.callbacks());
        QCOMPARE(status.lines, QStringList{"show Checking for updates…"});
        QTRY_COMPARE_WITH_TIMEOUT(status.lines.size(), 3, 5000);
        QCOMPARE(status.lines.at(1), QString("clear"));
        QCOMPARE(status.lines.at(2), QString("show Velmora Calendar is up to date (version 1.3.7) for 5000"));
        QVERIFY(!window.findChild<UpdateDialog *>());
        // Polled because the Client, looked up among the children of the application object, may
        // go away only after the last status line.
        QTRY_VERIFY(!QCoreApplication::instance()->findChild<Client *>());
    }

    void interactiveCheckReportsFailure()
    {
        StatusLog status;
        UpdateConfig broken = config();
        broken.manifestBaseUrl = QUrl();
        checkForUpdatesInteractive(broken, "Velmora Calendar", nullptr, status.callbacks());
        // There is no waiting here: an invalid base address must be reported before the call
        // returns.
        QCOMPARE(status.lines, (QStringList{"show Checking for updates…", "clear",
                                            "show Update check failed: manifestBaseUrl is not valid for 5000"}));
        // An empty set of callbacks is allowed.
        checkForUpdatesInteractive(broken, "Velmora Calendar", nullptr, StatusCallbacks());
        QTRY_VERIFY(!QCoreApplication::instance()->findChild<Client *>());
    }

    void interactiveCheckOpensTheDialogOverItsWindow()
    {
        // The manifest files artifacts by platform key, so without a key there is no entry that
        // could offer an update.
        const QString key = currentPlatformKey();
        if (key.isEmpty())
            QSKIP("the running system has no platform key");
        server->setResponse("/calendar/stable/latest.json", 200, manifestWith(key, "1.4.0", QUrl()));
        StatusLog status;
        QWidget window;
        checkForUpdatesInteractive(config(), "Velmora Calendar", &window, status.callbacks());
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<UpdateDialog *>(), 5000);
        UpdateDialog *dialog = window.findChild<UpdateDialog *>();
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(status.lines, (QStringList{"show Checking for updates…", "clear"}));

        // A window closed before the outcome gets no dialog.
        auto *gone = new QWidget;
        StatusLog later;
        checkForUpdatesInteractive(config(), "Velmora Calendar", gone, later.callbacks());
        delete gone;
        QTRY_COMPARE_WITH_TIMEOUT(later.lines.size(), 2, 5000);
        // Leaves time for a dialog that should not open to appear before the count.
        QTest::qWait(20);
        int dialogs = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            dialogs += qobject_cast<UpdateDialog *>(widget) ? 1 : 0;
        // The one dialog is the first one, still open over window; a child dialog is a window of
        // its own and so is listed as top-level.
        QCOMPARE(dialogs, 1);
    }

    void whatsNewShowsTheRunningVersionsNotes()
    {
        server->setResponse("/calendar/1.3.7/release-notes.md", 200, "# In 1.3.7\n");
        StatusLog status;
        QWidget window;
        showWhatsNew(config(), "Velmora Calendar", &window, status.callbacks());
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<WhatsNewDialog *>(), 5000);
        const WhatsNewDialog *dialog = window.findChild<WhatsNewDialog *>();
        QCOMPARE(dialog->windowTitle(), QString("What's New in Velmora Calendar 1.3.7"));
        // The notes belong to the version already running, so no download is offered.
        QCOMPARE(buttonTexts(const_cast<WhatsNewDialog *>(dialog)), QStringList{"Close"});
        QCOMPARE(status.lines, (QStringList{"show Loading release notes…", "clear"}));
    }

    // The plain server has no notes for 1.3.7, so the flow turns to the manifest, finds 1.4.0
    // there and loads its notes from the TLS server. The dialog then names 1.4.0 and offers it for
    // download.
    void whatsNewFallsBackToTheLatestVersionsNotes()
    {
        const QString key = currentPlatformKey();
        if (key.isEmpty())
            QSKIP("the running system has no platform key");
        secure->setResponse("/calendar/1.4.0/release-notes.md", 200, "# In 1.4.0\n");
        server->setResponse("/calendar/stable/latest.json", 200,
                            manifestWith(key, "1.4.0", secure->url("/calendar/1.4.0/release-notes.md")));
        StatusLog status;
        QWidget window;
        showWhatsNew(config(), "Velmora Calendar", &window, status.callbacks());
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<WhatsNewDialog *>(), 5000);
        WhatsNewDialog *dialog = window.findChild<WhatsNewDialog *>();
        QCOMPARE(dialog->windowTitle(), QString("What's New in Velmora Calendar 1.4.0"));
        QCOMPARE(buttonTexts(dialog), (QStringList{"Download 1.4.0", "Close"}));
        QVERIFY(dialog->findChild<QTextBrowser *>()->toPlainText().contains("In 1.4.0"));
        // The order matters: the manifest is asked for only after the running version's notes were
        // tried.
        QCOMPARE(server->requestedPaths(), (QStringList{"/calendar/1.3.7/release-notes.md", "/calendar/stable/latest.json"}));
        QCOMPARE(secure->requests().first().headers.value("user-agent"), QByteArray("VelUpdateQt/0.1 (calendar)"));
        dialog->findChild<QDialogButtonBox *>()->buttons().first()->click();
        QCOMPARE(openedUrls, QList<QUrl>{QUrl("https://downloads.example.org/cal-1.4.0.bin")});
    }

    // Neither the notes nor a manifest is registered, so both sources fail. The message names the
    // running version, and no dialog, Client or ReleaseNotesFetcher may remain.
    void whatsNewWithoutAnyNotesSaysSo()
    {
        StatusLog status;
        QWidget window;
        showWhatsNew(config(), "Velmora Calendar", &window, status.callbacks());
        QTRY_COMPARE_WITH_TIMEOUT(status.lines.size(), 3, 5000);
        QCOMPARE(status.lines, (QStringList{"show Loading release notes…", "clear",
                                            "show No release notes available for Velmora Calendar 1.3.7 for 5000"}));
        QVERIFY(!window.findChild<WhatsNewDialog *>());
        QTRY_VERIFY(!QCoreApplication::instance()->findChild<Client *>());
        QTRY_VERIFY(!QCoreApplication::instance()->findChild<ReleaseNotesFetcher *>());
    }

    // The expected address ends in a slash before the query, which is added if the endpoint lacks
    // it. A query of the endpoint's own is replaced, not extended: ?x=1 becomes ?tags=calendar.
    void feedbackPageCarriesTheProductTag_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("opened");
        QTest::newRow("root") << "https://feedback.example.org" << "https://feedback.example.org/?tags=calendar";
        QTest::newRow("no slash") << "https://feedback.example.org/app" << "https://feedback.example.org/app/?tags=calendar";
        QTest::newRow("own query") << "https://feedback.example.org/?x=1" << "https://feedback.example.org/?tags=calendar";
    }

    void feedbackPageCarriesTheProductTag()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, opened);
        openFeedbackPage(FeedbackConfig{"calendar", QUrl(endpoint)});
        QCOMPARE(openedUrls, QList<QUrl>{QUrl(opened)});
        // For the built-in configuration just the product and the https scheme are checked, so its
        // host can change without touching this test.
        QCOMPARE(feedbackConfig().product, QString("calendar"));
        QCOMPARE(feedbackConfig().endpoint.scheme(), QString("https"));
    }
};

// The .moc include has to follow the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same translation unit.
CALENDAR_TEST_MAIN(UpdateDialogsTest)
#include "tst_updatedialogs.moc"
