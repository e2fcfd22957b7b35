// Task form, templates and quick add on a real database file (part of bench_editors):
//   - BM_QuickAddFloor / BM_QuickAddKeystroke: the quick-add preview rebuilt after a keystroke, at
//     60 and 5,000 characters, against the parse and the builder of the same text.
//   - BM_TaskSaveFloor / BM_TaskSave: OK in the task form editing a task with 10 reminders,
//     against taskToIcs and one TaskRepository::update of the record.
//   - BM_TemplatesReload: the templates list over 500 templates, built and filled.
#include "app/calendarchanges.h"
#include "app/quickadd.h"
#include "editors/managetemplatesdialog.h"
#include "editors/quickadddialog.h"
#include "editors/taskformdialog.h"
#include "model/icalwriter.h"
#include "model/nlparser.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "storage/templaterepository.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {

// Measures quick add, the task form and the templates list by driving the real dialogs over a
// temporary database. Each benchmark that needs storage creates its own EditorData, so no rows
// pass from one to another, and it declares the dialog afterwards so that the dialog is destroyed
// first. The floors do the same work without a dialog. The fixed time below stands in for the
// clock throughout, so words such as "friday" resolve alike on each run. The dialogs are widgets
// and need a running QApplication.
const QDateTime kNow(QDate(2027, 3, 1), QTime(9, 0));

// The declaration order is also the lifetime order: `changes` holds pointers to the repositories
// and goes first, then the repositories, then the database, and last the folder with its file.
struct EditorData
{
    QTemporaryDir folder;
    Database database;
    std::unique_ptr<AccountRepository> accounts;
    std::unique_ptr<CalendarRepository> calendars;
    std::unique_ptr<TaskRepository> tasks;
    std::unique_ptr<EventRepository> events;
    std::unique_ptr<FilterRuleRepository> filterRules;
    std::unique_ptr<PreferencesRepository> preferences;
    std::unique_ptr<TemplateRepository> templates;
    std::unique_ptr<CalendarChanges> changes;

    EditorData()
    {
        if (!database.open(folder.filePath(QStringLiteral("bench.sqlite"))) || !database.migrate())
            qFatal("bench database");
        accounts = std::make_unique<AccountRepository>(&database);
        calendars = std::make_unique<CalendarRepository>(&database);
        tasks = std::make_unique<TaskRepository>(&database);
        events = std::make_unique<EventRepository>(&database);
        filterRules = std::make_unique<FilterRuleRepository>(&database);
        preferences = std::make_unique<PreferencesRepository>(&database);
        templates = std::make_unique<TemplateRepository>(&database);
        // Comes after the repositories because get() is read here. Built any earlier, it would be
        // handed null pointers.
        changes = std::make_unique<CalendarChanges>(
            CalendarStores{events.get(), tasks.get(), calendars.get(), accounts.get(), filterRules.get()}, nullptr);
        Account account;
        account.id = QStringLiteral("acct");
        account.name = QStringLiteral("Home");
        account.type = AccountKind::Velmora;
        // Goes in before the calendar, which refers to the account by id.
        accounts->insert(account);
        Calendar calendar;
        calendar.id = QStringLiteral("cal");
        calendar.name = QStringLiteral("Home");
        calendar.accountId = account.id;
        calendar.url = QStringLiteral("local://calendar/cal");
        // A JSON array kept as text. VTODO is listed because the benchmarks put tasks into this
        // calendar.
        calendar.supportedComponents = QStringLiteral("[\"VEVENT\",\"VTODO\"]");
        calendars->insert(calendar);
    }
};

// A to-do text of about `length` characters with a due time at its end.
QString quickAddText(int length)
{
    // The suffix has 11 characters and the rest is cut to length - 12, so the result is one short
    // of `length`. For 60, the 44-character opening grows to 53, is cut to 48 and becomes 59 with
    // the due time. Cutting before appending keeps the time phrase whole.
    QString text = QStringLiteral("todo call the plumber about the kitchen sink");
    while (text.size() < length - 12)
        text += QStringLiteral(" and more");
    return text.left(length - 12) + QStringLiteral(" friday 3pm");
}

