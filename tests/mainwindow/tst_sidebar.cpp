#include "mainwindowfixture.h"
#include "support/testmain.h"

#include "mainwindow/sidebar.h"
#include "mainwindow/windowactions.h"
#include "storage/preferencesrepository.h"
#include "views/agendalistwidget.h"
#include "views/minimonthcalendar.h"

#include <QAction>
#include <QSplitter>
#include <QTest>

// The sidebar in the window's splitter, and the View menu's empty-days item bound to its agenda.
class TestSidebar : public QObject
{
    Q_OBJECT

private slots:
    void sitsInTheSplitterFirst()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        Sidebar *sidebar = window->sidebarWidget();
        QVERIFY(sidebar);
        QCOMPARE(window->mainSplitterWidget()->widget(0), sidebar);
        QCOMPARE(sidebar->miniMonth->parentWidget(), sidebar);
        QCOMPARE(sidebar->agenda->parentWidget(), sidebar);
        // Hiding keeps the widgets.
        window->actions()->toggleSidebar->setChecked(false);
        QVERIFY(sidebar->isHidden());
        QVERIFY(window->sidebarWidget()->agenda);
    }

    void emptyDaysFollowTheSidebarAgenda()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        QAction *action = window->actions()->showEmptyDays;
        AgendaListWidget *agenda = window->sidebarWidget()->agenda;
        QVERIFY(action->isChecked());
        QVERIFY(agenda->showEmptyDays());

        action->setChecked(false);
        QVERIFY(!agenda->showEmptyDays());
        agenda->setShowEmptyDays(true);
        QVERIFY(action->isChecked());
        action->setChecked(false);
        QCOMPARE(fixture.state->preferences->get(QStringLiteral("ui/sidebarAgendaMode"), QString()),
                 QStringLiteral("list"));

        // Another agenda's choice (the detached one) leaves the item alone; a restart keeps it.
        fixture.state->preferences->set(QStringLiteral("ui/detachedAgendaMode"), QStringLiteral("agenda"));
        window = fixture.reopen();
        QVERIFY(!window->actions()->showEmptyDays->isChecked());
        QVERIFY(!window->sidebarWidget()->agenda->showEmptyDays());
    }
};

CALENDAR_TEST_MAIN(TestSidebar)
#include "tst_sidebar.moc"
