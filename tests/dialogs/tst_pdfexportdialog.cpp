/*
 * Checks the agenda PDF at two levels. Most tests take entries from a seeded State, or build them
 * by hand, draw them on a recording canvas and compare the recorded text, page numbers and
 * rectangles. The remaining ones click through the real dialog with its date, occurrences and path
 * chooser supplied by the test, then look at the file on disk. Messages are captured in a list
 * that is emptied before each test, so a test can count them. The expected clock times hold for
 * the Los Angeles zone named below.
 */
#include "app/occurrencesource.h"
#include "dialogs/agendapdf.h"
#include "dialogs/dialogmessages.h"
#include "dialogs/pdfexportdialog.h"
#include "recordingcanvas.h"
#include "model/eventdays.h"
#include "storage/filterrulerepository.h"
#include "support/systemzone.h"
#include "support/testmain.h"
#include "../views/overviewfixture.h"

#include <QBuffer>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

// test-env: TZ=America/Los_Angeles

using namespace Overview;

namespace {

// Builds on timedEvent and adds the title. The length is in minutes, so the default of 60 gives a
// one-hour event and 60 * 24 * 4 gives four days.
Event titled(const QString &id, const QString &title, const QDateTime &start, int minutes = 60)
{
    Event event = timedEvent(id, start, start.addSecs(60 * minutes));
    event.title = title;
    return event;
}

// The file size limit of the process, lowered for one scope: writes past it fail.
class FileSizeLimit
{
public:
    // The order matters: the old limit is saved before it is changed, and SIGXFSZ is ignored
    // before the limit drops. The default action of that signal ends the process, so without this
    // an oversized write would kill the test run instead of returning an error.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        // Only the soft limit is lowered. The hard limit keeps its saved value, which is what lets
        // an unprivileged process raise the soft limit again in the destructor.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        // The limit goes back up before the old signal handler returns, so no moment exists in
        // which a write past the low limit meets the default action.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_saved{};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace

// The agenda PDF: which events it holds, how its lines and pages are laid out, and that a file it
// could not write is reported and leaves what was there.
class TestPdfExportDialog : public QObject
{
    Q_OBJECT

    struct Message
    {
        QString title;
        QString text;
    };
    QList<Message> messages;

    static AgendaEntries entriesOf(State &data, const QDate &from, const QDate &to)
    {
        return agendaEntries(*data.state->occurrences, from, to);
    }

    // Draws on a canvas of its own and returns just the event lines. A caller that also needs
    // headers, pages or other text passes out and receives a copy of the whole canvas.
    static QStringList render(const AgendaEntries &entries, const QDate &from, const QDate &to,
                              RecordingCanvas *out = nullptr)
    {
        RecordingCanvas canvas;
        renderAgendaPdf(canvas, QStringLiteral("Agenda"), from, to, entries);
        if (out)
            *out = canvas;
        return canvas.eventLines();
    }

private slots:
    void init()
    {
        messages.clear();
        // Stands in for the message handler and records title and text, so that the dialog tests
        // can read what was reported. The lambda captures this, and cleanup() replaces it with an
        // empty handler after each test and each data row.
        DialogMessages::handler() = [this](QWidget *, QMessageBox::Icon, const QString &title, const QString &text) {
            messages.append({title, text});
        };
    }
    void cleanup() { DialogMessages::handler() = {}; }

