// An all-day series changed one occurrence at a time, east and west of UTC and across daylight-saving
// changes, with the series on a real CalDAV server: the days it shows after each change, locally and
// in the server's copy read back, and after undo. A series entered here starts at local midnight,
// one read from iCalendar at midnight UTC; both name days.
#include "app/calendarchanges.h"
#include "app/recurringedit.h"
#include "app/undostack.h"
#include "caldav/caldavsyncclient.h"
#include "model/eventdays.h"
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
#include <QSignalSpy>

#include <memory>

namespace {

const QString user = QStringLiteral("alice");
const QString password = QStringLiteral("wonder land");
const QString calendarId = QStringLiteral("cal");
const QString title = QStringLiteral("Holiday rota");

// The series: every day from Sunday 1 March to Thursday 9 April 2026, across the clock changes of
// New York (8 March), Berlin (29 March) and Auckland (5 April).
const QDate firstDay(2026, 3, 1);
const QDate lastDay(2026, 4, 9);

QList<QDate> everyDay()
{
    QList<QDate> days;
    for (QDate day = firstDay; day <= lastDay; day = day.addDays(1))
        days.append(day);
    return days;
}

// The first day of each occurrence of the rows, as the views place them, in order.
QList<QDate> daysOf(const QList<Event> &rows)
{
    QList<QDate> days;
    const QDateTime from(firstDay.addDays(-7), QTime(0, 0), Qt::UTC);
    const QDateTime to(lastDay.addDays(7), QTime(0, 0), Qt::UTC);
    for (const Event &occurrence : expandRecurrences(rows, from, to))
        days.append(eventDays(occurrence).first);
    std::sort(days.begin(), days.end());
    return days;
}

QString described(const QList<QDate> &days)
{
    QStringList texts;
    for (const QDate &day : days)
        texts.append(day.toString(QStringLiteral("MMdd")));
    return texts.join(u' ');
}

#define COMPARE_DAYS(actual, expected)                                                                     \
    do {                                                                                                   \
        const QList<QDate> a = (actual);                                                                   \
        const QList<QDate> e = (expected);                                                                 \
        QVERIFY2(a == e, qPrintable(QStringLiteral("\n  actual:   ") + described(a)                       \
                                    + QStringLiteral("\n  expected: ") + described(e)));                  \
    } while (false)

// The stored rows' fields a change and its undo touch.
QStringList rowsDescribed(const QList<Event> &rows)
{
    QStringList texts;
    for (const Event &row : rows) {
        texts.append(QStringList{row.uid, row.recurrenceId, row.startTime.toString(Qt::ISODate),
                                 row.endTime.value_or(QDateTime()).toString(Qt::ISODate), row.recurrenceRule,
                                 row.exceptionDates, row.title}
                         .join(u'|'));
    }
    texts.sort();
    return texts;
}

} // namespace

class TestAllDaySeries : public SeriesStoresTest
{
    Q_OBJECT

public:
    TestAllDaySeries() : SeriesStoresTest(user, password, calendarId) {}

private slots:
    void init()
    {
        openStores();
    }

    void cleanup() { closeStores(); }