void BM_QuickAddFloor(benchmark::State &state)
{
    // The same text and clock as in BM_QuickAddKeystroke, so the difference between the two is
    // what the dialog adds.
    const QString text = quickAddText(int(state.range(0)));
    for (auto _ : state) {
        const NLParser::ParseResult parsed = NLParser::parse(text, kNow);
        benchmark::DoNotOptimize(buildQuickAddTask(nullptr, text, parsed, QStringLiteral("cal")));
    }
}
BENCHMARK(BM_QuickAddFloor)->Arg(60)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The parse of a text of `count` tags, each told apart from the others without regard to case.
void BM_QuickAddManyTags(benchmark::State &state)
{
    // The tags all differ, so none can be dropped early as a duplicate. Comparing each with all
    // before it would take about 200 million comparisons for 20,000 tags, which makes quadratic
    // growth easy to see.
    QString text = QStringLiteral("plan");
    for (int i = 0; i < int(state.range(0)); ++i)
        text += QStringLiteral(" #tag%1").arg(i);
    qsizetype tags = 0;
    for (auto _ : state)
        tags = NLParser::parse(text, kNow).tags.size();
    // Shows how many tags came back, so a fast time can't hide a parser that dropped some.
    state.counters["tags"] = double(tags);
}
BENCHMARK(BM_QuickAddManyTags)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_QuickAddKeystroke(benchmark::State &state)
{
    EditorData data;
    QuickAddParts parts;
    parts.changes = data.changes.get();
    parts.now = [] { return kNow; };
    QuickAddDialog dialog(parts);
    dialog.show();
    auto *edit = dialog.findChild<QPlainTextEdit *>();
    edit->setPlainText(quickAddText(int(state.range(0))));
    // Works off the events left by showing the dialog and setting the text, so they don't fall
    // into the first timed iteration.
    QCoreApplication::processEvents();
    // Calls the slot directly and synchronously, leaving out whatever lies between typing and the
    // slot. It is looked up by name at run time: if it were renamed, invokeMethod would only print
    // a warning and the loop would time a failed lookup.
    for (auto _ : state)
        QMetaObject::invokeMethod(&dialog, "onTextChanged");
}
BENCHMARK(BM_QuickAddKeystroke)->Arg(60)->Arg(5000)->Unit(benchmark::kMicrosecond);

Task taskWithReminders()
{
    Task task;
    // BM_TaskSave fetches the stored task by this id, so the two must agree.
    task.id = QStringLiteral("bench-task");
    task.uid = QStringLiteral("bench-task-uid");
    task.calendarId = QStringLiteral("cal");
    task.title = QStringLiteral("Renew the passport");
    task.dueDate = QDateTime(QDate(2027, 3, 10), QTime(17, 0));
    task.dueIsDateOnly = false;
    task.created = kNow.toUTC();
    task.lastModified = task.created;
    for (int i = 0; i < 10; ++i) {
        Reminder reminder;
        reminder.id = QStringLiteral("bench-reminder-%1").arg(i);
        reminder.taskId = task.id;
        // Ten different lead times, from 10 to 100 minutes.
        reminder.minutesBefore = (i + 1) * 10;
        reminder.action = QStringLiteral("display");
        task.reminders.append(reminder);
    }
    // Comes last because the text is generated from the fields above. Set earlier, it would lack
    // the reminders.
    task.rawIcalendar = taskToIcs(task);
    return task;
}

void BM_TaskSaveFloor(benchmark::State &state)
{
    EditorData data;
    Task task = taskWithReminders();
    data.tasks->insert(task);
    for (auto _ : state) {
        // Regenerated on each pass because a save has to write the text as well as the record.
        task.rawIcalendar = taskToIcs(task);
        data.tasks->update(task);
    }
}
BENCHMARK(BM_TaskSaveFloor)->Unit(benchmark::kMicrosecond);

void BM_TaskSave(benchmark::State &state)
{
    EditorData data;
    data.tasks->insert(taskWithReminders());
    TaskFormParts parts;
    parts.calendars = data.calendars.get();
    parts.accounts = data.accounts.get();
    parts.preferences = data.preferences.get();
    // The lambdas copy this plain pointer, which stays valid because `data` is declared before the
    // dialog and outlives it.
    CalendarChanges *changes = data.changes.get();
    parts.addTask = [changes](const Task &draft) { return changes->addTask(draft); };
    parts.saveTask = [changes](const QString &id, const std::function<void(Task &)> &edit) {
        return changes->saveTask(id, edit);
    };
    parts.now = [] { return kNow; };
    // Opens on the record read back from the database rather than the one built in memory.
    TaskFormDialog dialog(parts, data.tasks->getById(QStringLiteral("bench-task")));
    QPushButton *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    // click() runs the connected handlers before it returns, so each iteration is one complete
    // save on the same dialog. It does nothing on a disabled button, so the loop relies on OK
    // staying enabled after the first save.
    for (auto _ : state)
        ok->click();
}
BENCHMARK(BM_TaskSave)->Unit(benchmark::kMicrosecond);

void BM_TemplatesReload(benchmark::State &state)
{
    EditorData data;
    for (int i = 0; i < 500; ++i) {
        EventTemplate eventTemplate;
        // Padded to three digits, as in "Template 007", so that sorting by text gives the numeric
        // order.
        eventTemplate.name = QStringLiteral("Template %1").arg(i, 3, 10, QLatin1Char('0'));
        eventTemplate.title = QStringLiteral("An event of ordinary length %1").arg(i);
        // Odd entries have a colour and even ones none, so the list deals with both cases.
        eventTemplate.color = i % 2 ? QStringLiteral("#3366cc") : QString();
        eventTemplate.reminders = {15};
        data.templates->insert(eventTemplate);
    }
    TemplateDialogParts parts;
    parts.templates = data.templates.get();
    parts.calendars = data.calendars.get();
    for (auto _ : state) {
        // The dialog lives for one iteration, so the time includes its destruction as well as
        // building and filling it.
        ManageTemplatesDialog dialog(parts);
        benchmark::DoNotOptimize(&dialog);
    }
}
BENCHMARK(BM_TemplatesReload)->Unit(benchmark::kMillisecond);

} // namespace
