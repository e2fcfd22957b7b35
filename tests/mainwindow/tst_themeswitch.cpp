#include "mainwindowfixture.h"
#include "support/testmain.h"

#include "app/fonts.h"
#include "app/navigation.h"
#include "storage/preferencesrepository.h"
#include "theme/theme.h"
#include "theme/thememanager.h"
#include "views/viewtitlerow.h"
#include "views/weekview.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QSplitter>
#include <QTest>

#include <cstdlib>


// A change of the theme or the font scale made while the window is open leaves the window as a
// start with the new settings opens it: the fonts set in code, the heights and the pixels.
class TestThemeSwitch : public QObject
{
    Q_OBJECT

    struct Look
    {
        QStringList fonts;  // "objectName: font" of every widget that has a name
        QSize titleRow;
        QImage titleRowPixels;
        QList<int> rightColumn;  // the tasks' and the reminders' heights
    };

    static Look lookOf(MainWindow *window)
    {
        // What the switch or the start left for idle (and what that posts in turn) is done first,
        // however slow the machine.
        for (int round = 0; round < 5; ++round) {
            QTest::qWait(1);
            QCoreApplication::sendPostedEvents();
        }
        Look look;
        for (const QWidget *widget : window->findChildren<QWidget *>()) {
            if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_")))
                look.fonts.append(widget->objectName() + QStringLiteral(": ") + widget->font().toString());
        }
        auto *row = window->findChild<ViewTitleRow *>();
        if (row) {
            look.titleRow = row->size();
            look.titleRowPixels = row->grab().toImage();
        }
        look.rightColumn = window->rightSplitterWidget()->sizes();
        return look;
    }

    static MainWindow *shown(WindowFixture &fixture)
    {
        MainWindow *window = fixture.open();
        window->resize(1280, 800);
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return nullptr;
        QCoreApplication::processEvents();
        return window;
    }

    static WeekView *shownWeekView(MainWindow *window)
    {
        for (WeekView *view : window->findChildren<WeekView *>()) {
            if (view->isVisible())
                return view;
        }
        return nullptr;
    }

    QFont m_testFont;
    QString m_testIconFamily;

private slots:
    // The program's own fonts, as it starts with them.
    void initTestCase()
    {
        m_testFont = QApplication::font();
        m_testIconFamily = Theme::iconFontFamily();
        const QString iconFamily = registerEmbeddedFonts();
        if (!iconFamily.isEmpty())
            Theme::setIconFontFamily(iconFamily);
        Theme::setFontScale(100);
        QApplication::setFont(applicationUiFont(Theme::fontBody()));
    }

    void cleanupTestCase()
    {
        qApp->setStyleSheet(QString());
        QApplication::setFont(m_testFont);
        Theme::setIconFontFamily(m_testIconFamily);
        QFontDatabase::removeAllApplicationFonts();
    }

    // Today's heading in the week view is bold and the others normal however the view came to
    // show them: built with the window, stepped there and back, switched into, restyled.
    void todaysHeadingIsBold_data()
    {
        QTest::addColumn<int>("fontScale");
        QTest::addColumn<QString>("startMode");
        QTest::addColumn<QString>("then");
        QTest::newRow("fresh start") << 100 << "week" << "";
        QTest::newRow("fresh start at 125 %") << 125 << "week" << "";
        QTest::newRow("fresh start at 150 %") << 150 << "week" << "";
        QTest::newRow("a week on and back") << 100 << "week" << "step";
        QTest::newRow("switched into from the month") << 100 << "month" << "week view";
        QTest::newRow("theme switched") << 100 << "week" << "dark theme";
        QTest::newRow("font scale switched") << 100 << "week" << "font scale 125 %";
    }

    void todaysHeadingIsBold()
    {
        QFETCH(int, fontScale);
        QFETCH(QString, startMode);
        QFETCH(QString, then);
        WindowFixture fixture;
        PreferencesRepository *preferences = fixture.folder.open()->preferences;
        preferences->set(QStringLiteral("ui/theme"), QStringLiteral("light"));
        preferences->set(QStringLiteral("ui/fontScale"), QString::number(fontScale));
        preferences->set(QStringLiteral("ui/viewMode"), startMode);
        MainWindow *window = shown(fixture);
        QVERIFY(window);
        const auto reset = qScopeGuard([&fixture] {
            fixture.window.reset();
            fixture.state->theme->setMode(QStringLiteral("light"));
            fixture.state->theme->setFontScale(100, true);
        });
        if (then == QLatin1String("step")) {
            QTest::keyClick(window, Qt::Key_J);
            QTest::keyClick(window, Qt::Key_K);
        } else if (then == QLatin1String("week view")) {
            fixture.state->navigation->setViewMode(ViewMode::Week);
        } else if (then == QLatin1String("dark theme")) {
            fixture.state->theme->setMode(QStringLiteral("dark"));
        } else if (then == QLatin1String("font scale 125 %")) {
            fixture.state->theme->setFontScale(125, true);
        }
        lookOf(window);
        QCOMPARE(fixture.state->navigation->viewMode(), ViewMode::Week);
        QCOMPARE(fixture.state->navigation->currentDate(), QDate::currentDate());

        WeekView *view = shownWeekView(window);
        QVERIFY(view);
        QList<int> expected(7, QFont::Normal);
        expected[view->startDate().daysTo(QDate::currentDate())] = QFont::Bold;
        QList<int> weights;
        for (const QLabel *label : view->headerLabels())
            weights.append(label->font().weight());
        QCOMPARE(weights, expected);
    }