    void changeDeleteAndUndo_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<bool>("enteredHere");  // else read from the server
        QTest::addColumn<QString>("rule");
        for (const char *zone : {"Asia/Tokyo", "America/New_York", "Europe/Berlin", "Pacific/Auckland", "UTC"}) {
            for (const bool enteredHere : {true, false}) {
                for (const char *rule : {"FREQ=DAILY;COUNT=40", "FREQ=DAILY;UNTIL=20260409"}) {
                    QTest::addRow("%s, %s, %s", zone, enteredHere ? "entered here" : "from the server", rule)
                        << QByteArray(zone) << enteredHere << QString::fromLatin1(rule);
                }
            }
        }
    }

    // One occurrence moved two days later, another deleted, each as the views do it; then the
    // whole series deleted and brought back; then both changes undone. After each step, synced,
    // the days shown here and those the server's copy gives are the same, each once.
    void changeDeleteAndUndo()
    {
        QFETCH(QByteArray, zone);
        QFETCH(bool, enteredHere);
        QFETCH(QString, rule);
        const SystemZone systemZone(zone);
        if (!startRadicale())
            return;
        addCalendar();

        if (enteredHere) {
            Event draft;
            draft.calendarId = calendarId;
            draft.title = title;
            draft.isAllDay = true;
            draft.startTime = QDateTime(firstDay, QTime(0, 0), Qt::LocalTime);
            draft.endTime = QDateTime(firstDay.addDays(1), QTime(0, 0), Qt::LocalTime);
            draft.recurrenceRule = rule;
            QVERIFY(!m_changes->addEvent(draft).isEmpty());
        } else {
            QVERIFY(put(QStringLiteral("rota.ics"),
                        QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\n"
                                       "UID:rota\r\nDTSTAMP:20260201T000000Z\r\nDTSTART;VALUE=DATE:20260301\r\n"
                                       "DTEND;VALUE=DATE:20260302\r\nRRULE:%1\r\nSUMMARY:%2\r\nEND:VEVENT\r\n"
                                       "END:VCALENDAR\r\n")
                            .arg(rule, title)));
        }
        QVERIFY(sync());
        const QList<Event> rowsBefore = m_events->getForCalendar(calendarId);
        QCOMPARE(rowsBefore.size(), 1);
        const QString masterId = rowsBefore.first().id;
        COMPARE_DAYS(localDays(), everyDay());
        COMPARE_DAYS(serverDays(), everyDay());

        // 5 March moved to 7 March, as a drag in a view writes it; 12 March deleted.
        const QDateTime fifth = occurrenceOn(masterId, QDate(2026, 3, 5));
        QVERIFY(fifth.isValid());
        const QDateTime local = fifth.toLocalTime();
        const QDateTime moved(local.date().addDays(2), local.time(), Qt::LocalTime);
        QVERIFY(m_changes->changeRecurringTimes(*m_events->getById(masterId), fifth, moved, moved.addDays(1),
                                                RecurringEditScope::ThisEvent));
        const QDateTime twelfth = occurrenceOn(masterId, QDate(2026, 3, 12));
        QVERIFY(twelfth.isValid());
        QVERIFY(m_changes->deleteOccurrences(*m_events->getById(masterId), twelfth, RecurringEditScope::ThisEvent));
        QList<QDate> changed = everyDay();
        changed.removeOne(QDate(2026, 3, 5));
        changed.removeOne(QDate(2026, 3, 12));
        changed.insert(changed.indexOf(QDate(2026, 3, 7)), QDate(2026, 3, 7));
        COMPARE_DAYS(localDays(), changed);
        QVERIFY(sync());
        QVERIFY(m_events->getPending(calendarId).isEmpty());
        COMPARE_DAYS(localDays(), changed);
        COMPARE_DAYS(serverDays(), changed);
        QString text = serverText();
        QVERIFY2(text.contains(QLatin1String("RECURRENCE-ID;VALUE=DATE:20260305")), qPrintable(text));
        QCOMPARE(text.count(QLatin1String("BEGIN:VEVENT")), 2);

        // The series deleted and brought back: the server holds it once more, its moved day once.
        QVERIFY(m_changes->deleteOccurrences(*m_events->getById(masterId), fifth, RecurringEditScope::AllEvents));
        QVERIFY(localDays().isEmpty());
        QVERIFY(sync());
        QVERIFY(serverDays().isEmpty());
        m_undo->undo();
        COMPARE_DAYS(localDays(), changed);
        QVERIFY(sync());
        QVERIFY(m_events->getPending(calendarId).isEmpty());
        COMPARE_DAYS(localDays(), changed);
        COMPARE_DAYS(serverDays(), changed);
        text = serverText();
        QCOMPARE(text.count(QLatin1String("BEGIN:VEVENT")), 2);

        // Both changes undone: the rows and the server's copy are as before.
        m_undo->undo();
        m_undo->undo();
        COMPARE_DAYS(localDays(), everyDay());
        QVERIFY(sync());
        QVERIFY(m_events->getPending(calendarId).isEmpty());
        COMPARE_DAYS(localDays(), everyDay());
        COMPARE_DAYS(serverDays(), everyDay());
        QCOMPARE(serverText().count(QLatin1String("BEGIN:VEVENT")), 1);
        QCOMPARE(rowsDescribed(m_events->getForCalendar(calendarId)), rowsDescribed(rowsBefore));
    }

    // The second day made two days long on its own ("this event"), then "this and following" from
    // that day: the changed day belongs to the following part, which the change takes along, in
    // every zone. Synced, the server's copy shows the same days.
    void thisAndFollowingFromChangedDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("change");
        for (const char *zone : {"America/New_York", "Asia/Tokyo", "Pacific/Auckland", "UTC"}) {
            for (const char *change : {"delete", "move a day later", "lengthen"})
                QTest::addRow("%s, %s", zone, change) << QByteArray(zone) << QString::fromLatin1(change);
        }
    }

    void thisAndFollowingFromChangedDay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, change);
        const SystemZone systemZone(zone);
        if (!startRadicale())
            return;
        addCalendar();
        Event draft;
        draft.calendarId = calendarId;
        draft.title = title;
        draft.isAllDay = true;
        draft.startTime = QDateTime(firstDay, QTime(0, 0), Qt::LocalTime);
        draft.endTime = QDateTime(firstDay.addDays(1), QTime(0, 0), Qt::LocalTime);
        draft.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=40");
        const QString masterId = m_changes->addEvent(draft);
        QVERIFY(!masterId.isEmpty());

        const QDate second = firstDay.addDays(1);
        const QDateTime place = occurrenceOn(masterId, second);
        QVERIFY(place.isValid());
        QVERIFY(m_changes->changeRecurringTimes(*m_events->getById(masterId), place, place, place.addDays(2),
                                                RecurringEditScope::ThisEvent));
        COMPARE_DAYS(localDays(), everyDay());
        QVERIFY(sync());

        // The changed day as the views hand it on: the override's own start.
        const QList<Event> overrides = m_events->getOverrides(m_events->getById(masterId)->uid, calendarId);
        QCOMPARE(overrides.size(), 1);
        const QDateTime shown = overrides.first().startTime;
        const QDateTime shownEnd = *overrides.first().endTime;
        QCOMPARE(eventDays(overrides.first()).first, second);
        const Event master = *m_events->getById(masterId);
        QList<QDate> expected{firstDay};
        if (change == QLatin1String("delete")) {
            QVERIFY(m_changes->deleteOccurrences(master, shown, RecurringEditScope::ThisAndFollowing));
        } else if (change == QLatin1String("move a day later")) {
            QVERIFY(m_changes->changeRecurringTimes(master, shown, shown.addDays(1), shownEnd.addDays(1),
                                                    RecurringEditScope::ThisAndFollowing));
            for (QDate day = second.addDays(1); day <= lastDay.addDays(1); day = day.addDays(1))
                expected.append(day);
        } else {
            QVERIFY(m_changes->changeRecurringTimes(master, shown, shown, shown.addDays(3),
                                                    RecurringEditScope::ThisAndFollowing));
            expected = everyDay();
        }
        COMPARE_DAYS(localDays(), expected);
        QVERIFY(sync());
        QVERIFY(m_events->getPending(calendarId).isEmpty());
        COMPARE_DAYS(localDays(), expected);
        COMPARE_DAYS(serverDays(), expected);
    }

