// A floating series (DATE-TIMEs without zone or "Z") on a real CalDAV server: an occurrence moved
// and one deleted here go out under RECURRENCE-ID and EXDATE of their wall times, and after the
// machine moves to another zone, and the series is read back from the server, every day shows
// its occurrence once, at its clock time, here and in the server's copy. A split of the series
// ends its earlier part at a wall time too, which the server's copy keeps.
#include "app/calendarchanges.h"
#include "app/recurringedit.h"
#include "app/undostack.h"
#include "caldav/caldavsyncclient.h"
#include "model/icalreader.h"
#include "model/recurrence.h"
#include "seriesstores.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "support/machinezone.h"
#include "support/radicaleserver.h"
#include "support/testmain.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

const QString user = QStringLiteral("alice");
const QString password = QStringLiteral("wonder land");
const QString calendarId = QStringLiteral("cal");

QDateTime wall(int day, int hour)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0), Qt::LocalTime);
}

// The occurrences of the rows in March 2026 as "day hh:mm" on the machine's clock, by start.
QStringList shown(const QList<Event> &rows)
{
    QList<QDateTime> starts;
    for (const Event &occurrence : expandRecurrences(rows, wall(1, 0), wall(31, 0)))
        starts.append(occurrence.startTime.toLocalTime());
    std::sort(starts.begin(), starts.end());
    QStringList texts;
    for (const QDateTime &start : std::as_const(starts))
        texts.append(start.toString(QStringLiteral("d hh:mm")));
    return texts;
}

} // namespace

class TestFloatingSeriesSync : public SeriesStoresTest
{
    Q_OBJECT

public:
    TestFloatingSeriesSync() : SeriesStoresTest(user, password, calendarId) {}

private slots:
    void init() { openStores(); }
    void cleanup() { closeStores(); }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("here");
        QTest::addColumn<QByteArray>("later");
        QTest::newRow("UTC, then New York") << QByteArray("UTC") << QByteArray("America/New_York");
        QTest::newRow("Tokyo, then New York") << QByteArray("Asia/Tokyo") << QByteArray("America/New_York");
        QTest::newRow("Auckland, then New York") << QByteArray("Pacific/Auckland") << QByteArray("America/New_York");
        QTest::newRow("New York, then Tokyo") << QByteArray("America/New_York") << QByteArray("Asia/Tokyo");
    }

    void roundTrip()
    {
        QFETCH(QByteArray, here);
        QFETCH(QByteArray, later);
        MachineZone zone(here);
        if (!startRadicale())
            return;
        addCalendar();
        QVERIFY(putYogaSeries());
        QVERIFY(sync());
        const auto master = [&] { return yogaSeries(); };
        QVERIFY(m_changes->changeRecurringTimes(master(), wall(12, 10), wall(12, 15), wall(12, 16),
                                                RecurringEditScope::ThisEvent));
        QVERIFY(m_changes->deleteOccurrences(master(), wall(13, 10), RecurringEditScope::ThisEvent));
        const QStringList expected{QStringLiteral("10 10:00"), QStringLiteral("11 10:00"), QStringLiteral("12 15:00"),
                                   QStringLiteral("14 10:00"), QStringLiteral("15 10:00")};
        QCOMPARE(shown(m_events->getForCalendar(calendarId)), expected);
        QVERIFY(sync());
        QVERIFY(m_events->getPending(calendarId).isEmpty());
        const QString text = serverText();
        QVERIFY2(text.contains(QLatin1String("RECURRENCE-ID:20260312T100000\r\n")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("EXDATE:20260313T100000\r\n")), qPrintable(text));
        QCOMPARE(text.count(QLatin1String("BEGIN:VEVENT")), 2);

        // Moved, the series read back from the server after another client renamed it, then
        // back home.
        zone.set(later);
        QCOMPARE(shown(m_events->getForCalendar(calendarId)), expected);
        QCOMPARE(shown(parsedRows(serverText())), expected);
        QVERIFY(put(QStringLiteral("yoga.ics"), serverText().replace(QStringLiteral("SUMMARY:Yoga"),
                                                                     QStringLiteral("SUMMARY:Yoga outside"))));
        QVERIFY(sync());
        QCOMPARE(master().title, QStringLiteral("Yoga outside"));
        QCOMPARE(shown(m_events->getForCalendar(calendarId)), expected);
        QVERIFY(m_events->getPending(calendarId).isEmpty());
        // What was read there holds back here too.
        zone.set(here);
        QCOMPARE(shown(m_events->getForCalendar(calendarId)), expected);
    }

    // "This and following" from the fourth day moves 13 March on to 11:00: the earlier part goes
    // out ending at a floating UNTIL, and after the machine moves, here and in what the server
    // holds, it ends on 12 March and the later part takes over on 13 March.
    void splitRoundTrip_data() { roundTrip_data(); }
    void splitRoundTrip()
    {
        QFETCH(QByteArray, here);
        QFETCH(QByteArray, later);
        MachineZone zone(here);
        if (!startRadicale())
            return;
        addCalendar();
        QVERIFY(putYogaSeries());
        QVERIFY(sync());
        const auto master = [&] { return yogaSeries(); };
        QVERIFY(m_changes->changeRecurringTimes(master(), wall(13, 10), wall(13, 11), wall(13, 12),
                                                RecurringEditScope::ThisAndFollowing));
        const QStringList expected{QStringLiteral("10 10:00"), QStringLiteral("11 10:00"), QStringLiteral("12 10:00"),
                                   QStringLiteral("13 11:00"), QStringLiteral("14 11:00"), QStringLiteral("15 11:00")};
        QCOMPARE(shown(m_events->getForCalendar(calendarId)), expected);
        QVERIFY(sync());
        QVERIFY(m_events->getPending(calendarId).isEmpty());
        const QString text = serverText();
        QVERIFY2(text.contains(QLatin1String("RRULE:FREQ=DAILY;UNTIL=20260313T095959\r\n")), qPrintable(text));

        zone.set(later);
        QCOMPARE(shown(m_events->getForCalendar(calendarId)), expected);
        QCOMPARE(shown(parsedRows(serverText())), expected);
        QVERIFY(sync());
        QCOMPARE(shown(m_events->getForCalendar(calendarId)), expected);
        QVERIFY(m_events->getPending(calendarId).isEmpty());
    }

