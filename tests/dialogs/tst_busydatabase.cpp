/*
 * Runs each way of storing a user's change against a database whose write lock is held by someone
 * else, and checks what was reported, what was stored and how long the call took. The table pairs
 * a prepare function with a lock time; prepare runs while the file is free and returns the writer,
 * which runs once the lock is taken. A writer hands back an Outcome, and the expected values
 * follow from the lock time alone. Dialog messages and the hook for a landed write go through
 * function-local statics, so both have to be reset between rows.
 */
#include "app/appstate.h"
#include "app/calendarchanges.h"
#include "app/quickadd.h"
#include "app/singleinstance.h"
#include "app/undostack.h"
#include "dialogs/dialogmessages.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/weathersettingsdialog.h"
#include "editors/eventformdialog.h"
#include "editors/taskformdialog.h"
#include "model/event.h"
#include "model/task.h"
#include "storage/calendarrepository.h"
#include "storage/calendarview.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/eventtemplate.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "storage/templaterepository.h"
#include "storage/viewrepository.h"
#include "support/testmain.h"
#include "support/writelockholder.h"
#include "../app/statefixture.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocalSocket>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTest>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

// Every writer of the user's actions while another program holds the file's write lock: one
// that is let go within the busy timeout is waited for and the write lands; one held longer
// is reported as a failure with nothing stored. Either way the call returns within one busy
// timeout (with room for a slow machine), so the window never hangs longer, also when the other
// program takes the lock again as soon as the user's write has landed.
namespace {

// The lock times in the table lie on either side of this limit: 1000 and 4000 ms end before it,
// 7000 ms outlasts it. With the margin a call has to return in under 8000 ms, which leaves room
// for one full wait but not for two.
constexpr int busyTimeoutMs = 5000;
constexpr int marginMs = 3000;

// What a writer did: whether it said the write was stored, whether it is stored, and for the
// dialogs whether a message said it failed.
struct Outcome
{
    bool reported = false;
    bool stored = false;
    // Left empty by writers that have no message to show; the check of it is then skipped.
    std::optional<bool> saidFailure;
};

// Messages the dialogs show, instead of modal boxes.
QStringList &shownMessages()
{
    static QStringList messages;
    return messages;
}

// Called by a writer as soon as its main write has landed, before the action goes on.
std::function<void()> &whenWritten()
{
    // Empty except while a row with a second lock runs its writer; written() then does nothing.
    static std::function<void()> hook;
    return hook;
}

void written()
{
    if (whenWritten())
        whenWritten()();
}

void pressOk(QDialog &dialog)
{
    // The click runs the dialog's OK handling before it returns. As the dialogs are opened with
    // show() and not exec(), the writer can read the result and the database right after this
    // call.
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}

using Writer = std::function<Outcome(AppState *)>;
// Sets up what a writer needs while the file is free, and returns the writer.
using Prepare = std::function<Writer(AppState *)>;

// Gives an empty id when there are no calendars.
QString firstCalendar(AppState *state)
{
    const QList<Calendar> calendars = state->calendars->getAll();
    return calendars.isEmpty() ? QString() : calendars.first().id;
}

// One hour on a fixed day in UTC. The id stays unset; callers use the one addEvent returns.
Event sampleEvent(const QString &calendarId, const QString &title)
{
    Event event;
    event.calendarId = calendarId;
    event.title = title;
    event.startTime = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    event.endTime = QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
    return event;
}

} // namespace

// Lets a Prepare travel through the test table as a QVariant. The macro specialises a Qt template,
// so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Prepare)

class TestBusyDatabase : public QObject
{
    Q_OBJECT

