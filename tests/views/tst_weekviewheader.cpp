#include "support/layoutrequests.h"
#include "support/testmain.h"
#include "views/weekviewheader.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

constexpr int gutterWidth = 56;

// The headings of `count` days from `start`, with a third line when `weather`.
QStringList headings(const QDate &start, int count, bool weather)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        const QDate date = start.addDays(i);
        QString text = english.toString(date, QStringLiteral("ddd")) + QLatin1Char('\n')
                       + english.toString(date, QStringLiteral("MMM d"));
        if (weather)
            text += i % 2 ? QStringLiteral("\n") : QStringLiteral(u"\n\u26C5 21°/11°");
        texts.append(text);
    }
    return texts;
}

void setTexts(const QList<QLabel *> &labels, const QStringList &texts, int boldIndex)
{
    for (int i = 0; i < labels.size(); ++i) {
        labels.at(i)->setText(texts.at(i));
        QFont font = labels.at(i)->font();
        font.setWeight(i == boldIndex ? QFont::Bold : QFont::Normal);
        labels.at(i)->setFont(font);
    }
}

// A header as a box layout installed on a plain widget lays it out: what the header must match.
struct BoxHeader
{
    QWidget *widget;
    QList<QLabel *> labels;
};

BoxHeader boxHeader(int count, QWidget *parent)
{
    BoxHeader header{new QWidget(parent), {}};
    auto *layout = new QHBoxLayout(header.widget);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(0);
    auto *gutter = new QWidget(header.widget);
    gutter->setFixedWidth(gutterWidth);
    layout->addWidget(gutter);
    for (int i = 0; i < count; ++i) {
        auto *label = new QLabel(header.widget);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setContentsMargins(3, 0, 3, 0);
        label->setMinimumWidth(1);
        layout->addWidget(label, 1);
        header.labels.append(label);
    }
    return header;
}

// A window holding a header above a stretch, as the week view's top part does.
class Window : public QWidget
{
public:
    Window(int width, Qt::LayoutDirection direction)
    {
        setLayoutDirection(direction);
        layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        resize(width, 400);
    }

    void add(QWidget *header)
    {
        layout->addWidget(header);
        layout->addStretch(1);
    }

    QVBoxLayout *layout;
};

bool settle(QWidget &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return true;
}

// The header's and its labels' geometry and look match the box layout's.
void compareWithBoxLayout(QWidget *header, const QList<QLabel *> &labels, const BoxHeader &box)
{
    QCOMPARE(header->geometry(), box.widget->geometry());
    QCOMPARE(header->sizeHint(), box.widget->sizeHint());
    QCOMPARE(header->minimumSizeHint(), box.widget->minimumSizeHint());
    QCOMPARE(header->hasHeightForWidth(), box.widget->hasHeightForWidth());
    for (const int width : {1, gutterWidth + 20, 300, 560, header->width()})
        QCOMPARE(header->heightForWidth(width), box.widget->heightForWidth(width));
    QCOMPARE(labels.size(), box.labels.size());
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(labels.at(i)->geometry(), box.labels.at(i)->geometry());
    QCOMPARE(header->grab().toImage(), box.widget->grab().toImage());
}

} // namespace