    // What the views show of the range, each under its first day.
    void eventsOfTheRange()
    {
        Event daily = titled(QStringLiteral("daily"), QStringLiteral("Standup"),
                             QDateTime(QDate(2026, 3, 1), QTime(9, 0)), 15);
        daily.recurrenceRule = QStringLiteral("FREQ=DAILY");
        Event endless = timedEvent(QStringLiteral("endless"), QDateTime(QDate(2019, 5, 1), QTime(10, 0)),
                                   QDateTime(QDate(2019, 5, 1), QTime(10, 0)));
        // An event without an end that started in 2019 must not run on into every later range. The
        // count of 12 lines below leaves no room for it.
        endless.endTime.reset();
        endless.title = QStringLiteral("Old note");
        // Starts two days before the range and lasts four days, until 9:00 on 3 March, so it
        // overlaps the range without starting in it.
        Event running = titled(QStringLiteral("running"), QStringLiteral("Conference"),
                               QDateTime(QDate(2026, 2, 27), QTime(9, 0)), 60 * 24 * 4);
        Event fair = allDayEvent(QStringLiteral("fair"), QDate(2026, 3, 10), QDate(2026, 3, 10));
        fair.title = QStringLiteral("Fair");
        Event after = allDayEvent(QStringLiteral("after"), QDate(2026, 3, 11), QDate(2026, 3, 11));
        State data({daily, endless, running, fair, after});

        RecordingCanvas canvas;
        const QStringList lines = render(entriesOf(data, QDate(2026, 3, 1), QDate(2026, 3, 10)), QDate(2026, 3, 1),
                                         QDate(2026, 3, 10), &canvas);
        // One line for the conference, ten for the daily standup from 1 to 10 March and one for
        // the fair: 1 + 10 + 1 = 12. An event of several days is printed once, not once a day.
        QCOMPARE(lines.size(), 12);
        // Both times read 9:00 AM because the line holds clock times without dates, and the event
        // ends exactly four days after it starts.
        QCOMPARE(lines.first(), QStringLiteral("9:00 AM – 9:00 AM  Conference"));
        // Stored in UTC: from 8 March (daylight time) it is 10:00 here.
        QCOMPARE(lines.count(QStringLiteral("9:00 AM – 9:15 AM  Standup")), 7);
        // The 8th, 9th and 10th. Together with the seven lines at 9:00 this accounts for all ten
        // days.
        QCOMPARE(lines.count(QStringLiteral("10:00 AM – 10:15 AM  Standup")), 3);
        // The all-day event leads its day, as in the views.
        QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("All-day  Fair"));
        const QStringList headers = canvas.headers();
        // Ten days of March plus 27 February, the first day of the conference. That header comes
        // first although it lies before the requested range.
        QCOMPARE(headers.size(), 11);
        QCOMPARE(headers.first(), QStringLiteral("Friday, Feb 27"));
        QCOMPARE(headers.last(), QStringLiteral("Tuesday, Mar 10"));
        QVERIFY(canvas.lines.at(1).text.endsWith(QStringLiteral("12 event(s)")));

        // One day: the events touching it.
        QCOMPARE(render(entriesOf(data, QDate(2026, 3, 10), QDate(2026, 3, 10)), QDate(2026, 3, 10),
                        QDate(2026, 3, 10)),
                 (QStringList{QStringLiteral("All-day  Fair"), QStringLiteral("10:00 AM – 10:15 AM  Standup")}));
    }

    void hiddenAndDimmed()
    {
        State data({titled(QStringLiteral("a"), QStringLiteral("Lunch"), QDateTime(QDate(2026, 3, 2), QTime(12, 0))),
                    titled(QStringLiteral("b"), QStringLiteral("Gym"), QDateTime(QDate(2026, 3, 2), QTime(18, 0)))});
        // The first value serves both as part of the rule id and as the text to find in the title,
        // so each rule matches exactly one of the two events.
        for (const auto &[id, action] : {std::pair{"Lunch", "hide"}, std::pair{"Gym", "dim"}}) {
            FilterRule rule;
            rule.id = QStringLiteral("rule-") + QLatin1String(id);
            rule.name = rule.id;
            rule.type = QStringLiteral("pattern");
            rule.conditions =
                QStringLiteral(R"({"runtimeType":"pattern","titleContains":["%1"]})").arg(QLatin1String(id));
            rule.action = QLatin1String(action);
            rule.enabled = true;
            rule.createdAt = QDateTime::currentDateTimeUtc();
            rule.updatedAt = rule.createdAt;
            QVERIFY(data.state->filterRules->insert(rule));
        }
        // A hidden event is left out, while a dimmed one is still printed, with the same text as
        // an ordinary event.
        QCOMPARE(render(entriesOf(data, QDate(2026, 3, 2), QDate(2026, 3, 2)), QDate(2026, 3, 2), QDate(2026, 3, 2)),
                 QStringList{QStringLiteral("6:00 PM – 7:00 PM  Gym")});
    }

