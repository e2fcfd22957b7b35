/*
 * Drives the event details popover through its labels and buttons, and checks what it shows, where
 * it opens and what it writes. Each test builds an event, opens a popover on a shared host widget
 * with the actions of a fresh application state, then compares the label texts, the stored rows,
 * the undo list or the requests that reached the recording port. Closed popovers go away through
 * deferred deletion, so a test has to flush those deletes before it checks that one is gone. A few
 * tests call the neighbouring helpers directly, for time texts, failed writes, agenda rows and
 * week grid texts.
 */
#include "agendatestdata.h"
#include "app/calendarchanges.h"
#include "app/statefixture.h"
#include "app/undostack.h"
#include "app/viewsettings.h"
#include "model/displaytext.h"
#include "storage/eventrowreader.h"
#include "storage/preferencesrepository.h"
#include "support/sessionparts.h"
#include "support/testmain.h"
#include "views/agendarows.h"
#include "views/eventactions.h"
#include "views/eventdetailspopover.h"
#include "views/eventtimechange.h"
#include "views/weekgridwidget.h"

#include <QDesktopServices>
#include <QLabel>
#include <QTextDocument>
#include <QTextOption>
#include <QScrollBar>
#include <QScrollArea>
#include <QMainWindow>
#include <QStatusBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// A Tuesday. The expected texts below spell out its weekday and date, so another date here means
// rewriting them.
const QDate day(2026, 3, 10);

// Makes closed popovers really disappear, so that a QPointer to one reads null afterwards.
// processEvents() alone doesn't deliver a deleteLater() called from a test function, hence the
// explicit send of DeferredDelete; the second call then handles whatever the deletions posted.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// Records the links the description label hands to the desktop.
class LinkRecorder : public QObject
{
    Q_OBJECT

public:
    // Kept in the order of opening, which the description test compares as a list.
    QList<QUrl> opened;

public slots:
    // QDesktopServices finds this by the name "record" given as a string, so it has to stay a slot
    // that takes one QUrl; a rename here would not fail at compile time.
    void record(const QUrl &url) { opened.append(url); }
};

// Qt Test calls init() before and cleanup() after each test function and each data row, so rows
// don't see each other's stored events, preferences or open popovers.
class TestEventDetailsPopover : public QObject
{
    Q_OBJECT

private slots:
    // A QVERIFY that fails in here keeps the test function from running, so the tests can use
    // state and host without checking them again.
    void init()
    {
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        QVERIFY(fixture->initialized);
        port.install();
        host = std::make_unique<QWidget>();
        host->resize(1000, 700);
        host->show();
        // The tests map anchors to global coordinates and send mouse presses, so the window has to
        // be on screen before they start.
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }

    // Tears down in the reverse order of use. The popovers are children of host and act on the
    // state, so host and the pending deletes go first and the fixture that owns the state goes
    // last.
    void cleanup()
    {
        host.reset();
        flushDeletes();
        // Puts a default port back in place of the recorder that init() installed.
        formsPort() = FormsPort();
        fixture.reset();
    }

    // The expected texts repeat the clock times of the UTC inputs, so these rows hold only where
    // the displayed time equals UTC.
    void timeText_data()
    {
        QTest::addColumn<Event>("event");
        QTest::addColumn<bool>("clock24");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all-day, one day") << makeAllDay(QStringLiteral("a"), day, 1) << false
                                          << QStringLiteral("Tuesday, March 10, 2026  ·  All-day");
        // The last argument of makeAllDay() counts days, and the shown range includes the last
        // one: 2 days from March 10 read as Mar 10 – Mar 11. The month is shortened and the year
        // is given once, unlike in the one-day text.
        QTest::newRow("all-day, two days") << makeAllDay(QStringLiteral("a"), day, 2) << false
                                           << QStringLiteral("Tuesday, Mar 10 – Wednesday, Mar 11, 2026  ·  All-day");
        // An all-day event without an end reads the same as one that lasts a single day.
        QTest::newRow("all-day, no end")
            << makeEvent(QStringLiteral("a"), QDateTime(day, QTime(0, 0), Qt::UTC), std::nullopt, true) << false
            << QStringLiteral("Tuesday, March 10, 2026  ·  All-day");
        QTest::newRow("timed") << makeEvent(QStringLiteral("t"), QDateTime(day, QTime(9, 0), Qt::UTC),
                                            QDateTime(day, QTime(10, 30), Qt::UTC))
                               << false << QStringLiteral("Tuesday, March 10, 2026\n9:00 AM – 10:30 AM");
        // An end on another date carries its own weekday and date; "10:00 PM – 2:00 AM" alone
        // would look like an end before the start.
        QTest::newRow("past midnight") << makeEvent(QStringLiteral("t"), QDateTime(day, QTime(22, 0), Qt::UTC),
                                                    QDateTime(day.addDays(1), QTime(2, 0), Qt::UTC))
                                       << false
                                       << QStringLiteral("Tuesday, March 10, 2026\n10:00 PM – Wednesday, March 11, 2026 2:00 AM");
        QTest::newRow("24-hour clock") << makeEvent(QStringLiteral("t"), QDateTime(day, QTime(14, 5), Qt::UTC),
                                                    QDateTime(day, QTime(15, 0), Qt::UTC))
                                       << true << QStringLiteral("Tuesday, March 10, 2026\n14:05 – 15:00");
        // Without an end there is the start time alone, with no dash after it.
        QTest::newRow("no end") << makeEvent(QStringLiteral("t"), QDateTime(day, QTime(9, 0), Qt::UTC), std::nullopt)
                                << false << QStringLiteral("Tuesday, March 10, 2026\n9:00 AM");
    }

