#include "app/calendarchanges.h"
#include "app/statefixture.h"
#include "editors/recurringeditscopedialog.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "support/testmain.h"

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
};

CALENDAR_TEST_MAIN(TestRecurringEditScopeDialog)
#include "tst_recurringeditscopedialog.moc"