    // A date Apia's clock skips whole (it went from 23:59:59 -10 on 29 Dec 2011 to 00:00 +14 on
    // the 31st) prints its all-day event, stored as the form stores it: from 00:00 UTC of the date to
    // the next day's first instant. The evening before stays on its own day.
    void skippedDate()
    {
        // Declared first, so it is destroyed last and outlives the State and events that are used
        // under this zone.
        const SystemZone apia("Pacific/Apia");
        const QDate date(2011, 12, 30);
        Event party = timedEvent(QStringLiteral("party"), allDayValue(date), allDayValue(date.addDays(1)));
        party.isAllDay = true;
        party.title = QStringLiteral("Party");
        const QDateTime evening(date, QTime(9, 0), Qt::UTC);  // 23:00 -10 on the 29th
        State data({party, titled(QStringLiteral("late"), QStringLiteral("Late call"), evening)});
        QCOMPARE(render(entriesOf(data, date, date), date, date), QStringList{QStringLiteral("All-day  Party")});
        // The call runs from 09:00 to 10:00 UTC, and its end is the very instant of the zone jump,
        // printed as 12:00 AM. Ending there does not make it part of the skipped date, which is
        // why the check above finds the party alone.
        QCOMPARE(render(entriesOf(data, date.addDays(-1), date.addDays(-1)), date.addDays(-1), date.addDays(-1)),
                 QStringList{QStringLiteral("11:00 PM – 12:00 AM  Late call")});
    }

