// test-env: TZ=America/New_York
#include "../app/statefixture.h"
#include "mainwindow/taskspane.h"
#include "mainwindow/taskspanerow.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/preferencesrepository.h"
#include "storage/viewrepository.h"
#include "support/sessionparts.h"
#include "support/testmain.h"
#include "views/eventdetailspopover.h"
#include "taskspanetestdata.h"
#include "theme/theme.h"
#include "theme/thememanager.h"
#include "views/taskdragmime.h"
#include "views/taskrowtexts.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimeZone>

namespace {

const QDate today(2026, 3, 10);
const QDateTime now(today, QTime(10, 0));

QStringList titlesOf(const QList<TasksPaneRow *> &rows)
{
    QStringList titles;
    for (const TasksPaneRow *row : rows)
        titles.append(row->rowTask().title + QLatin1Char('@') + QString::number(row->rowDepth()));
    return titles;
}

} // namespace

class TestTasksPane : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        QVERIFY(fixture->initialized);
        recorder = PaneRecorder();
        recorder.install();
    }

    void cleanup()
    {
        pane.reset();
        flushDeletes();
        formsPort() = FormsPort();
        fixture.reset();
    }

    // --- the row ---------------------------------------------------------------------------

    void dropZones_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("zone");
        QTest::newRow("top edge") << 40 << 0 << int(TasksPaneRow::Before);
        QTest::newRow("last of the top quarter") << 40 << 9 << int(TasksPaneRow::Before);
        QTest::newRow("first of the middle") << 40 << 10 << int(TasksPaneRow::Child);
        QTest::newRow("last of the middle") << 40 << 30 << int(TasksPaneRow::Child);
        QTest::newRow("first of the bottom quarter") << 40 << 31 << int(TasksPaneRow::After);
        QTest::newRow("bottom edge") << 40 << 39 << int(TasksPaneRow::After);
        QTest::newRow("no height yet") << 0 << 0 << int(TasksPaneRow::Child);
    }

    void dropZones()
    {
        QFETCH(int, height);
        QFETCH(int, y);
        QFETCH(int, zone);
        TasksPaneRow row(state->changes, makeTask(QStringLiteral("t")), false, false, QString(), 0, context());
        row.setFixedHeight(height);
        row.resize(300, height);
        QCOMPARE(int(row.zoneForY(y)), zone);
    }

    void rowTexts_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("priority");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("statusChip");
        QTest::addColumn<QString>("priorityChip");
        QTest::addColumn<QString>("chipColor");
        QTest::addColumn<bool>("struck");
        QTest::newRow("untitled") << QString() << "needs-action" << 0 << "(Untitled)" << "" << "" << "" << false;
        QTest::newRow("priority 3 is high") << "a" << "needs-action" << 3 << "a" << "" << "High" << "#ef4444" << false;
        QTest::newRow("priority 4 is medium") << "a" << "needs-action" << 4 << "a" << "" << "Medium" << "#f59e0b"
                                              << false;
        QTest::newRow("priority 7 is low") << "a" << "needs-action" << 7 << "a" << "" << "Low" << "#3b82f6" << false;
        QTest::newRow("negative priority") << "a" << "needs-action" << -2 << "a" << "" << "" << "" << false;
        QTest::newRow("in progress") << "a" << "in-process" << 0 << "a" << "IN PROGRESS" << "" << "" << false;
        QTest::newRow("completed: no chips") << "a" << "completed" << 2 << "a" << "" << "" << "" << true;
        QTest::newRow("cancelled keeps its priority") << "a" << "cancelled" << 2 << "a" << "CANCELLED" << "High"
                                                      << "#ef4444" << true;
    }

    void rowTexts()
    {
        QFETCH(QString, title);
        QFETCH(QString, status);
        QFETCH(int, priority);
        Task task = makeTask(QStringLiteral("t"));
        task.title = title;
        task.status = status;
        task.priority = priority;
        TasksPaneRow row(state->changes, task, true, true, QString(), 0, context());
        QTEST(row.titleLabel()->text(), "shownTitle");
        QCOMPARE(row.titleLabel()->textFormat(), Qt::PlainText);
        QTEST(row.statusChip() ? row.statusChip()->text() : QString(), "statusChip");
        QTEST(row.priorityChip() ? row.priorityChip()->text() : QString(), "priorityChip");
        QTEST(priorityColor(priority).isValid() && row.priorityChip() ? priorityColor(priority).name() : QString(),
              "chipColor");
        QTEST(row.titleLabel()->font().strikeOut(), "struck");
    }

    void notesAndCategoriesNeedText()
    {
        Task task = makeTask(QStringLiteral("t"));
        task.description = QStringLiteral("   \n ");
        task.categories = {QStringLiteral(" "), QString()};
        TasksPaneRow blank(state->changes, task, true, true, QString(), 0, context());
        QVERIFY(!blank.notesLabel());
        QVERIFY(!blank.categoriesLabel());

        task.description = QStringLiteral("  <b>bring</b> cake ");
        task.categories = {QStringLiteral("<i>home</i>")};
        TasksPaneRow filled(state->changes, task, true, true, QString(), 0, context());
        QCOMPARE(filled.notesLabel()->text(), QStringLiteral("<b>bring</b> cake"));
        QCOMPARE(filled.notesLabel()->textFormat(), Qt::PlainText);
        QVERIFY(filled.categoriesLabel()->text().contains(QStringLiteral("&lt;i&gt;home&lt;/i&gt;")));
    }

    // Date-only dates count on their stored date, whatever the zone; timed ones by local date.
    void dueLine_data()
    {
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<bool>("isDateOnly");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("overdue");
        QTest::newRow("date-only today") << dateOnly(today) << true << "needs-action" << "Today" << false;
        QTest::newRow("date-only yesterday") << dateOnly(today.addDays(-1)) << true << "needs-action"
                                             << "Yesterday" << true;
        QTest::newRow("timed, late yesterday local") << QDateTime(today, QTime(3, 0), Qt::UTC) << false
                                                     << "needs-action" << "Yesterday" << true;
        QTest::newRow("timed, earlier today") << QDateTime(today, QTime(7, 0)) << false << "needs-action"
                                              << "Today" << false;
        QTest::newRow("date-only tomorrow") << dateOnly(today.addDays(1)) << true << "needs-action"
                                            << "Tomorrow" << false;
        QTest::newRow("far date") << dateOnly(QDate(2026, 5, 2)) << true << "needs-action" << "May 2, 2026"
                                  << false;
        QTest::newRow("completed is never overdue") << dateOnly(today.addDays(-3)) << true << "completed"
                                                    << "Mar 7, 2026" << false;
        QTest::newRow("cancelled is never overdue") << dateOnly(today.addDays(-3)) << true << "cancelled"
                                                    << "Mar 7, 2026" << false;
    }

    void dueLine()
    {
        QFETCH(QDateTime, due);
        QFETCH(bool, isDateOnly);
        QFETCH(QString, status);
        Task task = makeTask(QStringLiteral("t"));
        task.dueDate = due;
        task.dueIsDateOnly = isDateOnly;
        task.status = status;
        TasksPaneRow row(state->changes, task, false, false, QString(), 0, context());
        // The clock is the icon font's glyph: no emoji that the machine may have no font for.
        QFETCH(QString, text);
        QCOMPARE(row.dueLabel()->text(), iconLineHtml(QChar(dueGlyph), text));
        QTEST(row.isDueShownOverdue(), "overdue");
        if (row.isDueShownOverdue())
            QCOMPARE(row.dueLabel()->palette().color(QPalette::WindowText), Theme::danger());
    }

    // A sub-task's check box moves in with its text: box and title keep their distance at
    // every depth, with and without a calendar colour bar.
    void subTaskCheckBoxIsIndented()
    {
        for (const QString &color : {QString(), QStringLiteral("#4285f4")}) {
            int gap = -1;
            int previousBox = -1;
            for (int depth = 0; depth <= 2; ++depth) {
                TasksPaneRow row(state->changes, makeTask(QStringLiteral("t")), false, false, color, depth, context());
                row.resize(320, 44);
                row.show();
                QVERIFY(QTest::qWaitForWindowExposed(&row));
                const int box = row.checkBoxRect().x();
                const int title = row.titleLabel()->mapTo(&row, QPoint(0, 0)).x();
                if (gap < 0)
                    gap = title - box;
                QCOMPARE(title - box, gap);
                QVERIFY(box > previousBox);
                previousBox = box;
            }
        }
    }

    // A theme switch recolours a built row at once: the faded title of a done task, the overdue
    // due line and the category pills take the new theme's colours.
    void rowFollowsAThemeSwitch_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("light to dark") << QStringLiteral("light") << QStringLiteral("dark");
        QTest::newRow("dark to light") << QStringLiteral("dark") << QStringLiteral("light");
    }

    void rowFollowsAThemeSwitch()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        ThemeManager theme(state->preferences);
        const auto restore = qScopeGuard([&theme] { theme.applyTheme(QStringLiteral("light")); });
        theme.applyTheme(from);

        Task task = makeTask(QStringLiteral("t"));
        task.status = QStringLiteral("completed");
        task.categories = {QStringLiteral("Home")};
        Task late = makeTask(QStringLiteral("late"));
        late.dueDate = QDateTime(QDate(2020, 1, 1), QTime(9, 0));
        TasksPaneRow done(state->changes, task, false, true, QString(), 0, context());
        TasksPaneRow overdue(state->changes, late, false, false, QString(), 0, context());
        QVERIFY(overdue.isDueShownOverdue());
        done.show();
        overdue.show();
        const QColor oldTitle = done.titleLabel()->palette().color(QPalette::WindowText);

        theme.applyTheme(to);
        QColor faded = Theme::textPrimary();
        faded.setAlpha(140);
        QVERIFY(faded != oldTitle);
        const QColor title = done.titleLabel()->palette().color(QPalette::WindowText);
        QCOMPARE(title.rgb(), faded.rgb());
        QVERIFY(qAbs(title.alpha() - faded.alpha()) <= 1); // the style sheet's alpha is a fraction
        QVERIFY(done.titleLabel()->styleSheet().contains(Theme::cssColor(faded)));
        QCOMPARE(overdue.dueLabel()->palette().color(QPalette::WindowText), Theme::danger());
        QVERIFY(done.categoriesLabel()->text().contains(Theme::surfaceMuted().name()));
        QVERIFY(done.categoriesLabel()->text().contains(Theme::textMuted().name()));
    }

    void pendingMarkOnlyForSyncableCalendars()
    {
        Task task = makeTask(QStringLiteral("t"));
        task.syncStatus = SyncStatus::Pending;
        TaskRowContext plain = context();
        TasksPaneRow local(state->changes, task, false, false, QString(), 0, plain);
        QVERIFY(!local.pendingMark());

        TaskRowContext syncable = context();
        syncable.syncableCalendarIds = {personalCalendarId};
        TasksPaneRow waiting(state->changes, task, false, false, QString(), 0, syncable);
        QCOMPARE(waiting.pendingMark()->toolTip(), QStringLiteral("Waiting to sync"));

        syncable.lastSyncErrored = true;
        syncable.lastSyncErrorCalendarId = personalCalendarId;
        syncable.lastSyncError = QStringLiteral("<b>refused</b> https://user:secret@example.test/x?token=abc");
        TasksPaneRow failed(state->changes, task, false, false, QString(), 0, syncable);
        const QString tip = failed.pendingMark()->toolTip();
        QVERIFY(!tip.contains(QStringLiteral("secret")));
        QVERIFY(!tip.contains(QStringLiteral("abc")));
        QVERIFY(tip.contains(QStringLiteral("&lt;b&gt;refused")));
    }

    // A pane given its parts only marks the pending tasks of syncable calendars, and reloads with
    // the failure's reason once the sync coordinator reports a failed round.
    void partsPaneFollowsTheSyncFailure()
    {
        Account account;
        account.id = QStringLiteral("server");
        account.name = QStringLiteral("Server");
        account.type = AccountKind::CalDav;
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(state->accounts->insert(account));
        const Calendar team = makeCalendar(QStringLiteral("cal-server"), QStringLiteral("Team"), 2, account.id);
        QVERIFY(state->calendars->insert(team));
        Task task = makeTask(QStringLiteral("t"), team.id);
        task.syncStatus = SyncStatus::Pending;
        QSignalSpy noticed(state->tasks, &TaskRepository::tasksChanged);
        QVERIFY(state->tasks->insert(task));
        // The store's coalesced notice of the write comes before the pane exists.
        QTRY_COMPARE(noticed.count(), 1);

        TaskPaneParts parts;
        parts.actions = SessionParts::actions(state);
        parts.preferences = state->preferences;
        parts.views = state->views;
        parts.occurrences = state->occurrences;
        parts.sync = state->sync;
        TasksPane narrow(parts);
        narrow.setClock([] { return now; });
        narrow.resize(360, 700);
        narrow.show();
        narrow.reload();
        const auto tip = [&narrow]() -> QString {
            const QList<TasksPaneRow *> rows = narrow.rows();
            return rows.size() == 1 && rows.first()->pendingMark() ? rows.first()->pendingMark()->toolTip() : QString();
        };
        QCOMPARE(tip(), QStringLiteral("Waiting to sync"));

        state->sync->beginSync();
        state->sync->setLastSyncError(team.id, QStringLiteral("refused"));
        state->sync->endSync(true);
        QTRY_VERIFY(tip().contains(QStringLiteral("refused")));
    }

    void checkBoxToggleVersusClick_data()
    {
        QTest::addColumn<QString>("colorText");
        QTest::addColumn<QPoint>("boxPoint");
        QTest::newRow("no colour bar") << QString() << QPoint(13, 12);
        QTest::newRow("colour bar moves the box") << QStringLiteral("#ff0000") << QPoint(21, 12);
        QTest::newRow("invalid colour still moves the box") << QStringLiteral("nonsense") << QPoint(21, 12);
    }

    void checkBoxToggleVersusClick()
    {
        QFETCH(QString, colorText);
        QFETCH(QPoint, boxPoint);
        const Task task = makeTask(QStringLiteral("t"));
        QVERIFY(state->tasks->insert(task));
        TasksPaneRow row(state->changes, task, false, false, colorText, 0, context());
        row.resize(320, 48);
        QSignalSpy selected(&row, &TasksPaneRow::rowSelected);

        QTest::mouseClick(&row, Qt::LeftButton, {}, boxPoint);
        QCOMPARE(state->tasks->getById(task.id)->status, QStringLiteral("completed"));
        QCOMPARE(selected.count(), 0);

        QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(200, 20));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().at(0).toString(), task.id);
        QCOMPARE(state->tasks->getById(task.id)->status, QStringLiteral("completed"));
    }

    void dragPayloadCarriesUidAndId()
    {
        const Task task = makeTask(QStringLiteral("t"));
        std::unique_ptr<QMimeData> mime(TasksPaneRow::makeMimeData(task));
        QCOMPARE(TasksPaneRow::taskUidMimeType(), QStringLiteral("application/x-velmora-task-uid"));
        QCOMPARE(mime->data(taskUidMimeType()), task.uid.toUtf8());
        QCOMPARE(mime->data(taskIdMimeType()), task.id.toUtf8());
    }

    // A drag over the task itself or any of its descendants shows no marker.
    void noMarkerOverSelfOrDescendant_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("itself") << "c-uid" << false;
        QTest::newRow("its parent") << "b-uid" << false;
        QTest::newRow("its grandparent") << "a-uid" << false;
        QTest::newRow("a stranger") << "x-uid" << true;
    }

    void noMarkerOverSelfOrDescendant()
    {
        QFETCH(QString, dragged);
        QFETCH(bool, accepted);
        Task a = makeTask(QStringLiteral("a"));
        Task b = makeTask(QStringLiteral("b"));
        b.parentTaskUid = a.uid;
        Task c = makeTask(QStringLiteral("c"));
        c.parentTaskUid = b.uid;
        for (const Task &task : {a, b, c})
            QVERIFY(state->tasks->insert(task));
        TasksPaneRow row(state->changes, c, false, false, QString(), 2, context());
        row.resize(300, 40);
        QMimeData mime;
        mime.setData(taskUidMimeType(), dragged.toUtf8());
        QDragEnterEvent enter(QPoint(100, 20), Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&row, &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        QCOMPARE(row.currentDropZone(), accepted ? TasksPaneRow::Child : TasksPaneRow::None);
        if (accepted) {
            QSignalSpy targeted(&row, &TasksPaneRow::rowDropTargeted);
            QDropEvent drop(QPointF(100, 20), Qt::MoveAction, &mime, Qt::LeftButton, {});
            QCoreApplication::sendEvent(&row, &drop);
            QCOMPARE(targeted.count(), 1);
            QCOMPARE(targeted.first().at(0).toString(), dragged);
            QCOMPARE(targeted.first().at(1).toString(), c.uid);
            QCOMPARE(row.currentDropZone(), TasksPaneRow::None);
        }
    }

    // --- the pane --------------------------------------------------------------------------

    void filters_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<bool>("isDateOnly");
        QTest::addColumn<bool>("listed");
        const QDateTime none;
        QTest::newRow("all: no due date") << 0 << none << true << true;
        QTest::newRow("today: no due date") << 1 << none << true << false;
        QTest::newRow("today: date-only today") << 1 << dateOnly(today) << true << true;
        QTest::newRow("today: 23:30 local") << 1 << QDateTime(today, QTime(23, 30)) << false << true;
        QTest::newRow("today: stored 02:00 UTC is yesterday here") << 1 << QDateTime(today, QTime(2, 0), Qt::UTC)
                                                                    << false << false;
        QTest::newRow("week: today") << 2 << dateOnly(today) << true << true;
        QTest::newRow("week: sixth day ahead") << 2 << dateOnly(today.addDays(6)) << true << true;
        QTest::newRow("week: seventh day ahead") << 2 << dateOnly(today.addDays(7)) << true << false;
        QTest::newRow("week: yesterday") << 2 << dateOnly(today.addDays(-1)) << true << false;
        QTest::newRow("overdue: earlier today") << 3 << QDateTime(today, QTime(6, 0)) << false << false;
        QTest::newRow("overdue: date-only today") << 3 << dateOnly(today) << true << false;
        QTest::newRow("overdue: date-only yesterday") << 3 << dateOnly(today.addDays(-1)) << true << true;
        QTest::newRow("overdue: no due date") << 3 << none << true << false;
    }

    void filters()
    {
        QFETCH(int, filter);
        QFETCH(QDateTime, due);
        QFETCH(bool, isDateOnly);
        openPane();
        pane->setFilter(filter);
        Task task = makeTask(QStringLiteral("t"));
        if (due.isValid())
            task.dueDate = due;
        task.dueIsDateOnly = isDateOnly;
        QTEST(pane->passesFilter(task, today), "listed");
        Task reminder = task;
        reminder.itemType = QStringLiteral("reminder");
        QVERIFY(!pane->passesFilter(reminder, today));
    }

    void filterIsStoredAndEmptyTextsFollowIt_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("all") << 0 << "all" << "No tasks yet" << "Create a task to track what needs doing.";
        QTest::newRow("today") << 1 << "today" << "Nothing due today" << "Switch the filter to see other tasks.";
        QTest::newRow("week") << 2 << "thisweek" << "Nothing due this week" << "Switch the filter to see other tasks.";
        QTest::newRow("overdue") << 3 << "overdue" << "Nothing overdue" << "You're caught up. Nice.";
    }

    void filterIsStoredAndEmptyTextsFollowIt()
    {
        QFETCH(int, filter);
        openPane();
        pane->setFilter(filter == 0 ? 3 : 0);
        pane->setFilter(filter);
        QVERIFY(!pane->emptyStateWidget()->isHidden());
        QVERIFY(pane->scrollArea()->isHidden());
        QTEST(pane->emptyTitleLabel()->text(), "title");
        QTEST(pane->emptyTextLabel()->text(), "text");
        QTEST(state->preferences->get(QStringLiteral("ui/tasksFilter"), QString()), "word");
        TasksPane second(SessionParts::taskPane(state));
        QCOMPARE(second.filter(), filter);
    }

    // Completed tasks stay while their tree still holds open work; cancelled ones always go.
    void hideCompletedTrees()
    {
        Task openParent = makeTask(QStringLiteral("openParent"));
        Task doneChild = makeTask(QStringLiteral("doneChild"));
        doneChild.parentTaskUid = openParent.uid;
        doneChild.status = QStringLiteral("completed");
        Task doneParent = makeTask(QStringLiteral("doneParent"));
        doneParent.status = QStringLiteral("completed");
        Task openChild = makeTask(QStringLiteral("openChild"));
        openChild.parentTaskUid = doneParent.uid;
        Task doneAlone = makeTask(QStringLiteral("doneAlone"));
        doneAlone.status = QStringLiteral("completed");
        Task cancelled = makeTask(QStringLiteral("cancelled"));
        cancelled.status = QStringLiteral("cancelled");
        Task orphan = makeTask(QStringLiteral("orphan"));
        orphan.parentTaskUid = cancelled.uid;
        for (const Task &task : {openParent, doneChild, doneParent, openChild, doneAlone, cancelled, orphan})
            QVERIFY(state->tasks->insert(task));

        openPane();
        pane->setHideCompleted(true);
        QCOMPARE(titlesOf(pane->rows()), QStringList({QStringLiteral("openParent@0"), QStringLiteral("doneChild@1"),
                                                      QStringLiteral("orphan@0"), QStringLiteral("doneParent@0"),
                                                      QStringLiteral("openChild@1")}));
        QCOMPARE(pane->keptCompleted(), QSet<QString>({doneChild.uid, doneParent.uid}));
        QVERIFY(pane->rows().at(1)->titleLabel()->font().strikeOut());

        pane->setHideCompleted(false);
        QCOMPARE(pane->rows().size(), 7);
        QVERIFY(pane->keptCompleted().isEmpty());
    }

    void groupedAndUngrouped()
    {
        Account account;
        account.id = QStringLiteral("acct-work");
        account.name = QStringLiteral("Work <b>");
        account.type = AccountKind::CalDav;
        QVERIFY(state->accounts->insert(account));
        Account nameless;
        nameless.id = QStringLiteral("acct-none");
        nameless.type = AccountKind::CalDav;
        nameless.username = QStringLiteral("someone");
        nameless.name = QStringLiteral("");
        QVERIFY(state->accounts->insert(nameless));
        Calendar work = makeCalendar(QStringLiteral("cal-work"), QStringLiteral("Team"), 5, account.id);
        Calendar other = makeCalendar(QStringLiteral("cal-other"), QStringLiteral("Other"), 6, nameless.id);
        other.color = QStringLiteral("not a colour");
        Calendar hidden = makeCalendar(QStringLiteral("cal-hidden"), QStringLiteral("Hidden"), 7, account.id);
        hidden.isVisible = false;
        Calendar quiet = makeCalendar(QStringLiteral("cal-quiet"), QStringLiteral("Quiet"), 8, account.id);
        for (const Calendar &calendar : {work, other, hidden, quiet})
            QVERIFY(state->calendars->insert(calendar));
        QVERIFY(state->tasks->insert(makeTask(QStringLiteral("w1"), work.id)));
        QVERIFY(state->tasks->insert(makeTask(QStringLiteral("w2"), work.id)));
        QVERIFY(state->tasks->insert(makeTask(QStringLiteral("o1"), other.id)));
        QVERIFY(state->tasks->insert(makeTask(QStringLiteral("h1"), hidden.id)));

        openPane();
        pane->setGroupByCalendar(true);
        QCOMPARE(pane->headerTexts(), QStringList({QStringLiteral("Work <b> / Team"), QStringLiteral("Other")}));
        QCOMPARE(pane->rows().size(), 3);
        for (const TasksPaneRow *row : pane->rows())
            QVERIFY(row->colorBarText().isEmpty());

        pane->setGroupByCalendar(false);
        QVERIFY(pane->headerTexts().isEmpty());
        QStringList colors;
        for (const TasksPaneRow *row : pane->rows())
            colors.append(row->colorBarText());
        const QString workColor = state->calendars->getById(work.id)->color;
        const QString otherColor = state->calendars->getById(other.id)->color;
        QCOMPARE(colors, QStringList({otherColor, workColor, workColor}));
    }

    void calendarGroupNarrowsOnlyWhenItListsCalendars_data()
    {
        QTest::addColumn<QString>("groupIds");
        QTest::addColumn<int>("rows");
        QTest::newRow("lists the second calendar") << R"(["cal-b"])" << 1;
        QTest::newRow("lists a hidden calendar only") << R"(["cal-hidden"])" << 0;
        QTest::newRow("empty list: every visible calendar") << "[]" << 2;
        QTest::newRow("not JSON: every visible calendar") << "nonsense" << 2;
    }

    void calendarGroupNarrowsOnlyWhenItListsCalendars()
    {
        QFETCH(QString, groupIds);
        Calendar b = makeCalendar(QStringLiteral("cal-b"), QStringLiteral("B"), 5);
        Calendar hidden = makeCalendar(QStringLiteral("cal-hidden"), QStringLiteral("H"), 6);
        hidden.isVisible = false;
        QVERIFY(state->calendars->insert(b));
        QVERIFY(state->calendars->insert(hidden));
        QVERIFY(state->tasks->insert(makeTask(QStringLiteral("p1"))));
        QVERIFY(state->tasks->insert(makeTask(QStringLiteral("b1"), b.id)));
        QVERIFY(state->tasks->insert(makeTask(QStringLiteral("h1"), hidden.id)));
        const CalendarView group = makeGroup(groupIds);
        QVERIFY(state->views->insert(group));
        state->activeGroup->setActiveViewId(group.id);
        openPane();
        QTEST(int(pane->rows().size()), "rows");
    }

    // Sibling orders before the drop, the target's position, the zone; the orders after it.
    void dropOrders_data()
    {
        QTest::addColumn<QList<int>>("orders");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("zone");
        QTest::addColumn<int>("dropped");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("all unordered") << QList<int>{0, 0, 0} << 1 << int(TasksPaneRow::After) << 10000
                                       << QList<int>{0, 0, 0};
        QTest::newRow("no gap: renumbered") << QList<int>{10000, 10001} << 0 << int(TasksPaneRow::After) << 15000
                                            << QList<int>{10000, 20000};
        QTest::newRow("gap: middle") << QList<int>{10000, 20000} << 1 << int(TasksPaneRow::Before) << 15000
                                     << QList<int>{10000, 20000};
        QTest::newRow("before a 1") << QList<int>{1, 5} << 0 << int(TasksPaneRow::Before) << 1
                                    << QList<int>{1, 5};
        QTest::newRow("before the first of 30000") << QList<int>{30000} << 0 << int(TasksPaneRow::Before) << 20000
                                                   << QList<int>{30000};
        QTest::newRow("after the last manual one") << QList<int>{10000, 20000, 0} << 1 << int(TasksPaneRow::After)
                                                   << 30000 << QList<int>{10000, 20000, 0};
        QTest::newRow("before equal neighbours: renumbered")
            << QList<int>{7, 7, 7} << 2 << int(TasksPaneRow::Before) << 25000 << QList<int>{10000, 20000, 30000};
    }

    void dropOrders()
    {
        QFETCH(QList<int>, orders);
        QFETCH(int, target);
        QFETCH(int, zone);
        Task parent = makeTask(QStringLiteral("parent"));
        QVERIFY(state->tasks->insert(parent));
        QStringList ids;
        for (int n = 0; n < orders.size(); ++n) {
            Task sibling = makeTask(QStringLiteral("s%1").arg(n));
            sibling.parentTaskUid = parent.uid;
            sibling.sortOrder = orders[n];
            sibling.title = QStringLiteral("s%1").arg(n); // unordered ones keep this order by title
            QVERIFY(state->tasks->insert(sibling));
            ids.append(sibling.id);
        }
        Task source = makeTask(QStringLiteral("source"));
        source.sortOrder = 3;
        QVERIFY(state->tasks->insert(source));
        openPane();

        pane->handleRowDrop(source.uid, state->tasks->getById(ids[target])->uid, TasksPaneRow::DropZone(zone));
        const Task moved = *state->tasks->getById(source.id);
        QTEST(moved.sortOrder, "dropped");
        QCOMPARE(moved.parentTaskUid, parent.uid);
        QCOMPARE(moved.syncStatus, SyncStatus::Pending);
        QCOMPARE(moved.sequence, 1);
        QList<int> stored;
        for (const QString &id : ids)
            stored.append(state->tasks->getById(id)->sortOrder);
        QTEST(stored, "after");
        QFETCH(QList<int>, after);
        for (int n = 0; n < ids.size(); ++n) {
            const Task sibling = *state->tasks->getById(ids[n]);
            QCOMPARE(sibling.sequence, after == orders ? 0 : 1);
        }
    }

    // Nothing is written when the drop would lose a task: another calendar, a parent cycle made
    // by a sync since the rows were built, or a child drop onto its own parent.
    void refusedDrops_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("zone");
        QTest::addColumn<QString>("info");
        QTest::newRow("other calendar, child") << "calendar" << int(TasksPaneRow::Child) << "Can't move task";
        QTest::newRow("other calendar, before") << "calendar" << int(TasksPaneRow::Before) << "Can't move task";
        QTest::newRow("cycle as child") << "cycle" << int(TasksPaneRow::Child) << "";
        QTest::newRow("cycle as sibling") << "cycle" << int(TasksPaneRow::After) << "";
        QTest::newRow("child of its own parent") << "parent" << int(TasksPaneRow::Child) << "";
    }

    void refusedDrops()
    {
        QFETCH(QString, kind);
        QFETCH(int, zone);
        QFETCH(QString, info);
        Calendar other = makeCalendar(QStringLiteral("cal-other"), QStringLiteral("Other"), 5);
        QVERIFY(state->calendars->insert(other));
        Task source = makeTask(QStringLiteral("source"));
        source.title = QStringLiteral("Buy <milk>");
        Task target = makeTask(QStringLiteral("target"), kind == QLatin1String("calendar") ? other.id : personalCalendarId);
        Task middle = makeTask(QStringLiteral("middle"));
        QVERIFY(state->tasks->insert(source));
        QVERIFY(state->tasks->insert(target));
        QVERIFY(state->tasks->insert(middle));
        openPane();
        if (kind == QLatin1String("cycle")) {
            // A sync puts the target under the source after the rows were built.
            middle.parentTaskUid = source.uid;
            target.parentTaskUid = middle.uid;
            QVERIFY(state->tasks->update(middle));
            QVERIFY(state->tasks->update(target));
        } else if (kind == QLatin1String("parent")) {
            source.parentTaskUid = target.uid;
            QVERIFY(state->tasks->update(source));
        }
        pane->handleRowDrop(source.uid, target.uid, TasksPaneRow::DropZone(zone));
        for (const QString &id : {source.id, target.id, middle.id})
            QCOMPARE(state->tasks->getById(id)->sequence, 0);
        if (info.isEmpty()) {
            QVERIFY(recorder.infos.isEmpty());
        } else {
            QCOMPARE(recorder.infos.size(), 1);
            QCOMPARE(recorder.infos.first(),
                     QStringLiteral("Can't move task|Subtasks must belong to the same calendar as their parent. Move "
                                    "\"Buy <milk>\" to the same calendar first."));
        }
    }

    void childDropMakesSubtask()
    {
        const Task source = makeTask(QStringLiteral("source"));
        const Task target = makeTask(QStringLiteral("target"));
        QVERIFY(state->tasks->insert(source));
        QVERIFY(state->tasks->insert(target));
        openPane();
        pane->handleRowDrop(source.uid, target.uid, TasksPaneRow::Child);
        QCOMPARE(state->tasks->getById(source.id)->parentTaskUid, target.uid);
        QCOMPARE(state->tasks->getById(source.id)->syncStatus, SyncStatus::Pending);
    }

    // A sync removes the tasks while the row's menu is open: the chosen entry acts on the stored
    // row only, and the rows of the old list are not touched again.
    void reloadDuringMenu_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("removedMeanwhile");
        QTest::addColumn<QString>("status");
        QTest::newRow("cancel after a reload") << "Mark Cancelled" << false << "cancelled";
        QTest::newRow("in progress after a reload") << "Mark In Progress" << false << "in-process";
        QTest::newRow("task deleted meanwhile") << "Mark Cancelled" << true << "";
    }

    void reloadDuringMenu()
    {
        QFETCH(QString, choice);
        QFETCH(bool, removedMeanwhile);
        const Task task = makeTask(QStringLiteral("t"));
        QVERIFY(state->tasks->insert(task));
        openPane();
        QPointer<TasksPaneRow> row = pane->rows().first();
        recorder.menuChoice = choice;
        recorder.duringMenu = [&] {
            if (removedMeanwhile)
                state->tasks->remove(task.id);
            pane->reload();
            flushDeletes();
        };
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 10), row->mapToGlobal(QPoint(50, 10)));
        QCoreApplication::sendEvent(row, &event);
        QVERIFY(!row);
        QVERIFY(recorder.menuEntries.contains(QStringLiteral("Mark Complete")));
        QVERIFY(!recorder.menuEntries.contains(QStringLiteral("Make Top-Level")));
        const std::optional<Task> stored = state->tasks->getById(task.id);
        if (removedMeanwhile) {
            QVERIFY(stored->deletedAt);
            QCOMPARE(stored->status, QStringLiteral("needs-action"));
        } else {
            QTEST(stored->status, "status");
            QCOMPARE(stored->sequence, 1);
        }
    }

    // A completed task marked in progress or cancelled is no longer done: its completion date
    // goes, and its percentage fits the new status.
    void menuStatusLeavesCompletion_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("percent");
        QTest::newRow("in progress") << "Mark In Progress" << "in-process" << 50;
        QTest::newRow("cancelled") << "Mark Cancelled" << "cancelled" << 0;
    }

    void menuStatusLeavesCompletion()
    {
        QFETCH(QString, choice);
        Task task = makeTask(QStringLiteral("done"));
        task.status = QStringLiteral("completed");
        task.completedDate = QDateTime(QDate(2026, 3, 2), QTime(8, 0), QTimeZone::utc());
        task.percentComplete = 100;
        QVERIFY(state->tasks->insert(task));
        openPane();
        recorder.menuChoice = choice;
        pane->showTaskMenu(task.id, QPoint());
        const Task stored = *state->tasks->getById(task.id);
        QTEST(stored.status, "status");
        QTEST(stored.percentComplete, "percent");
        QVERIFY(!stored.completedDate);
        QVERIFY(!stored.rawIcalendar.contains(u"COMPLETED:"));
    }

    void deleteAsksFirst()
    {
        const Task task = makeTask(QStringLiteral("t"));
        QVERIFY(state->tasks->insert(task));
        openPane();
        recorder.menuChoice = QStringLiteral("Delete");
        recorder.answer = QMessageBox::No;
        pane->showTaskMenu(task.id, QPoint());
        QVERIFY(!state->tasks->getById(task.id)->deletedAt);
        recorder.answer = QMessageBox::Yes;
        pane->showTaskMenu(task.id, QPoint());
        QCOMPARE(recorder.questionTexts.last(), QStringLiteral("Delete \"t\"? This cannot be undone."));
        QVERIFY(state->tasks->getById(task.id)->deletedAt);
    }

    // A reload asked for while a row is being dragged waits until the drag has ended.
    void reloadWaitsForDrag()
    {
        QVERIFY(state->tasks->insert(makeTask(QStringLiteral("a"))));
        openPane();
        QPointer<TasksPaneRow> row = pane->rows().first();
        emit row->dragStarted();
        QVERIFY(state->tasks->insert(makeTask(QStringLiteral("b"))));
        pane->reload();
        flushDeletes();
        QVERIFY(row);
        QCOMPARE(pane->plannedRowCount(), 1);
        emit row->dragFinished();
        QTRY_COMPARE(pane->plannedRowCount(), 2);
        flushDeletes();
        QVERIFY(!row);
    }

    void followsChangesAndMidnight()
    {
        QDateTime clock = now;
        openPane([&] { return clock; });
        Task task = makeTask(QStringLiteral("t"));
        task.dueDate = dateOnly(today.addDays(1));
        QVERIFY(state->tasks->insert(task));
        QTRY_COMPARE(pane->plannedRowCount(), 1);
        QCOMPARE(pane->rows().first()->dueLabel()->text(), iconLineHtml(QChar(dueGlyph), QStringLiteral("Tomorrow")));
        clock = QDateTime(today.addDays(1), QTime(0, 0, 5));
        pane->reload();
        QCOMPARE(pane->rows().first()->dueLabel()->text(), iconLineHtml(QChar(dueGlyph), QStringLiteral("Today")));
    }

    // A long list is built as it is scrolled: the first screen at once, the rest on the way down.
    void rowsComeAsTheyScrollIntoView()
    {
        state->tasks->writeBatch([&] {
            for (int n = 0; n < 80; ++n) {
                if (!state->tasks->insert(makeTask(QStringLiteral("t%1").arg(n, 2, 10, QLatin1Char('0')))))
                    return false;
            }
            return true;
        });
        openPane();
        QCOMPARE(pane->plannedItemCount(), 81);
        QVERIFY(pane->builtItemCount() < pane->plannedItemCount());
        QScrollBar *bar = pane->scrollArea()->verticalScrollBar();
        for (int turn = 0; turn < 20 && pane->builtItemCount() < pane->plannedItemCount(); ++turn) {
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        QCOMPARE(pane->builtItemCount(), 81);
        const QList<TasksPaneRow *> rows = pane->rows();
        QCOMPARE(rows.size(), 80);
        QCOMPARE(rows.first()->rowTask().title, QStringLiteral("t00"));
        QCOMPARE(rows.last()->rowTask().title, QStringLiteral("t79"));
    }

private:
    TaskRowContext context() const
    {
        TaskRowContext rowContext;
        rowContext.today = today;
        return rowContext;
    }

    void openPane(std::function<QDateTime()> clock = [] { return now; })
    {
        pane = std::make_unique<TasksPane>(SessionParts::taskPane(state));
        pane->setClock(std::move(clock));
        pane->resize(360, 700);
        pane->show();
        pane->reload();
    }

    std::unique_ptr<StateFixture> fixture;
    AppState *state = nullptr;
    PaneRecorder recorder;
    std::unique_ptr<TasksPane> pane;
};

CALENDAR_TEST_MAIN(TestTasksPane)
#include "tst_taskspane.moc"
