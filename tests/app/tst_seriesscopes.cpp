// "This and following" and its deletion, and the undo of a series edit after a sync, in zones
// east and west of UTC and across their clock change, with the series on a real CalDAV server:
// every day holds exactly the occurrence it should, locally and in the server's copy read back.
#include "app/calendarchanges.h"
#include "app/recurringedit.h"
#include "app/undostack.h"
#include "caldav/caldavsyncclient.h"
#include "model/icalreader.h"
#include "model/recurrence.h"
#include "seriesstores.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/taskrepository.h"
#include "support/radicaleserver.h"
#include "support/systemzone.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimeZone>

#include <memory>

namespace {

const QString user = QStringLiteral("alice");
const QString password = QStringLiteral("wonder land");
const QString calendarId = QStringLiteral("cal");
const QString title = QStringLiteral("Team standup");

// A zone and the first day of a ten-day series in it that spans its clock change (when it has
// one): New York goes forward on 8 March 2026, Berlin on 29 March, Auckland back on 5 April.
struct Zone
{
    const char *id;
    QDate firstDay;
};

const Zone zones[] = {
    {"UTC", QDate(2026, 3, 26)},
    {"Asia/Tokyo", QDate(2026, 3, 26)},
    {"America/New_York", QDate(2026, 3, 5)},
    {"Europe/Berlin", QDate(2026, 3, 26)},
    {"Pacific/Auckland", QDate(2026, 4, 2)},
};

// The series of every case: daily 10:00–11:00 for ten days from day 0 on the zone's clock, its
// day 2 moved to 15:00–16:00 and its day 6 cancelled.
const int movedDay = 2;
const int cancelledDay = 6;

// The occurrences as the user sees them in the zone: "day HH:mm-HH:mm" from the first day, in
// time order, over five weeks.
QStringList shownOccurrences(const QList<Event> &rows, const QTimeZone &zone, const QDate &firstDay)
{
    QStringList shown;
    const QDateTime from(firstDay.addDays(-7), QTime(0, 0), zone);
    for (const Event &occurrence : expandRecurrences(rows, from, from.addDays(35))) {
        const QDateTime start = occurrence.startTime.toTimeZone(zone);
        const QDateTime end = occurrence.endTime.value_or(occurrence.startTime).toTimeZone(zone);
        shown.append(QStringLiteral("%1 %2-%3")
                         .arg(firstDay.daysTo(start.date()))
                         .arg(start.toString(QStringLiteral("HH:mm")), end.toString(QStringLiteral("HH:mm"))));
    }
    std::sort(shown.begin(), shown.end(), [](const QString &a, const QString &b) {
        return a.section(u' ', 0, 0).toInt() < b.section(u' ', 0, 0).toInt()
            || (a.section(u' ', 0, 0).toInt() == b.section(u' ', 0, 0).toInt() && a < b);
    });
    return shown;
}

// One occurrence a day on `days` (day 0 = the first) at `time`, days listed in `changed` with
// their own text.
QStringList expectedOccurrences(const QList<int> &days, const QString &time, const QHash<int, QString> &changed = {})
{
    QStringList expected;
    for (const int day : days)
        expected.append(QString::number(day) + u' ' + changed.value(day, time));
    return expected;
}

const QList<int> seriesDays{0, 1, 2, 3, 4, 5, 7, 8, 9};
const QHash<int, QString> movedAtThree{{movedDay, QStringLiteral("15:00-16:00")}};

QString utcText(const QDateTime &at)
{
    return at.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

enum class Change { Move, Resize, Delete };
enum class Arrived { Rename, Cancel };

} // namespace

class TestSeriesScopes : public SeriesStoresTest
{
    Q_OBJECT

public:
    TestSeriesScopes() : SeriesStoresTest(user, password, calendarId) {}

private slots:
    void init()
    {
        openStores();
    }

    void cleanup() { closeStores(); }

    // "This and following" at an occurrence (a move by an hour, a resize to 90 minutes, a
    // deletion), also at the moved occurrence named by its shown start, on a series that ends by
    // COUNT or by UNTIL. Then the undo, before and after which the server reads back the same.
    void splitAndDeleteFollowing_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("firstDay");
        QTest::addColumn<bool>("byCount");
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("day");  // the occurrence changed
        QTest::addColumn<QStringList>("expected");