    // Titles, locations and calendar names are single plain lines, cut to what a page can hold.
    void textIsText()
    {
        AgendaEntries entries;
        Event odd = titled(QStringLiteral("odd"), QStringLiteral("<b>Bold?</b>\nsecond line <img src=\"http://x\">"),
                           QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
        odd.location = QStringLiteral("Room\r\n1");
        odd.calendarId = QStringLiteral("cal");
        Event huge = titled(QStringLiteral("huge"), QString(5000, QLatin1Char('x')) + QStringLiteral("\n"),
                            QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        // Neither this colour text nor a calendar can supply a colour here, so the event exercises
        // the fallback dot expected at the end of the test.
        huge.color = QStringLiteral("not a colour");
        entries.events = {odd, huge};
        entries.calendarNames.insert(QStringLiteral("cal"), QStringLiteral("Team & <co>"));
        entries.calendarColors.insert(QStringLiteral("cal"), QStringLiteral("#0B8043"));
        RecordingCanvas canvas;
        QCOMPARE(renderAgendaPdf(canvas, QStringLiteral("A\nB"), QDate(2026, 3, 2), QDate(2026, 3, 2), entries), 2);
        QCOMPARE(canvas.lines.first().text, QStringLiteral("A B"));
        const QStringList lines = canvas.eventLines();
        // Markup in a title is printed literally, and the line break becomes a single space.
        QCOMPARE(lines.at(0), QStringLiteral("8:00 AM – 9:00 AM  <b>Bold?</b> second line <img src=\"http://x\">"));
        // The limit of 300 covers the whole line, including the times in front of the title.
        QVERIFY(lines.at(1).size() <= 300);
        QVERIFY(!lines.at(1).contains(QLatin1Char('\n')));
        QStringList details;
        for (const auto &line : canvas.lines) {
            // The detail lines are picked out by their 9 point size. Only the first event has a
            // calendar name and a location; the second has neither and must not produce an empty
            // detail line.
            if (line.points == 9)
                details.append(line.text);
        }
        // Two spaces stand between Room and 1 because carriage return and line feed are each
        // replaced by a space of their own.
        QCOMPARE(details, QStringList{QStringLiteral("Team & <co>  ·  Room  1")});
        // The first dot takes the colour of the calendar, since the event sets none itself; the
        // second is the fallback colour.
        QCOMPARE(canvas.dots, (QList<QColor>{QColor(QStringLiteral("#0B8043")), QColor(QStringLiteral("#4285F4"))}));
    }

    // 20,000 events with 5,000-character titles holding line breaks: every line is one cut line,
    // and a real PDF of a thousand of them completes.
    void hugeAgenda()
    {
        QString title;
        // 50 pieces of 99 letters and one line break give the 5,000 characters.
        for (int n = 0; n < 50; ++n)
            title += QString(99, QLatin1Char('w')) + QLatin1Char('\n');
        AgendaEntries entries;
        // 60 one-minute events fall on each day, at 00:00 to 00:59. The last one, n = 19999, is
        // 333 days after 1 January, on 30 November, so all of them lie within the year passed to
        // the renderer.
        for (int n = 0; n < 20000; ++n) {
            Event event = titled(QStringLiteral("e%1").arg(n), title,
                                 QDateTime(QDate(2026, 1, 1).addDays(n / 60), QTime(0, 0).addSecs(60 * (n % 60))), 1);
            event.location = title;
            entries.events.append(event);
        }
        RecordingCanvas canvas;
        QCOMPARE(renderAgendaPdf(canvas, title, QDate(2026, 1, 1), QDate(2026, 12, 31), entries), 20000);
        for (const auto &line : std::as_const(canvas.lines))
            QVERIFY(line.text.size() <= 300 && !line.text.contains(QLatin1Char('\n')));

        // The real PDF uses the first 1,000 entries, which cover 17 days. Shortening the same list
        // keeps the long titles and locations.
        entries.events.resize(1000);
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        // The canvas starts a new page through this callback, so the writer must outlive the
        // canvas.
        PainterCanvas pdf(painter, writer.resolution(), [&writer] { return writer.newPage(); });
        QCOMPARE(renderAgendaPdf(pdf, title, QDate(2026, 1, 1), QDate(2026, 12, 31), entries), 1000);
        // The painter has to end before the buffer is examined, because the closing part of the
        // PDF, with its %%EOF marker, is written only then.
        QVERIFY(painter.end());
        QVERIFY(buffer.data().startsWith("%PDF-"));
        QVERIFY(buffer.data().trimmed().endsWith("%%EOF"));
    }

    // Both rows hold 120 events. The first puts a page break inside a day, the second adds a
    // header for each pair of events, so breaks fall among headers as well.
    void pageBreaks_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("perDay");
        QTest::newRow("one full day") << 1 << 120;
        QTest::newRow("many short days") << 60 << 2;
    }

    // A page ends before the bottom margin; a day continued on the next page gets no second
    // header, and the first line of a page is at the top margin.
    void pageBreaks()
    {
        QFETCH(int, days);
        QFETCH(int, perDay);
        AgendaEntries entries;
        const QDate first(2026, 3, 1);
        for (int day = 0; day < days; ++day) {
            for (int n = 0; n < perDay; ++n)
                entries.events.append(titled(QStringLiteral("e%1-%2").arg(day).arg(n), QStringLiteral("Item"),
                                             QDateTime(first.addDays(day), QTime(8, 0).addSecs(60 * n)), 1));
        }
        RecordingCanvas canvas;
        QCOMPARE(renderAgendaPdf(canvas, QStringLiteral("Agenda"), first, first.addDays(days - 1), entries),
                 days * perDay);
        // 1200 / 25 is 48, times 14 is 672 canvas units. The comparison with the top of each new
        // page is exact, so this integer arithmetic has to yield the same margin as the
        // renderer's.
        const int margin = (1200 / 25) * 14;
        const int bottom = canvas.pageRect().bottom() - margin;
        // Pages count from 0, so this demands at least one break. Without one, the checks on new
        // pages in the loop would never run.
        QVERIFY(canvas.page >= 1);
        // One header per day even when, as in the first row, a single day spreads over more than
        // one page.
        QCOMPARE(canvas.headers().size(), days);
        QCOMPARE(canvas.eventLines().size(), days * perDay);
        int page = 0;
        for (const auto &line : canvas.lines) {
            QVERIFY2(line.rect.bottom() <= bottom, qPrintable(line.text));
            if (line.page != page) {
                // Page numbers may rise only by one between neighbouring lines, so no page is left
                // blank.
                QCOMPARE(line.page, page + 1);
                QCOMPARE(line.rect.top(), margin);
                page = line.page;
            }
        }
    }

    void rangeAndFileName()
    {
        State data;
        QTemporaryDir folder;
        QStringList suggested;
        PdfExportParts parts;
        parts.occurrences = data.state->occurrences;
        parts.today = [] { return QDate(2026, 3, 1); };
        // Records the suggested name and sends the export into the temporary folder under that
        // same name. A suggestion outside the documents folder is marked, which makes the name
        // comparison below fail with the path visible.
        parts.choosePath = [&suggested, &folder](QWidget *, const QString &path) {
            // Offered in the documents folder.
            if (QFileInfo(path).absolutePath()
                == QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).absolutePath())
                suggested.append(QFileInfo(path).fileName());
            else
                suggested.append(QStringLiteral("elsewhere: ") + path);
            return folder.filePath(QFileInfo(path).fileName());
        };
        PdfExportDialog dialog(parts, nullptr);
        QList<QDateEdit *> dates = dialog.findChildren<QDateEdit *>();
        QCOMPARE(dates.at(1)->date(), QDate(2026, 3, 31));
        // The second date field is the end of the range, and this puts it one day before the
        // start. The export must stop before the path is asked for, hence the empty list of
        // suggestions.
        dates.at(1)->setDate(QDate(2026, 2, 28));
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).title, QStringLiteral("Range invalid"));
        QVERIFY(suggested.isEmpty());
        // Start and end on the same day form a valid range. There are no events in it, yet a PDF
        // is still written and the dialog accepts.
        dates.at(1)->setDate(QDate(2026, 3, 1));
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(suggested, QStringList{QStringLiteral("Velmora-Agenda-2026-03-01.pdf")});
        QCOMPARE(messages.last().title, QStringLiteral("Exported"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QFile written(folder.filePath(suggested.first()));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.read(5) == "%PDF-");
    }

