/*
 * Checks that all-day events keep their stored dates in a time zone ahead of UTC, in three places
 * where those dates become text: the agenda PDF, a search row and an invitation card. The agenda
 * test is table driven: a row gives a date range and the headers and lines expected when two fixed
 * events are drawn on a recording canvas. The other test stores an account, a calendar and an
 * event in that order, since each refers to the id before it, then opens both dialogs on that same
 * data and compares their text.
 */
#include "app/eventsearch.h"
#include "app/invitationsservice.h"
#include "dialogs/agendapdf.h"
#include "dialogs/invitationsdialog.h"
#include "dialogs/searchdialog.h"
#include "recordingcanvas.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "support/testmain.h"
#include "../views/overviewfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QTest>

// test-env: TZ=Pacific/Auckland

using namespace Overview;

// East of UTC an all-day event's stored end (00:00 UTC after its last day) is already the
// afternoon of the next day here: the agenda, the search rows and the invitation cards still
// put it on the dates it was stored for.
class TestAllDayDates : public QObject
{
    Q_OBJECT

private slots:
    void agendaDays_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("its day") << QDate(2026, 3, 10) << QDate(2026, 3, 10) << QStringList{"Tuesday, Mar 10"}
                                 << QStringList{"All-day  Fair"};
        // Fair's stored end is 00:00 UTC on Mar 11, which is 13:00 that day in Auckland. A range
        // check in local time would still find the event here, so both lists have to be empty.
        QTest::newRow("the day after") << QDate(2026, 3, 11) << QDate(2026, 3, 11) << QStringList{} << QStringList{};
        // The range starts on Trip's second day, yet the header is its first day, Mar 12: an entry
        // is listed once under its start date, even when that date lies before the range.
        QTest::newRow("two-day event's second day")
            << QDate(2026, 3, 13) << QDate(2026, 3, 14) << QStringList{"Thursday, Mar 12"}
            << QStringList{"All-day  Trip"};
        // Trip's last day is Mar 13, so a range beginning on Mar 14 must miss it although the
        // stored end falls on Mar 14 local time.
        QTest::newRow("after the two days") << QDate(2026, 3, 14) << QDate(2026, 3, 20) << QStringList{}
                                            << QStringList{};
        QTest::newRow("all of it") << QDate(2026, 3, 1) << QDate(2026, 3, 31)
                                   << QStringList{"Tuesday, Mar 10", "Thursday, Mar 12"}
                                   << QStringList{"All-day  Fair", "All-day  Trip"};
    }

    void agendaDays()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, lines);
        Event fair = allDayEvent(QStringLiteral("fair"), QDate(2026, 3, 10), QDate(2026, 3, 10));
        fair.title = QStringLiteral("Fair");
        // The two dates are the first and the last day, both included.
        Event trip = allDayEvent(QStringLiteral("trip"), QDate(2026, 3, 12), QDate(2026, 3, 13));
        trip.title = QStringLiteral("Trip");
        State data({fair, trip});
        RecordingCanvas canvas;
        renderAgendaPdf(canvas, QStringLiteral("Agenda"), from, to, agendaEntries(*data.state->occurrences, from, to));
        QCOMPARE(canvas.headers(), headers);
        QCOMPARE(canvas.eventLines(), lines);
    }

    void searchRowAndInvitationCard()
    {
        const QString me = QStringLiteral("me@example.com");
        State data;
        Account account;
        account.id = QStringLiteral("work");
        account.name = account.id;
        account.type = AccountKind::CalDav;
        account.username = me;
        QVERIFY(data.state->accounts->insert(account));
        Calendar calendar;
        calendar.id = QStringLiteral("work-calendar");
        calendar.accountId = account.id;
        calendar.name = QStringLiteral("Work");
        calendar.url = QStringLiteral("https://dav.example.test/work/");
        QVERIFY(data.state->calendars->insert(calendar));
        // The invitations are read around today; the search covers ten years either side.
        const QDate day = QDate::currentDate().addDays(20);
        // The event lasts two days, but the texts expected below name only the first one.
        Event offsite = allDayEvent(QStringLiteral("offsite"), day, day.addDays(1));
        offsite.calendarId = calendar.id;
        offsite.title = QStringLiteral("Offsite");
        Attendee own;
        own.email = me;
        own.eventId = offsite.id;
        offsite.attendees = {own};
        QVERIFY(data.insert(offsite));
        // Built with the default locale, as the expected search text is, so the comparison does
        // not depend on English day names. The card's date has no year, while the search row's has
        // one.
        const QString date = QLocale().toString(day, QStringLiteral("ddd, MMM d"));

        InvitationsDialogParts invitationParts;
        invitationParts.invitations = data.state->invitations;
        invitationParts.events = data.state->events;
        invitationParts.calendars = data.state->calendars;
        InvitationsDialog invitations(invitationParts, nullptr);
        auto *pending = invitations.findChild<QListWidget *>(QStringLiteral("newInvitations"));
        QCOMPARE(pending->count(), 1);
        QCOMPARE(pending->itemWidget(pending->item(0))->findChild<QLabel *>(QStringLiteral("invitationWhen"))->text(),
                 date + QStringLiteral(" (all day)"));

        EventSearch search(data.state->database->connection().databaseName());
        SearchDialogParts searchParts;
        searchParts.search = &search;
        searchParts.events = data.state->events;
        searchParts.calendars = data.state->calendars;
        SearchDialog dialog(searchParts, nullptr);
        dialog.findChild<QLineEdit *>(QStringLiteral("searchField"))->setText(QStringLiteral("offsite"));
        auto *results = dialog.findChild<QListWidget *>(QStringLiteral("searchResults"));
        // The result does not have to be there when setText returns, so the count is polled while
        // events are processed.
        QTRY_COMPARE(results->count(), 1);
        // Section 1 is the second line of the item's text, the one that holds the date.
        QCOMPARE(results->item(0)->text().section(QLatin1Char('\n'), 1, 1),
                 QLocale().toString(day, QStringLiteral("ddd, MMM d, yyyy")) + QStringLiteral(" (all day)"));
    }
};

CALENDAR_TEST_MAIN(TestAllDayDates)
#include "tst_alldaydates.moc"
