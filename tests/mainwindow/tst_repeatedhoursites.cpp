// test-env: TZ=America/New_York
#include "mainwindowfixture.h"
#include "support/sessionparts.h"
#include "support/testmain.h"
#include "../dialogs/recordingcanvas.h"

#include "app/eventsearch.h"
#include "app/notificationservice.h"
#include "app/occurrencesource.h"
#include "dialogs/invitationsdialog.h"
#include "dialogs/searchdialog.h"
#include "editors/quickadddialog.h"
#include "mainwindow/commandpalette.h"
#include "mainwindow/windowactions.h"
#include "storage/accountrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "views/taskdetailspopover.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

// New York goes back from 02:00 EDT to 01:00 EST on the first Sunday of November, so 1:30 AM
// comes twice. Every dialog, list, message and print that shows a time in that hour names its
// pass by the zone's abbreviation: an hour from the first 1:30 AM reads "1:30 AM EDT – 1:30 AM
// EST", not as a meeting of no length.
class TestRepeatedHourSites : public QObject
{
    Q_OBJECT

    WindowFixture fixture;
    AppState *state = nullptr;
    MainWindow *window = nullptr;
    QDate day;  // the next day New York goes back
    const QString me = QStringLiteral("me@example.com");

    // The first 1:30 AM of `day`, in UTC.
    QDateTime firstPass() const { return QDateTime(day, QTime(5, 30), Qt::UTC); }

    QString shownAt(const QString &name)
    {
        if (name == u"quick add")
            return quickAddPreview();
        if (name == u"search")
            return searchRow();
        if (name == u"palette")
            return paletteRow();
        if (name == u"reminder")
            return reminderText();
        if (name == u"task popover")
            return taskPopoverDue();
        if (name == u"agenda PDF")
            return agendaPdfLine();
        if (name == u"invitation")
            return invitationWhen();
        return {};
    }

    // "Nov 7 1:30am" typed a week before New York's autumn change of 2027.
    QString quickAddPreview()
    {
        QuickAddParts parts;
        parts.settings = state->viewSettings;
        parts.now = [] { return QDateTime(QDate(2027, 10, 31), QTime(9, 0)); };
        QuickAddDialog dialog(parts);
        dialog.show();
        dialog.findChild<QPlainTextEdit *>(QStringLiteral("quickAddEdit"))->setPlainText(QStringLiteral("Call the bank Nov 7 1:30am"));
        QTextDocument html;
        html.setHtml(dialog.findChild<QLabel *>(QStringLiteral("quickAddPreview"))->text());
        return html.toPlainText().simplified();
    }

    QString searchRow()
    {
        EventSearch search(state->database->connection().databaseName());
        SearchDialogParts parts;
        parts.search = &search;
        parts.events = state->events;
        parts.calendars = state->calendars;
        parts.settings = state->viewSettings;
        SearchDialog dialog(parts, nullptr);
        auto *combo = dialog.findChild<QComboBox *>();
        combo->setCurrentIndex(combo->findData(int(SearchDialog::Range::AllTime)));
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("searchResults"));
        dialog.findChild<QLineEdit *>(QStringLiteral("searchField"))->setText(QStringLiteral("bank"));
        if (!QTest::qWaitFor([list] { return list->count() > 0; }, 5000))
            return QStringLiteral("<no row>");
        return list->item(0)->text();
    }

    QString paletteRow()
    {
        window->actions()->commandPalette->trigger();
        CommandPalette *palette = window->paletteWidget();
        QSignalSpy listed(palette, &CommandPalette::eventsListed);
        QTest::keyClicks(palette->inputField(), QStringLiteral("bank"));
        if (!listed.wait(3000))
            return QStringLiteral("<not listed>");
        QStringList rows;
        for (int i = 0; i < palette->resultList()->count(); ++i)
            rows.append(palette->resultList()->item(i)->text());
        palette->hide();
        return rows.join(u'\n');
    }

    QString reminderText()
    {
        NotificationService service(state, nullptr);
        QStringList shown;
        connect(&service, &NotificationService::reminderFired, this,
                [&shown](const QString &, const QString &text) { shown.append(text); });
        service.pollAt(firstPass().addSecs(-9 * 60).toLocalTime());
        return shown.join(u'\n');
    }

    // Due at the second 1:30 AM.
    QString taskPopoverDue()
    {
        Task task;
        task.id = QStringLiteral("rent");
        task.title = QStringLiteral("Pay rent");
        task.calendarId = QStringLiteral("velmora-personal-default");
        task.dueDate = firstPass().addSecs(3600);
        task.dueIsDateOnly = false;
        QWidget host;
        auto *popover = new TaskDetailsPopover(SessionParts::actions(state), task, &host);
        return popover->dueLabel()->text();
    }

    QString agendaPdfLine()
    {
        const AgendaEntries entries = agendaEntries(*state->occurrences, day, day);
        RecordingCanvas canvas;
        renderAgendaPdf(canvas, QStringLiteral("Agenda"), day, day, entries);
        return canvas.eventLines().join(u'\n');
    }

    QString invitationWhen()
    {
        InvitationsDialogParts parts;
        parts.invitations = state->invitations;
        parts.events = state->events;
        parts.calendars = state->calendars;
        parts.settings = state->viewSettings;
        InvitationsDialog dialog(parts, nullptr);
        const auto *label = dialog.findChild<QLabel *>(QStringLiteral("invitationWhen"));
        return label ? label->text() : QStringLiteral("<no card>");
    }