        struct Case
        {
            const char *name;
            bool byCount;
            Change change;
            int day;
            QStringList expected;
        };
        const QList<int> firstFour{0, 1, 2, 3};
        const Case cases[] = {
            // The new series ends where the old one did: the occurrences left, or the same last day.
            {"move, COUNT", true, Change::Move, 4,
             expectedOccurrences(firstFour, QStringLiteral("10:00-11:00"), movedAtThree)
                 + expectedOccurrences({4, 5, 7, 8, 9}, QStringLiteral("11:00-12:00"))},
            {"move, UNTIL", false, Change::Move, 4,
             expectedOccurrences(firstFour, QStringLiteral("10:00-11:00"), movedAtThree)
                 + expectedOccurrences({4, 5, 7, 8, 9}, QStringLiteral("11:00-12:00"))},
            {"resize, UNTIL", false, Change::Resize, 4,
             expectedOccurrences(firstFour, QStringLiteral("10:00-11:00"), movedAtThree)
                 + expectedOccurrences({4, 5, 7, 8, 9}, QStringLiteral("10:00-11:30"))},
            // The moved occurrence is the first of the new series, and the cancelled day stays so.
            {"move of the moved one, UNTIL", false, Change::Move, movedDay,
             expectedOccurrences({0, 1}, QStringLiteral("10:00-11:00"))
                 + expectedOccurrences({2, 3, 4, 5, 7, 8, 9}, QStringLiteral("16:00-17:00"))},
            {"delete from the moved one, COUNT", true, Change::Delete, movedDay,
             expectedOccurrences({0, 1}, QStringLiteral("10:00-11:00"))},
            {"delete, UNTIL", false, Change::Delete, 4,
             expectedOccurrences(firstFour, QStringLiteral("10:00-11:00"), movedAtThree)},
        };
        // Each case in two zones, each zone with two cases or more, so a server start per row stays
        // affordable.
        for (int z = 0; z < int(std::size(zones)); ++z) {
            for (int i = 0; i < int(std::size(cases)); ++i) {
                if ((z + i) % 3 != 0)
                    continue;
                const Zone &zone = zones[z];
                const Case &c = cases[i];
                QTest::addRow("%s, %s", zone.id, c.name)
                    << QByteArray(zone.id) << zone.firstDay << c.byCount << int(c.change) << c.day << c.expected;
            }
        }
    }

