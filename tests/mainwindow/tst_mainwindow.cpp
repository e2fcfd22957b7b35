#include "mainwindowfixture.h"
#include "taskspanetestdata.h"
#include "storage/storedtext.h"
#include "support/catalogue.h"
#include "support/modalscript.h"
#include "support/testmain.h"

#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "app/calendarlabel.h"
#include "app/fonts.h"
#include "app/paths.h"
#include "app/occurrencesource.h"
#include "app/singleinstance.h"
#include "app/traymanager.h"
#include "app/undostack.h"
#include "dialogs/welcomedialog.h"
#include "app/viewsettings.h"
#include "editors/eventformdialog.h"
#include "editors/managetemplatesdialog.h"
#include "editors/quickadddialog.h"
#include "storage/database.h"
#include "mainwindow/commandpalette.h"
#include "mainwindow/keyboardreference.h"
#include "storage/eventrepository.h"
#include "mainwindow/windowactions.h"
#include "views/minimonthcalendar.h"
#include "views/elidinglabel.h"
#include "views/viewarea.h"
#include "views/monthgridwidget.h"
#include "mainwindow/reminderspane.h"
#include "mainwindow/sidebar.h"
#include "mainwindow/taskspane.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/viewrepository.h"
#include "theme/theme.h"
#include "theme/thememanager.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <algorithm>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMenu>
#include <QRegularExpression>
#include <QMessageBox>
#include <QLabel>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    static bool showActive(MainWindow *window)
    {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }

    static void addGroups(AppState *state, const QStringList &names)
    {
        int order = 10;
        for (const QString &name : names) {
            CalendarView view;
            view.id = QStringLiteral("group-") + name;
            view.name = name;
            view.sortOrder = order++;
            view.createdAt = QDateTime::currentDateTimeUtc();
            view.updatedAt = view.createdAt;
            QVERIFY(state->views->insert(view));
        }
    }

    static void addAccount(AppState *state, const QString &id, AccountKind type, bool enabled,
                           const QString &error)
    {
        Account account;
        account.id = id;
        account.name = id;
        account.type = type;
        account.enabled = enabled;
        account.lastSyncError = error;
        account.createdAt = QDateTime::currentDateTimeUtc();
        account.updatedAt = account.createdAt;
        QVERIFY(state->accounts->insert(account));
    }

    static void addRule(AppState *state, const QString &id, bool enabled)
    {
        FilterRule rule;
        rule.id = id;
        rule.name = id;
        rule.type = QStringLiteral("pattern");
        rule.enabled = enabled;
        rule.conditions = QStringLiteral(R"({"runtimeType":"pattern","titleContains":["zzz"]})");
        rule.createdAt = QDateTime::currentDateTimeUtc();
        rule.updatedAt = rule.createdAt;
        QVERIFY(state->filterRules->insert(rule));
    }

    // The texts of the window's commands, each after the kind of thing that shows it, sorted.
    static QStringList commandTexts(MainWindow *window, QMenu *trayMenu)
    {
        // Menus made anew leave the old ones to be deleted later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList texts;
        const auto addAction = [&texts](const QString &kind, const QAction *action) {
            if (action->isSeparator() || action->text().isEmpty())
                return;
            texts.append(kind + QStringLiteral(": ") + action->text());
            if (!action->toolTip().isEmpty() && action->toolTip() != QString(action->text()).remove(u'&'))
                texts.append(kind + QStringLiteral(" tip: ") + action->toolTip());
            if (!action->statusTip().isEmpty())
                texts.append(kind + QStringLiteral(" status: ") + action->statusTip());
        };
        for (const QAction *action : window->findChildren<QAction *>()) {
            // A line edit's own actions belong to Qt.
            if (qobject_cast<QLineEdit *>(action->parent()))
                continue;
            addAction(action->menu() ? QStringLiteral("menu") : QStringLiteral("action"), action);
        }
        for (const QToolButton *button : window->findChildren<QToolButton *>()) {
            if (!button->text().isEmpty() && !button->defaultAction())
                texts.append(QStringLiteral("button: ") + button->text());
            if (!button->toolTip().isEmpty() && !button->defaultAction())
                texts.append(QStringLiteral("button tip: ") + button->toolTip());
        }
        // Of the window's labels and buttons, those on screen ("shown"); how many rows of a list
        // are on screen may differ between two windows, so these are only checked for English.
        for (const QLabel *label : window->findChildren<QLabel *>()) {
            if (!label->text().isEmpty() && !label->visibleRegion().isEmpty())
                texts.append(QStringLiteral("shown label: ") + label->text());
        }
        for (const QPushButton *button : window->findChildren<QPushButton *>()) {
            if (!button->text().isEmpty() && !button->visibleRegion().isEmpty())
                texts.append(QStringLiteral("shown button: ") + button->text());
        }
        for (const QAction *action : trayMenu->actions())
            addAction(QStringLiteral("tray"), action);
        const QListWidget *palette = window->paletteWidget()->resultList();
        for (int row = 0; row < palette->count(); ++row)
            texts.append(QStringLiteral("palette: ") + palette->item(row)->text());
        texts.append(QStringLiteral("palette input: ") + window->paletteWidget()->inputField()->placeholderText());
        texts.sort();
        return texts;
    }

    // The classes whose texts the window shows: the contexts its catalogue entries are under.
    static QStringList translationContexts(MainWindow *window)
    {
        QStringList contexts = {QStringLiteral("TrayManager")};
        for (const QObject *object : window->findChildren<QObject *>()) {
            for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass()) {
                const QString name = QString::fromLatin1(meta->className());
                if (!contexts.contains(name))
                    contexts.append(name);
            }
        }
        return contexts;
    }

