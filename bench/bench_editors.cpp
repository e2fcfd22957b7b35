// The event form, in a file of 100 calendars:
// - the save of a title edit of a series master whose stored resource holds 300 overrides (about
//   300 KB), against its floor: updateIcsEvent of that text plus one EventRepository::update;
// - the move of that series (its 300 override rows along) to another calendar, against its
//   floor: remove plus insert of the same rows in one batch;
// - opening the edit form of an event with 20 reminders and 100 attendees to its first render
//   into a QImage;
// - opening the edit form of an event whose notes are short, a 1 MB line without a space (a pasted
//   blob or an embedded image) or a 1 MB paragraph, to its first render.
// The task form, the templates list and quick add are measured in bench/editors/.
#include "app/calendarchanges.h"
#include "app/undostack.h"
#include "editors/eventformdialog.h"
#include "model/icalreader.h"
#include "model/icalwriter.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "storage/templaterepository.h"
#include "support/benchdata.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace {

const int overrideCount = 300;
const QString seriesUid = QStringLiteral("series-300");

// The series as a server keeps it: the master and its overrides in one resource, each override
// with a description of about 900 characters.
QString seriesResource()
{
    const QString filler = QStringLiteral("Agenda item, notes and links for this week's standup. ").repeated(16);
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Server//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20260101T000000Z\r\nSEQUENCE:2\r\n"
                                  "DTSTART:20250106T090000Z\r\nDTEND:20250106T091500Z\r\nSUMMARY:Standup\r\n"
                                  "RRULE:FREQ=DAILY\r\nX-SERVER-COLOUR:teal\r\n"
                                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT10M\r\nDESCRIPTION:Reminder\r\n"
                                  "END:VALARM\r\nEND:VEVENT\r\n")
                       .arg(seriesUid);
    const QDateTime first(QDate(2025, 1, 7), QTime(9, 0), Qt::UTC);
    for (int i = 0; i < overrideCount; ++i) {
        const QDateTime occurrence = first.addDays(i);
        const QString stamp = occurrence.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        const QString moved = occurrence.addSecs(1800).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        const QString movedEnd = occurrence.addSecs(2700).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        text += QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nRECURRENCE-ID:%2\r\nDTSTAMP:20260101T000000Z\r\n"
                               "DTSTART:%3\r\nDTEND:%4\r\nSUMMARY:Standup (moved %5)\r\nDESCRIPTION:%6\r\n"
                               "END:VEVENT\r\n")
                    .arg(seriesUid, stamp, moved, movedEnd, QString::number(i), filler);
    }
    return text + QStringLiteral("END:VCALENDAR\r\n");
}

// One file with 100 calendars, the series in "cal-98", and the stores the form reads.
struct File
{
    QTemporaryDir dir;
    BenchData::Created data;
    std::unique_ptr<Database> database;
    std::unique_ptr<AccountRepository> accounts;
    std::unique_ptr<CalendarRepository> calendars;
    std::unique_ptr<EventRepository> events;
    std::unique_ptr<TemplateRepository> templates;
    std::unique_ptr<PreferencesRepository> preferences;
    std::unique_ptr<TaskRepository> tasks;
    std::unique_ptr<FilterRuleRepository> filterRules;
    std::unique_ptr<UndoStack> undo;
    std::unique_ptr<CalendarChanges> changes;
    QString resource;
    QString masterId;

    File()
    {
        BenchData::Options options;
        options.eventCount = 2000;
        options.calendarCount = 100;
        options.recurringCount = 0;
        options.years = 1;
        options.firstDay = QDate(2025, 1, 1);
        options.filterRuleCount = 0;
        data = BenchData::createDatabase(dir.filePath(QStringLiteral("calendar.db")), options);
        if (!data.ok)
            std::abort();
        database = std::make_unique<Database>(QStringLiteral("editors"));
        if (!database->open(data.path))
            std::abort();
        accounts = std::make_unique<AccountRepository>(database.get());
        calendars = std::make_unique<CalendarRepository>(database.get());
        events = std::make_unique<EventRepository>(database.get());
        templates = std::make_unique<TemplateRepository>(database.get());
        preferences = std::make_unique<PreferencesRepository>(database.get());
        tasks = std::make_unique<TaskRepository>(database.get());
        filterRules = std::make_unique<FilterRuleRepository>(database.get());
        undo = std::make_unique<UndoStack>();
        changes = std::make_unique<CalendarChanges>(
            CalendarStores{events.get(), tasks.get(), calendars.get(), accounts.get(), filterRules.get()}, undo.get());

        resource = seriesResource();
        QList<Event> rows = parseIcsEvents(resource);
        if (rows.size() != overrideCount + 1)
            std::abort();
        const bool written = events->writeBatch([&] {
            for (qsizetype i = 0; i < rows.size(); ++i) {
                Event &row = rows[i];
                row.id = i == 0 ? QStringLiteral("series-master") : QStringLiteral("series-override-%1").arg(i);
                row.calendarId = BenchData::calendarId(98);
                if (i == 0)
                    row.rawIcalendar = resource;
                else
                    row.masterEventUid = seriesUid;
                if (!events->insert(row))
                    return false;
            }
            return true;
        });
        if (!written)
            std::abort();
        masterId = QStringLiteral("series-master");
    }