    void splitAndDeleteFollowing()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, firstDay);
        QFETCH(bool, byCount);
        QFETCH(int, change);
        QFETCH(int, day);
        QFETCH(QStringList, expected);
        const SystemZone systemZone(zone);
        const QTimeZone timeZone(zone);
        if (!startRadicale())
            return;
        addCalendar();
        const QString masterId = addSeries(timeZone, firstDay, byCount);
        QVERIFY(!masterId.isEmpty());
        QVERIFY(sync());
        const QStringList original = shownOccurrences(localRows(), timeZone, firstDay);
        QCOMPARE(original, expectedOccurrences(seriesDays, QStringLiteral("10:00-11:00"), movedAtThree));
        QCOMPARE(shownOccurrences(serverRows(), timeZone, firstDay), original);

        // The occurrence as the view shows it: the moved one at its own start.
        const Event stored = *m_events->getById(masterId);
        const QDateTime shown(firstDay.addDays(day), QTime(day == movedDay ? 15 : 10, 0), timeZone);
        switch (Change(change)) {
        case Change::Move:
            QVERIFY(m_changes->changeRecurringTimes(stored, shown, shown.addSecs(3600), shown.addSecs(7200),
                                                    RecurringEditScope::ThisAndFollowing));
            break;
        case Change::Resize:
            QVERIFY(m_changes->changeRecurringTimes(stored, shown, shown, shown.addSecs(5400),
                                                    RecurringEditScope::ThisAndFollowing));
            break;
        case Change::Delete:
            QVERIFY(m_changes->deleteOccurrences(stored, shown, RecurringEditScope::ThisAndFollowing));
            break;
        }
        QCOMPARE(shownOccurrences(localRows(), timeZone, firstDay), expected);
        QVERIFY(sync());
        QVERIFY(m_events->getPending(calendarId).isEmpty());
        QCOMPARE(shownOccurrences(localRows(), timeZone, firstDay), expected);
        QCOMPARE(shownOccurrences(serverRows(), timeZone, firstDay), expected);

        QSignalSpy refused(m_undo.get(), &UndoStack::refused);
        m_undo->undo();
        QCOMPARE(refused.size(), 0);
        QCOMPARE(shownOccurrences(localRows(), timeZone, firstDay), original);
        QVERIFY(sync());
        QVERIFY(m_events->getPending(calendarId).isEmpty());
        QCOMPARE(shownOccurrences(localRows(), timeZone, firstDay), original);
        QCOMPARE(shownOccurrences(serverRows(), timeZone, firstDay), original);
    }

    // "All events" an hour later, synced; then another client's change arrives by a sync and the
    // user undoes. A rename is kept while the series goes back to its times; another cancelled
    // day changes the exception dates the move shifted, so the undo cannot tell the two apart:
    // it says so and leaves the series as it is.
    void undoKeepsWhatArrivedSince_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("firstDay");
        QTest::addColumn<int>("arrived");
        for (int z = 0; z < int(std::size(zones)); ++z) {
            const Zone &zone = zones[z];
            if (z % 2 == 0) {
                QTest::addRow("%s, renamed elsewhere", zone.id)
                    << QByteArray(zone.id) << zone.firstDay << int(Arrived::Rename);
            } else {
                QTest::addRow("%s, a day cancelled elsewhere", zone.id)
                    << QByteArray(zone.id) << zone.firstDay << int(Arrived::Cancel);
            }
        }
    }

    void undoKeepsWhatArrivedSince()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, firstDay);
        QFETCH(int, arrived);
        const SystemZone systemZone(zone);
        const QTimeZone timeZone(zone);
        if (!startRadicale())
            return;
        addCalendar();
        const QString masterId = addSeries(timeZone, firstDay, true);
        QVERIFY(!masterId.isEmpty());
        QVERIFY(sync());
        const QStringList original = shownOccurrences(localRows(), timeZone, firstDay);

        const QDateTime shown(firstDay.addDays(4), QTime(10, 0), timeZone);
        QVERIFY(m_changes->changeRecurringTimes(*m_events->getById(masterId), shown, shown.addSecs(3600),
                                                shown.addSecs(7200), RecurringEditScope::AllEvents));
        const QStringList shifted =
            expectedOccurrences(seriesDays, QStringLiteral("11:00-12:00"), movedAtThree);
        QCOMPARE(shownOccurrences(localRows(), timeZone, firstDay), shifted);
        QVERIFY(sync());

        const QString renamed = QStringLiteral("Standup in room 2");
        const QString href = m_events->getById(masterId)->href;
        if (Arrived(arrived) == Arrived::Rename) {
            QVERIFY(editOnServer(href, [&](QString text) {
                return text.replace(QStringLiteral("SUMMARY:") + title, QStringLiteral("SUMMARY:") + renamed);
            }));
        } else {
            // Day 8 cancelled too: an exception date as the one of day 6.
            const QString dayEight = firstDay.addDays(8).toString(QStringLiteral("yyyyMMdd"));
            QVERIFY(editOnServer(href, [&](const QString &text) {
                static const QRegularExpression exdate(QStringLiteral("^EXDATE[^\\r\\n]*:(\\d{8})[^\\r\\n]*\\r\\n"),
                                                       QRegularExpression::MultilineOption);
                const QRegularExpressionMatch line = exdate.match(text);
                if (!line.hasMatch())
                    return text;
                QString added = line.captured(0);
                added.replace(line.capturedStart(1) - line.capturedStart(0), 8, dayEight);
                return text.left(line.capturedEnd(0)) + added + text.mid(line.capturedEnd(0));
            }));
        }
        QVERIFY(sync());
        const QStringList arrivedShown = shownOccurrences(localRows(), timeZone, firstDay);
        if (Arrived(arrived) == Arrived::Rename) {
            QCOMPARE(arrivedShown, shifted);
            QCOMPARE(m_events->getById(masterId)->title, renamed);
        } else {
            QCOMPARE(arrivedShown, expectedOccurrences({0, 1, 2, 3, 4, 5, 7, 9}, QStringLiteral("11:00-12:00"),
                                                       movedAtThree));
        }

        QSignalSpy undone(m_undo.get(), &UndoStack::undone);
        QSignalSpy refused(m_undo.get(), &UndoStack::refused);
        m_undo->undo();
        if (Arrived(arrived) == Arrived::Rename) {
            QCOMPARE(undone.size(), 1);
            QCOMPARE(refused.size(), 0);
            QCOMPARE(shownOccurrences(localRows(), timeZone, firstDay), original);
            QVERIFY(sync());
            QVERIFY(m_events->getPending(calendarId).isEmpty());
            QCOMPARE(shownOccurrences(localRows(), timeZone, firstDay), original);
            QCOMPARE(shownOccurrences(serverRows(), timeZone, firstDay), original);
            QCOMPARE(m_events->getById(masterId)->title, renamed);
            for (const Event &event : serverRows()) {
                if (event.recurrenceId.isEmpty())
                    QCOMPARE(event.title, renamed);
            }
        } else {
            QCOMPARE(undone.size(), 0);
            QCOMPARE(refused.size(), 1);
            QCOMPARE(refused.first().first().toString(),
                     QStringLiteral("Couldn't undo: \"%1\" was changed elsewhere since, so it stays as it is.")
                         .arg(title));
            QVERIFY(m_events->getPending(calendarId).isEmpty());
            QCOMPARE(shownOccurrences(localRows(), timeZone, firstDay), arrivedShown);
        }
        QVERIFY(m_undo->canUndo());  // the series' creation
    }

