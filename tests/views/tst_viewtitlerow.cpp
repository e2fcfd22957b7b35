#include "support/testmain.h"
#include "views/elidinglabel.h"
#include "views/elidingtoolbutton.h"
#include "views/viewtitlerow.h"

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

namespace {

const QString longTitle = QStringLiteral("Heute · Mittwoch, 16. Dezember 2026");
const QString shortTitle = QStringLiteral("Heute · Mi., 16. Dez. 2026");
const QString group = QStringLiteral("Alle Kalender");

} // namespace

// The title row of the views: the calendar group keeps its whole name while the title can give
// way to a shorter form of itself, and says it in its tool tip once it is cut.
class TestViewTitleRow : public QObject
{
    Q_OBJECT

private slots:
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