private:
    // Another client's floating daily 10:00 "Yoga" series of six days from 10 March 2026.
    bool putYogaSeries()
    {
        return put(QStringLiteral("yoga.ics"),
                   QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\n"
                                  "UID:yoga\r\nDTSTAMP:20260201T000000Z\r\nDTSTART:20260310T100000\r\n"
                                  "DTEND:20260310T110000\r\nRRULE:FREQ=DAILY;COUNT=6\r\nSUMMARY:Yoga\r\n"
                                  "END:VEVENT\r\nEND:VCALENDAR\r\n"));
    }

    Event yogaSeries() { return *m_events->getByUidAndRecurrenceId(QStringLiteral("yoga"), calendarId, {}); }

    QNetworkRequest request(const QUrl &url) const
    {
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64());
        return request;
    }

    // Every calendar object the server's collection holds, in one text.
    QString serverText()
    {
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(request(m_radicale->collectionUrl(user, QStringLiteral("home"))));
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
            return QString();
        const QString text = QString::fromUtf8(reply->readAll());
        reply->deleteLater();
        return text;
    }

    static QList<Event> parsedRows(const QString &text)
    {
        QList<Event> events = parseIcsEvents(text);
        for (Event &event : events)
            event.calendarId = calendarId;
        return events;
    }

    bool put(const QString &name, const QString &text)
    {
        QNetworkAccessManager manager;
        QNetworkRequest put = request(m_radicale->collectionUrl(user, QStringLiteral("home")).resolved(QUrl(name)));
        put.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/calendar; charset=utf-8"));
        QNetworkReply *reply = manager.put(put, text.toUtf8());
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
            return false;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status == 201 || status == 204;
    }
};

CALENDAR_TEST_MAIN(TestFloatingSeriesSync)
#include "tst_floatingseriessync.moc"