    EventFormParts parts()
    {
        EventFormParts parts;
        parts.calendars = calendars.get();
        parts.accounts = accounts.get();
        parts.templates = templates.get();
        parts.preferences = preferences.get();
        parts.now = [] { return QDateTime(QDate(2025, 6, 2), QTime(10, 7)); };
        parts.showMessage = [](QWidget *, QMessageBox::Icon, const QString &, const QString &text) {
            std::fprintf(stderr, "bench_editors: %s\n", qPrintable(text));
            std::abort();
        };
        parts.changes = changes.get();
        return parts;
    }

    // The one of the two series calendars the series is not in now.
    QString otherCalendar()
    {
        const QString now = events->getById(masterId)->calendarId;
        return BenchData::calendarId(now == BenchData::calendarId(98) ? 99 : 98);
    }

    // The live rows of the series in `calendarId`: the master, then its overrides.
    // The id of the live series master in the calendar; empty when there is none.
    QString masterIn(const QString &calendarId)
    {
        for (const Event &row : events->getForCalendar(calendarId)) {
            if (!row.deletedAt && !row.recurrenceRule.isEmpty() && row.recurrenceId.isEmpty())
                return row.id;
        }
        return QString();
    }

    QList<Event> seriesRows(const QString &calendarId)
    {
        const std::optional<Event> master = events->getById(masterId);
        if (!master)
            return {};
        QList<Event> rows{*master};
        for (const Event &row : events->getForCalendar(calendarId)) {
            if (row.id != master->id && row.masterEventUid == master->uid)
                rows.append(row);
        }
        return rows;
    }
};

std::unique_ptr<File> file;

File &theFile()
{
    if (!file)
        file = std::make_unique<File>();
    return *file;
}

QPushButton *okButton(QDialog &dialog)
{
    return dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

// The form's save of a title edit of the master (the stored text is merged, the row updated).
void BM_SaveTitleEdit(benchmark::State &state)
{
    File &f = theFile();
    EventFormDialog form(f.parts(), f.events->getById(f.masterId));
    auto *title = form.findChild<QLineEdit *>(QStringLiteral("titleEdit"));
    QPushButton *ok = okButton(form);
    int n = 0;
    for (auto _ : state) {
        title->setText(++n % 2 ? QStringLiteral("Standup, renamed") : QStringLiteral("Standup"));
        ok->click();
    }
    state.counters["textBytes"] = double(f.events->getById(f.masterId)->rawIcalendar.size());
}

// Its floor: the merge of the record into the stored text and one update of the row.
void BM_SaveTitleEditFloor(benchmark::State &state)
{
    File &f = theFile();
    Event record = *f.events->getById(f.masterId);
    const QString stored = record.rawIcalendar;
    int n = 0;
    for (auto _ : state) {
        record.title = ++n % 2 ? QStringLiteral("Standup, renamed") : QStringLiteral("Standup");
        record.rawIcalendar = updateIcsEvent(stored, record);
        if (!f.events->update(record))
            std::abort();
    }
    state.counters["textBytes"] = double(stored.size());
}

// The form's move of the series to the other calendar, its overrides along (one batch).
void BM_MoveSeries(benchmark::State &state)
{
    File &f = theFile();
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = f.otherCalendar();
        auto form = std::make_unique<EventFormDialog>(f.parts(), f.events->getById(f.masterId));
        auto *combo = form->findChild<QComboBox *>(QStringLiteral("calendarCombo"));
        combo->setCurrentIndex(combo->findData(target));
        state.ResumeTiming();
        okButton(*form)->click();
        state.PauseTiming();
        f.masterId = f.masterIn(target);
        if (f.seriesRows(target).size() != overrideCount + 1)
            std::abort();
        form.reset();
        state.ResumeTiming();
    }
}