private:
    QList<QDate> localDays() { return daysOf(m_events->getForCalendar(calendarId)); }

    // The start of the master's occurrence on `day`, as the views hand it on.
    QDateTime occurrenceOn(const QString &masterId, const QDate &day)
    {
        const std::optional<Event> master = m_events->getById(masterId);
        if (!master)
            return QDateTime();
        const QDateTime from(firstDay.addDays(-7), QTime(0, 0), Qt::UTC);
        for (const Event &occurrence : expandRecurringEvent(*master, from, from.addDays(60))) {
            if (eventDays(occurrence).first == day)
                return occurrence.startTime;
        }
        return QDateTime();
    }

    // Every calendar object the server's collection holds, in one text.
    QString serverText()
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(m_radicale->collectionUrl(user, QStringLiteral("home")));
        request.setRawHeader("Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64());
        QNetworkReply *reply = manager.get(request);
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
            return QString();
        const QString text = QString::fromUtf8(reply->readAll());
        reply->deleteLater();
        return text;
    }

    QList<QDate> serverDays()
    {
        QList<Event> events = parseIcsEvents(serverText());
        for (Event &event : events)
            event.calendarId = calendarId;
        return daysOf(events);
    }

    bool put(const QString &name, const QString &text)
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(m_radicale->collectionUrl(user, QStringLiteral("home")).resolved(QUrl(name)));
        request.setRawHeader("Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/calendar; charset=utf-8"));
        QNetworkReply *reply = manager.put(request, text.toUtf8());
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
            return false;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status == 201 || status == 204;
    }
};

CALENDAR_TEST_MAIN(TestAllDaySeries)
#include "tst_alldayseries.moc"
