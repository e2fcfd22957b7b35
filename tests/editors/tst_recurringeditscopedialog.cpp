#include "app/calendarchanges.h"
#include "app/statefixture.h"
#include "editors/recurringeditscopedialog.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "support/modalscript.h"
#include "support/sessionparts.h"
#include "support/testmain.h"
#include "views/formsport.h"
#include "views/timelinewidget.h"
#include "views/weekview.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTimer>

#include <functional>

namespace {

// Runs `answer` on the scope question once it is up.
void answerWhenShown(std::function<void(RecurringEditScopeDialog *)> answer)
{
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<RecurringEditScopeDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        answer(dialog);
    });
}

void clickButton(RecurringEditScopeDialog *dialog, const QString &name)
{
    auto *button = dialog->findChild<QPushButton *>(name);
    QVERIFY(button);
    button->click();
}

Event series()
{
    Event master;
    master.id = QStringLiteral("series");
    master.uid = master.id;
    master.calendarId = QStringLiteral("velmora-personal-default");
    master.title = QStringLiteral("<b>Standup</b>");
    master.startTime = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    master.endTime = master.startTime.addSecs(3600);
    master.recurrenceRule = QStringLiteral("FREQ=DAILY");
    master.created = QDateTime::currentDateTimeUtc();
    master.lastModified = master.created;
    return master;
}

// The box of the occurrence of `eventId` starting at `start`; null when none is laid out.
QRect boxOf(const TimelineWidget *timeline, const QString &eventId, const QDateTime &start)
{
    for (const TimelineBox &box : timeline->boxes()) {
        if (box.eventId == eventId && box.start == start)
            return box.rect;
    }
    return QRect();
}

} // namespace

