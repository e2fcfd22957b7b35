// test-env: TZ=Asia/Tokyo
// Invitations whose zone only their own VTIMEZONE defines (a one-word name Qt would take for a
// POSIX rule, a made-up zone no IANA zone matches), pulled from a CalDAV server: each series
// shows at the times its sender meant across a clock change, and once moved here an hour later
// the server's copy, read by the VTIMEZONE it carries alone, shows the same moved series.
#include "app/calendarchanges.h"
#include "app/recurringedit.h"
#include "model/icalreader.h"
#include "model/icalwriter.h"
#include "model/recurrence.h"
#include "seriesstores.h"
#include "support/testmain.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

namespace {

const QString user = QStringLiteral("zoe");
const QString password = QStringLiteral("zone pass");
const QString calendarId = QStringLiteral("cal");

// The rules of the US zones from 2007, in a VTIMEZONE of the given name.
QString usZone(const QString &name, int standardHours)
{
    const auto offset = [](int hours) { return QStringLiteral("-%1").arg(-hours * 100, 4, 10, QLatin1Char('0')); };
    return QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:%1\r\n"
                          "BEGIN:DAYLIGHT\r\nDTSTART:20070311T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
                          "TZOFFSETFROM:%2\r\nTZOFFSETTO:%3\r\nEND:DAYLIGHT\r\n"
                          "BEGIN:STANDARD\r\nDTSTART:20071104T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
                          "TZOFFSETFROM:%3\r\nTZOFFSETTO:%2\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n")
        .arg(name, offset(standardHours), offset(standardHours + 1));
}

// One hour ahead of UTC in winter, two from the second Sunday of March: no IANA zone has it.
QString labZone(const QString &name)
{
    return QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:%1\r\n"
                          "BEGIN:DAYLIGHT\r\nDTSTART:20000312T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
                          "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\n"
                          "BEGIN:STANDARD\r\nDTSTART:20001029T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                          "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n")
        .arg(name);
}

QString invitation(const QString &zone, const QString &tzid, const QString &start)
{
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Mail server//EN\r\nMETHOD:REQUEST\r\n") + zone
        + QStringLiteral("BEGIN:VEVENT\r\nUID:meeting@mail.example\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Meeting\r\n"
                         "DTSTART;TZID=%1:%2\r\nDTEND;TZID=%1:%3\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\n"
                         "ORGANIZER:mailto:boss@mail.example\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
              .arg(tzid.contains(QLatin1Char(' ')) ? QLatin1Char('"') + tzid + QLatin1Char('"') : tzid, start,
                   start.left(9) + QStringLiteral("110000"));
}

// The starts of the series' occurrences, in UTC ("MMdd hh:mm"), in order.
QStringList startsInUtc(const QList<Event> &rows)
{
    const QDateTime from(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC);
    QStringList starts;
    for (const Event &occurrence : expandRecurrences(rows, from, to))
        starts.append(occurrence.startTime.toUTC().toString(QStringLiteral("MMdd hh:mm")));
    starts.sort();
    return starts;
}

// `text` with the zone its DTSTART names renamed to one no database knows, so that a reader
// has only the text's VTIMEZONE to go by; empty when the DTSTART names no zone.
QString withOwnZoneOnly(const QString &text)
{
    QString unfolded = text;
    unfolded.replace(QStringLiteral("\r\n "), QString());
    static const QRegularExpression startZone(QStringLiteral("\nDTSTART;(?:[^:\r\n]*;)?TZID=(\"[^\"]*\"|[^;:\r\n]*)"));
    const QRegularExpressionMatch match = startZone.match(unfolded);
    if (!match.hasMatch())
        return {};
    QString id = match.captured(1);
    if (id.startsWith(QLatin1Char('"')))
        id = id.sliced(1, id.size() - 2);
    const QString renamed = QStringLiteral("Written Zone");
    for (const QString &form : {QLatin1Char('"') + id + QLatin1Char('"'), id}) {
        unfolded.replace(QStringLiteral("TZID=") + form + QLatin1Char(':'), QStringLiteral("TZID=\"") + renamed + QStringLiteral("\":"));
        unfolded.replace(QStringLiteral("TZID=") + form + QLatin1Char(';'), QStringLiteral("TZID=\"") + renamed + QStringLiteral("\";"));
        unfolded.replace(QStringLiteral("TZID:") + form + QStringLiteral("\r\n"), QStringLiteral("TZID:") + renamed + QStringLiteral("\r\n"));
    }
    return unfolded;
}

} // namespace

class TestInvitationZones : public SeriesStoresTest
{
    Q_OBJECT

public:
    TestInvitationZones() : SeriesStoresTest(user, password, calendarId) {}

private slots:
    void init()
    {
        openStores();
        if (QTest::currentTestFailed())
            return;
        if (!startRadicale())
            return;
        addCalendar();
    }

    void cleanup() { closeStores(); }