// Its floor: the removal of the series' rows and the insert of their copies in one batch.
void BM_MoveSeriesFloor(benchmark::State &state)
{
    File &f = theFile();
    for (auto _ : state) {
        state.PauseTiming();
        const QString from = f.events->getById(f.masterId)->calendarId;
        const QString target = f.otherCalendar();
        const QList<Event> rows = f.seriesRows(from);
        // New ids and a new uid, as the form's move gives them (the old rows stay as tombstones).
        QList<Event> moved = rows;
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        for (Event &row : moved) {
            row.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            row.uid = uid;
            if (!row.recurrenceId.isEmpty())
                row.masterEventUid = uid;
            row.calendarId = target;
            for (Reminder &reminder : row.reminders) {
                reminder.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
                reminder.eventId = row.id;
            }
            for (Attendee &attendee : row.attendees) {
                attendee.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
                attendee.eventId = row.id;
            }
        }
        state.ResumeTiming();
        const bool written = f.events->writeBatch([&] {
            for (qsizetype i = 0; i < rows.size(); ++i) {
                if (!f.events->remove(rows.at(i).id) || !f.events->insert(moved.at(i)))
                    return false;
            }
            return true;
        });
        state.PauseTiming();
        if (!written || moved.size() != overrideCount + 1)
            std::abort();
        f.masterId = moved.first().id;
        state.ResumeTiming();
    }
}

// The edit form of an event with 20 reminders and 100 attendees, opened and rendered once.
void BM_OpenEditFormToFirstRender(benchmark::State &state)
{
    File &f = theFile();
    Event event;
    event.id = QStringLiteral("crowded");
    event.uid = event.id;
    event.calendarId = BenchData::calendarId(42);
    event.title = QStringLiteral("All hands");
    event.startTime = QDateTime(QDate(2025, 6, 3), QTime(16, 0), Qt::UTC);
    event.endTime = event.startTime.addSecs(3600);
    event.location = QStringLiteral("Main hall");
    for (int i = 0; i < 20; ++i) {
        Reminder reminder;
        reminder.minutesBefore = 5 * (i + 1) + (i % 3);
        event.reminders.append(reminder);
    }
    for (int i = 0; i < 100; ++i) {
        Attendee attendee;
        attendee.email = QStringLiteral("person%1@example.com").arg(i);
        attendee.name = QStringLiteral("Person %1").arg(i);
        attendee.status = i % 4 == 0 ? QStringLiteral("accepted") : QStringLiteral("needs-action");
        event.attendees.append(attendee);
    }
    if (!f.events->getById(event.id) && !f.events->insert(event))
        std::abort();
    for (auto _ : state) {
        EventFormDialog form(f.parts(), f.events->getById(event.id));
        QImage image(form.size(), QImage::Format_ARGB32_Premultiplied);
        form.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["calendars"] = double(f.calendars->getAll().size());
}

// The edit form of an event by its notes (0: one short line, 1: a 1 MB line without a space,
// 2: 1 MB of sentences in lines), opened and rendered once: the long ones as fast as the short.
void BM_OpenEditFormWithNotes(benchmark::State &state)
{
    File &f = theFile();
    Event event;
    event.id = QStringLiteral("notes-%1").arg(state.range(0));
    event.uid = event.id;
    event.calendarId = BenchData::calendarId(42);
    event.title = QStringLiteral("Invitation");
    event.startTime = QDateTime(QDate(2025, 6, 4), QTime(9, 0), Qt::UTC);
    event.endTime = event.startTime.addSecs(3600);
    const int megabyte = 1024 * 1024;
    if (state.range(0) == 0) {
        event.description = QStringLiteral("Agenda: budget, hiring, the offsite.");
    } else if (state.range(0) == 1) {
        event.description.reserve(megabyte);
        for (int i = 0; i < megabyte; ++i)
            event.description.append(QChar(u'A' + i % 26));
    } else {
        const QString line = QStringLiteral("Agenda item, notes and links for this week's standup.\n");
        event.description = line.repeated(megabyte / line.size());
    }
    if (!f.events->getById(event.id) && !f.events->insert(event))
        std::abort();
    for (auto _ : state) {
        EventFormDialog form(f.parts(), f.events->getById(event.id));
        QImage image(form.size(), QImage::Format_ARGB32_Premultiplied);
        form.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["notesChars"] = double(event.description.size());
}

BENCHMARK(BM_SaveTitleEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTitleEditFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveSeries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveSeriesFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEditFormToFirstRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEditFormWithNotes)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    file.reset();
    return 0;
}