    void timeText()
    {
        QFETCH(Event, event);
        QFETCH(bool, clock24);
        QFETCH(QString, expected);
        // Written for both values, so the result doesn't depend on the default. eventTimeText() is
        // handed only the view settings and has to pick up the stored preference through them.
        state->preferences->set(QStringLiteral("ui/timeFormat"), clock24 ? QStringLiteral("24") : QStringLiteral("12"));
        QCOMPARE(eventTimeText(*state->viewSettings, event), expected);
    }

    void placement_data()
    {
        QTest::addColumn<QSize>("hostSize");
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QString>("side");
        // The popover is 400 wide and starts 8 after the anchor. The anchor ends at x = 219, so
        // the popover covers 227 to 626 and fits in 1000.
        QTest::newRow("room on the right") << QSize(1000, 700) << QRect(100, 100, 120, 40) << QStringLiteral("right");
        // On the right it would start at 927 and run past 1000. On the left it starts at 800 - 400
        // - 8 = 392, which fits.
        QTest::newRow("near the right edge") << QSize(1000, 700) << QRect(800, 100, 120, 40) << QStringLiteral("left");
        // The anchor covers x = 150 to 349. Right of it the popover would need to reach 756 of
        // 500, left of it it would start at -258, so it goes below, with its top at 139 + 8 = 147.
        QTest::newRow("no side fits, room below") << QSize(500, 700) << QRect(150, 100, 200, 40)
                                                  << QStringLiteral("below");
        // The same columns, but the anchor ends at y = 679 in a host 700 high, which leaves about
        // 20 pixels below it.
        QTest::newRow("no side fits, none below") << QSize(500, 700) << QRect(150, 640, 200, 40)
                                                  << QStringLiteral("above");
    }

    void placement()
    {
        QFETCH(QSize, hostSize);
        QFETCH(QRect, anchor);
        QFETCH(QString, side);
        host->resize(hostSize);
        auto *popover = new EventDetailsPopover(SessionParts::actions(state), makeEvent(QStringLiteral("e"), QDateTime(day, QTime(9, 0)),
                                                                 QDateTime(day, QTime(10, 0))),
                                                host.get());
        // The anchor is passed in global coordinates, while the geometry read back below is
        // relative to host, because the popover is a child widget and not a window of its own.
        // That is why the comparisons use the unmapped anchor.
        showPopoverNear(popover, QRect(host->mapToGlobal(anchor.topLeft()), anchor.size()));
        QVERIFY(popover->isVisible());
        const QRect g = popover->geometry();
        QCOMPARE(g.width(), 400);
        if (side == QLatin1String("right")) {
            // QRect::right() is the last pixel inside the rectangle (left + width - 1), so the
            // "right" and "below" cases add 8 to 219 and 139, not to 220 and 140.
            QCOMPARE(g.left(), anchor.right() + 8);
            QCOMPARE(g.top(), anchor.top());
        } else if (side == QLatin1String("left")) {
            QCOMPARE(g.left(), anchor.left() - 400 - 8);
        } else if (side == QLatin1String("below")) {
            QCOMPARE(g.top(), anchor.bottom() + 8);
            // The popover is moved sideways to keep a margin of 8 on both sides. With a width of
            // 400 in a host of 500, its left edge can lie between 8 and 93.
            QVERIFY(g.left() >= 8 && g.right() <= hostSize.width() - 8);
        } else {
            // The last pixel row of the popover is 640 - 8 - 1 = 631, which leaves the 8 rows 632
            // to 639 free above the anchor.
            QCOMPARE(g.bottom(), anchor.top() - 8 - 1);
        }
        popover->close();
    }

    void onePopoverClosedByEscapeOrAPressElsewhere()
    {
        auto *button = new QPushButton(QStringLiteral("target"), host.get());
        button->setGeometry(10, 600, 100, 30);
        button->show();
        QSignalSpy pressed(button, &QPushButton::pressed);
        const Event event = makeEvent(QStringLiteral("e"), QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(10, 0)));