    StateFixture fixture;

private slots:
    void writerUnderAnotherWriter_data();
    void writerUnderAnotherWriter();
    void init()
    {
        shownMessages().clear();
        // Replaces the message boxes for the whole row. A modal box would stop the test inside the
        // OK click, and its text would not reach the Outcome.
        DialogMessages::handler() = [](QWidget *, QMessageBox::Icon, const QString &, const QString &text) {
            shownMessages().append(text);
        };
    }
    void cleanup()
    {
        DialogMessages::handler() = {};
        // The state goes first so that the database is let go of before its files are deleted.
        // SQLite may keep a -wal and a -shm file beside the main one; they are removed with it so
        // that no row starts from an earlier row's data. A missing file does no harm, as the
        // result of remove is not looked at.
        fixture.state.reset();
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(fixture.folder() + QStringLiteral("/calendar.db") + QLatin1String(suffix));
    }
};

void TestBusyDatabase::writerUnderAnotherWriter_data()
{
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<int>("lockMs");
    QTest::addColumn<bool>("takenAgain");  // by the other program, once the write has landed

    // To add a writer, put whatever must already exist into the outer function and only the write
    // under test into the returned one. A write made in the outer function meets no lock.
    const QList<std::pair<const char *, Prepare>> writers = {
        {"event update", [](AppState *state) {
             // The item to change is stored now, while the file is free; the writer keeps just its
             // id.
             const QString id = state->changes->addEvent(sampleEvent(firstCalendar(state), QStringLiteral("Before")));
             return Writer([id](AppState *state) {
                 // The returned text is empty when the save failed, so it serves as the report,
                 // and the title read back tells what was really stored.
                 const QString written = state->changes->saveEvent(
                     id, [](Event &event) { event.title = QStringLiteral("After"); }, QStringLiteral("Edit"));
                 const std::optional<Event> stored = state->events->getById(id);
                 return Outcome{!written.isEmpty(), stored && stored->title == QLatin1String("After"), std::nullopt};
             });
         }},
        {"event insert", [](AppState *) {
             return Writer([](AppState *state) {
                 const QString id = state->changes->addEvent(sampleEvent(firstCalendar(state), QStringLiteral("New")));
                 // The id is tested first, so a failed insert is never looked up by an empty id.
                 return Outcome{!id.isEmpty(), !id.isEmpty() && state->events->getById(id).has_value(), std::nullopt};
             });
         }},
        {"task update", [](AppState *state) {
             Task draft;
             draft.calendarId = firstCalendar(state);
             draft.title = QStringLiteral("Before");
             const QString id = state->changes->addTask(draft);
             return Writer([id](AppState *state) {
                 std::optional<Task> task = state->tasks->getById(id);
                 if (!task)
                     return Outcome{};
                 task->title = QStringLiteral("After");
                 const bool written = state->changes->changeTask(*task);
                 const std::optional<Task> stored = state->tasks->getById(id);
                 return Outcome{written, stored && stored->title == QLatin1String("After"), std::nullopt};
             });
         }},
        {"preference", [](AppState *) {
             return Writer([](AppState *state) {
                 const bool written = state->preferences->set(QStringLiteral("ui/theme"), QStringLiteral("dark"));
                 // The fallback is an empty string, so a preference that was not stored cannot
                 // pass for "dark".
                 return Outcome{written, state->preferences->get(QStringLiteral("ui/theme"), QString()) == u"dark", std::nullopt};
             });
         }},
        {"filter rule", [](AppState *) {
             return Writer([](AppState *state) {
                 FilterRule rule;
                 rule.createdAt = rule.updatedAt = QDateTime::currentDateTimeUtc();
                 rule.id = QStringLiteral("rule-1");
                 rule.name = QStringLiteral("Lunch");
                 rule.type = QStringLiteral("pattern");
                 rule.conditions = QStringLiteral(R"({"pattern":"lunch"})");
                 const bool written = state->filterRules->insert(rule);
                 return Outcome{written, state->filterRules->getById(rule.id).has_value(), std::nullopt};
             });
         }},
        {"group", [](AppState *) {
             return Writer([](AppState *state) {
                 CalendarView view;
                 view.id = QStringLiteral("group-1");
                 view.name = QStringLiteral("Work");
                 view.createdAt = view.updatedAt = QDateTime::currentDateTimeUtc();
                 const bool written = state->views->insert(view);
                 return Outcome{written, state->views->getById(view.id).has_value(), std::nullopt};
             });
         }},
        {"template", [](AppState *) {
             return Writer([](AppState *state) {
                 EventTemplate preset;
                 preset.id = QStringLiteral("template-1");
                 preset.name = QStringLiteral("Stand-up");
                 preset.title = QStringLiteral("Stand-up");
                 preset.createdAt = preset.updatedAt = QDateTime::currentDateTimeUtc();
                 const bool written = state->templates->insert(preset);
                 return Outcome{written, state->templates->getById(preset.id).has_value(), std::nullopt};
             });
         }},
        {"weather OK", [](AppState *) {
             return Writer([](AppState *state) {
                 WeatherSettingsDialog dialog(state->preferences, nullptr, nullptr);
                 dialog.show();
                 dialog.findChild<QCheckBox *>()->setChecked(true);
                 pressOk(dialog);
                 // Three views of one click: whether the dialog accepted, whether the preference
                 // is on, and whether a message appeared. The fallback of false keeps an unset
                 // preference from counting as stored.
                 return Outcome{dialog.result() == QDialog::Accepted,
                                state->preferences->getBool(QStringLiteral("weather/enabled"), false),
                                !shownMessages().isEmpty()};
             });
         }},
        {"settings OK", [](AppState *) {
             return Writer([](AppState *state) {
                 SettingsDialogParts parts;
                 parts.preferences = state->preferences;
                 parts.theme = state->theme;
                 parts.accounts = state->accounts;
                 parts.calendars = state->calendars;
                 parts.isOpenAtLoginEnabled = [] { return false; };
                 parts.setOpenAtLogin = [](bool) { return true; };
                 SettingsDialog dialog(parts, nullptr);
                 dialog.show();
                 const QList<QSpinBox *> hours = dialog.findChildren<QSpinBox *>();
                 // Boxes are picked by position: the first is the start hour and the second the
                 // end hour. A spin box added before them in the dialog would shift both.
                 hours.at(0)->setValue(9);
                 hours.at(1)->setValue(16);
                 pressOk(dialog);
                 // Both hours or neither.
                 const QString start = state->preferences->get(QStringLiteral("ui/workdayStart"), QString());
                 const QString end = state->preferences->get(QStringLiteral("ui/workdayEnd"), QString());
                 // Three cases are told apart: both hours new, both unset, or a mix. The first two
                 // go on to the normal report; a mix returns reported and stored with different
                 // values, which no row accepts since both are compared with the same flag.
                 const bool stored = start == u"9" && end == u"16";
                 const bool neither = start.isEmpty() && end.isEmpty();
                 if (!stored && !neither)
                     return Outcome{true, false, std::nullopt}; // one hour kept: fails either way
                 return Outcome{dialog.result() == QDialog::Accepted, stored, !shownMessages().isEmpty()};
             });
         }},
        {"quick-add hand-over", [](AppState *) {
             return Writer([](AppState *state) {
                 // The running instance stores the text and answers; the answer must tell the
                 // outcome as stored.
                 SingleInstance instance;
                 // This process has to be the listening side; when the call returns true there is
                 // nothing here to answer the request.
                 if (instance.forwardOrListen({QStringLiteral("velmora-calendar")}))
                     return Outcome{};
                 // An empty return stands for success and other text for the reason of the
                 // refusal. The handler reports only after addQuickAddItem has returned, so the
                 // answer can carry the outcome of the write.
                 instance.setQuickAddHandler([state](const QString &text, bool) {
                     const QuickAddResult result = addQuickAddItem(state->changes, text, QString());
                     return result.id.isEmpty() ? quickAddRefusalText(result.refusal) : QString();
                 });
                 QByteArray answer;
                 // Set by the caller thread and polled by this one, hence atomic. The answer needs
                 // no lock of its own: it is written before the thread ends and read after join.
                 std::atomic<bool> done = false;
                 // The client uses blocking waits, while the instance needs this thread's event
                 // loop to take the request. On one thread the two would wait for each other.
                 std::thread caller([&] {
                     QLocalSocket socket;
                     socket.connectToServer(SingleInstance::endpointPath());
                     if (socket.waitForConnected(5000)) {
                         socket.write(SingleInstance::buildCommand(
                             {QStringLiteral("velmora-calendar"), QStringLiteral("--quick-add"),
                              QStringLiteral("Handed over lunch tomorrow 1pm")}));
                         socket.waitForBytesWritten(5000);
                         // Data may arrive in pieces, so it waits until a whole line is there. The
                         // loop also ends when a wait fails, and the answer may then be empty.
                         while (!socket.canReadLine() && socket.waitForReadyRead(30000)) { }
                         answer = socket.readLine();
                     }
                     done = true;
                 });
                 QElapsedTimer waited;
                 waited.start();
                 // Handling the request happens inside processEvents, including the wait for the
                 // lock. The limit matches the client's longest waits: 5 s to connect, 5 s to
                 // write and 30 s for an answer make 40 s.
                 while (!done && waited.elapsed() < 40000)
                     QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                 // The thread holds references to answer and done, so it must end before they go
                 // out of scope.
                 caller.join();
                 // An empty or broken answer parses to an empty object, which reads as not ok and
                 // without an error text.
                 const QJsonObject reply = QJsonDocument::fromJson(answer).object();
                 // Exactly one row is required, so a text stored twice fails as well. Only the
                 // start of the title is matched, which leaves open what becomes of the date and
                 // time words.
                 QSqlQuery count(state->database->connection());
                 const bool stored = count.exec(QStringLiteral("SELECT count(*) FROM events WHERE title LIKE "
                                                               "'Handed over lunch%'"))
                     && count.next() && count.value(0).toInt() == 1;
                 return Outcome{reply.value(QStringLiteral("ok")).toBool(), stored,
                                !reply.value(QStringLiteral("error")).toString().isEmpty()};
             });
         }},
    };
    // No expected result is put in the table; the test works it out from the lock time.
    for (const auto &[name, prepare] : writers) {
        QTest::addRow("%s, lock let go after 1 s", name) << prepare << 1000 << false;
        QTest::addRow("%s, lock held 7 s", name) << prepare << 7000 << false;
    }
    // A form's OK stores the item, then the calendar to offer next time.
    const QList<std::pair<const char *, Prepare>> forms = {
        {"event form OK", [](AppState *) {
             return Writer([](AppState *state) {
                 EventFormParts parts;
                 parts.calendars = state->calendars;
                 parts.accounts = state->accounts;
                 parts.templates = state->templates;
                 parts.preferences = state->preferences;
                 parts.changes = state->changes;
                 parts.showMessage = [](QWidget *, QMessageBox::Icon, const QString &, const QString &text) {
                     shownMessages().append(text);
                 };
                 EventFormDialog dialog(parts, std::nullopt);
                 // The undo stack's change signal is the sign that the event has been stored. It
                 // fires inside the OK click, before the form goes on to its second write, which
                 // is the moment the other program has to take the lock again.
                 const QMetaObject::Connection landed =
                     QObject::connect(state->undoStack, &UndoStack::changed, [] { written(); });
                 dialog.show();
                 dialog.findChild<QLineEdit *>(QStringLiteral("titleEdit"))->setText(QStringLiteral("Form lunch"));
                 pressOk(dialog);
                 QObject::disconnect(landed);
                 QSqlQuery count(state->database->connection());
                 const bool stored = count.exec(QStringLiteral("SELECT count(*) FROM events WHERE title = 'Form lunch'"))
                     && count.next() && count.value(0).toInt() == 1;
                 return Outcome{dialog.result() == QDialog::Accepted, stored, !shownMessages().isEmpty()};
             });
         }},
        {"task form OK", [](AppState *) {
             return Writer([](AppState *state) {
                 TaskFormParts parts;
                 parts.calendars = state->calendars;
                 parts.accounts = state->accounts;
                 parts.preferences = state->preferences;
                 // Here the form receives its add function from outside, so the hook is called
                 // from a wrapper. An empty id means nothing was stored, and the hook must then
                 // stay silent.
                 parts.addTask = [state](const Task &draft) {
                     const QString id = state->changes->addTask(draft);
                     if (!id.isEmpty())
                         written();
                     return id;
                 };
                 parts.showMessage = [](QWidget *, QMessageBox::Icon, const QString &, const QString &text) {
                     shownMessages().append(text);
                 };
                 TaskFormDialog dialog(parts, std::nullopt);
                 dialog.show();
                 dialog.findChild<QLineEdit *>(QStringLiteral("titleEdit"))->setText(QStringLiteral("Form chore"));
                 pressOk(dialog);
                 QSqlQuery count(state->database->connection());
                 const bool stored = count.exec(QStringLiteral("SELECT count(*) FROM tasks WHERE title = 'Form chore'"))
                     && count.next() && count.value(0).toInt() == 1;
                 return Outcome{dialog.result() == QDialog::Accepted, stored, !shownMessages().isEmpty()};
             });
         }},
    };
    for (const auto &[name, prepare] : forms) {
        QTest::addRow("%s, lock let go after 1 s", name) << prepare << 1000 << false;
        QTest::addRow("%s, lock held 7 s", name) << prepare << 7000 << false;
        // A first wait of about 4 s leaves room for the item's write. If the second write then
        // waited a full 5 s for the new lock, the call would take about 9 s and break the 8 s
        // limit.
        QTest::addRow("%s, lock let go after 4 s and taken again", name) << prepare << 4000 << true;
    }
}