private:
    // The series every case starts from, made by the user, ending by COUNT=10 or by an UNTIL at
    // the last occurrence's start; returns the master's id.
    QString addSeries(const QTimeZone &zone, const QDate &firstDay, bool byCount)
    {
        const bool isUtc = zone.id() == "UTC";
        const auto at = [&](int day, int hour) {
            return isUtc ? QDateTime(firstDay.addDays(day), QTime(hour, 0), Qt::UTC)
                         : QDateTime(firstDay.addDays(day), QTime(hour, 0), zone);
        };
        Event draft;
        draft.calendarId = calendarId;
        draft.title = title;
        draft.timezone = QString::fromUtf8(zone.id());
        draft.startTime = at(0, 10);
        draft.endTime = at(0, 11);
        draft.recurrenceRule = byCount ? QStringLiteral("FREQ=DAILY;COUNT=10")
                                       : QStringLiteral("FREQ=DAILY;UNTIL=") + utcText(at(9, 10));
        draft.exceptionDates = QStringLiteral("[\"%1\"]").arg(utcText(at(cancelledDay, 10)));
        const QString masterId = m_changes->addEvent(draft, QStringLiteral("Created \"%1\"").arg(title));
        if (masterId.isEmpty())
            return masterId;
        const Event master = *m_events->getById(masterId);
        Event moved = master;
        moved.id = QStringLiteral("moved");
        moved.masterEventUid = master.uid;
        moved.recurrenceRule.clear();
        moved.exceptionDates.clear();
        moved.recurrenceId = utcText(at(movedDay, 10));
        moved.rawIcalendar = QLatin1String("");
        moved.startTime = at(movedDay, 15);
        moved.endTime = at(movedDay, 16);
        if (!m_events->insert(moved))
            return QString();
        return masterId;
    }

    QList<Event> localRows() { return m_events->getForCalendar(calendarId); }

    QNetworkRequest request(const QUrl &url) const
    {
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64());
        return request;
    }

    // Every event the server's collection holds, read back in one GET.
    QList<Event> serverRows()
    {
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(request(m_radicale->collectionUrl(user, QStringLiteral("home"))));
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
            return {};
        QList<Event> events = parseIcsEvents(QString::fromUtf8(reply->readAll()));
        reply->deleteLater();
        for (Event &event : events)
            event.calendarId = calendarId;
        return events;
    }

    // Another client's change of the resource at `href`: read, changed, written back over its ETag.
    bool editOnServer(const QString &href, const std::function<QString(const QString &)> &edit)
    {
        QNetworkAccessManager manager;
        const QUrl url = m_radicale->baseUrl().resolved(QUrl(href));
        QNetworkReply *get = manager.get(request(url));
        if (!QTest::qWaitFor([get] { return get->isFinished(); }, 10000) || get->error() != QNetworkReply::NoError)
            return false;
        const QByteArray etag = get->rawHeader("ETag");
        const QString text = QString::fromUtf8(get->readAll());
        get->deleteLater();
        const QString changed = edit(text);
        if (changed == text)
            return false;
        QNetworkRequest put = request(url);
        put.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/calendar; charset=utf-8"));
        put.setRawHeader("If-Match", etag);
        QNetworkReply *reply = manager.put(put, changed.toUtf8());
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
            return false;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status >= 200 && status < 300;
    }
};

CALENDAR_TEST_MAIN(TestSeriesScopes)
#include "tst_seriesscopes.moc"