        // QPointer turns null when the popover is destroyed, so the checks below see real deletion
        // and not just a hidden widget.
        QPointer<EventDetailsPopover> first = new EventDetailsPopover(SessionParts::actions(state), event, host.get());
        showPopoverNear(first, QRect(host->mapToGlobal(QPoint(50, 50)), QSize(100, 30)));
        QPointer<EventDetailsPopover> second = new EventDetailsPopover(SessionParts::actions(state), event, host.get());
        showPopoverNear(second, QRect(host->mapToGlobal(QPoint(50, 50)), QSize(100, 30)));
        // Showing the second popover has closed the first one, but its deletion is still waiting
        // in the event queue.
        flushDeletes();
        QVERIFY(!first);
        QVERIFY(second && second->isVisible());

        QTest::keyClick(second, Qt::Key_Escape);
        flushDeletes();
        QVERIFY(!second);

        QPointer<EventDetailsPopover> third = new EventDetailsPopover(SessionParts::actions(state), event, host.get());
        showPopoverCentered(third);
        QVERIFY(third->isVisible());
        // The press has to do two things: close the popover, and still arrive at the button, which
        // the spy counts.
        QTest::mousePress(button, Qt::LeftButton);  // a widget elsewhere in the window
        flushDeletes();
        QVERIFY(!third);
        QCOMPARE(pressed.count(), 1);  // the press reached its target
        // Releases the button again so that it isn't left held down for the rest of the test.
        QTest::mouseRelease(button, Qt::LeftButton);