void TestBusyDatabase::writerUnderAnotherWriter()
{
    QFETCH(Prepare, prepare);
    QFETCH(int, lockMs);
    QFETCH(bool, takenAgain);

    AppState *state = fixture.open();
    QVERIFY(fixture.initialized);
    // Must come before the lock is taken, or the preparing writes would be held up too.
    const Writer write = prepare(state);

    const QString path = fixture.state->database->connection().databaseName();
    WriteLockHolder other(path, lockMs);
    // Without a lock in place the write would simply succeed and the row would prove nothing.
    QVERIFY(other.isHolding());
    std::optional<WriteLockHolder> again;
    if (takenAgain) {
        whenWritten() = [&] {
            // The hook can be called more than once in a write; only the first call takes the
            // lock. It is held for 7 s, longer than the busy timeout.
            if (!again)
                again.emplace(path, 7000);
        };
    }
    QElapsedTimer blocked;
    blocked.start();
    const Outcome outcome = write(state);
    const qint64 elapsed = blocked.elapsed();
    // The hook refers to local variables, so it is cleared before the checks below, which may
    // leave the function early.
    whenWritten() = {};
    other.release();
    if (takenAgain) {
        // Also fails when the hook was never called, as no second lock was then tried.
        QVERIFY(again && again->isHolding());
        again.reset();
    }

    QVERIFY2(elapsed < busyTimeoutMs + marginMs, qPrintable(QStringLiteral("blocked for %1 ms").arg(elapsed)));
    // True for 1000 and 4000 ms, false for 7000 ms. In the rows with a second lock the item has
    // landed, so success is expected with no failure message, even though the lock is taken again
    // before the form's next write.
    const bool letGo = lockMs < busyTimeoutMs;
    QCOMPARE(outcome.reported, letGo);
    QCOMPARE(outcome.stored, letGo);
    if (outcome.saidFailure)
        QCOMPARE(*outcome.saidFailure, !letGo);
}

CALENDAR_TEST_MAIN(TestBusyDatabase)
#include "tst_busydatabase.moc"
