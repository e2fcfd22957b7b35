#include "support/layoutrequests.h"
#include "support/testmain.h"
#include "views/elidinglabel.h"
#include "views/elidingtoolbutton.h"
#include "views/viewtitlerow.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

namespace {

const QString longTitle = QStringLiteral("Heute · Mittwoch, 16. Dezember 2026");
const QString shortTitle = QStringLiteral("Heute · Mi., 16. Dez. 2026");
const QString group = QStringLiteral("Alle Kalender");

// A window holding a title row beside a fixed-width neighbour.
class RowWindow : public QWidget
{
public:
    explicit RowWindow(const QString &title)
        : row(new ViewTitleRow(this))
    {
        auto *layout = new QHBoxLayout(this);
        auto *neighbour = new QWidget(this);
        neighbour->setFixedWidth(40);
        layout->addWidget(neighbour);
        layout->addWidget(row, 1);
        row->titleLabel()->setTextForms(title, {});
        row->groupButton()->setText(group);
        resize(700, 60);
    }

    ViewTitleRow *row;
};

} // namespace

// The title row of the views: the calendar group keeps its whole name while the title can give
// way to a shorter form of itself, and says it in its tool tip once it is cut.
class TestViewTitleRow : public QObject
{
    Q_OBJECT

private slots:
    // A new title of the same height moves the row's children without a relayout of the window
    // while the key is answered; a new width is told once the event loop is idle, a larger font
    // at once. Either way the row and its children end up where they are in a window made with
    // that title.
    void newTitleRelaysOutOnlyWhenItsHintsChange_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("pointSizeAfter");  // 0: unchanged
        QTest::addColumn<bool>("atOnce");  // the window relays out while the key is answered
        QTest::addColumn<bool>("atIdle");  // … or once the event loop is idle
        QTest::newRow("the same width") << QStringLiteral("March 12 – 21, 2026") << QStringLiteral("March 21 – 12, 2026")
                                        << 0 << false << false;
        QTest::newRow("longer") << QStringLiteral("March 2 – 8, 2026") << QStringLiteral("March 30 – April 5, 2026")
                                << 0 << false << true;
        QTest::newRow("shorter") << QStringLiteral("March 30 – April 5, 2026") << QStringLiteral("March 2 – 8, 2026")
                                 << 0 << false << true;
        QTest::newRow("a larger font") << QStringLiteral("March 12 – 21, 2026")
                                       << QStringLiteral("March 12 – 21, 2026") << 20 << true << true;
    }

    void newTitleRelaysOutOnlyWhenItsHintsChange()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, pointSizeAfter);
        QFETCH(bool, atOnce);
        QFETCH(bool, atIdle);
        RowWindow window(before);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();

        LayoutRequestCounter requests(&window);
        QFont font = window.row->titleLabel()->font();
        if (pointSizeAfter > 0) {
            font.setPointSize(pointSizeAfter);
            window.row->titleLabel()->setFont(font);
        }
        window.row->titleLabel()->setTextForms(after, {});
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(requests.count > 0, atOnce);
        QTest::qWait(1);
        QCoreApplication::processEvents();
        QCOMPARE(requests.count > 0, atIdle);

        RowWindow fresh(after);
        fresh.row->titleLabel()->setFont(font);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QCoreApplication::processEvents();
        QCOMPARE(window.row->geometry(), fresh.row->geometry());
        QCOMPARE(window.row->titleLabel()->geometry(), fresh.row->titleLabel()->geometry());
        QCOMPARE(window.row->groupButton()->geometry(), fresh.row->groupButton()->geometry());
        QCOMPARE(window.grab().toImage(), fresh.grab().toImage());
        QCOMPARE(window.sizeHint(), fresh.sizeHint());
        QCOMPARE(window.minimumSizeHint(), fresh.minimumSizeHint());
    }

    void groupNameGivesWayAfterTheTitlesShorterForms_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("title");  // as shown; "…" for one elided
        QTest::addColumn<bool>("groupWhole");
        QTest::newRow("both whole") << "both whole" << longTitle << true;
        QTest::newRow("the short title beside the whole name") << "short title" << shortTitle << true;
        QTest::newRow("a little less: the name is cut") << "short title less 20" << shortTitle << false;
        QTest::newRow("the least: both cut") << "minimum" << QStringLiteral("…") << false;
    }

    void groupNameGivesWayAfterTheTitlesShorterForms()
    {
        QFETCH(QString, room);
        QFETCH(QString, title);
        QFETCH(bool, groupWhole);

        QWidget window;
        auto *row = new ViewTitleRow(&window);
        QFont bold = row->font();
        bold.setBold(true);
        row->titleLabel()->setFont(bold);
        row->groupButton()->setFont(bold);
        row->groupButton()->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        row->titleLabel()->setTextForms(longTitle, {shortTitle});
        row->groupButton()->setText(group);
        const int whole = row->sizeHint().width();
        const QFontMetrics titleMetrics(row->titleLabel()->font());
        const int withShortTitle =
            whole - titleMetrics.horizontalAdvance(longTitle) + titleMetrics.horizontalAdvance(shortTitle);
        QVERIFY(withShortTitle < whole);
        int width = whole;
        if (room == u"short title")
            width = withShortTitle;
        else if (room == u"short title less 20")
            width = withShortTitle - 20;
        else if (room == u"minimum")
            width = row->minimumSizeHint().width();
        row->setGeometry(0, 0, width, row->sizeHint().height());
        window.resize(width, row->height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QString shownTitle = row->titleLabel()->shownText();
        QVERIFY2(title == u"…" ? shownTitle.endsWith(QChar(0x2026)) : shownTitle == title, qPrintable(shownTitle));
        ElidingToolButton *button = row->groupButton();
        QCOMPARE(button->isElided(), !groupWhole);
        QVERIFY(button->geometry().right() <= width);
        QVERIFY(row->titleLabel()->geometry().right() < button->geometry().left());
        if (!groupWhole) {
            const QPoint middle = button->rect().center();
            QHelpEvent tip(QEvent::ToolTip, middle, button->mapToGlobal(middle));
            QApplication::sendEvent(button, &tip);
            QCOMPARE(QToolTip::text(), group);
            QToolTip::hideText();
        }
    }
};

CALENDAR_TEST_MAIN(TestViewTitleRow)
#include "tst_viewtitlerow.moc"