private slots:
    void initTestCase()
    {
        window = fixture.open();
        state = fixture.state;
        // The first Sunday of November still to come.
        const QDate today = QDate::currentDate();
        for (int year = today.year(); !day.isValid() || day <= today; ++year) {
            day = QDate(year, 11, 1);
            day = day.addDays((7 - day.dayOfWeek()) % 7);
        }

        // The local account's user name makes the event below an invitation to the user.
        std::optional<Account> account = state->accounts->getById(QStringLiteral("personal-local-account"));
        QVERIFY(account);
        account->username = me;
        QVERIFY(state->accounts->update(*account));

        Event event;
        event.id = QStringLiteral("bank");
        event.uid = event.id;
        event.calendarId = QStringLiteral("velmora-personal-default");
        event.title = QStringLiteral("Call the bank");
        event.startTime = firstPass();
        event.endTime = firstPass().addSecs(3600);
        Reminder reminder;
        reminder.id = QStringLiteral("bank-r");
        reminder.minutesBefore = 10;
        event.reminders = {reminder};
        Attendee attendee;
        attendee.id = QStringLiteral("bank-me");
        attendee.email = me;
        attendee.status = QStringLiteral("needs-action");
        event.attendees = {attendee};
        event.created = QDateTime::currentDateTimeUtc();
        event.lastModified = event.created;
        QSignalSpy changed(state->occurrences, &OccurrenceSource::changed);
        QVERIFY(state->events->insert(event));
        QVERIFY(changed.wait(2000));
    }

    void sites_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("shown");  // a part of what the site shows
        const QString date = QStringLiteral("Sun, Nov %1").arg(day.day());
        const QString hour = QStringLiteral("1:30 AM EDT – 1:30 AM EST");
        QTest::newRow("quick add preview") << "quick add" << QStringLiteral("Sun, Nov 7 1:30 AM EDT – 1:30 AM EST · Call the bank");
        QTest::newRow("search row") << "search" << QStringLiteral("%1, %2, %3").arg(date).arg(day.year()).arg(hour);
        QTest::newRow("palette") << "palette" << QStringLiteral("Call the bank   —   %1 · 1:30 AM EDT").arg(date);
        QTest::newRow("reminder") << "reminder" << QStringLiteral("In 10 minutes (1:30 AM EDT)");
        QTest::newRow("task popover") << "task popover" << QStringLiteral("1:30 AM EST");
        QTest::newRow("agenda PDF") << "agenda PDF" << QStringLiteral("%1  Call the bank").arg(hour);
        QTest::newRow("invitation") << "invitation" << QStringLiteral("%1, %2").arg(date, hour);
    }

    void sites()
    {
        QFETCH(QString, site);
        QFETCH(QString, shown);
        const QString text = shownAt(site);
        QVERIFY2(text.contains(shown), qPrintable(text));
    }
};

CALENDAR_TEST_MAIN(TestRepeatedHourSites)
#include "tst_repeatedhoursites.moc"