    // A right column whose splitter the user has dragged keeps the user's heights through a
    // change of the font scale; only a change of the column's own height is shared out.
    void movedRightColumnKeepsItsHeights()
    {
        WindowFixture fixture;
        fixture.folder.open()->preferences->set(QStringLiteral("ui/theme"), QStringLiteral("light"));
        MainWindow *window = shown(fixture);
        QVERIFY(window);
        const auto reset = qScopeGuard([&fixture] {
            fixture.window.reset();
            fixture.state->theme->setFontScale(100, true);
        });
        lookOf(window);
        QSplitter *column = window->rightSplitterWidget();
        QSplitterHandle *handle = column->handle(1);
        const int startHeight = column->sizes().at(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip - QPoint(0, 150));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(0, 150));
        const QList<int> moved = column->sizes();
        QVERIFY2(moved.at(1) > startHeight + 100, qPrintable(QStringLiteral("%1 from %2").arg(moved.at(1)).arg(startHeight)));
        const int movedColumn = column->height();

        fixture.state->theme->setFontScale(125, true);
        lookOf(window);
        const QList<int> after = column->sizes();
        QVERIFY2(std::abs(after.at(1) - moved.at(1)) <= std::abs(column->height() - movedColumn),
                 qPrintable(QStringLiteral("%1 after the switch, %2 before").arg(after.at(1)).arg(moved.at(1))));
    }

    void switchedWindowMatchesAFreshStart_data()
    {
        QTest::addColumn<int>("startScale");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("fontScale");
        QTest::addColumn<bool>("themeFirst");
        QTest::newRow("dark theme") << 100 << "dark" << 100 << true;
        QTest::newRow("font scale 115 %") << 100 << "light" << 115 << true;
        QTest::newRow("dark theme, then 125 %") << 100 << "dark" << 125 << true;
        QTest::newRow("125 % back to 100 %") << 125 << "light" << 100 << true;
        QTest::newRow("115 % to 200 %, then dark") << 115 << "dark" << 200 << false;
    }

    void switchedWindowMatchesAFreshStart()
    {
        QFETCH(int, startScale);
        QFETCH(QString, mode);
        QFETCH(int, fontScale);
        QFETCH(bool, themeFirst);
        const QFont startFont = QApplication::font();
        WindowFixture fixture;
        PreferencesRepository *preferences = fixture.folder.open()->preferences;
        preferences->set(QStringLiteral("ui/theme"), QStringLiteral("light"));
        preferences->set(QStringLiteral("ui/fontScale"), QString::number(startScale));
        MainWindow *window = shown(fixture);
        QVERIFY(window);
        if (themeFirst)
            fixture.state->theme->setMode(mode);
        fixture.state->theme->setFontScale(fontScale, true);
        if (!themeFirst)
            fixture.state->theme->setMode(mode);
        QCoreApplication::processEvents();
        const Look switched = lookOf(window);

        // A start with the stored settings: the program's font at 100 % before the theme is read.
        fixture.window.reset();
        fixture.state->theme->setFontScale(100, false);
        QCOMPARE(QApplication::font().pointSize(), startFont.pointSize());
        window = shown(fixture);
        QVERIFY(window);
        QCOMPARE(fixture.state->theme->mode(), mode);
        QCOMPARE(fixture.state->theme->fontScale(), fontScale);
        const Look fresh = lookOf(window);

        // Reset for the next row before comparing, so that a failure leaves nothing behind.
        fixture.window.reset();
        fixture.state->theme->setMode(QStringLiteral("light"));
        fixture.state->theme->setFontScale(100, true);

        QCOMPARE(switched.fonts.size(), fresh.fonts.size());
        QStringList differences;
        for (int i = 0; i < fresh.fonts.size(); ++i) {
            if (switched.fonts.at(i) != fresh.fonts.at(i))
                differences.append(switched.fonts.at(i) + QStringLiteral(" (fresh: ") + fresh.fonts.at(i) + u')');
        }
        differences.removeDuplicates();
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("\n"))));
        QCOMPARE(switched.titleRow, fresh.titleRow);
        QCOMPARE(switched.titleRowPixels, fresh.titleRowPixels);
        QCOMPARE(switched.rightColumn, fresh.rightColumn);
    }
};

CALENDAR_TEST_MAIN(TestThemeSwitch)
#include "tst_themeswitch.moc"
