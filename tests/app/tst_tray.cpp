#include "app/appstate.h"
#include "app/clockformat.h"
#include "app/statefixture.h"
#include "app/traymanager.h"
#include "app/traypopover.h"
#include "app/undostack.h"
#include "model/displaytext.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "support/testmain.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTranslator>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSystemTrayIcon>

class TrayTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StateFixture> fixture;
    AppState *state = nullptr;

    QStringList listTexts(WinTrayPopover &popover)
    {
        QStringList texts;
        QListWidget *list = popover.findChild<QListWidget *>();
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    }

    Event addEvent(const QString &id, const QString &title, const QDateTime &start)
    {
        Event event;
        event.id = id;
        event.uid = id;
        event.calendarId = "velmora-personal-default";
        event.title = title;
        event.startTime = start;
        event.endTime = start.addSecs(3600);
        [&] { QVERIFY(state->events->insert(event)); }();
        return event;
    }

private slots:
    void init()
    {
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        QVERIFY(fixture->initialized);
    }

    void cleanup()
    {
        fixture.reset();
        state = nullptr;
    }

    void runsWithoutATray()
    {
        if (QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("this display has a system tray");
        TrayManager tray(state, nullptr);
        tray.setup();
        QVERIFY(!tray.trayIcon());
        QVERIFY(!tray.trayPopover());
        QVERIFY(!tray.contextMenu());
    }

    // The menu offers the main window's own New Event action; without one it has no such entry.
    void menuOffersTheWindowsNewEvent()
    {
        QWidget window;
        auto *newEvent = new QAction(QStringLiteral("New Event"), &window);
        newEvent->setObjectName(QLatin1String(kNewEventActionName));
        QSignalSpy triggered(newEvent, &QAction::triggered);
        TrayManager tray(state, &window);
        const std::unique_ptr<QMenu> menu = tray.makeContextMenu();
        QStringList texts;
        for (QAction *action : menu->actions())
            texts.append(action->text());
        QCOMPARE(texts, (QStringList{"&Show Calendar", "New Event", "Sync &Now", QString(), "&Quit"}));
        QCOMPARE(menu->actions().at(1), newEvent);
        menu->actions().at(1)->trigger();
        QCOMPARE(triggered.count(), 1);

        TrayManager windowless(state, nullptr);
        const std::unique_ptr<QMenu> plain = windowless.makeContextMenu();
        QCOMPARE(plain->actions().size(), 4);
    }

    void badgeFollowsSyncState_data()
    {
        QTest::addColumn<bool>("syncing");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QColor>("badge");
        QTest::newRow("idle") << false << false << QColor();
        QTest::newRow("syncing") << true << false << QColor(66, 133, 244);
        QTest::newRow("failed") << false << true << QColor(229, 57, 53);
        // A failed busy period stays red while a new one runs.
        QTest::newRow("failed and syncing") << true << true << QColor(229, 57, 53);
    }

    void badgeFollowsSyncState()
    {
        QFETCH(bool, syncing);
        QFETCH(bool, failed);
        QFETCH(QColor, badge);
        const QIcon icon = TrayManager::iconForSyncState(syncing, failed);
        const QImage plain = QIcon(":/icons/app-icon.png").pixmap(32, 32).toImage();
        const QImage image = icon.pixmap(32, 32).toImage();
        if (!badge.isValid()) {
            QCOMPARE(image, plain);
            return;
        }
        // The centre of the 11 × 11 circle at (20, 20) in the 32 px image.
        QCOMPARE(image.pixelColor(25, 25).rgb(), badge.rgb());
        QCOMPARE(image.pixelColor(4, 4), plain.pixelColor(4, 4));
        QCOMPARE(icon.availableSizes().size(), 4);
    }

    void tooltipNamesFailureOrNextEvent()
    {
        QCOMPARE(TrayManager::tooltipText(state), QString("Velmora Calendar — No upcoming events"));

        const QDateTime start = QDateTime::currentDateTime().addSecs(3600);
        addEvent("next", QString(), start);
        const QString time = start.toString(timeFormatPattern(state));
        const QString when = start.date() == QDate::currentDate() ? "at " + time : "tomorrow at " + time;
        QCOMPARE(TrayManager::tooltipText(state), "Velmora Calendar — Next: Untitled " + when);

        const auto failSync = [this](const QString &reason) {
            state->sync->beginSync();
            state->sync->setLastSyncError(QString(), reason);
            state->sync->endSync(true);
        };
        failSync(QString());
        QCOMPARE(TrayManager::tooltipText(state), QString("Velmora Calendar — Last sync failed"));
        failSync("timeout");
        QCOMPARE(TrayManager::tooltipText(state), QString("Velmora Calendar — Sync failed: timeout"));
        // Failure texts of sync clients never carry credentials into the tray.
        failSync("HTTP 401 from https://ann:s3cret@dav.example.org/cal/?access_token=abc123");
        QCOMPARE(TrayManager::tooltipText(state),
                 QString("Velmora Calendar — Sync failed: HTTP 401 from https://dav.example.org/cal/"));
    }

    void redactsSecrets_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "Connection refused" << "Connection refused";
        QTest::newRow("user info") << "GET https://bob:pw@h.example/x failed" << "GET https://h.example/x failed";
        QTest::newRow("bearer") << "rejected Bearer eyJhbGciOi.abc" << "rejected Bearer …";
        QTest::newRow("parameter") << "refresh failed: refresh_token=1//0gAbc" << "refresh failed: refresh_token=…";
        QTest::newRow("password") << "login failed (password: hunter2)" << "login failed (password:…)";
    }

    void redactsSecrets()
    {
        QFETCH(QString, reason);
        QFETCH(QString, shown);
        QCOMPARE(redactedFailureText(reason), shown);
    }

    void relativeTimes_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("past") << qint64(-60) << "now";
        QTest::newRow("zero") << qint64(0) << "now";
        QTest::newRow("30 s") << qint64(30) << "in 1 min";
        QTest::newRow("59 s") << qint64(59) << "in 1 min";
        QTest::newRow("125 s") << qint64(125) << "in 2 min";
        QTest::newRow("1 h") << qint64(3600) << "in 1h";
        QTest::newRow("1.5 h") << qint64(5400) << "in 1h 30m";
    }

    void relativeTimes()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(WinTrayPopover::relativeTimeText(seconds), text);
    }

    void placement_data()
    {
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("position");
        const QRect area(0, 0, 1920, 1040); // taskbar below 1040
        QTest::newRow("tray bottom right") << QPoint(1880, 1060) << QSize(340, 500) << QPoint(1920 - 1 - 340 - 8, 1040 - 1 - 500 - 8);
        QTest::newRow("taller than area") << QPoint(1000, 1060) << QSize(340, 1200) << QPoint(830, 8);
        QTest::newRow("near left edge") << QPoint(20, 1060) << QSize(340, 500) << QPoint(8, 1039 - 500 - 8);
        QTest::newRow("no screen") << QPoint(20, 1060) << QSize(340, 500) << QPoint(20 - 170, 1060 - 500 - 8);
    }

    void placement()
    {
        QFETCH(QPoint, anchor);
        QFETCH(QSize, size);
        QFETCH(QPoint, position);
        const QRect area = QString(QTest::currentDataTag()) == "no screen" ? QRect() : QRect(0, 0, 1920, 1040);
        QCOMPARE(WinTrayPopover::popoverPosition(anchor, size, area), position);
    }

    // The popover's texts, sorted: labels, buttons with their tips, the field's hint, the group
    // names and the list.
    static QStringList popoverTexts(WinTrayPopover &popover)
    {
        QStringList texts;
        for (const QLabel *label : popover.findChildren<QLabel *>())
            texts.append(label->text());
        for (const QAbstractButton *button : popover.findChildren<QAbstractButton *>())
            texts << button->text() << button->toolTip();
        texts.append(popover.findChild<QLineEdit *>()->placeholderText());
        const QComboBox *groups = popover.findChild<QComboBox *>();
        for (int i = 0; i < groups->count(); ++i)
            texts.append(groups->itemText(i));
        const QListWidget *list = popover.findChild<QListWidget *>();
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        texts.removeAll(QString());
        texts.sort();
        return texts;
    }

    // After a language change the popover reads as one opened in the new language.
    void popoverIsRetranslatedAfterALanguageChange()
    {
        WinTrayPopover popover(state);
        popover.showAt(QPoint(400, 400));
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(":/i18n/calendar_de.qm")));
        QCoreApplication::installTranslator(&german);
        const auto removeGerman = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });
        QCoreApplication::processEvents();
        const QStringList retranslated = popoverTexts(popover);

        WinTrayPopover opened(state);
        opened.showAt(QPoint(400, 400));
        QCOMPARE(retranslated, popoverTexts(opened));
        QVERIFY2(retranslated.contains(QStringLiteral("Alle Kalender")), qPrintable(retranslated.join(u'|')));
    }

    void popoverListsTodayAndTomorrow()
    {
        WinTrayPopover popover(state);
        popover.showAt(QPoint(400, 400));
        QVERIFY(popover.isVisible());
        QCOMPARE(listTexts(popover), (QStringList{"Today", "  No more events today", "Tomorrow", "  Nothing scheduled"}));
        QCOMPARE(popover.findChild<QLabel *>("")->text().isEmpty(), false);

        const QDateTime start = QDateTime::currentDateTime().addSecs(2 * 3600);
        addEvent("e1", "Review", start);
        QTRY_VERIFY(listTexts(popover).join("|").contains("Review"));
        const QStringList texts = listTexts(popover);
        const QString row = start.toString(timeFormatPattern(state)) + "  Review";
        if (start.date() == QDate::currentDate())
            QCOMPARE(texts, (QStringList{"Today", row, "Tomorrow", "  Nothing scheduled"}));
        else
            QCOMPARE(texts, (QStringList{"Today", "  No more events today", "Tomorrow", row}));

        // Headers and placeholders do nothing; an event row asks for its event and closes.
        QSignalSpy focus(&popover, &WinTrayPopover::requestFocusOnEvent);
        QListWidget *list = popover.findChild<QListWidget *>();
        emit list->itemClicked(list->item(0));
        QVERIFY(popover.isVisible());
        emit list->itemClicked(list->item(texts.indexOf(row)));
        QCOMPARE(focus.size(), 1);
        QCOMPARE(focus.first().at(0).toString(), QString("e1"));
        QCOMPARE(focus.first().at(1).toDate(), start.date());
        QVERIFY(!popover.isVisible());
    }

    // An all-day event that began yesterday and runs today is one of today's, and opens on today.
    void popoverListsAllDayEventThatBeganYesterday()
    {
        const QDate today = QDate::currentDate();
        Event trip;
        trip.id = "trip";
        trip.uid = "trip";
        trip.calendarId = "velmora-personal-default";
        trip.title = "Trip";
        trip.isAllDay = true;
        trip.startTime = QDateTime(today.addDays(-1), QTime(0, 0));
        trip.endTime = QDateTime(today.addDays(1), QTime(0, 0));
        QVERIFY(state->events->insert(trip));

        WinTrayPopover popover(state);
        popover.showAt(QPoint(400, 400));
        QCOMPARE(listTexts(popover), (QStringList{"Today", "All-day  Trip", "Tomorrow", "  Nothing scheduled"}));
        QSignalSpy focus(&popover, &WinTrayPopover::requestFocusOnEvent);
        QListWidget *list = popover.findChild<QListWidget *>();
        emit list->itemClicked(list->item(1));
        QCOMPARE(focus.size(), 1);
        QCOMPARE(focus.first().at(1).toDate(), today);
    }

    // The next-event card and the list show a bounded prefix of a title or location of any length.
    void popoverCutsLongTexts()
    {
        Event event = addEvent("long", QString(1'000'000, 't'), QDateTime::currentDateTime().addSecs(2 * 3600));
        event.location = QString(1'000'000, 'l');
        QVERIFY(state->events->update(event));
        WinTrayPopover popover(state);
        popover.showAt(QPoint(400, 400));
        const QString shownTitle = QString(displayLineLimit, 't') + QChar(0x2026);
        // The row ends the list when the event falls tomorrow (a run after 22:00).
        QVERIFY((listTexts(popover).join("|") + "|").contains("  " + shownTitle + "|"));
        for (const QString &text : listTexts(popover))
            QVERIFY(text.size() < displayLineLimit + 20);
        QStringList labels;
        for (const QLabel *label : popover.findChildren<QLabel *>()) {
            QVERIFY(label->text().size() < displayLineLimit + 20);
            labels.append(label->text());
        }
        QVERIFY(labels.contains(shownTitle));
        QVERIFY(labels.contains(QString(displayLineLimit, 'l') + QChar(0x2026)));
    }

    void quickAddPreviewsAndSaves()
    {
        WinTrayPopover popover(state);
        popover.showAt(QPoint(400, 400));
        QLineEdit *edit = popover.findChild<QLineEdit *>();
        QLabel *preview = nullptr;
        for (QLabel *label : popover.findChildren<QLabel *>())
            preview = label; // the preview is the last label
        edit->setText("dentist tomorrow");
        QVERIFY(preview->text().endsWith("  ‒  All-day  ·  dentist"));
        edit->setText("lunch tomorrow 1pm");
        QVERIFY(preview->text().contains(QTime(13, 0).toString(timeFormatPattern(state)) + " – "));
        QVERIFY(preview->text().endsWith("  ·  lunch"));
        edit->setText("   ");
        QVERIFY(preview->text().isEmpty());

        edit->setText("lunch tomorrow 1pm");
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!popover.isVisible());
        QSqlQuery query(state->database->connection());
        QVERIFY(query.exec("SELECT COUNT(*) FROM events WHERE title = 'lunch'") && query.next());
        QCOMPARE(query.value(0).toInt(), 1);
    }

    // The tray's quick add is the user's change, written as every other one: announced as the
    // user's, and undone by the next undo.
    void quickAddIsTheUsersChange()
    {
        WinTrayPopover popover(state);
        popover.showAt(QPoint(400, 400));
        QLineEdit *edit = popover.findChild<QLineEdit *>();
        QSignalSpy changed(state->events, &EventRepository::eventsChanged);
        edit->setText("lunch tomorrow 1pm");
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!popover.isVisible());
        QTRY_VERIFY(!changed.isEmpty());
        QCOMPARE(changed.last().at(1).value<ChangeOrigin>(), ChangeOrigin::User);
        const auto count = [this] {
            QSqlQuery query(state->database->connection());
            return query.exec("SELECT COUNT(*) FROM events WHERE title = 'lunch' AND deleted_at IS NULL") && query.next()
                ? query.value(0).toInt()
                : -1;
        };
        QCOMPARE(count(), 1);
        QVERIFY(state->undoStack->canUndo());
        state->undoStack->undo();
        QCOMPARE(count(), 0);
    }

    // The preview shows what will be saved: an undated text is a task without a time, and an
    // impossible clock value is refused in the preview as on saving.
    void previewMatchesWhatIsSaved()
    {
        WinTrayPopover popover(state);
        popover.showAt(QPoint(400, 400));
        QLineEdit *edit = popover.findChild<QLineEdit *>();
        QLabel *preview = popover.findChild<QLabel *>("quickAddPreview");
        QVERIFY(preview);
        edit->setMaxLength(32767);
        edit->setText(QString("word ").repeated(1000));
        QVERIFY2(preview->text().startsWith("Task  ·  word word"), qPrintable(preview->text().left(80)));
        edit->setText("dentist fri 25:00");
        QCOMPARE(preview->text(), QString("The text names a time or date that does not exist."));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(popover.isVisible());
        QSqlQuery query(state->database->connection());
        QVERIFY(query.exec("SELECT COUNT(*) FROM events") && query.next());
        QCOMPARE(query.value(0).toInt(), 0);
    }

    // In German the group, the all-day rows and the buttons are translated and no button is cut.
    void germanPopoverIsTranslatedAndUnclipped()
    {
        QTranslator german;
        QVERIFY(german.load(":/i18n/calendar_de.qm"));
        QCoreApplication::installTranslator(&german);
        Event allDay;
        allDay.id = allDay.uid = "holiday";
        allDay.calendarId = "velmora-personal-default";
        allDay.title = "Feiertag";
        allDay.isAllDay = true;
        allDay.startTime = QDateTime(QDate::currentDate(), QTime(0, 0));
        allDay.endTime = allDay.startTime.addDays(1);
        QVERIFY(state->events->insert(allDay));
        {
            WinTrayPopover popover(state);
            popover.showAt(QPoint(400, 400));
            auto *combo = popover.findChild<QComboBox *>();
            QVERIFY(combo->count() > 0);
            QCOMPARE(combo->itemText(0), QString("Alle Kalender"));
            QVERIFY(listTexts(popover).contains("Ganztägig  Feiertag"));
            for (QPushButton *button : popover.findChildren<QPushButton *>())
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        }
        QCoreApplication::removeTranslator(&german);
    }

    void escapeClosesThePopover()
    {
        WinTrayPopover popover(state);
        popover.showAt(QPoint(400, 400));
        QVERIFY(popover.isVisible());
        QTest::keyClick(&popover, Qt::Key_Escape);
        QVERIFY(!popover.isVisible());
    }

    void withoutCalendarsTheListSaysSo()
    {
        QSqlQuery query(state->database->connection());
        QVERIFY(query.exec("DELETE FROM calendars"));
        WinTrayPopover popover(state);
        QSignalSpy open(&popover, &WinTrayPopover::openMainWindow);
        popover.showAt(QPoint(400, 400));
        QCOMPARE(listTexts(popover), QStringList{"No calendars yet"});
        QVERIFY(!popover.findChild<QFrame *>("nextEventCard")->isVisible());
        QLineEdit *edit = popover.findChild<QLineEdit *>();
        edit->setText("lunch tomorrow 1pm");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(open.size(), 1);
    }
};

CALENDAR_TEST_MAIN(TrayTest)
#include "tst_tray.moc"