        // A press inside the popover keeps it open.
        QPointer<EventDetailsPopover> fourth = new EventDetailsPopover(SessionParts::actions(state), event, host.get());
        showPopoverCentered(fourth);
        QTest::mousePress(fourth->titleLabel(), Qt::LeftButton);
        flushDeletes();
        QVERIFY(fourth);
        // Takes no popover as an argument: it closes whichever one is open at the time.
        closeEventPopover();
        flushDeletes();
        QVERIFY(!fourth);
    }

    void descriptionShowsTextOnlyAndOpensOnlyWebLinks()
    {
        LinkRecorder recorder;
        // The file and javascript schemes get a handler too, so a link of that kind that was let
        // through would show up in recorder.opened and fail the comparison, instead of going to
        // the desktop.
        for (const char *scheme : {"http", "https", "mailto", "file", "javascript"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &recorder, "record");

        Event event = makeEvent(QStringLiteral("e"), QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(10, 0)));
        // Mixes what has to vanish (image, script, event attributes, styles with addresses, links
        // of other schemes) with text that has to survive, a bare address outside any link, and a
        // tag that is never closed.
        event.description = QStringLiteral(
            "<div><p>Agenda <img src=\"http://tracker.example/p.gif\" onerror=\"alert(1)\"></p>"
            "<a href=\"file:///etc/passwd\">local</a> <a href=\"javascript:alert(2)\">run</a>"
            "<script>alert(3)</script><span style=\"background:url(http://x/y.png)\">styled</span>"
            "<table background=\"http://x/bg.png\"><tr><td onclick=\"x()\">cell</td></tr></table>"
            "<a href=\"https://example.com/join\">join</a> see http://example.org/notes <b>unclosed");
        auto *popover = new EventDetailsPopover(SessionParts::actions(state), event, host.get());
        const QString html = popover->descriptionLabel()->text();
        QVERIFY(!popover->descriptionLabel()->isHidden());
        QCOMPARE(popover->descriptionLabel()->textFormat(), Qt::RichText);
        // With this switched on, QLabel would open links itself. Switched off, it only emits
        // linkActivated, and the popover decides which addresses go to the desktop.
        QVERIFY(!popover->descriptionLabel()->openExternalLinks());
        // Searched in the whole markup without regard to case, so none of these words may remain
        // even as part of an attribute or a style.
        for (const char *banned : {"img", "src", "url(", "script", "onerror", "onclick", "background", "file:",
                                   "javascript"})
            QVERIFY2(!html.contains(QLatin1String(banned), Qt::CaseInsensitive), banned);
        // Dropping a tag or a link target must not drop the words inside it: "local" and "run"
        // stay although their links go.
        for (const char *kept : {"Agenda", "local", "run", "styled", "cell", "join", "unclosed"})
            QVERIFY2(html.contains(QLatin1String(kept)), kept);

        const QRegularExpression hrefs(QStringLiteral("href=\"([^\"]*)\""));
        QStringList links;
        for (auto it = hrefs.globalMatch(html); it.hasNext();)
            links.append(it.next().captured(1));
        // Two links are left, in text order: the one written as https, and the bare http address,
        // which the popover has turned into a link.
        QCOMPARE(links, (QStringList{QStringLiteral("https://example.com/join"), QStringLiteral("http://example.org/notes")}));
        for (const QString &link : links)
            emit popover->descriptionLabel()->linkActivated(link);
        // The label no longer contains such links, so the signal is emitted by hand. This tests
        // the check made when a link is activated, separately from the cleaning of the text.
        for (const char *refused : {"file:///etc/passwd", "javascript:alert(2)", "ftp://x/y", "open-linked-task"})
            emit popover->descriptionLabel()->linkActivated(QLatin1String(refused));
        // Still just the two web links: none of the refused addresses has added an entry.
        QCOMPARE(recorder.opened,
                 (QList<QUrl>{QUrl(QStringLiteral("https://example.com/join")), QUrl(QStringLiteral("http://example.org/notes"))}));
        // Mail addresses are the third kind that is opened, which brings the list from 2 to 3.
        emit popover->descriptionLabel()->linkActivated(QStringLiteral("mailto:a@example.com"));
        QCOMPARE(recorder.opened.size(), 3);
        // URL handlers apply to the whole process, and recorder is local to this test, so they are
        // removed before it ends.
        for (const char *scheme : {"http", "https", "mailto", "file", "javascript"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        popover->close();
    }

    // A description far taller than the popover: the popover has its final size at once, and once
    // the event loop has laid out the rest, the label is as tall as the whole text at its width
    // (nothing cut off at the end of the scroll, nothing blank after it).
    void longDescriptionEndsAsTallAsItsText()
    {
        host->resize(1200, 800);
        host->show();
        Event event = makeEvent(QStringLiteral("e"), QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(10, 0)));
        QString html = QStringLiteral("<html><body>");
        // arg() replaces both uses of %1, so each paragraph has its own number in the text and in
        // the address.
        for (int i = 0; i < 150; ++i)
            html += QStringLiteral("<p>Paragraph %1 with <b>bold</b> words and https://example.org/%1 in it.</p>").arg(i);
        event.description = html + QStringLiteral("<p>The last line.</p></body></html>");
        auto *popover = new EventDetailsPopover(SessionParts::actions(state), event, host.get());
        showPopoverNear(popover, QRect(host->mapToGlobal(QPoint(100, 100)), QSize(200, 40)));
        // Remembered before the event loop has run, and compared at the end to show that the later
        // layout neither resizes nor moves the popover.
        const QRect placed = popover->geometry();
        QLabel *label = popover->descriptionLabel();
        auto *scroll = popover->findChild<QScrollArea *>();
        QVERIFY(scroll);
        // A scroll range above zero shows that the text has been laid out and is taller than the
        // visible part; before that the heights mean nothing.
        QTRY_VERIFY(label->height() > 0 && scroll->verticalScrollBar()->maximum() > 0);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        // An independent measurement of the same markup. Font, margin, wrap mode and width all
        // change the height, so each is set to match the label; a QTextDocument has a margin of
        // its own unless it is set to 0.
        QTextDocument whole;
        whole.setDefaultFont(label->font());
        whole.setDocumentMargin(0);
        QTextOption option = whole.defaultTextOption();
        option.setWrapMode(QTextOption::WordWrap);
        whole.setDefaultTextOption(option);
        whole.setHtml(label->text());
        whole.setTextWidth(label->contentsRect().width());
        // The document height is fractional and a widget height is whole, so it is rounded up;
        // rounding down could cut the last line.
        QTRY_COMPARE(label->height(), qCeil(whole.size().height()));
        QCOMPARE(label->width(), scroll->viewport()->width());
        // The range ends exactly where the bottom of the content meets the bottom of the viewport,
        // so one can scroll to the last line and no further.
        QCOMPARE(scroll->verticalScrollBar()->maximum(), scroll->widget()->height() - scroll->viewport()->height());
        QCOMPARE(popover->geometry(), placed);
        popover->close();
    }

    void outsideTextIsPlainAndColoursAreChecked()
    {
        Event event = makeEvent(QStringLiteral("<b>bold</b>"), QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(10, 0)));
        event.location = QStringLiteral("<i>Room</i>");
        event.organizerName = QStringLiteral("<u>Ann</u>");
        event.organizerEmail = QStringLiteral("ann@example.com");
        event.description = QStringLiteral("line one\nline two http://example.com/a.");
        // Starts like a colour name but goes on with a style rule; as a whole it isn't a colour,
        // and the rule must not get into the calendar line's markup.
        event.color = QStringLiteral("red;background:url(x)");
        auto *popover = new EventDetailsPopover(SessionParts::actions(state), event, host.get());
        QCOMPARE(popover->titleLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(popover->titleLabel()->text(), QStringLiteral("<b>bold</b>"));
        // This label is rich text, unlike the title and the organizer, because the place mark is
        // set with markup. The location therefore has to be escaped before it goes in.
        QCOMPARE(popover->locationLabel()->textFormat(), Qt::RichText);
        QCOMPARE(popover->locationLabel()->text(), iconLineHtml(QChar(placeGlyph), QStringLiteral("<i>Room</i>")));
        // Checked on its own, since the comparison above would also pass if iconLineHtml() left
        // the tags as they are.
        QVERIFY(popover->locationLabel()->text().contains(QLatin1String("&lt;i&gt;Room&lt;/i&gt;")));
        QCOMPARE(popover->organizerLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(popover->organizerLabel()->text(), QStringLiteral("Organizer: <u>Ann</u> <ann@example.com>"));
        const QString description = popover->descriptionLabel()->text();
        QVERIFY(description.contains(QLatin1String("line one<br/>line two")));
        // The full stop after the address ends the sentence and is left out of the link.
        QVERIFY(description.contains(QLatin1String("href=\"http://example.com/a\"")));
        const QString calendar = popover->calendarLabel()->text();
        QVERIFY(!calendar.contains(QLatin1String("url(")));
        QVERIFY(calendar.contains(QLatin1String("Personal")));
        popover->close();
    }

    // One occurrence of a series asks which occurrences go and deletes only what was chosen;
    // a single event asks "Delete event?".
    void deleteAsksWhichOccurrencesGo()
    {
        Event single = makeEvent(QStringLiteral("once"), QDateTime(day, QTime(12, 0), Qt::UTC),
                                 QDateTime(day, QTime(13, 0), Qt::UTC));
        QVERIFY(storeEvents(state, {single}));
        // Answering No has to leave the row stored, which the liveStoredEvent() check below
        // confirms.
        port.answer = QMessageBox::No;
        auto *popover = new EventDetailsPopover(SessionParts::actions(state), single, host.get());
        showPopoverCentered(popover);
        popover->deleteButton()->click();
        QCOMPARE(port.questions.size(), 1);
        // The shortcut is written differently on each platform, so the expected text takes it from
        // Qt instead of spelling it out.
        QCOMPARE(port.questions.first(), QStringLiteral("Delete event?|Delete \"once\"? You can undo with %1.|No")
                                             .arg(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText)));
        QVERIFY(liveStoredEvent(*state->events, QStringLiteral("once")));
        port.questions.clear();

        Event series = makeEvent(QStringLiteral("weekly"), QDateTime(day, QTime(9, 0), Qt::UTC),
                                 QDateTime(day, QTime(10, 0), Qt::UTC));
        // Five weekly occurrences from March 10, so the third, two weeks later, falls on March 24.
        series.recurrenceRule = QStringLiteral("FREQ=WEEKLY;COUNT=5");
        QVERIFY(storeEvents(state, {series}));
        Event occurrence = series;  // the third week's occurrence, under the master's id
        occurrence.startTime = series.startTime.addDays(14);
        occurrence.endTime = series.endTime->addDays(14);

        port.scopeAnswer = RecurringEditScope::Cancel;
        popover = new EventDetailsPopover(SessionParts::actions(state), occurrence, host.get());
        popover->deleteButton()->click();
        QCOMPARE(port.scopeQuestions, QStringList{QStringLiteral("weekly")});
        // For a series the question about the scope takes the place of "Delete event?"; the user
        // isn't asked twice.
        QVERIFY(port.questions.isEmpty());
        QCOMPARE(state->events->getById(QStringLiteral("weekly"))->exceptionDates, QString());
        // Cancelling leaves nothing on the undo list, not even an empty step.
        QVERIFY(!state->undoStack->canUndo());

        port.scopeAnswer = RecurringEditScope::ThisEvent;
        popover = new EventDetailsPopover(SessionParts::actions(state), occurrence, host.get());
        popover->deleteButton()->click();
        std::optional<Event> left = liveStoredEvent(*state->events, QStringLiteral("weekly"));
        QVERIFY(left);
        // The series stays and the deleted occurrence is listed by its start in UTC, inside a JSON
        // array: ["20260324T090000Z"].
        QCOMPARE(left->exceptionDates, QStringLiteral("[\"%1\"]").arg(occurrence.startTime.toString("yyyyMMdd'T'HHmmss'Z'")));
        QCOMPARE(left->syncStatus, SyncStatus::Pending);
        state->undoStack->undo();
        QCOMPARE(state->events->getById(QStringLiteral("weekly"))->exceptionDates, QString());

        port.scopeAnswer = RecurringEditScope::AllEvents;
        popover = new EventDetailsPopover(SessionParts::actions(state), occurrence, host.get());
        popover->deleteButton()->click();
        // The popover was opened on the third occurrence, but "all events" removes the stored
        // series under the shared id.
        QVERIFY(!liveStoredEvent(*state->events, QStringLiteral("weekly")));
        QVERIFY(state->undoStack->canUndo());
        state->undoStack->undo();
        const std::optional<Event> back = state->events->getById(QStringLiteral("weekly"));
        QVERIFY(back);
        // Undo restores the series with its own start on March 10, not with the March 24 start of
        // the occurrence that was on show.
        QCOMPARE(back->startTime, series.startTime);
        QCOMPARE(back->recurrenceRule, series.recurrenceRule);
        QVERIFY(port.questions.isEmpty());

        // A row that is gone: nothing is asked, nothing pushed.
        QVERIFY(state->events->remove(QStringLiteral("weekly")));
        port.questions.clear();
        popover = new EventDetailsPopover(SessionParts::actions(state), occurrence, host.get());
        popover->deleteButton()->click();
        QVERIFY(port.questions.isEmpty());
        QVERIFY(!state->undoStack->canUndo());
    }

    // A view built from parts opens the popover, selects and deletes through the context it was
    // given: its selection callback and its undo list, not the hub's.
    void actionsGoThroughTheGivenContext()
    {
        const Event event = makeEvent(QStringLiteral("e"), QDateTime(day, QTime(9, 0), Qt::UTC),
                                      QDateTime(day, QTime(10, 0), Qt::UTC));
        QVERIFY(storeEvents(state, {event}));
        UndoStack undo;
        QStringList selected;
        ViewActionContext context = SessionParts::actions(state);
        // Shares the stores of the state, so writes land in the same data, but records its undo
        // steps in the local list. That list is declared first because changes keeps a pointer to
        // it.
        CalendarChanges changes(state->changes->stores(), &undo);
        context.changes = &changes;
        context.selectEvent = [&selected](const QString &eventId) { selected.append(eventId); };

        // Opened by id with a null start and an empty anchor rectangle: the event has to be found
        // without either, and the popover still has to become visible.
        showEventPopoverFor(context, host.get(), event.id, QDateTime(), QRect());
        QCOMPARE(selected, QStringList{event.id});
        QPointer<EventDetailsPopover> popover = host->findChild<EventDetailsPopover *>();
        QVERIFY(popover && popover->isVisible());
        // The state's own selection stays empty, which shows that the callback was used instead of
        // it and not in addition.
        QVERIFY(state->selection->selectedEventId().isEmpty());

        port.answer = QMessageBox::Yes;
        popover->deleteButton()->click();
        QVERIFY(!liveStoredEvent(*state->events, event.id));
        // Deleting clears the selection through the same callback, reported as an empty id.
        QCOMPARE(selected, (QStringList{event.id, QString()}));
        QVERIFY(!state->undoStack->canUndo());
        QVERIFY(undo.canUndo());
        // Undoing in the local list brings the row back in the shared store, so both lists would
        // act on the same data.
        undo.undo();
        QVERIFY(liveStoredEvent(*state->events, event.id));
    }

    void duplicateMakesANewPendingEvent()
    {
        Event synced = makeEvent(QStringLiteral("synced"), QDateTime(day, QTime(9, 0), Qt::UTC),
                                 QDateTime(day, QTime(10, 0), Qt::UTC));
        // Fill in everything that ties an event to its copy on the server, so that the test can
        // see each of these values missing from the duplicate.
        synced.etag = QStringLiteral("\"e1\"");
        synced.href = QStringLiteral("/cal/synced.ics");
        synced.providerEventId = QStringLiteral("remote-1");
        synced.syncStatus = SyncStatus::Synced;
        synced.rawIcalendar = QStringLiteral("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
        for (int minutes : {10, 60}) {
            Reminder reminder;
            reminder.id = QStringLiteral("r%1").arg(minutes);
            reminder.eventId = synced.id;
            reminder.minutesBefore = minutes;
            // Marked as already dealt with, so that a duplicate that merely copied the reminders
            // would be noticed.
            reminder.acknowledged = true;
            synced.reminders.append(reminder);
        }
        QVERIFY(storeEvents(state, {synced}));
        const Event stored = *state->events->getById(synced.id);

        auto *popover = new EventDetailsPopover(SessionParts::actions(state), stored, host.get());
        QVERIFY(!popover->remindersLabel()->isHidden());
        popover->duplicateButton()->click();
        const QList<Event> all = state->events->getForCalendar(personalCalendarId);
        QCOMPARE(all.size(), 2);
        // The order of the returned rows isn't relied on; the copy is whichever of the two doesn't
        // have the original id.
        const Event copy = all.at(0).id == synced.id ? all.at(1) : all.at(0);
        // The copy needs a new id and a new uid, and the two must differ from each other as well.
        // With the old uid it would count as the same event in iCalendar data.
        QVERIFY(copy.id != synced.id && copy.uid != synced.uid && copy.id != copy.uid);
        QCOMPARE(copy.title, QStringLiteral("synced (copy)"));
        QCOMPARE(copy.syncStatus, SyncStatus::Pending);
        QVERIFY(copy.etag.isEmpty() && copy.href.isEmpty() && copy.providerEventId.isEmpty());
        // The original's text has no UID line at all, so finding the new one here shows that the
        // text was written anew for the copy.
        QVERIFY(copy.rawIcalendar.contains(QStringLiteral("UID:") + copy.uid));
        QCOMPARE(copy.startTime, synced.startTime);
        QCOMPARE(copy.reminders.size(), 2);
        for (const Reminder &reminder : copy.reminders) {
            // Reminders get new ids too; with the old ones, two events would claim the same
            // reminder.
            QVERIFY(reminder.id != QLatin1String("r10") && reminder.id != QLatin1String("r60"));
            QVERIFY(!reminder.acknowledged);
        }
        // Reads the original again, as duplicating must neither mark it for upload nor take its
        // reminders away.
        const Event original = *state->events->getById(synced.id);
        QCOMPARE(original.syncStatus, SyncStatus::Synced);
        QCOMPARE(original.reminders.size(), 2);
        QCOMPARE(original.rawIcalendar, synced.rawIcalendar);
    }

    void editHandsThePortTheStoredRow()
    {
        Event series = makeEvent(QStringLiteral("daily"), QDateTime(day, QTime(9, 0), Qt::UTC),
                                 QDateTime(day, QTime(10, 0), Qt::UTC));
        series.recurrenceRule = QStringLiteral("FREQ=DAILY");
        QVERIFY(storeEvents(state, {series}));
        Event occurrence = series;
        // Differs from the stored series in its start, but carries the same id, and that id is
        // what the port receives.
        occurrence.startTime = series.startTime.addDays(3);
        QPointer<EventDetailsPopover> popover = new EventDetailsPopover(SessionParts::actions(state), occurrence, host.get());
        showPopoverCentered(popover);
        popover->editButton()->click();
        QVERIFY(port.editedEvents.isEmpty());  // runs after the click has been handled
        QTRY_COMPARE(port.editedEvents, QStringList{QStringLiteral("daily")});
        flushDeletes();
        QVERIFY(!popover);

        QVERIFY(state->events->remove(QStringLiteral("daily")));
        popover = new EventDetailsPopover(SessionParts::actions(state), occurrence, host.get());
        popover->editButton()->click();
        // Opening the form is delayed until after the click, so the test gives it time to happen;
        // checked at once, the count would be 1 even if a second form were on its way.
        QTest::qWait(20);
        QCOMPARE(port.editedEvents.size(), 1);  // the row is gone: no form
    }

    void linkedTaskLineOpensTheTask()
    {
        Task task = makeTask(QStringLiteral("<task>"));
        QVERIFY(storeTasks(state, {task}));
        Event event = makeEvent(QStringLiteral("e"), QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(10, 0)));
        // The event names its task by uid, whereas the port is asked to show the task by id, so
        // the popover has to look the task up in between.
        event.relatedToUid = task.uid;
        QPointer<EventDetailsPopover> popover = new EventDetailsPopover(SessionParts::actions(state), event, host.get());
        showPopoverCentered(popover);
        QVERIFY(!popover->linkedTaskLabel()->isHidden());
        QVERIFY(popover->linkedTaskLabel()->text().contains(QLatin1String("&lt;task&gt;")));
        // The press alone opens the task and closes the popover; no release is sent.
        QTest::mousePress(popover->linkedTaskLabel(), Qt::LeftButton);
        QCOMPARE(port.shownTasks, QStringList{task.id});
        flushDeletes();
        QVERIFY(!popover);
    }

    void failedWritesShowInAnExistingStatusBar()
    {
        QMainWindow plain;
        auto *child = new QWidget(&plain);
        reportFailedWrite(child);
        // Looks for the bar with findChild(), because QMainWindow::statusBar() would create one
        // and spoil the check.
        QVERIFY(!plain.findChild<QStatusBar *>());  // none is added

        QMainWindow window;
        // Called for its side effect: it creates the status bar that the message is expected in.
        window.statusBar();
        auto *inside = new QWidget(&window);
        reportFailedWrite(inside);
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Couldn't save the change — see log."));
    }

    // A title, location or description of any length is cut where it is laid out (the popover,
    // the agenda row, the week grid's pill); the event itself keeps every character.
    void longTextsAreCutWhereShown()
    {
        const qsizetype length = 1'000'000;
        Event event = makeEvent(QStringLiteral("long"), QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(10, 0)));
        event.title = QString(length, QLatin1Char('t'));
        event.location = QString(length, QLatin1Char('l'));
        event.description = QStringLiteral("Agenda\n") + QString(length, QLatin1Char('d'));
        // A cut text is the first displayLineLimit characters followed by one ellipsis character,
        // so it is one longer than the limit.
        const QString shownTitle = QString(displayLineLimit, QLatin1Char('t')) + QChar(0x2026);
        const QString shownLocation = QString(displayLineLimit, QLatin1Char('l')) + QChar(0x2026);

        auto *popover = new EventDetailsPopover(SessionParts::actions(state), event, host.get());
        QCOMPARE(popover->titleLabel()->text(), shownTitle);
        // The place mark and the cut location, nothing more.
        QCOMPARE(popover->locationLabel()->text(), iconLineHtml(QChar(placeGlyph), shownLocation));
        const QString description = popover->descriptionLabel()->text();
        QVERIFY(description.contains(QStringLiteral("Agenda")));
        // The limit counts for each line of the description: "Agenda" stays whole, and the second
        // line is cut by itself.
        QVERIFY(description.contains(QString(displayLineLimit, QLatin1Char('d')) + QChar(0x2026)));
        // The 1000 extra characters leave room for the first line and the markup, far below the
        // million that was put in.
        QVERIFY(description.size() < displayLineLimit + 1000);

        const AgendaEventRow row(event, AgendaRowContext());
        QVERIFY(row.shownTexts().contains(shownTitle));
        for (const QString &text : row.shownTexts())
            QVERIFY(text.size() < displayLineLimit + 10);
        // The grid puts the start time and two spaces before the title, 7 characters that don't
        // count towards the cut.
        QCOMPARE(WeekGridWidget::itemText(event).size(), QStringLiteral("9:00a  ").size() + shownTitle.size());
        QCOMPARE(event.title.size(), length);
    }

    // The views' copy of an event carries its texts cut; a move or a duplicate made from what
    // they show starts from the stored record and keeps every character.
    void editsFromTheShownCopyKeepWholeTexts()
    {
        const qsizetype length = 1'000'000;
        Event event = makeEvent(QStringLiteral("long"), QDateTime(day, QTime(9, 0), Qt::UTC),
                                QDateTime(day, QTime(10, 0), Qt::UTC));
        event.title = QString(length, QLatin1Char('t'));
        event.location = QString(length, QLatin1Char('l'));
        event.description = QString(length, QLatin1Char('d'));
        QVERIFY(storeEvents(state, {event}));

        const Occurrences shown = state->occurrences->load(QDateTime(day, QTime(0, 0), Qt::UTC),
                                                           QDateTime(day.addDays(1), QTime(0, 0), Qt::UTC));
        QCOMPARE(shown.events.size(), 1);
        const Event &occurrence = shown.events.at(0);
        // The shown copy really is shorter than the stored one. Without this, the checks below
        // could pass even if an edit wrote the shown texts back.
        QCOMPARE(occurrence.title.size(), EventRowReader::paintingTextLimit);
        QCOMPARE(occurrence.location.size(), EventRowReader::paintingTextLimit);

        // Moves by 1 day and 30 minutes, from March 10 9:00 to March 11 9:30. The call gets only
        // the id and the start, so the texts have to come from the stored row.
        commitEventMove(SessionParts::actions(state), host.get(), occurrence.id, occurrence.startTime, 1, 30);
        Event moved = *state->events->getById(event.id);
        QCOMPARE(moved.startTime, event.startTime.addDays(1).addSecs(30 * 60));
        QCOMPARE(moved.title, event.title);
        QCOMPARE(moved.location, event.location);
        QCOMPARE(moved.description, event.description);

        // Uses the new start, since the move has changed it and the one in occurrence no longer
        // matches the stored event.
        showEventPopoverFor(SessionParts::actions(state), host.get(), occurrence.id, moved.startTime, QRect());
        auto *popover = host->findChild<EventDetailsPopover *>();
        QVERIFY(popover);
        popover->duplicateButton()->click();
        const QList<Event> all = state->events->getForCalendar(personalCalendarId);
        QCOMPARE(all.size(), 2);
        const Event copy = all.at(0).id == event.id ? all.at(1) : all.at(0);
        // The suffix is added to the full title of a million characters, not to the cut one.
        QCOMPARE(copy.title, event.title + QStringLiteral(" (copy)"));
        QCOMPARE(copy.location, event.location);
        QCOMPARE(copy.description, event.description);
    }

private:
    // Owns the application state; made anew by init() and released last by cleanup().
    std::unique_ptr<StateFixture> fixture;
    // Borrowed from fixture, so it is valid only between init() and cleanup().
    AppState *state = nullptr;
    // Stands in for the forms and message boxes: it returns the answers set by a test and keeps
    // what was asked. Unlike fixture and host, it lives as long as the test object.
    PortRecorder port;
    // The parent of the popovers; destroying it also destroys any that a test has left open.
    std::unique_ptr<QWidget> host;
};

CALENDAR_TEST_MAIN(TestEventDetailsPopover)
#include "tst_eventdetailspopover.moc"