    void readMovedAndWrittenBack_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("sent");  // the occurrences' starts in UTC
        QTest::addColumn<QStringList>("moved"); // the same, an hour later on the zone's clock
        // 10:00 on Thursdays across the end of summer time in the US (1 November 2026).
        const QStringList eastern{"1022 14:00", "1029 14:00", "1105 15:00", "1112 15:00"};
        const QStringList easternMoved{"1022 15:00", "1029 15:00", "1105 16:00", "1112 16:00"};
        for (const char *name : {"Eastern", "Office", "Custom", "Zone1"}) {
            QTest::newRow(name) << invitation(usZone(QString::fromLatin1(name), -5), QString::fromLatin1(name),
                                              QStringLiteral("20261022T100000"))
                                << eastern << easternMoved;
        }
        QTest::newRow("Central") << invitation(usZone(QStringLiteral("Central"), -6), QStringLiteral("Central"),
                                               QStringLiteral("20261022T100000"))
                                 << QStringList{"1022 15:00", "1029 15:00", "1105 16:00", "1112 16:00"}
                                 << QStringList{"1022 16:00", "1029 16:00", "1105 17:00", "1112 17:00"};
        QTest::newRow("Pacific") << invitation(usZone(QStringLiteral("Pacific"), -8), QStringLiteral("Pacific"),
                                               QStringLiteral("20261022T100000"))
                                 << QStringList{"1022 17:00", "1029 17:00", "1105 18:00", "1112 18:00"}
                                 << QStringList{"1022 18:00", "1029 18:00", "1105 19:00", "1112 19:00"};
        // 10:00 on Mondays across the start of summer time on 8 March 2026.
        const QStringList lab{"0302 09:00", "0309 08:00", "0316 08:00", "0323 08:00"};
        const QStringList labMoved{"0302 10:00", "0309 09:00", "0316 09:00", "0323 09:00"};
        QTest::newRow("Lab Time") << invitation(labZone(QStringLiteral("Lab Time")), QStringLiteral("Lab Time"),
                                                QStringLiteral("20260302T100000"))
                                  << lab << labMoved;
        QTest::newRow("Lab") << invitation(labZone(QStringLiteral("Lab")), QStringLiteral("Lab"),
                                           QStringLiteral("20260302T100000"))
                             << lab << labMoved;
    }

    void readMovedAndWrittenBack()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, moved);
        if (!m_radicale)
            return;

        // As read from the file, and as pulled from the server.
        QCOMPARE(startsInUtc(parseIcsEvents(file)), sent);
        QVERIFY(put(QStringLiteral("meeting.ics"), file));
        QVERIFY(sync());
        QList<Event> rows = m_events->getForCalendar(calendarId);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(startsInUtc(rows), sent);

        // A drag of the first occurrence, as the views write it: the text keeps the zone it
        // names, and its VTIMEZONE says what the moved times mean.
        const Event master = rows.first();
        const QDateTime first = master.startTime;
        const QString dragged = rewriteIcsEventTimes(master.rawIcalendar, first.addSecs(3600), master.endTime->addSecs(3600));
        const QString draggedOwn = withOwnZoneOnly(dragged);
        QVERIFY2(!draggedOwn.isEmpty(), qPrintable(dragged));
        QCOMPARE(startsInUtc(parseIcsEvents(draggedOwn)), moved);

        // The whole series moved here an hour later, then pushed to the server.
        QVERIFY(m_changes->changeRecurringTimes(master, first, first.addSecs(3600), master.endTime->addSecs(3600),
                                                RecurringEditScope::AllEvents));
        rows = m_events->getForCalendar(calendarId);
        QCOMPARE(startsInUtc(rows), moved);
        QVERIFY(sync());
        QCOMPARE(startsInUtc(m_events->getForCalendar(calendarId)), moved);

        const QString onServer = serverText(m_events->getForCalendar(calendarId).first().href);
        QCOMPARE(startsInUtc(parseIcsEvents(onServer)), moved);
        const QString ownZoneOnly = withOwnZoneOnly(onServer);
        QVERIFY2(!ownZoneOnly.isEmpty(), qPrintable(onServer));
        QCOMPARE(startsInUtc(parseIcsEvents(ownZoneOnly)), moved);
    }

private:
    QNetworkReply *send(QNetworkRequest request, const QByteArray &verb, const QByteArray &body)
    {
        request.setRawHeader("Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64());
        QNetworkReply *reply = m_network.sendCustomRequest(request, verb, body);
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
            qWarning() << verb << request.url() << "did not finish";
        return reply;
    }

    bool put(const QString &name, const QString &text)
    {
        QNetworkRequest request(m_radicale->collectionUrl(user, QStringLiteral("home")).resolved(QUrl(name)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/calendar; charset=utf-8"));
        std::unique_ptr<QNetworkReply> reply(send(request, "PUT", text.toUtf8()));
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status == 201 || status == 204;
    }

    QString serverText(const QString &href)
    {
        std::unique_ptr<QNetworkReply> reply(send(QNetworkRequest(m_radicale->baseUrl().resolved(QUrl(href))), "GET", {}));
        return QString::fromUtf8(reply->readAll());
    }

    QNetworkAccessManager m_network;
};

CALENDAR_TEST_MAIN(TestInvitationZones)
#include "tst_invitationzones.moc"