// The scope question and the write behind it.
class TestRecurringEditScopeDialog : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("scope");
        QTest::newRow("this") << "scopeThisEvent" << int(QDialog::Accepted) << 1;
        QTest::newRow("following") << "scopeThisAndFollowing" << int(QDialog::Accepted) << 2;
        QTest::newRow("all") << "scopeAllEvents" << int(QDialog::Accepted) << 3;
        QTest::newRow("cancel") << "" << int(QDialog::Rejected) << 0;
        QTest::newRow("escape") << "escape" << int(QDialog::Rejected) << 0;
    }

    void answers()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        QFETCH(int, scope);
        RecurringEditScopeDialog dialog(QStringLiteral("<b>Standup</b>"), RecurringEditKind::Change);
        // The title is outside text: shown as it is, never as markup.
        auto *heading = dialog.findChild<QLabel *>(QStringLiteral("recurringEditHeading"));
        QCOMPARE(heading->textFormat(), Qt::PlainText);
        QCOMPARE(heading->text(), QStringLiteral("Edit \"<b>Standup</b>\""));
        answerWhenShown([button](RecurringEditScopeDialog *shown) {
            if (button.isEmpty())
                shown->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
            else if (button == u"escape")
                QTest::keyClick(shown, Qt::Key_Escape);
            else
                clickButton(shown, button);
        });
        QCOMPARE(dialog.exec(), result);
        QCOMPARE(dialog.scope, scope);
    }

    // Escape writes nothing; a refused write leaves the master as it was and says so in the
    // window's status bar.
    void writesTheAnswer()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        const Event master = series();
        QVERIFY(state->events->insert(master));
        QMainWindow window;
        auto *host = new QWidget;
        window.setCentralWidget(host);
        window.statusBar();
        window.show();
        const QDateTime occurrence = master.startTime.addDays(2);

        answerWhenShown([](RecurringEditScopeDialog *shown) { QTest::keyClick(shown, Qt::Key_Escape); });
        changeRecurringTimesAskingScope(state->changes, host, master, occurrence, occurrence.addSecs(1800),
                                        occurrence.addSecs(5400));
        QCOMPARE(state->events->getForCalendar(master.calendarId).size(), 1);
        QCOMPARE(state->events->getById(master.id)->syncStatus, master.syncStatus);
        QVERIFY(window.statusBar()->currentMessage().isEmpty());

        QSqlQuery trigger(state->database->connection());
        QVERIFY(trigger.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_insert BEFORE INSERT ON events "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        answerWhenShown([](RecurringEditScopeDialog *shown) { clickButton(shown, QStringLiteral("scopeThisAndFollowing")); });
        changeRecurringTimesAskingScope(state->changes, host, master, occurrence, occurrence.addSecs(1800),
                                        occurrence.addSecs(5400));
        QCOMPARE(state->events->getById(master.id)->recurrenceRule, master.recurrenceRule);
        QCOMPARE(state->events->getForCalendar(master.calendarId).size(), 1);
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Couldn't save the change — see log."));

        QVERIFY(trigger.exec(QStringLiteral("DROP TRIGGER refuse_insert")));
        answerWhenShown([](RecurringEditScopeDialog *shown) { clickButton(shown, QStringLiteral("scopeThisEvent")); });
        changeRecurringTimesAskingScope(state->changes, host, master, occurrence, occurrence.addSecs(1800),
                                        occurrence.addSecs(5400));
        QCOMPARE(state->events->getForCalendar(master.calendarId).size(), 2);
    }

    // An occurrence dragged to another time stays where it was while the question is open, with
    // the preview where it was dropped; the answer then moves it or, cancelled, leaves it.
    void draggedOccurrenceWaitsForTheAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("movedHours");
        QTest::newRow("cancel") << "" << 0;
        QTest::newRow("this event") << "scopeThisEvent" << 1;
    }
    void draggedOccurrenceWaitsForTheAnswer()
    {
        QFETCH(QString, answer);
        QFETCH(int, movedHours);
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        const Event master = series();
        QVERIFY(state->events->insert(master));
        const FormsPort savedPort = formsPort();
        CalendarChanges *changes = state->changes;
        formsPort().changeRecurringTimes = [changes](QWidget *parent, const Event &series, const QDateTime &instanceStart,
                                                     const QDateTime &newStart, const std::optional<QDateTime> &newEnd) {
            changeRecurringTimesAskingScope(changes, parent, series, instanceStart, newStart, newEnd);
        };
        QMainWindow window;
        auto *view = new WeekView(state->navigation, state->occurrences, state->viewSettings, state->selection, nullptr,
                                  SessionParts::actions(state), true);
        window.setCentralWidget(view);
        window.resize(1200, 800);
        view->setDate(QDate(2026, 3, 4));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TimelineWidget *timeline = view->timeline();
        const QDateTime occurrence(QDate(2026, 3, 4), QTime(9, 0), Qt::UTC);
        const QRect before = boxOf(timeline, master.id, occurrence);
        QVERIFY(before.isValid());
        const int hour = timeline->effectiveHourHeight();

        QRect whileAsked;
        TimelineDragState dragWhileAsked;
        QImage shownWhileAsked;
        ModalScript script;
        script.then([&] {
            auto *dialog = ModalScript::modal<RecurringEditScopeDialog>();
            if (!dialog)
                return false;
            whileAsked = boxOf(timeline, master.id, occurrence);
            dragWhileAsked = timeline->dragState();
            shownWhileAsked = timeline->grab().toImage();
            if (answer.isEmpty())
                dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
            else
                clickButton(dialog, answer);
            return true;
        });
        script.start();
        const QPoint from = before.center();
        const QPoint to = from + QPoint(0, hour);
        QTest::mousePress(timeline, Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(timeline->mapToGlobal(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(timeline, &move);
        QTest::mouseRelease(timeline, Qt::LeftButton, Qt::NoModifier, to);
        QTRY_VERIFY(script.finished());

        QCOMPARE(whileAsked, before);
        QVERIFY(dragWhileAsked.showsPreview());
        QCOMPARE(dragWhileAsked.minuteOffset, 60);
        // The preview is painted where the box was dropped, over the empty grid.
        QVERIFY(shownWhileAsked.pixelColor(to) != timeline->palette().color(QPalette::Base));
        QCOMPARE(timeline->dragState().mode, DragMode::None);
        const QDateTime shownStart = occurrence.addSecs(3600 * movedHours);
        QTRY_VERIFY(std::any_of(timeline->boxes().cbegin(), timeline->boxes().cend(), [&](const TimelineBox &box) {
            return box.start == shownStart;
        }));
        if (movedHours != 0)
            QVERIFY(!boxOf(timeline, master.id, occurrence).isValid());
        formsPort() = savedPort;
    }
};

CALENDAR_TEST_MAIN(TestRecurringEditScopeDialog)
#include "tst_recurringeditscopedialog.moc"