    void failedWritesLeaveWhatWasThere_data()
    {
        QTest::addColumn<bool>("missingFolder");
        QTest::newRow("folder that is a file") << true;
        QTest::newRow("write cut short") << false;
    }

    // The file is written whole or not at all: a failure is reported, the dialog stays open and
    // an existing file keeps its content.
    void failedWritesLeaveWhatWasThere()
    {
        QFETCH(bool, missingFolder);
        QList<Event> events;
        // Day 1 + n % 28 spreads the 400 events over 1 to 28 March, all inside the range the
        // dialog starts with. That many lines make the output larger than the 4096 bytes allowed
        // further down.
        for (int n = 0; n < 400; ++n)
            events.append(titled(QStringLiteral("e%1").arg(n), QStringLiteral("Planning session %1").arg(n),
                                 QDateTime(QDate(2026, 3, 1 + n % 28), QTime(8, 0))));
        State data(events);
        QTemporaryDir folder;
        QString target = folder.filePath(QStringLiteral("agenda.pdf"));
        if (missingFolder) {
            QFile blocker(folder.filePath(QStringLiteral("notafolder")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            // A path below a regular file can't be created, so opening the target fails. The file
            // itself is closed at the end of this block.
            target = blocker.fileName() + QStringLiteral("/agenda.pdf");
        } else {
            QFile existing(target);
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("the agenda of last week");
        }
        PdfExportParts parts;
        parts.occurrences = data.state->occurrences;
        parts.today = [] { return QDate(2026, 3, 1); };
        parts.choosePath = [target](QWidget *, const QString &) { return target; };
        PdfExportDialog dialog(parts, nullptr);
        // Shown explicitly, because the later check that the dialog stayed open relies on
        // isVisible().
        dialog.show();
        {
            // The limit applies to the whole process, so it is held just for the click and lifted
            // before the results are checked. The pointer stays empty in the missing folder case,
            // where the path alone causes the failure.
            std::unique_ptr<FileSizeLimit> limit;
            if (!missingFolder)
                limit = std::make_unique<FileSizeLimit>(4096);
            dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        }
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).title, QStringLiteral("Couldn't write the PDF"));
        QVERIFY(!messages.at(0).text.isEmpty());
        QVERIFY(dialog.isVisible());
        if (!missingFolder) {
            QFile existing(target);
            QVERIFY(existing.open(QIODevice::ReadOnly));
            QCOMPARE(existing.readAll(), QByteArray("the agenda of last week"));
            // Besides the old content, the listing must show no second file left behind by the
            // aborted write.
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("agenda.pdf")});
        }
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included after it.
CALENDAR_TEST_MAIN(TestPdfExportDialog)
#include "tst_pdfexportdialog.moc"