private slots:
    void windowIsBoundedByTheScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("default on a small screen") << QSize(1440, 900) << QRect(0, 0, 1366, 768) << QSize(1366, 708);
        QTest::newRow("fits") << QSize(1000, 600) << QRect(0, 0, 1366, 768) << QSize(1000, 600);
        QTest::newRow("only too tall") << QSize(1000, 740) << QRect(0, 0, 1366, 768) << QSize(1000, 708);
        QTest::newRow("only too wide") << QSize(1500, 600) << QRect(0, 0, 1366, 768) << QSize(1366, 600);
        QTest::newRow("tiny screen") << QSize(800, 600) << QRect(0, 0, 640, 40) << QSize(640, 0);
    }

    void windowIsBoundedByTheScreen()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, available);
        QFETCH(QSize, expected);
        QCOMPARE(MainWindow::boundedSize(size, available), expected);
    }

    // The welcome and About texts name only what the program offers: no account kind it cannot
    // add yet, no filter or group set-up, no comparison with other programs.
    void textsNameOnlyWhatExists()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        QString about;
        ModalScript script;
        script.then([&about] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return false;
            about = box->text();
            box->close();
            return true;
        });
        script.start();
        window->actions()->about->trigger();
        QVERIFY(about.contains(QLatin1String("calendar")));

        QString welcome;
        WelcomeDialog dialog(window);
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            welcome += label->text() + QLatin1Char('\n');
        QVERIFY(welcome.contains(QLatin1String("CalDAV")));

        static const QRegularExpression unbuilt(QStringLiteral("Google|Microsoft|filter|\\bViews?\\b|group|"
                                                               "competitor|killer"),
                                                QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!unbuilt.match(about).hasMatch(), qPrintable(about));
        QVERIFY2(!unbuilt.match(welcome).hasMatch(), qPrintable(welcome));
    }

    void restoredGeometryIsBoundedToo()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        window->resize(5000, 4000);
        window->close();
        window = fixture.reopen();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(window->width() <= available.width());
        QVERIFY(window->height() <= qMax(0, available.height() - 60));
    }

    void emptyStateFollowsCalendars()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        QCOMPARE(window->centralStackWidget()->currentIndex(), 1);
        QVERIFY(window->actions()->newEvent->isEnabled());

        const QList<Calendar> seeded = fixture.state->calendars->getAll();
        QVERIFY(!seeded.isEmpty());
        for (const Calendar &calendar : seeded)
            QVERIFY(fixture.state->calendars->hardDelete(calendar.id));
        QTRY_COMPARE(window->centralStackWidget()->currentIndex(), 0);
        QVERIFY(!window->actions()->newEvent->isEnabled());

        // The empty state offers to add an account: the Calendar Accounts command.
        auto *addAccount = window->centralStackWidget()->widget(0)->findChild<QPushButton *>(
            QStringLiteral("emptyAddAccount"));
        QVERIFY(addAccount);
        QCOMPARE(addAccount->text(), QStringLiteral("Add Account…"));
        QObject::disconnect(window->actions()->calendarAccounts, &QAction::triggered, window, nullptr);
        QSignalSpy accounts(window->actions()->calendarAccounts, &QAction::triggered);
        addAccount->click();
        QCOMPARE(accounts.count(), 1);

        Calendar calendar;
        calendar.id = QStringLiteral("c1");
        calendar.accountId = seeded.first().accountId;
        calendar.name = QStringLiteral("Work");
        calendar.url = QStringLiteral("local://calendar/c1");
        calendar.createdAt = QDateTime::currentDateTimeUtc();
        calendar.updatedAt = calendar.createdAt;
        QVERIFY(fixture.state->calendars->insert(calendar));
        QTRY_COMPARE(window->centralStackWidget()->currentIndex(), 1);
        QVERIFY(window->actions()->newEvent->isEnabled());
    }

    // The empty state's one action looks like the page's main button.
    void emptyStateButtonLooksLikeTheMainAction()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        for (const Calendar &calendar : fixture.state->calendars->getAll())
            QVERIFY(fixture.state->calendars->hardDelete(calendar.id));
        QTRY_COMPARE(window->centralStackWidget()->currentIndex(), 0);
        window->resize(1024, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QWidget *page = window->centralStackWidget()->widget(0);
        auto *button = page->findChild<QPushButton *>(QStringLiteral("emptyAddAccount"));
        QVERIFY(button);
        QVERIFY(!button->icon().isNull());
        QVERIFY(button->isDefault());
        QVERIFY(button->minimumWidth() >= 200);
        QVERIFY(button->minimumHeight() >= 36);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);

        // Title, body and button stand one below the other, the body whole and well clear of the button.
        QList<QLabel *> labels;
        for (QLabel *label : page->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                labels.append(label);
        QCOMPARE(labels.size(), 2);
        std::sort(labels.begin(), labels.end(), [](QLabel *a, QLabel *b) { return a->y() < b->y(); });
        QLabel *title = labels.at(0);
        QLabel *body = labels.at(1);
        QVERIFY2(body->y() >= title->geometry().bottom(), "the body runs under the title");
        QVERIFY2(body->height() >= body->heightForWidth(body->width()), "the body loses its last line");
        QVERIFY(button->y() - body->geometry().bottom() - 1 >= 28);
    }

    // The columns' first widths follow the window's: 360 and 320 from 1440 px on; a narrower
    // window shrinks both, so the views keep their share, down to the columns' minimums. A stored
    // layout wins over both.
    void initialColumnWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("restored");
        for (const int width : {1024, 1366, 1440, 1920})
            QTest::addRow("%d", width) << width << false;
        QTest::newRow("1024 restored") << 1024 << true;
        QTest::newRow("1366 restored") << 1366 << true;
    }

    void initialColumnWidths()
    {
        QFETCH(int, width);
        QFETCH(bool, restored);
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        if (restored) {
            window->resize(1440, 900);
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            window->mainSplitterWidget()->setSizes({250, 890, 290});
            window->close();
            window = fixture.reopen();
        }
        window->resize(width, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QList<int> sizes = window->mainSplitterWidget()->sizes();
        QCOMPARE(sizes.size(), 3);
        if (restored) {
            QCOMPARE(sizes.at(0), 250);
            QCOMPARE(sizes.at(2), 290);
            return;
        }
        const auto minimumWidth = [](const QWidget *widget) {
            return widget->minimumSizeHint().expandedTo(widget->minimumSize()).width();
        };
        const int sidebarMinimum = minimumWidth(window->sidebarWidget());
        const int rightMinimum = minimumWidth(window->rightSplitterWidget());
        const QString shown = QStringLiteral("%1 | %2 | %3").arg(sizes.at(0)).arg(sizes.at(1)).arg(sizes.at(2));
        QVERIFY2(sizes.at(0) <= std::max(360, sidebarMinimum) && sizes.at(2) <= std::max(320, rightMinimum),
                 qPrintable(shown));
        if (width >= 1440) {
            QCOMPARE(sizes.at(0), 360);
            QCOMPARE(sizes.at(2), 320);
        }
        // The views keep the share they have at 1440 px (760 of 1440), unless the columns are
        // already at their narrowest.
        const bool columnsAtMinimum = sizes.at(0) == sidebarMinimum && sizes.at(2) == rightMinimum;
        QVERIFY2(columnsAtMinimum || sizes.at(1) >= 760 * width / 1440 - 8, qPrintable(shown));
        QVERIFY2(sizes.at(1) >= width / 2, qPrintable(shown));
    }

    // On a laptop the right column's reminders pane starts tall enough to show its empty state
    // whole, however many tasks the pane above holds; with reminders of its own it takes its
    // share of the column.
    void rightColumnShowsTheRemindersEmptyState_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("reminders");
        QTest::newRow("en, no reminders") << "en" << 0;
        QTest::newRow("de, no reminders") << "de" << 0;
        QTest::newRow("en, twelve reminders") << "en" << 12;
    }

    void rightColumnShowsTheRemindersEmptyState()
    {
        QFETCH(QString, language);
        QFETCH(int, reminders);
        const CatalogueScope catalogue(language);
        QVERIFY(catalogue.ready());
        // The application's own fonts and style sheet: the test's default font is smaller.
        const QFont font = QApplication::font();
        const QString testIconFamily = Theme::iconFontFamily();
        const QString iconFamily = registerEmbeddedFonts();
        if (!iconFamily.isEmpty())
            Theme::setIconFontFamily(iconFamily);
        QApplication::setFont(applicationUiFont(Theme::fontBody()));
        qApp->setStyleSheet(Theme::stylesheet());
        const auto restoreLook = qScopeGuard([font, testIconFamily] {
            qApp->setStyleSheet(QString());
            QApplication::setFont(font);
            Theme::setIconFontFamily(testIconFamily);
            QFontDatabase::removeAllApplicationFonts();
        });
        // With the task form at hand each pane has its "+ New" button below the list, as in the
        // application.
        formsPort().newTask = [](const QString &) {};
        const auto restoreForms = qScopeGuard([] { formsPort().newTask = nullptr; });
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        for (int i = 0; i < 12; ++i)
            QVERIFY(fixture.state->tasks->insert(makeTask(QStringLiteral("task %1").arg(i))));
        for (int i = 0; i < reminders; ++i)
            QVERIFY(fixture.state->tasks->insert(makeReminder(QStringLiteral("reminder %1").arg(i))));
        auto *tasks = qobject_cast<TasksPane *>(window->tasksPaneWidget());
        auto *pane = qobject_cast<RemindersPane *>(window->remindersPaneWidget());
        QVERIFY(tasks && pane);
        tasks->reload();
        pane->reload();
        window->resize(1366, 708);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();
        const int column = window->rightSplitterWidget()->height();
        const QString heights = QStringLiteral("tasks %1, reminders %2 of %3").arg(tasks->height()).arg(pane->height()).arg(column);
        if (reminders == 0) {
            QTRY_VERIFY(pane->emptyStateWidget()->isVisible());
            QWidget *viewport = pane->emptyStateWidget()->parentWidget();
            for (const QLabel *label : pane->emptyStateWidget()->findChildren<QLabel *>()) {
                const QRect shown(label->mapTo(viewport, QPoint(0, 0)), label->size());
                QVERIFY2(viewport->rect().contains(shown),
                         qPrintable(QStringLiteral("\"%1\" at %2..%3 in %4 px; %5").arg(label->text()).arg(shown.top())
                                        .arg(shown.bottom()).arg(viewport->height()).arg(heights)));
            }
        } else {
            QVERIFY2(pane->height() >= column / 2 - 8, qPrintable(heights));
        }
        // The tasks keep at least half of the column.
        QVERIFY2(tasks->height() >= column / 2 - 8, qPrintable(heights));
    }

    // On a 1366 x 768 laptop with a panel the window still fits, and at its smallest every part
    // keeps a usable size: the sidebar's mini month and the month grid's last column included.
    // A larger font still fits: 1024 px at 125 %, a 1366 px screen at 200 %, in every view mode.
    void fitsALaptopScreen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("fontScale");
        QTest::addColumn<int>("width");
        QTest::newRow("en") << "en" << 100 << 1024;
        QTest::newRow("de") << "de" << 100 << 1024;
        QTest::newRow("en 125 %") << "en" << 125 << 1024;
        QTest::newRow("de 125 %") << "de" << 125 << 1024;
        QTest::newRow("en 200 %") << "en" << 200 << 1366;
        QTest::newRow("de 200 %") << "de" << 200 << 1366;
    }

    void fitsALaptopScreen()
    {
        QFETCH(QString, language);
        QFETCH(int, fontScale);
        QFETCH(int, width);
        const CatalogueScope catalogue(language);
        QVERIFY(catalogue.ready());
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        fixture.state->theme->setFontScale(fontScale, false);
        const auto restoreScale = qScopeGuard([&fixture] { fixture.state->theme->setFontScale(100, false); });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        for (const ViewMode mode : ViewArea::modes) {
            fixture.state->navigation->setViewMode(mode);
            QCoreApplication::processEvents();
            const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
            QVERIFY2(minimum.width() <= width && minimum.height() <= 700,
                     qPrintable(QStringLiteral("%1: %2 x %3").arg(viewModeText(mode)).arg(minimum.width())
                                    .arg(minimum.height())));
        }
        fixture.state->navigation->setViewMode(ViewMode::Month);

        window->resize(width, 700);
        QTRY_COMPARE(window->size(), QSize(width, 700));
        QCoreApplication::processEvents();
        QVERIFY2(window->sidebarWidget()->width() >= 220, qPrintable(QString::number(window->sidebarWidget()->width())));
        auto *grid = window->findChild<MonthGridWidget *>();
        QVERIFY(grid && grid->isVisible());
        QWidget *view = window->centralStackWidget();
        const QRect gridInView(grid->mapTo(view, QPoint(0, 0)), grid->size());
        QVERIFY2(view->rect().contains(gridInView),
                 qPrintable(QStringLiteral("grid %1..%2 in %3").arg(gridInView.left()).arg(gridInView.right())
                                .arg(view->width())));
        // The view-mode buttons show their whole words; the mini month's numbers stand apart.
        for (const char *mode : {"day", "days", "week", "grid", "month", "year"}) {
            auto *button = window->findChild<QToolButton *>(QLatin1String(mode) + QStringLiteral("Button"));
            QVERIFY2(button && button->isVisible(), mode);
            const int textWidth = button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&')));
            QVERIFY2(button->contentsRect().width() >= textWidth,
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(button->text()).arg(button->contentsRect().width()).arg(textWidth)));
        }
        // Every label shows its whole text: as wide as its text, or wrapped and as tall as the
        // lines need, and not cut by the side of a scrolling pane. (The sidebar agenda's rows are
        // left to the agenda's own tests.)
        const QWidget *agenda = window->sidebarWidget()->agenda;
        for (const QLabel *label : window->findChildren<QLabel *>()) {
            if (!label->isVisible() || label->text().isEmpty() || agenda->isAncestorOf(label))
                continue;
            const QString shown = QStringLiteral("%1: %2 x %3").arg(label->text()).arg(label->width()).arg(label->height());
            if (label->wordWrap())
                QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(shown));
            else
                QVERIFY2(label->width() >= label->minimumSizeHint().width(), qPrintable(shown));
            for (QWidget *ancestor = label->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
                if (auto *scroll = qobject_cast<QAbstractScrollArea *>(ancestor)) {
                    QVERIFY2(label->mapTo(scroll->viewport(), QPoint(label->width(), 0)).x() <= scroll->viewport()->width(),
                             qPrintable(shown));
                    break;
                }
            }
        }
        // The mini month fits a large font to its columns, but never draws its numbers smaller
        // than at 100 %.
        auto *miniMonth = window->findChild<MiniMonthCalendar *>();
        QVERIFY(miniMonth);
        const QFont drawn = miniMonth->dayNumberFont();
        QVERIFY(drawn.pointSizeF() * fontScale >= miniMonth->font().pointSizeF() * 100);
        const QFontMetrics digits(drawn);
        QVERIFY(miniMonth->cellRect(0, 0).width() >= digits.horizontalAdvance(QStringLiteral("30")) + digits.averageCharWidth());
        const QFontMetrics title(miniMonth->titleFont());
        QVERIFY2(title.horizontalAdvance(miniMonth->titleText()) <= miniMonth->width() - 8,
                 qPrintable(QStringLiteral("%1 in %2").arg(title.horizontalAdvance(miniMonth->titleText())).arg(miniMonth->width())));
    }

    // The tray menu's New Event is the window's own action: it opens the event form as the File
    // menu does, and it is off while there is no calendar to put an event in.
    void trayMenuOpensTheEventForm()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        TrayManager tray(fixture.state, window);
        const std::unique_ptr<QMenu> menu = tray.makeContextMenu();
        QAction *newEvent = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text() == QStringLiteral("&New Event…"))
                newEvent = action;
        }
        QCOMPARE(newEvent, window->actions()->newEvent);

        ModalScript script;
        script.then([] {
            auto *form = ModalScript::modal<EventFormDialog>();
            if (!form)
                return false;
            form->reject();
            return true;
        });
        script.start();
        newEvent->trigger();
        QVERIFY(script.finished());

        for (const Calendar &calendar : fixture.state->calendars->getAll())
            QVERIFY(fixture.state->calendars->hardDelete(calendar.id));
        QTRY_VERIFY(!newEvent->isEnabled());
    }

    // After a language change every command the window offers reads as in a window opened in the
    // new language: the menus and their entries, the view switcher and its menus, the window's
    // shortcuts, the tray menu and the palette's commands, and so do the labels and buttons it
    // shows. None keeps a text the catalogue translates.
    void everyCommandIsRetranslatedAfterALanguageChange()
    {
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(":/i18n/calendar_de.qm")));
        const auto removeGerman = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });

        QStringList english;
        QStringList retranslated;
        QStringList contexts;
        {
            WindowFixture fixture;
            MainWindow *window = fixture.open();
            window->show();
            TrayManager tray(nullptr, nullptr, nullptr, {}, window);
            const std::unique_ptr<QMenu> trayMenu = tray.makeContextMenu();
            window->actions()->commandPalette->trigger();
            QVERIFY(window->paletteWidget());
            english = commandTexts(window, trayMenu.get());

            QCoreApplication::installTranslator(&german);
            QCoreApplication::processEvents();
            retranslated = commandTexts(window, trayMenu.get());
            contexts = translationContexts(window);
        }
        QStringList opened;
        {
            WindowFixture fixture;
            MainWindow *window = fixture.open();
            window->show();
            TrayManager tray(nullptr, nullptr, nullptr, {}, window);
            const std::unique_ptr<QMenu> trayMenu = tray.makeContextMenu();
            window->actions()->commandPalette->trigger();
            QVERIFY(window->paletteWidget());
            opened = commandTexts(window, trayMenu.get());
        }

        QVERIFY(retranslated.contains(QStringLiteral("menu: &Datei")));
        QVERIFY(retranslated.contains(QStringLiteral("menu: E&xtras")));
        QStringList missing;
        QStringList stale;
        const auto isShownText = [](const QString &text) { return text.startsWith(QLatin1String("shown ")); };
        QStringList expected = opened;
        expected.removeIf(isShownText);
        for (const QString &text : std::as_const(retranslated)) {
            if (!isShownText(text) && !expected.removeOne(text))
                stale.append(text);
        }
        missing = expected;
        // The message of a failed check is cut short: every difference is logged on its own line.
        for (const QString &text : std::as_const(stale))
            qWarning("kept: %s", qPrintable(text));
        for (const QString &text : std::as_const(missing))
            qWarning("expected: %s", qPrintable(text));
        QVERIFY2(stale.isEmpty() && missing.isEmpty(),
                 qPrintable(QStringLiteral("%1 texts kept, %2 expected").arg(stale.size()).arg(missing.size())));

        QStringList untranslated;
        for (const QString &entry : std::as_const(retranslated)) {
            const QString text = entry.section(QStringLiteral(": "), 1);
            if (!english.contains(entry))
                continue;
            for (const QString &context : std::as_const(contexts)) {
                const QString translation = german.translate(context.toUtf8().constData(), text.toUtf8().constData());
                if (!translation.isEmpty() && translation != text) {
                    untranslated.append(entry);
                    break;
                }
            }
        }
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(u'|')));
    }

    void paneTogglesSurviveARestart()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        QVERIFY(showActive(window));
        QVERIFY(window->rightSplitterWidget()->isVisible());

        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(window->rightSplitterWidget()->isVisible());
        QTest::keyClick(window, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!window->rightSplitterWidget()->isVisible());
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!window->sidebarWidget()->isVisible());
        QTest::keyClick(window, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(window->rightSplitterWidget()->isVisible());
        QVERIFY(window->remindersPaneWidget()->isVisible());
        QVERIFY(!window->tasksPaneWidget()->isVisible());
        window->close();

        window = fixture.reopen();
        QVERIFY(showActive(window));
        QVERIFY(!window->sidebarWidget()->isVisible());
        QVERIFY(!window->tasksPaneWidget()->isVisible());
        QVERIFY(window->remindersPaneWidget()->isVisible());
        QVERIFY(!window->actions()->toggleSidebar->isChecked());
        QVERIFY(!window->actions()->toggleTasksPane->isChecked());
        QVERIFY(window->actions()->toggleRemindersPane->isChecked());
        QSplitter probe;
        for (int i = 0; i < 3; ++i)
            probe.addWidget(new QWidget);
        QVERIFY(probe.restoreState(QByteArray::fromBase64(
            fixture.state->preferences->get(QStringLiteral("ui/window/splitter"), QString()).toLatin1())));
    }

    void closeToTray_data()
    {
        QTest::addColumn<bool>("closeToTray");
        QTest::addColumn<bool>("trayVisible");
        QTest::addColumn<bool>("quitting");
        QTest::addColumn<bool>("hides");
        QTest::newRow("tray, setting on") << true << true << false << true;
        QTest::newRow("setting off") << false << true << false << false;
        QTest::newRow("tray hidden") << true << false << false << false;
        QTest::newRow("quitting") << true << true << true << false;
    }

    void closeToTray()
    {
        QFETCH(bool, closeToTray);
        QFETCH(bool, trayVisible);
        QFETCH(bool, quitting);
        QFETCH(bool, hides);
        WindowFixture fixture;
        fixture.trayVisible = trayVisible;
        MainWindow *window = fixture.open();
        fixture.state->preferences->setBool(QStringLiteral("ui/closeToTray"), closeToTray);
        window->show();
        if (quitting)
            window->quitApplication();
        else
            QVERIFY(window->close() != hides);
        QVERIFY(!window->isVisible());
        QCOMPARE(fixture.balloons.size(), hides ? 1 : 0);
        QVERIFY(!fixture.state->preferences->get(QStringLiteral("ui/window/geometry"), QString()).isEmpty());
        if (!hides)
            return;
        // The balloon comes once per data folder, also across restarts.
        window->show();
        window->close();
        window = fixture.reopen();
        window->show();
        QVERIFY(!window->close());
        QCOMPARE(fixture.balloons.size(), 1);
    }

    void mouseHistoryButtonsWorkInEveryWindow()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        window->show();
        AppState *state = fixture.state;
        const QDate first(2026, 3, 1);
        state->navigation->setCurrentDate(first);
        state->navigation->setCurrentDate(first.addDays(7));
        state->navigation->setCurrentDate(first.addDays(14));

        QDialog dialog;
        dialog.show();
        QWidget detached;
        detached.show();
        QSignalSpy seen(window, &QObject::destroyed);
        const auto press = [](QWidget *target, Qt::MouseButton button) {
            QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), button,
                              button, Qt::NoModifier);
            return QCoreApplication::sendEvent(target, &event);
        };
        press(window->centralStackWidget(), Qt::BackButton);
        QCOMPARE(state->navigation->currentDate(), first.addDays(7));
        press(&dialog, Qt::BackButton);
        QCOMPARE(state->navigation->currentDate(), first);
        press(&detached, Qt::ForwardButton);
        QCOMPARE(state->navigation->currentDate(), first.addDays(7));
        // Other buttons pass through.
        press(&detached, Qt::LeftButton);
        QCOMPARE(state->navigation->currentDate(), first.addDays(7));
    }

    void calendarGroupKeys_data()
    {
        QTest::addColumn<QString>("active");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected"); // empty: unchanged
        QTest::newRow("Ctrl+1") << "group-B" << int(Qt::Key_1) << "group-A";
        QTest::newRow("Ctrl+3") << "group-A" << int(Qt::Key_3) << "group-C";
        QTest::newRow("Ctrl+4 beyond") << "group-B" << int(Qt::Key_4) << "";
        QTest::newRow("] from last wraps") << "group-C" << int(Qt::Key_BracketRight) << "group-A";
        QTest::newRow("[ from last") << "group-C" << int(Qt::Key_BracketLeft) << "group-B";
        QTest::newRow("] with active missing") << "gone" << int(Qt::Key_BracketRight) << "group-B";
        QTest::newRow("[ with active missing") << "gone" << int(Qt::Key_BracketLeft) << "group-C";
    }

    void calendarGroupKeys()
    {
        QFETCH(QString, active);
        QFETCH(int, key);
        QFETCH(QString, expected);
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        // Only the three groups of the test.
        for (const CalendarView &view : state->views->getAll())
            QVERIFY(state->views->remove(view.id));
        addGroups(state, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        state->activeGroup->setActiveViewId(active);
        QVERIFY(showActive(window));
        QTest::keyClick(window, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(state->activeGroup->activeViewId(), expected.isEmpty() ? active : expected);
    }

    // The views' keys are window actions: they act on the navigation and the shown view.
    void viewKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<ViewMode>("startMode");
        QTest::addColumn<ViewMode>("expectedMode");
        QTest::addColumn<QDate>("expectedDate");
        QTest::addColumn<int>("expectedHorizon");

        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
        const QDate d(2026, 1, 31);
        const ViewMode day = ViewMode::Day, days = ViewMode::Days, week = ViewMode::Week, grid = ViewMode::Grid,
                       month = ViewMode::Month, year = ViewMode::Year;
        QTest::newRow("J in week mode") << int(Qt::Key_J) << none << week << week << d.addDays(7) << 7;
        QTest::newRow("K in day mode") << int(Qt::Key_K) << none << day << day << d.addDays(-1) << 7;
        QTest::newRow("H in month mode") << int(Qt::Key_H) << none << month << month << d.addDays(-7) << 7;
        QTest::newRow("L in year mode") << int(Qt::Key_L) << none << year << year << d.addDays(7) << 7;
        QTest::newRow("Shift+J in day mode") << int(Qt::Key_J) << shift << day << day << QDate(2026, 2, 28) << 7;
        QTest::newRow("Shift+K in week mode") << int(Qt::Key_K) << shift << week << week << QDate(2025, 12, 31) << 7;
        QTest::newRow("T") << int(Qt::Key_T) << none << month << month << QDate::currentDate() << 7;
        QTest::newRow("1") << int(Qt::Key_1) << none << week << day << d << 7;
        QTest::newRow("2") << int(Qt::Key_2) << none << week << days << d << 7;
        QTest::newRow("3") << int(Qt::Key_3) << none << day << week << d << 7;
        QTest::newRow("4") << int(Qt::Key_4) << none << week << grid << d << 7;
        QTest::newRow("5") << int(Qt::Key_5) << none << week << month << d << 7;
        QTest::newRow("6") << int(Qt::Key_6) << none << week << year << d << 7;
        QTest::newRow("Ctrl+Shift+1") << int(Qt::Key_1) << ctrlShift << week << days << d << 3;
        QTest::newRow("Ctrl+Shift+4") << int(Qt::Key_4) << ctrlShift << month << days << d << 10;
        QTest::newRow("Ctrl+Shift+5") << int(Qt::Key_5) << ctrlShift << days << days << d << 14;
    }

    void viewKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(ViewMode, startMode);
        QFETCH(ViewMode, expectedMode);
        QFETCH(QDate, expectedDate);
        QFETCH(int, expectedHorizon);
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        state->navigation->navigateTo(startMode, QDate(2026, 1, 31));
        state->navigation->setWeekHorizon(7);
        QVERIFY(showActive(window));
        QTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(state->navigation->viewMode(), expectedMode);
        QCOMPARE(window->viewAreaWidget()->mode(), expectedMode);
        QCOMPARE(state->navigation->currentDate(), expectedDate);
        QCOMPARE(state->navigation->weekHorizon(), expectedHorizon);
    }

    // "Today" is one action, whether its key, its palette command or a trigger runs it; the
    // palette's view commands run the keys' actions too.
    void paletteRunsTheWindowsActions()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        QVERIFY(showActive(window));
        WindowActions *actions = window->actions();
        QSignalSpy today(actions->goToday, &QAction::triggered);
        QSignalSpy month(actions->viewModes.at(4), &QAction::triggered);
        QSignalSpy tenDays(actions->horizons.at(3), &QAction::triggered);
        QTest::keyClick(window, Qt::Key_T);
        QCOMPARE(today.count(), 1);
        const auto run = [window](const QString &text) {
            window->actions()->commandPalette->trigger();
            QTest::keyClicks(window->paletteWidget()->inputField(), text);
            QTest::keyClick(window->paletteWidget()->inputField(), Qt::Key_Return);
        };
        run(QStringLiteral("today"));
        QCOMPARE(today.count(), 2);
        run(QStringLiteral("month"));
        run(QStringLiteral("view month"));
        QCOMPARE(month.count(), 2);
        run(QStringLiteral("10day"));
        QCOMPARE(tenDays.count(), 1);
        QCOMPARE(fixture.state->navigation->weekHorizon(), 10);
    }

    // The reference lists every key the window's actions hold, each once, and no other; the
    // help key opens it.
    void keyboardReferenceListsTheWindowsKeys()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        window->setSyncDriver({[] {}, [] {}});
        const QList<KeyboardHelpSection> sections = keyboardReference(*window->actions());
        QHash<QString, int> listed;
        for (const KeyboardHelpSection &section : sections) {
            for (const KeyboardHelpRow &row : section.rows) {
                QVERIFY2(!row.keys.isEmpty() && !row.description.isEmpty(), qPrintable(row.description));
                for (const QKeySequence &keys : row.sequences)
                    ++listed[keys.toString()];
            }
        }
        QSet<QString> held;
        for (const QAction *action : window->actions()->findChildren<QAction *>()) {
            if (!action->isVisible())
                continue;
            for (const QKeySequence &keys : action->shortcuts())
                held.insert(keys.toString());
        }
        for (auto it = listed.cbegin(); it != listed.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
        QCOMPARE(QSet<QString>(listed.keyBegin(), listed.keyEnd()), held);
        for (const char *key : {"T", "J", "Shift+K", "6", "Ctrl+Shift+5", "Ctrl+9", "Ctrl+,", "Ctrl+F", "F3", "/", "F1",
                                "Ctrl+R", "Ctrl+K"})
            QVERIFY2(held.contains(QString::fromLatin1(key)), key);
        QCOMPARE(sections.size(), 3);

        QVERIFY(showActive(window));
        bool opened = false;
        ModalScript script;
        script.then([&opened] {
            auto *help = ModalScript::modal<KeyboardHelpDialog>();
            if (!help)
                return false;
            opened = help->sections().size() == 5;
            help->accept();
            return true;
        });
        script.start();
        QTest::keyClick(window, Qt::Key_F1);
        QVERIFY(opened);
    }

    void densityFollowsTheViewMode()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        state->navigation->setViewMode(ViewMode::Day);
        state->viewSettings->setDensity(ViewMode::Day, QStringLiteral("compact"));
        state->navigation->setViewMode(ViewMode::Month);
        QAction *density = window->actions()->compactDensity;
        QVERIFY(!density->isChecked());
        state->navigation->setViewMode(ViewMode::Day);
        QVERIFY(density->isChecked());

        // Following the mode writes nothing.
        QSignalSpy densityWrites(state->viewSettings, &ViewSettings::densityChanged);
        state->navigation->setViewMode(ViewMode::Month);
        QVERIFY(!density->isChecked());
        QCOMPARE(densityWrites.size(), 0);

        QVERIFY(showActive(window));
        QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(density->isChecked());
        QCOMPARE(densityWrites.size(), 1);
        QVERIFY(state->viewSettings->isCompact(ViewMode::Month));
        QVERIFY(state->viewSettings->isCompact(ViewMode::Day));
        QVERIFY(!state->viewSettings->isCompact(ViewMode::Week));
    }

    // A saved event whose calendar the active group leaves out is named in the status bar, so
    // it does not seem lost; one the group shows says nothing.
    void saveOutsideTheGroupSaysWhere_data()
    {
        QTest::addColumn<bool>("groupHidesIt");
        QTest::newRow("group hides the calendar") << true;
        QTest::newRow("group shows the calendar") << false;
    }

    void saveOutsideTheGroupSaysWhere()
    {
        QFETCH(bool, groupHidesIt);
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        QVERIFY(!state->calendars->getAll().isEmpty());
        if (groupHidesIt) {
            CalendarView group;
            group.id = QStringLiteral("group-other");
            group.name = QStringLiteral("Other");
            group.calendarIds = QStringLiteral("[\"someone-else\"]");
            group.createdAt = group.updatedAt = QDateTime::currentDateTimeUtc();
            QVERIFY(state->views->insert(group));
            state->activeGroup->setActiveViewId(group.id);
        }

        QString calendarName;
        ModalScript script;
        script.then([&calendarName, state] {
            auto *form = ModalScript::modal<EventFormDialog>();
            if (!form)
                return false;
            form->findChild<QLineEdit *>(QStringLiteral("titleEdit"))->setText(QStringLiteral("Dentist"));
            const QString calendarId =
                form->findChild<QComboBox *>(QStringLiteral("calendarCombo"))->currentData().toString();
            calendarName = state->calendars->getById(calendarId)->name;
            form->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            return true;
        });
        script.start();
        window->openNewEventDialog();
        QVERIFY(script.finished());
        QVERIFY(!calendarName.isEmpty());
        const QString expected = groupHidesIt
            ? QStringLiteral("\"Dentist\" was saved to %1, which the current calendar group hides.").arg(calendarName)
            : QString();
        QCOMPARE(window->statusBar()->currentMessage(), expected);
    }

    void undoKeyShowsTheSummary()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        QVERIFY(showActive(window));
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(window->statusBar()->currentMessage().isEmpty());

        int undone = 0;
        fixture.state->undoStack->push({QStringLiteral("Deleted \"Lunch\""), [&undone] { ++undone; }});
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(undone, 1);
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Undid: Deleted \"Lunch\""));
    }

    void oneRequestOneSync()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        QAction *syncNow = window->actions()->syncNow;
        QAction *force = window->actions()->forceFullSync;
        QVERIFY(!syncNow->isVisible());
        QVERIFY(!force->isVisible());
        emit fixture.state->syncNowRequested(); // no driver: nothing to call, nothing breaks

        int full = 0;
        int forced = 0;
        window->setSyncDriver({[&full] { ++full; }, [&forced] { ++forced; }});
        QVERIFY(syncNow->isVisible());
        emit fixture.state->syncNowRequested();
        QCOMPARE(full, 1);
        syncNow->trigger(); // the tray's request
        QCOMPARE(full, 2);
        QVERIFY(showActive(window));
        QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(full, 3);

        fixture.answers = {QMessageBox::Cancel};
        QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(fixture.questions, QStringList{QStringLiteral("Force full sync?")});
        QCOMPARE(forced, 0);
        fixture.answers = {QMessageBox::Yes};
        force->trigger();
        QCOMPARE(forced, 1);
        QCOMPARE(full, 3);
    }

    void accountPill_data()
    {
        // type:enabled:error as stored ("Password missing" and "Sign in required" read as states)
        QTest::addColumn<QStringList>("accounts");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("text");
        const QString missing = QStringLiteral("Password missing");
        QTest::newRow("disabled google") << QStringList{"google:0:"} << false << "";
        QTest::newRow("google and caldav")
            << QStringList{"google:1:", "caldav:1:" + missing} << true << "2 account(s) need attention";
        QTest::newRow("two microsoft") << QStringList{"microsoft:1:", "microsoft:1:Sign in required"} << true
                                       << "2 account(s) need sign-in";
        QTest::newRow("zoho password") << QStringList{"zoho:1:" + missing} << true << "1 account(s) need password";
        // Signed in: the token store holds a refresh token, as the accounts dialog reads it.
        QTest::newRow("google signed in") << QStringList{"google:1::tokens"} << false << "";
        QTest::newRow("google signed in, microsoft not")
            << QStringList{"google:1::tokens", "microsoft:1:"} << true << "1 account(s) need sign-in";
        QTest::newRow("other error, webcal")
            << QStringList{"caldav:1:Timed out", "webcal:1:" + missing} << false << "";
    }

    void accountPill()
    {
        QFETCH(QStringList, accounts);
        QFETCH(bool, visible);
        QFETCH(QString, text);
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        const auto vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([vault](const QString &serviceId) {
            return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
        });
        const auto realStore = qScopeGuard([] { VelAccount::CredentialManagerTokenStore::setFactoryForTesting({}); });
        int n = 0;
        for (const QString &spec : accounts) {
            const QStringList parts = spec.split(QLatin1Char(':'));
            const QString id = QStringLiteral("a%1").arg(n++);
            addAccount(fixture.state, id, accountKindFromText(parts.at(0)), parts.at(1) == QLatin1String("1"),
                       parts.at(2));
            if (parts.size() > 3 && parts.at(3) == u"tokens") {
                const auto store = VelAccount::CredentialManagerTokenStore::make(applicationId());
                QVERIFY(store->save(parts.at(0) + QStringLiteral("-tokens-") + id,
                                    QStringLiteral(R"({"access_token":"a","refresh_token":"r","expires_at":""})")));
            }
        }
        // The sign-ins are read off the GUI thread; the pill shows the last read once it arrives.
        window->refreshAccountPill();
        QTRY_COMPARE(!window->accountPillButton()->isHidden(), visible);
        if (visible)
            QTRY_COMPARE(window->accountPillButton()->text(), text);
        QTest::qWait(50);
        QCOMPARE(!window->accountPillButton()->isHidden(), visible);
    }

    void accountPillKeepsItsCountAfterALanguageChange()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        addAccount(fixture.state, QStringLiteral("nas"), AccountKind::CalDav, true, QStringLiteral("Password missing"));
        QTRY_VERIFY(!window->accountPillButton()->isHidden());
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(":/i18n/calendar_de.qm")));
        QCoreApplication::installTranslator(&german);
        QCoreApplication::processEvents();
        const QString text = window->accountPillButton()->text();
        QCoreApplication::removeTranslator(&german);
        QCoreApplication::processEvents();
        QVERIFY(!window->accountPillButton()->isHidden());
        QVERIFY2(text.startsWith(QLatin1Char('1')), qPrintable(text));
        QVERIFY2(text != QStringLiteral("1 account(s) need password"), qPrintable(text));
    }

    void filterPill_data()
    {
        QTest::addColumn<QList<bool>>("rules");
        QTest::addColumn<int>("hidden");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("firstItem");
        QTest::newRow("none") << QList<bool>{} << 0 << "No filters" << "";
        QTest::newRow("three off") << QList<bool>{false, false, false} << 5 << "0 filter(s) applied"
                                   << "Enable all filters";
        QTest::newRow("three on, 5 hidden") << QList<bool>{true, true, true} << 5
                                            << QString::fromUtf8("3 filter(s) applied · 5 hidden")
                                            << "Disable all filters";
        QTest::newRow("mixed, none hidden") << QList<bool>{true, false} << 0 << "1 filter(s) applied"
                                            << "Enable all filters";
    }

    void filterPill()
    {
        QFETCH(QList<bool>, rules);
        QFETCH(int, hidden);
        QFETCH(QString, text);
        QFETCH(QString, firstItem);
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        for (int i = 0; i < rules.size(); ++i)
            addRule(fixture.state, QStringLiteral("Rule & %1").arg(i), rules.at(i));
        // Events the enabled rules hide, in the shown week.
        QSignalSpy changes(fixture.state->occurrences, &OccurrenceSource::changed);
        for (int i = 0; i < hidden; ++i) {
            Event event;
            event.id = event.uid = QStringLiteral("zzz-%1").arg(i);
            event.calendarId = QStringLiteral("velmora-personal-default");
            event.title = QStringLiteral("zzz %1").arg(i);
            event.startTime = QDateTime(fixture.state->navigation->currentDate(), QTime(9, 0)).toUTC();
            event.endTime = event.startTime.addSecs(3600);
            QVERIFY(fixture.state->events->insert(event));
        }
        if (hidden > 0)
            QVERIFY(changes.wait());
        QToolButton *pill = window->filterPillButton();
        QCOMPARE(pill->text(), text);
        const QList<QAction *> items = pill->menu()->actions();
        if (firstItem.isEmpty()) {
            QCOMPARE(items.size(), 1);
            QCOMPARE(items.first()->text(), QStringLiteral("Add Filter…"));
            return;
        }
        QCOMPARE(items.first()->text(), firstItem);
        QCOMPARE(items.at(items.size() - 2)->text(), QStringLiteral("Add Filter…"));
        QCOMPARE(items.last()->text(), QStringLiteral("Manage Filters…"));
        QCOMPARE(items.at(2)->text(), QStringLiteral("Rule && 0"));

        // Switching all of them is one write and one notice.
        QSignalSpy notices(fixture.state->filterRules, &FilterRuleRepository::filterRulesChanged);
        items.first()->trigger();
        QCOMPARE(notices.size(), 1);
        const bool enabled = firstItem == QLatin1String("Enable all filters");
        for (const FilterRule &rule : fixture.state->filterRules->getAll())
            QCOMPARE(rule.enabled, enabled);
        QCOMPARE(pill->menu()->actions().first()->text(),
                 enabled ? QStringLiteral("Disable all filters") : QStringLiteral("Enable all filters"));
    }

    // The Tools menu and the filter pill open the filter and group forms; a group added through
    // the forms port becomes the active one.
    void filterAndGroupForms()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        QStringList tools;
        for (QAction *action : window->menuBar()->actions()) {
            if (action->text() == QStringLiteral("&Tools")) {
                for (QAction *entry : action->menu()->actions())
                    tools.append(entry->text());
            }
        }
        QCOMPARE(tools.mid(0, 3), (QStringList{"Add &Filter…", "Add Calendar &Group…", "Manage Calendar Gr&oups…"}));

        ModalScript newRule;
        newRule.then([] {
            auto *form = ModalScript::modal<QDialog>();
            if (!form || form->windowTitle() != QStringLiteral("Add Filter"))
                return false;
            form->findChild<QLineEdit *>(QStringLiteral("filterName"))->setText(QStringLiteral("Standups"));
            form->findChild<QLineEdit *>(QStringLiteral("filterPhrases"))->setText(QStringLiteral("standup"));
            return ModalScript::click(form, QStringLiteral("Create filter"));
        });
        newRule.start();
        window->filterPillButton()->menu()->actions().constFirst()->trigger();
        QVERIFY(newRule.finished());
        QCOMPARE(fixture.state->filterRules->getAll().size(), 1);
        QCOMPARE(window->filterPillButton()->menu()->actions().constLast()->text(), QStringLiteral("Manage Filters…"));

        ModalScript newGroup;
        newGroup.then([] {
            auto *form = ModalScript::modal<QDialog>();
            if (!form || form->windowTitle() != QStringLiteral("Add Calendar Group"))
                return false;
            form->findChild<QLineEdit *>(QStringLiteral("groupName"))->setText(QStringLiteral("Travel"));
            return ModalScript::click(form, QStringLiteral("Create Group"));
        });
        newGroup.start();
        window->openGroupForm(QString());
        QVERIFY(newGroup.finished());
        QString travelId;
        for (const CalendarView &group : fixture.state->views->getAll()) {
            if (group.name == QStringLiteral("Travel"))
                travelId = group.id;
        }
        QVERIFY(!travelId.isEmpty());
        QCOMPARE(fixture.state->activeGroup->activeViewId(), travelId);
    }

    // The File menu's entry counts the invitations waiting for an answer; answering one in the
    // dialog it opens takes the count down.
    void invitationsEntryCountsPending()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        QAction *entry = window->actions()->invitations;
        QCOMPARE(entry->text(), QStringLiteral("&Invitations…"));
        Account account;
        account.id = QStringLiteral("work");
        account.name = account.id;
        account.type = AccountKind::CalDav;
        account.username = QStringLiteral("me@example.com");
        QVERIFY(fixture.state->accounts->insert(account));
        Calendar calendar;
        calendar.id = QStringLiteral("work-calendar");
        calendar.accountId = account.id;
        calendar.name = QStringLiteral("Work");
        calendar.url = QStringLiteral("https://dav.example.test/work/");
        QVERIFY(fixture.state->calendars->insert(calendar));
        Event invitation;
        invitation.id = QStringLiteral("review");
        invitation.uid = invitation.id;
        invitation.calendarId = calendar.id;
        invitation.title = QStringLiteral("Review");
        invitation.startTime = QDateTime::currentDateTimeUtc().addDays(1);
        invitation.endTime = invitation.startTime.addSecs(3600);
        Attendee own;
        own.eventId = invitation.id;
        own.email = account.username;
        invitation.attendees = {own};
        QVERIFY(fixture.state->events->insert(invitation));
        QTRY_COMPARE(entry->text(), QStringLiteral("&Invitations… (1)"));

        ModalScript answer;
        answer.then([] {
            auto *dialog = ModalScript::modal<QDialog>();
            return dialog && dialog->windowTitle() == QStringLiteral("Invitations")
                && ModalScript::click(dialog, QStringLiteral("Accept"));
        });
        answer.then([] {
            auto *dialog = ModalScript::modal<QDialog>();
            return dialog && ModalScript::click(dialog, QStringLiteral("Close"));
        });
        answer.start();
        entry->trigger();
        QVERIFY(answer.finished());
        QCOMPARE(entry->text(), QStringLiteral("&Invitations…"));
    }

    void developerCommandsAndTestNotification()
    {
        qputenv("CALENDAR_INSTANCE", "dev");
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        qunsetenv("CALENDAR_INSTANCE");
        window->actions()->loadSampleData->trigger();
        const QString loaded = window->statusBar()->currentMessage();
        QVERIFY2(loaded.startsWith(QStringLiteral("Loaded ")) && !loaded.startsWith(QStringLiteral("Loaded 0")),
                 qPrintable(loaded));
        fixture.answers = {QMessageBox::No};
        window->actions()->clearSampleData->trigger();
        QCOMPARE(window->statusBar()->currentMessage(), loaded);
        fixture.answers = {QMessageBox::Yes};
        window->actions()->clearSampleData->trigger();
        const QString removed = window->statusBar()->currentMessage();
        QVERIFY2(removed.startsWith(QStringLiteral("Removed ")) && !removed.startsWith(QStringLiteral("Removed 0")),
                 qPrintable(removed));
        QCOMPARE(fixture.questions.size(), 2);

        window->sendTestNotification();
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Test notification fired"));
    }

    // A quick add of a start with --background stores the item and leaves the window hidden.
    void backgroundQuickAddShowsNoWindow()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        MainWindow window(state);
        SingleInstance channel;
        channel.setQuickAddHandler([&window](const QString &text, bool showWindow) {
            return window.addFromCommand(text, showWindow);
        });
        const QByteArray command
            = SingleInstance::buildCommand({"velmora-calendar", "--background", "--quick-add", "Dentist tomorrow 3pm"});
        QCOMPARE(channel.carryOut(command), QString());
        QVERIFY(!window.isVisible());
        QSqlQuery query(state->database->connection());
        QVERIFY(query.exec("SELECT count(*) FROM events WHERE title = 'Dentist'") && query.next());
        QCOMPARE(query.value(0).toInt(), 1);

        // Without --background the window comes forward; a refused text says why.
        QVERIFY(!channel.carryOut(SingleInstance::buildCommand({"velmora-calendar", "--quick-add", "Dentist at 25"})).isEmpty());
        QVERIFY(window.isVisible());
    }

    // Ctrl+Shift+N shows the one quick-add window, empty and focused when it opens; pressed while
    // it is open it keeps the typed text. The Tools menu opens the templates list.
    void quickAddAndTemplatesEntries()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        window->show();
        QAction *quickAdd = nullptr;
        QAction *templates = nullptr;
        for (QAction *action : window->findChildren<QAction *>()) {
            if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+Shift+N")))
                quickAdd = action;
            if (action->text() == QStringLiteral("Manage Te&mplates…"))
                templates = action;
        }
        QVERIFY(quickAdd);
        QVERIFY(templates);
        quickAdd->trigger();
        const QList<QuickAddDialog *> dialogs = window->findChildren<QuickAddDialog *>();
        QCOMPARE(dialogs.size(), 1);
        QuickAddDialog *dialog = dialogs.first();
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        auto *field = dialog->findChild<QPlainTextEdit *>();
        QCOMPARE(dialog->focusWidget(), field);
        field->setPlainText(QStringLiteral("half-typed"));
        quickAdd->trigger();
        QCOMPARE(window->findChildren<QuickAddDialog *>().size(), 1);
        QVERIFY(dialog->isVisible());
        QCOMPARE(field->toPlainText(), QStringLiteral("half-typed"));
        QCOMPARE(dialog->focusWidget(), field);
        // Closed and opened again, it starts empty.
        dialog->reject();
        QVERIFY(!dialog->isVisible());
        quickAdd->trigger();
        QVERIFY(dialog->isVisible());
        QVERIFY(field->toPlainText().isEmpty());

        ModalScript script;
        script.then([] {
            auto *list = ModalScript::modal<ManageTemplatesDialog>();
            if (!list)
                return false;
            list->reject();
            return true;
        });
        script.start();
        templates->trigger();
        QVERIFY(script.finished());
    }

    void calendarLabel_data()
    {
        QTest::addColumn<QString>("accountName");
        QTest::addColumn<QString>("label");
        QTest::newRow("named") << "Work NAS" << "Work NAS / Team";
        QTest::newRow("empty name") << "" << "Team";
    }

    void calendarLabel()
    {
        QFETCH(QString, accountName);
        QFETCH(QString, label);
        Calendar calendar;
        calendar.accountId = QStringLiteral("acc");
        calendar.name = QStringLiteral("Team");
        QCOMPARE(calendarDisplayLabel({{QStringLiteral("acc"), accountName}}, calendar), label);
        QCOMPARE(calendarDisplayLabel({}, calendar), QStringLiteral("Team"));
    }

    // In a window at its minimum size the view's title keeps to one line, whole where the
    // calendar-group button can make room for it, a day's date at least with short names, never
    // cut; the button and the switcher stay in sight.
    void viewTitleKeepsToOneLineOnALaptopScreen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("whole");
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("de")}) {
            const QByteArray tag = language.toLatin1();
            QTest::newRow(tag + ", week") << language << ViewMode::Week << QDate(2026, 12, 16) << true;
            QTest::newRow(tag + ", week across the year") << language << ViewMode::Week << QDate(2026, 12, 30) << true;
            QTest::newRow(tag + ", month") << language << ViewMode::Month << QDate(2026, 12, 16) << true;
            QTest::newRow(tag + ", long month") << language << ViewMode::Month << QDate(2026, 9, 16) << true;
            QTest::newRow(tag + ", days") << language << ViewMode::Days << QDate(2026, 12, 16) << true;
            QTest::newRow(tag + ", day") << language << ViewMode::Day << QDate(2026, 9, 16) << false;
        }
    }

    void viewTitleKeepsToOneLineOnALaptopScreen()
    {
        QFETCH(QString, language);
        QFETCH(ViewMode, mode);
        QFETCH(QDate, date);
        QFETCH(bool, whole);
        const CatalogueScope catalogue(language, CatalogueScope::Locale::Too);
        QVERIFY(catalogue.ready());
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        fixture.state->navigation->setViewMode(mode);
        fixture.state->navigation->setCurrentDate(date);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->resize(1024, 700);
        QTRY_COMPARE(window->size(), QSize(1024, 700));
        QCoreApplication::processEvents();

        auto *area = window->findChild<ViewArea *>();
        QVERIFY(area);
        auto *title = area->findChild<QLabel *>(QStringLiteral("titleLabel"));
        QVERIFY(title && title->isVisible());
        const QFontMetrics metrics(title->font());
        QVERIFY2(title->height() < 2 * metrics.lineSpacing(),
                 qPrintable(QStringLiteral("%1: %2 px high").arg(title->text()).arg(title->height())));
        if (whole) {
            QVERIFY2(title->contentsRect().width() >= metrics.horizontalAdvance(title->text()),
                     qPrintable(QStringLiteral("%1: %2 px wide").arg(title->text()).arg(title->width())));
        }
        if (auto *eliding = qobject_cast<ElidingLabel *>(title)) {
            const QString shown = eliding->shownText();
            // The year (of the last day shown) stays in view.
            const bool hasYear = shown.contains(QString::number(date.year()))
                                 || shown.contains(QString::number(date.year() + 1));
            QVERIFY2(!shown.endsWith(QChar(0x2026)) && hasYear
                         && metrics.horizontalAdvance(shown) <= title->contentsRect().width(),
                     qPrintable(shown));
        }
        const QRect areaRect = area->rect();
        QToolButton *group = area->findChild<QToolButton *>(QStringLiteral("groupButton"));
        QVERIFY(group && group->isVisible());
        const QRect groupRect(group->mapTo(area, QPoint(0, 0)), group->size());
        QVERIFY(areaRect.contains(groupRect));
        const QRect titleRect(title->mapTo(area, QPoint(0, 0)), title->size());
        QVERIFY(!titleRect.intersects(groupRect));
        for (const char *name : {"day", "days", "week", "grid", "month", "year"}) {
            auto *button = area->findChild<QToolButton *>(QLatin1String(name) + QStringLiteral("Button"));
            QVERIFY2(button && button->isVisible(), name);
            QVERIFY(areaRect.contains(QRect(button->mapTo(area, QPoint(0, 0)), button->size())));
        }
    }
};

CALENDAR_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