// The week view's header places its labels where a box layout would, and asks the layouts above
// it to relayout only when its hints change.
class TestWeekViewHeader : public QObject
{
    Q_OBJECT

private slots:
    // A header retexted for the next dates ends up as a fresh box layout of those texts, and
    // relays out the window while the key is answered only when the new texts change where
    // something is (another line, a wrap, a font); a new preferred width is told at idle.
    void retextedHeaderMatchesAFreshBoxLayout_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pointSize");  // 0: the application's
        QTest::addColumn<bool>("weatherBefore");
        QTest::addColumn<bool>("weatherAfter");
        QTest::addColumn<int>("boldAfter");  // today's label, -1 for none
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<bool>("relayoutAbove");
        QTest::newRow("a week, wide") << 7 << 1200 << 0 << false << false << -1 << Qt::LeftToRight << false;
        QTest::newRow("into today's week") << 7 << 1200 << 0 << false << false << 3 << Qt::LeftToRight << false;
        QTest::newRow("the weather line comes") << 7 << 1200 << 0 << false << true << -1 << Qt::LeftToRight << true;
        QTest::newRow("the weather line goes") << 7 << 1200 << 0 << true << false << -1 << Qt::LeftToRight << true;
        QTest::newRow("with weather, stays") << 7 << 1200 << 0 << true << true << 2 << Qt::LeftToRight << false;
        QTest::newRow("narrow, large font: wraps") << 7 << 560 << 18 << false << false << 0 << Qt::LeftToRight
                                                   << false;
        QTest::newRow("14 days, narrow") << 14 << 700 << 0 << false << true << -1 << Qt::LeftToRight << true;
        QTest::newRow("2 days") << 2 << 900 << 0 << false << false << 1 << Qt::LeftToRight << false;
        QTest::newRow("right to left") << 7 << 1000 << 0 << false << false << 5 << Qt::RightToLeft << false;
        QTest::newRow("a larger font") << 7 << 1000 << 24 << false << false << -1 << Qt::LeftToRight << false;
    }

    void retextedHeaderMatchesAFreshBoxLayout()
    {
        QFETCH(int, count);
        QFETCH(int, width);
        QFETCH(int, pointSize);
        QFETCH(bool, weatherBefore);
        QFETCH(bool, weatherAfter);
        QFETCH(int, boldAfter);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(bool, relayoutAbove);
        const QDate before(2026, 3, 2);
        const QDate after = before.addDays(count);

        Window window(width, direction);
        if (pointSize > 0) {
            QFont font = window.font();
            font.setPointSize(pointSize);
            window.setFont(font);
        }
        auto *header = new WeekViewHeader(gutterWidth, &window);
        header->setLabelCount(count);
        setTexts(header->labels(), headings(before, count, weatherBefore), 0);
        window.add(header);
        QVERIFY(settle(window));

        LayoutRequestCounter requests(&window);
        setTexts(header->labels(), headings(after, count, weatherAfter), boldAfter);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(requests.count > 0, relayoutAbove);
        QTest::qWait(1);
        QCoreApplication::processEvents();

        Window fresh(width, direction);
        fresh.setFont(window.font());
        const BoxHeader box = boxHeader(count, &fresh);
        setTexts(box.labels, headings(after, count, weatherAfter), boldAfter);
        fresh.add(box.widget);
        QVERIFY(settle(fresh));
        compareWithBoxLayout(header, header->labels(), box);
        // What the window holds of the header's hints was told by the time the loop was idle.
        QCOMPARE(window.sizeHint(), fresh.sizeHint());
        QCOMPARE(window.minimumSizeHint(), fresh.minimumSizeHint());
    }

    // A new heading of one line that wraps in its column, where the last did not, grows the
    // header while the key is answered, though its least size stays.
    void aWrapInTheColumnRelaysOutAtOnce()
    {
        Window window(300, Qt::LeftToRight);
        auto *header = new WeekViewHeader(gutterWidth, &window);
        header->setLabelCount(2);
        setTexts(header->labels(), {QStringLiteral("Mon"), QStringLiteral("Tue")}, -1);
        window.add(header);
        QVERIFY(settle(window));
        const QSize least = header->minimumSizeHint();

        const QStringList wrapping = {QStringLiteral("Monday the first of many"), QStringLiteral("Tue")};
        LayoutRequestCounter requests(&window);
        setTexts(header->labels(), wrapping, -1);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(header->minimumSizeHint(), least);
        QVERIFY(requests.count > 0);

        Window fresh(300, Qt::LeftToRight);
        const BoxHeader box = boxHeader(2, &fresh);
        setTexts(box.labels, wrapping, -1);
        fresh.add(box.widget);
        QVERIFY(settle(fresh));
        QVERIFY(box.labels.first()->height() > box.labels.first()->fontMetrics().lineSpacing() * 3 / 2);
        compareWithBoxLayout(header, header->labels(), box);
    }

    // A change of the day count adds or removes labels at the end, shown at once, laid out as a
    // fresh box layout of that many; so does a new application font.
    void labelCountAndFontChanges()
    {
        Window window(1000, Qt::LeftToRight);
        auto *header = new WeekViewHeader(gutterWidth, &window);
        header->setLabelCount(7);
        setTexts(header->labels(), headings(QDate(2026, 3, 2), 7, false), 2);
        window.add(header);
        QVERIFY(settle(window));

        for (const int count : {3, 10, 7}) {
            header->setLabelCount(count);
            setTexts(header->labels(), headings(QDate(2026, 3, 2), count, false), 2);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            for (const QLabel *label : header->labels())
                QVERIFY(label->isVisible());

            Window fresh(1000, Qt::LeftToRight);
            const BoxHeader box = boxHeader(count, &fresh);
            setTexts(box.labels, headings(QDate(2026, 3, 2), count, false), 2);
            fresh.add(box.widget);
            QVERIFY(settle(fresh));
            compareWithBoxLayout(header, header->labels(), box);
        }

        QFont font = window.font();
        font.setPointSize(20);
        window.setFont(font);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        Window fresh(1000, Qt::LeftToRight);
        fresh.setFont(font);
        const BoxHeader box = boxHeader(7, &fresh);
        setTexts(box.labels, headings(QDate(2026, 3, 2), 7, false), 2);
        fresh.add(box.widget);
        QVERIFY(settle(fresh));
        compareWithBoxLayout(header, header->labels(), box);
    }
};

CALENDAR_TEST_MAIN(TestWeekViewHeader)
#include "tst_weekviewheader.moc"
