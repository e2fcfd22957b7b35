/*
 * Checks the year view and its grid in three ways: by the busy days and colours the grid reports,
 * by the rectangles it gives for its cells, and by the pixels it paints. The mask helpers turn
 * pictures of the grid into flags per pixel, and subtracting one picture from another isolates the
 * dots or today's circle. Font, locale and theme are global, so guard objects set them before a
 * view is built and put them back afterwards. The data tests run against a stored state: they
 * count loads, or hold a view that has lived through many changes against one loaded afresh.
 */
#include "app/fonts.h"
#include "overviewfixture.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/calendarview.h"
#include "storage/filterrulerepository.h"
#include "storage/viewrepository.h"
#include "support/testmain.h"
#include "theme/theme.h"
#include "views/yeargridwidget.h"
#include "views/yearview.h"

#include <QFontMetrics>
#include <QLineF>
#include <QLocale>
#include <QMap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include <functional>
#include <cmath>
#include <optional>
#include <vector>


namespace {

using namespace Overview;

// One date can stand in two tiles, as its month's own day and greyed in a neighbour, so the tile's
// month is part of the search. Gives null when that tile does not show the date. The pointer leads
// into the grid's list of cells, so use it before the grid builds them anew.
const YearDayCell *cellIn(const YearGridWidget &grid, int tileMonth, const QDate &date)
{
    for (const YearDayCell &cell : grid.cells()) {
        if (cell.month == tileMonth && cell.date == date)
            return &cell;
    }
    return nullptr;
}

// The id also serves as the name and the end of the url, so calling this again with the same id
// and another colour gives an update of the same calendar.
Calendar makeCalendar(const QString &id, const QString &colour)
{
    Calendar calendar;
    calendar.id = id;
    calendar.accountId = QStringLiteral("personal-local-account");
    calendar.url = QStringLiteral("local://calendar/") + id;
    calendar.name = id;
    calendar.color = colour;
    calendar.createdAt = QDateTime::currentDateTimeUtc();
    calendar.updatedAt = calendar.createdAt;
    return calendar;
}

// Takes the event by value, so the caller's own stays in its calendar.
Event inCalendar(Event event, const QString &calendarId)
{
    event.calendarId = calendarId;
    return event;
}

// The grid's busy days with their dot colours, for comparing two views.
QMap<QDate, QString> marksOf(const YearGridWidget &grid)
{
    // A map keeps the days in order and compares as a whole: two views are equal when they have
    // the same days with the same colour names.
    QMap<QDate, QString> marks;
    for (const QDate &day : grid.busyDays())
        marks.insert(day, grid.dayColour(day).name());
    return marks;
}

// The program's embedded font at a font scale, and a locale, for as long as this lives.
class ProgramFont
{
public:
    // The initialisers save the old font, locale and scale before the body changes them. The scale
    // must be set before the body font's size is read from the theme, and the default locale is
    // what a plain QLocale() in the test then gives.
    ProgramFont(int fontScale, const QString &language)
        : m_font(QApplication::font()), m_locale(QLocale()), m_scale(Theme::fontScale())
    {
        registerEmbeddedFonts();
        Theme::setFontScale(fontScale);
        QApplication::setFont(applicationUiFont(Theme::fontBody()));
        QLocale::setDefault(QLocale(language));
    }

    // Puts back the three saved settings, so that the next data row starts from the same state;
    // the embedded fonts are not unregistered.
    ~ProgramFont()
    {
        QLocale::setDefault(m_locale);
        Theme::setFontScale(m_scale);
        QApplication::setFont(m_font);
    }

private:
    QFont m_font;
    QLocale m_locale;
    int m_scale;
};

// The program's light or dark theme, for as long as this lives.
class ThemeMode
{
public:
    // The old mode is read in the initialiser, before the new one replaces it.
    explicit ThemeMode(int mode)
        : m_mode(Theme::mode())
    {
        Theme::setMode(mode);
    }
    ~ThemeMode() { Theme::setMode(m_mode); }

private:
    int m_mode;
};

// How far apart two colours are: the largest difference of one channel.
int colourDistance(QRgb a, QRgb b)
{
    // The green 0x0B8043 and the red 0xD50000 differ by 202 in red, 128 in green and 67 in blue,
    // so their distance is 202. Alpha plays no part.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Where a picture of the grid has paint: one flag per pixel. Antialiased edges a little darker
// than the paper count, so that two shapes whose edges meet in one pixel are seen to touch.
class PixelMask
{
public:
    explicit PixelMask(const QSize &size)
        : m_size(size), m_bits(size.width() * size.height(), false)
    {
    }

    // Does no bounds check: callers must clip to the picture first, as paintOn and difference do.
    void set(int x, int y) { m_bits[y * m_size.width() + x] = true; }
    void clear(const QRect &area)
    {
        // Clipping lets callers pass a rectangle that sticks out of the picture; one wholly
        // outside it gives an empty rectangle, and the loops do not run.
        const QRect inside = area.intersected(QRect(QPoint(0, 0), m_size));
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                m_bits[y * m_size.width() + x] = false;
    }
    bool at(int x, int y) const
    {
        // Positions outside the picture read as clear, which lets closerThan and countIn probe
        // past the edges.
        return x >= 0 && y >= 0 && x < m_size.width() && y < m_size.height() && m_bits[y * m_size.width() + x];
    }
    // A pixel of this mask with fewer than `gap` clear pixels between it and one of `other` (across,
    // down or diagonally), if any.
    std::optional<QPoint> closerThan(int gap, const PixelMask &other) const
    {
        for (int y = 0; y < m_size.height(); ++y) {
            for (int x = 0; x < m_size.width(); ++x) {
                if (!at(x, y))
                    continue;
                // Searches the square of `gap` pixels to each side, the pixel itself included, so
                // overlap counts too. With a gap of 3, pixels at x 10 and 13 have two clear ones
                // between them and are reported; 10 and 14 have three and pass. A gap of 1 reports
                // just touching or overlapping shapes.
                for (int dy = -gap; dy <= gap; ++dy)
                    for (int dx = -gap; dx <= gap; ++dx)
                        if (other.at(x + dx, y + dy))
                            return QPoint(x, y);
            }
        }
        return std::nullopt;
    }
    int countIn(const QRect &area) const
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += at(x, y) ? 1 : 0;
        return count;
    }

private:
    QSize m_size;
    // Row by row: the pixel x, y is at y * width + x.
    std::vector<bool> m_bits;
};

// A channel may differ by 16 and still count as unchanged; from 17 on the pixel counts as painted.
constexpr int faintEdge = 16;

// The pixels inside `areas` where `picture` differs from `paper` (a colour).
PixelMask paintOn(const QImage &picture, QRgb paper, const QList<QRect> &areas)
{
    // The mask has the size of the whole picture, not of the areas, so masks made from different
    // areas of one picture can be compared position by position.
    PixelMask mask(picture.size());
    for (const QRect &area : areas) {
        const QRect inside = area.intersected(picture.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (colourDistance(picture.pixel(x, y), paper) > faintEdge)
                    mask.set(x, y);
    }
    return mask;
}

// The pixels inside `areas` where two pictures of the same size differ.
PixelMask difference(const QImage &before, const QImage &after, const QList<QRect> &areas, int threshold = faintEdge)
{
    // With the same grid painted twice and one thing changed between, what remains is that one
    // thing: the dots, or today's circle. A higher threshold keeps just the strongly changed
    // pixels.
    PixelMask mask(before.size());
    for (const QRect &area : areas) {
        const QRect inside = area.intersected(before.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (colourDistance(before.pixel(x, y), after.pixel(x, y)) > threshold)
                    mask.set(x, y);
    }
    return mask;
}

// The grid as painted, at one pixel per unit.
QImage picture(YearGridWidget &grid)
{
    // Grabbing the grid itself, not the scroll area, also paints the tiles that are scrolled out
    // of view.
    return grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The year view's busy days and dot colours, its tiles, clicks and reload rules.
class TestYearView : public QObject
{
    Q_OBJECT

private slots:
    void dotsAndColours()
    {
        // Runs from 7 to 9 April, yet the expected busy days hold 7 April alone: an event marks
        // the day it starts.
        Event threeDays = timedEvent(QStringLiteral("three days"), QDateTime(QDate(2026, 4, 7), QTime(9, 0)),
                                     QDateTime(QDate(2026, 4, 9), QTime(17, 0)));
        // Two events on one day: the earlier one has no colour of its own, so the day must take
        // its calendar's colour and not the red of the later one.
        Event first = timedEvent(QStringLiteral("first"), QDate(2026, 5, 4), QTime(8, 0));
        Event second = timedEvent(QStringLiteral("second"), QDate(2026, 5, 4), QTime(10, 0));
        second.color = QStringLiteral("#D50000");
        Event own = timedEvent(QStringLiteral("own"), QDate(2026, 5, 5), QTime(10, 0));
        own.color = QStringLiteral("#F4511E");
        Event broken = timedEvent(QStringLiteral("broken"), QDate(2026, 5, 6), QTime(10, 0));
        // Not a colour, so the day must fall back to the default blue expected below.
        broken.color = QStringLiteral("javascript:alert(1)");
        // 1 January 2027 appears greyed in December's tile but lies outside the year, so it must
        // not be among the busy days.
        Event nextYear = timedEvent(QStringLiteral("next year"), QDate(2027, 1, 1), QTime(10, 0));
        State data({threeDays, first, second, own, broken, nextYear});

        YearView view(data.state->occurrences, data.state->viewSettings);
        view.setDate(QDate(2026, 6, 1));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const YearGridWidget *grid = view.grid();
        QCOMPARE(grid->year(), 2026);
        QCOMPARE(grid->busyDays(), (QSet<QDate>{QDate(2026, 4, 7), QDate(2026, 5, 4), QDate(2026, 5, 5),
                                                QDate(2026, 5, 6)}));
        const QColor personalColour = QColor(data.state->occurrences->calendarColors().value(personal));
        QCOMPARE(grid->dayColour(QDate(2026, 5, 4)), personalColour);
        QCOMPARE(grid->dayColour(QDate(2026, 5, 5)), QColor(QStringLiteral("#F4511E")));
        QCOMPARE(grid->dayColour(QDate(2026, 5, 6)), QColor(QStringLiteral("#4285F4")));

        // Only the tile's own days carry dots: 4 May shows greyed in April's last row too.
        QVERIFY(grid->hasDot(*cellIn(*grid, 4, QDate(2026, 4, 7))));
        QVERIFY(!grid->hasDot(*cellIn(*grid, 4, QDate(2026, 4, 8))));
        QVERIFY(grid->hasDot(*cellIn(*grid, 5, QDate(2026, 5, 4))));
        // April's tile runs from 30 March to 10 May, which puts 4 May at the start of its sixth
        // row. The day is busy, but this cell belongs to April's tile.
        const YearDayCell *greyed = cellIn(*grid, 4, QDate(2026, 5, 4));
        QVERIFY(greyed);
        QVERIFY(!grid->hasDot(*greyed));
    }

    void tilesAndToday()
    {
        YearGridWidget grid;
        grid.resize(1100, 720);
        // A fixed clock keeps the result independent of the day the test runs.
        grid.setClock([] { return QDate(2026, 1, 31); });
        grid.setData(2026, {}, {});
        // Six weeks of seven days for each month, also where fewer weeks would hold it.
        QCOMPARE(grid.cells().size(), 12 * 42);

        // 31 January shows in the January tile and, greyed, in February's first row.
        int marked = 0;
        int shown = 0;
        for (const YearDayCell &cell : grid.cells()) {
            if (cell.date != QDate(2026, 1, 31))
                continue;
            // Counts the cells with the date apart from the marked ones, so the test also fails if
            // the greyed copy is missing, not just if it is marked.
            ++shown;
            if (grid.marksToday(cell)) {
                ++marked;
                QCOMPARE(cell.month, 1);
            }
        }
        QCOMPARE(shown, 2);
        QCOMPARE(marked, 1);

        // Tiles: 275 x 240 with 8 px around, 14 px inside; day rows from 46 px below the inner top.
        const YearDayCell &firstCell = grid.cells().first();
        // 1 January 2026 is a Thursday, so with weeks from Monday the first tile opens on 29
        // December.
        QCOMPARE(firstCell.date, QDate(2025, 12, 29));
        // 8 px around and 14 px inside make 22; the rows start 46 px lower, at 68.
        QCOMPARE(firstCell.rect.topLeft(), QPoint(22, 22 + 46));
        // 275 less 16 px around and 28 px inside leaves 231, or 33 px for each of the seven
        // columns.
        QCOMPARE(firstCell.rect.width(), (275 - 16 - 28) / 7);
        QVERIFY(!grid.grab().isNull());
    }

    // However small the window, every month name is whole, the day numbers of a row stand half a
    // digit apart, today's circle holds its whole number and no other, and a dot touches no
    // number; what does not fit below scrolls, down to December. Where twelve tiles fit so, they
    // stand four in a row as they always did.
    void readableAtEverySize_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("fontScale");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("themeMode");
        QTest::addColumn<bool>("fourByThree");

        // The year view's size in a window of 1024 x 700, and in one of 1366 x 768: there the
        // tiles of four in a row would be too narrow for numbers apart, so three stand in a row.
        // With the largest font the sidebar takes less of the window: 696 x 467 and 719 x 535.
        // Widths in between, where a column can be at its narrowest: 573, 755 and 1132 px.
        const QSize small(516, 482);
        const QSize laptop(716, 550);
        const QList<QSize> windows = {small, laptop, QSize(696, 467), QSize(719, 535), QSize(1100, 720)};
        const QList<QSize> odd = {QSize(300, 560), QSize(420, 360), QSize(1600, 380),
                                  QSize(573, 600), QSize(755, 600), QSize(1132, 600)};
        // English in the light theme, German in the dark one.
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("de")}) {
            const int mode = language == u"de" ? 1 : 0;
            for (int scale : {100, 150, 200}) {
                QList<QSize> sizes = windows;
                // The largest font is tried at the five window sizes alone. The two smaller scales
                // take all eleven, which makes 27 rows per language and 54 in all.
                if (scale < 200)
                    sizes += odd;
                for (const QSize &size : std::as_const(sizes)) {
                    const QByteArray name = QStringLiteral("%1 %2% %3x%4")
                                                .arg(language)
                                                .arg(scale)
                                                .arg(size.width())
                                                .arg(size.height())
                                                .toUtf8();
                    // Four tiles in a row are demanded at 1100 x 720 with the normal font, in both
                    // languages; the other rows ask for readability and leave the column count
                    // open.
                    QTest::newRow(name.constData())
                        << language << scale << size << mode << (scale == 100 && size == QSize(1100, 720));
                }
            }
        }
    }

    void readableAtEverySize()
    {
        QFETCH(QString, language);
        QFETCH(int, fontScale);
        QFETCH(QSize, size);
        QFETCH(int, themeMode);
        QFETCH(bool, fourByThree);
        // Both guards come before the view, so that it is built and measured with this font,
        // locale and theme. Being destroyed in reverse order, the view goes before the settings
        // are put back.
        const ProgramFont programFont(fontScale, language);
        const ThemeMode theme(themeMode);

        // Without a source of events or settings the view gets no data of its own; the days and
        // dots are handed to its grid further down.
        YearView view(nullptr, nullptr);
        view.setDate(QDate(2026, 5, 1));
        view.resize(size);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const YearGridWidget *grid = view.grid();
        QCOMPARE(grid->tiles().size(), 12);

        const QFontMetrics titleMetrics(grid->titleFont());
        for (const YearTile &tile : grid->tiles()) {
            // The default locale is the one ProgramFont set, so the German rows measure the German
            // names.
            const QString name = QLocale().standaloneMonthName(tile.month, QLocale::LongFormat);
            QVERIFY2(titleMetrics.horizontalAdvance(name) <= tile.title.width(), qPrintable(name));
            QVERIFY2(tile.rect.contains(tile.title), qPrintable(name));
            QVERIFY2(tile.rect.bottom() < grid->height(), qPrintable(name));
        }
        const QList<YearDayCell> &cells = grid->cells();
        QCOMPARE(cells.size(), 12 * 42);
        // Half a digit of the number font between two numbers of a row, about a word space.
        const QFontMetrics numberMetrics(grid->numberFont());
        // Half a digit rounded up, but at least 3 px: a digit 7 px wide asks for 4 px, one 4 px
        // wide would ask for 2 and gets 3.
        const int across = std::max(3, (numberMetrics.horizontalAdvance(QLatin1Char('0')) + 1) / 2);
        const auto where = [](const YearDayCell &cell) {
            return QStringLiteral("%1 in tile %2").arg(cell.date.toString(Qt::ISODate)).arg(cell.month);
        };
        // How far a point lies from a rectangle (0 inside it).
        const auto distance = [](const QPointF &point, const QRectF &rect) {
            // Along each axis this is the distance to the nearer edge, or 0 between the edges. For
            // a rectangle from x 10 to 20, a point at x 23 and level with it lies 3 away.
            const qreal dx = std::max({rect.left() - point.x(), 0.0, point.x() - rect.right()});
            const qreal dy = std::max({rect.top() - point.y(), 0.0, point.y() - rect.bottom()});
            return std::hypot(dx, dy);
        };
        // Goes tile by tile: the cells lie in blocks of 42, and a day is compared with the others
        // of its own block.
        for (qsizetype first = 0; first < cells.size(); first += 42) {
            for (qsizetype a = first; a < first + 42; ++a) {
                const YearDayCell &cell = cells.at(a);
                QVERIFY(cell.rect.contains(cell.numberRect));
                // The last of the seven columns has no right neighbour; the next cell there begins
                // another row.
                if ((a - first) % 7 < 6) {
                    // QRect's right() is the last pixel inside, hence the extra 1: a number ending
                    // at 19 with the next starting at 24 has 4 clear pixels between.
                    const int space = cells.at(a + 1).numberRect.left() - cell.numberRect.right() - 1;
                    QVERIFY2(space >= across, qPrintable(QStringLiteral("%1 px after %2, %3 wanted")
                                                             .arg(space)
                                                             .arg(where(cell))
                                                             .arg(across)));
                }
                // Asked of every cell as if it were today, so no date can turn up later whose
                // circle does not fit.
                const QRectF circle = grid->todayCircle(cell);
                const QRectF number(cell.numberRect.left(), cell.numberRect.top(), cell.numberRect.width(),
                                    cell.numberRect.height());
                // A circle that holds all four corners holds the whole rectangle.
                for (const QPointF &corner : {number.topLeft(), number.topRight(), number.bottomLeft(),
                                              number.bottomRight()})
                    QVERIFY2(QLineF(circle.center(), corner).length() <= circle.width() / 2,
                             qPrintable(QStringLiteral("the circle of %1 cuts its number").arg(where(cell))));
                const QRect dot = grid->dotRect(cell);
                QVERIFY2(cell.rect.contains(dot), qPrintable(QStringLiteral("the dot of %1").arg(where(cell))));
                for (qsizetype b = first; b < first + 42; ++b) {
                    if (b == a)
                        continue;
                    const QRect other = cells.at(b).numberRect;
                    // Touching is mutual, so each pair is looked at once, with b after a. The
                    // margin of 1 px demands at least one clear pixel between the two numbers.
                    if (b > a && cell.numberRect.adjusted(-1, -1, 1, 1).intersects(other))
                        QFAIL(qPrintable(QStringLiteral("%1 and %2 touch").arg(where(cell), where(cells.at(b)))));
                    // Not mutual, so this runs for both orders of a pair. The nearest point of the
                    // other number must lie beyond the radius.
                    if (distance(circle.center(), QRectF(other).adjusted(0, 0, 1, 1)) <= circle.width() / 2)
                        QFAIL(qPrintable(QStringLiteral("the circle of %1 covers %2").arg(where(cell), where(cells.at(b)))));
                }
                // A loop of its own because the cell itself is included here: a dot must also keep
                // clear of the number above it.
                for (qsizetype b = first; b < first + 42; ++b) {
                    if (dot.adjusted(-1, -1, 1, 1).intersects(cells.at(b).numberRect))
                        QFAIL(qPrintable(QStringLiteral("the dot of %1 touches %2").arg(where(cell), where(cells.at(b)))));
                }
            }
        }

        // As painted: today's number in the palette's highlighted-text colour; the circle two clear
        // pixels away from every other number and clear of the dots above; every dot three clear
        // pixels below its number and away from any other, and there to see.
        YearGridWidget *painted = view.grid();
        QSet<QDate> everyDay;
        QHash<QDate, QColor> dotColours;
        for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1)) {
            everyDay.insert(day);
            // Days with odd and even numbers alternate between two strong colours, both far enough
            // from the paper to be measured.
            dotColours.insert(day, QColor(day.day() % 2 ? 0x0B8043 : 0xD50000));
        }
        // Inside the cards, clear of their rounded outlines.
        QList<QRect> tileInsides;
        for (const YearTile &tile : grid->tiles())
            tileInsides.append(tile.rect.adjusted(6, 6, -6, -6));
        // The background the numbers are compared with; it follows the theme set at the top of the
        // test.
        const QRgb paper = Theme::surface().rgb();
        // This day is in none of the tiles of 2026, so neither of the next two pictures has a
        // circle in it.
        painted->setClock([] { return QDate(2025, 6, 15); });
        // The same grid is painted first without and then with busy days. The clock must stay
        // unchanged between the pictures, or a circle would be counted among the dots.
        painted->setData(2026, {}, {});
        const QImage plain = picture(*painted);
        painted->setData(2026, dotColours, everyDay);
        const QImage busy = picture(*painted);
        // Holds whatever is painted inside the cards of the plain picture, month names as well as
        // day numbers.
        const PixelMask numbers = paintOn(plain, paper, tileInsides);
        const PixelMask dots = difference(plain, busy, tileInsides);
        if (const std::optional<QPoint> near = dots.closerThan(3, numbers))
            QFAIL(qPrintable(QStringLiteral("a dot stands close to a number at %1,%2").arg(near->x()).arg(near->y())));
        // Six pixels in the cell must change by more than 96 in some channel; a faint smear would
        // pass the earlier mask but not this one.
        const PixelMask strongDots = difference(plain, busy, tileInsides, 96);
        for (const YearDayCell &cell : cells) {
            if (grid->hasDot(cell) && strongDots.countIn(cell.rect) < 6)
                QFAIL(qPrintable(QStringLiteral("the dot of %1 hardly shows").arg(where(cell))));
        }

        const QColor highlightedText = painted->palette().color(QPalette::HighlightedText);
        // One-digit and two-digit days, in three different tiles.
        for (const QDate &today : {QDate(2026, 12, 17), QDate(2026, 3, 1), QDate(2026, 9, 30)}) {
            // Captures the date by value, because the grid still holds the clock after this round
            // of the loop has ended.
            painted->setClock([today] { return today; });
            // Only the clock has changed since `busy` was painted, so the difference is the circle
            // and the recoloured number in it.
            const QImage marked = picture(*painted);
            const YearDayCell *todayCell = cellIn(*grid, today.month(), today);
            QVERIFY(todayCell);
            const YearTile &tile = grid->tiles().at(today.month() - 1);
            // Cuts the month name off, so that it counts neither as part of the circle nor as
            // another number.
            const QRect belowTitle = tile.rect.adjusted(6, 6, -6, -6).intersected(
                QRect(tile.rect.left(), tile.title.bottom() + 1, tile.rect.width(), tile.rect.height()));
            const PixelMask circle = difference(busy, marked, {belowTitle});
            PixelMask otherNumbers = paintOn(plain, paper, {belowTitle});
            // The circle surrounds its own number, which would otherwise be reported as too close.
            // The extra pixel takes in its soft edges.
            otherNumbers.clear(todayCell->numberRect.adjusted(-1, -1, 1, 1));
            if (const std::optional<QPoint> near = circle.closerThan(2, otherNumbers))
                QFAIL(qPrintable(QStringLiteral("the circle of %1 stands close to another number at %2,%3")
                                     .arg(where(*todayCell))
                                     .arg(near->x())
                                     .arg(near->y())));
            // A copy, since each date clears a different dot and the full mask is needed again in
            // the next round.
            PixelMask otherDots = dots;
            otherDots.clear(grid->dotRect(*todayCell).adjusted(-1, -1, 1, 1));
            if (const std::optional<QPoint> near = circle.closerThan(1, otherDots))
                QFAIL(qPrintable(QStringLiteral("the circle of %1 touches a dot at %2,%3")
                                     .arg(where(*todayCell))
                                     .arg(near->x())
                                     .arg(near->y())));
            int inTextColour = 0;
            const QRect number = todayCell->numberRect;
            // Edge pixels blend with the circle's colour, so a small tolerance is allowed and just
            // four matching pixels are asked for.
            for (int y = number.top(); y <= number.bottom(); ++y)
                for (int x = number.left(); x <= number.right(); ++x)
                    inTextColour += colourDistance(marked.pixel(x, y), highlightedText.rgb()) <= 24 ? 1 : 0;
            QVERIFY2(inTextColour >= 4, qPrintable(QStringLiteral("%1 pixels of %2 in %3")
                                                       .arg(inTextColour)
                                                       .arg(where(*todayCell), highlightedText.name())));
        }

        // Scrolled to the end, December shows whole.
        QScrollArea *scroll = view.scrollArea();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        const QRect december = grid->tiles().last().rect;
        // The tile's place is turned from grid to viewport coordinates, which takes the scroll
        // position into account. Where everything fits, the maximum is 0 and nothing moves.
        const QRect shown(grid->mapTo(scroll->viewport(), december.topLeft()), december.size());
        QVERIFY2(scroll->viewport()->rect().contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));

        if (fourByThree) {
            QCOMPARE(grid->columnCount(), 4);
            QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
            QCOMPARE(grid->size(), size);
            const QSize tile(size.width() / 4, size.height() / 3);
            // Index 5 is June, second in the second row. A quarter by a third of the window is 275
            // x 240, so its card is at 283, 248 and measures 259 x 224.
            QCOMPARE(grid->tiles().at(5).rect, QRect(tile.width() + 8, tile.height() + 8, tile.width() - 16,
                                                     tile.height() - 16));
        }
    }

    void greyedDayActivatesItsDate()
    {
        YearGridWidget grid;
        grid.resize(1100, 720);
        grid.setData(2026, {}, {});
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy activated(&grid, &YearGridWidget::dayActivated);
        // 30 December 2025 stands greyed in January's tile; the signal must carry that date, of
        // another month and year than the tile's.
        const YearDayCell *december = cellIn(grid, 1, QDate(2025, 12, 30));
        QVERIFY(december);
        QTest::mouseClick(&grid, Qt::LeftButton, {}, december->rect.center());
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.at(0).at(0).toDate(), QDate(2025, 12, 30));

        // Two pixels from the corner is in the margin around the first card, where no day is hit,
        // so the count stays at 1.
        QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(activated.size(), 1);
    }

    void reloadRules()
    {
        State data;
        // Set before the view exists, so that the first letters do not depend on the machine's
        // locale.
        data.state->preferences->set(QStringLiteral("ui/weekStartDay"), QStringLiteral("1"));
        YearView view(data.state->occurrences, data.state->viewSettings);
        QSignalSpy activated(&view, &YearView::dayActivated);
        view.setDate(QDate(2026, 3, 1));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The loads so far are the baseline; the checks below count from here.
        const int shown = data.loads();

        // Another day of the year already loaded: the date changes without a load. The step to
        // 2027 then costs exactly one.
        view.setDate(QDate(2026, 11, 20));
        QCOMPARE(data.loads(), shown);
        QCOMPARE(view.date(), QDate(2026, 11, 20));
        view.setDate(QDate(2027, 1, 2));
        QCOMPARE(data.loads(), shown + 1);
        QCOMPARE(view.grid()->year(), 2027);

        const QString monday = QLocale().standaloneDayName(1, QLocale::ShortFormat).left(2);
        const QString sunday = QLocale().standaloneDayName(7, QLocale::ShortFormat).left(2);
        QCOMPARE(view.grid()->weekdayLetters().first(), monday);
        data.state->preferences->set(QStringLiteral("ui/weekStartDay"), QStringLiteral("7"));
        // Waits, as the new preference need not reach the grid within the call that sets it.
        QTRY_COMPARE(view.grid()->weekdayLetters().first(), sunday);
        // 1 January 2027 is a Friday, so a week from Sunday opens on 27 December. The cells move,
        // but the load count below must not: the same events are laid out anew.
        QCOMPARE(view.grid()->cells().first().date, QDate(2026, 12, 27));
        QCOMPARE(data.loads(), shown + 1);

        // Sent by hand from the grid, to see that the view passes it on once.
        emit view.grid()->dayActivated(QDate(2027, 2, 3));
        QCOMPARE(activated.size(), 1);

        // Hidden: a change only marks it; showing loads once.
        view.hide();
        // While hidden, the notice and the change of year both leave the count alone; showing the
        // view makes up for both with a single load, and for the new year.
        emit data.state->occurrences->changed();
        view.setDate(QDate(2028, 1, 1));
        QCOMPARE(data.loads(), shown + 1);
        view.show();
        QCOMPARE(data.loads(), shown + 2);
        QCOMPARE(view.grid()->year(), 2028);
    }

    // A shown view follows a run of changes, reloading only the calendars an event notice names
    // where it can; after each one it shows what a view loading the whole group afresh shows.
    void changesMatchAFreshLoad()
    {
        const QString work = QStringLiteral("work");
        const QString home = QStringLiteral("home");
        const QDate day(2026, 5, 4);
        const Event early = timedEvent(QStringLiteral("early"), day, QTime(8, 0));
        const Event late = inCalendar(timedEvent(QStringLiteral("late"), day, QTime(10, 0)), work);
        const Event other = inCalendar(timedEvent(QStringLiteral("other"), QDate(2026, 6, 1), QTime(9, 0)), home);
        State data;
        AppState *state = data.state;
        // Watches before the first insert, so that no notice of the set-up is missed.
        QSignalSpy stored(state->occurrences, &OccurrenceSource::changed);
        QVERIFY(state->calendars->insert(makeCalendar(work, QStringLiteral("#0B8043"))));
        QVERIFY(state->calendars->insert(makeCalendar(home, QStringLiteral("#8E24AA"))));
        for (const Event &event : {early, late, other})
            QVERIFY(data.insert(event));
        // Lets a notice of the set-up come in before the steps begin; a late one could pass for
        // the first step's own.
        QVERIFY(stored.wait(2000));

        Event master = timedEvent(QStringLiteral("series"), QDate(2026, 3, 2), QTime(9, 0));
        // Six Mondays at 09:00, from 2 March to 6 April.
        master.recurrenceRule = QStringLiteral("FREQ=WEEKLY;COUNT=6");
        // An override in another calendar than its series stands on its own beside the series.
        Event moved = inCalendar(timedEvent(QStringLiteral("moved"), QDate(2026, 3, 10), QTime(7, 0)), work);
        moved.masterEventUid = master.uid;
        const QDateTime replaced(QDate(2026, 3, 9), QTime(9, 0));
        // Names the occurrence it replaces by that one's original start in UTC, not by the
        // override's own time on 10 March. In a UTC zone this gives 20260309T090000Z.
        moved.recurrenceId = replaced.toUTC().toString(QStringLiteral("yyyyMMddTHHmmss'Z'"));

        CalendarView workAndHome;
        workAndHome.id = QStringLiteral("work-home");
        workAndHome.name = workAndHome.id;
        // A JSON list of calendar ids. The personal calendar is left out, which the step with an
        // edit outside the group relies on.
        workAndHome.calendarIds = QStringLiteral(R"(["work","home"])");
        workAndHome.createdAt = QDateTime::currentDateTimeUtc();
        workAndHome.updatedAt = workAndHome.createdAt;

        FilterRule hideRule;
        hideRule.id = QStringLiteral("hide-late");
        hideRule.name = hideRule.id;
        hideRule.type = QStringLiteral("pattern");
        hideRule.conditions = QStringLiteral(R"({"runtimeType":"pattern","titleContains":["late"]})");
        hideRule.createdAt = QDateTime::currentDateTimeUtc();
        hideRule.updatedAt = hideRule.createdAt;

        struct Step
        {
            const char *name;
            // Gives false when the store refuses the change, so a failed step is reported as such
            // and not as a wrong picture.
            std::function<bool()> apply;
        };
        // The order matters: every step starts from what the earlier ones left in the store. The
        // functions capture by reference, so they must run while the events and records above are
        // alive.
        const QList<Step> steps = {
            {"an edit moves the day's first event", [&] {
                 // From 10:00 to 07:00, ahead of the event at 08:00: the day's dot changes to the
                 // work calendar's colour.
                 return state->events->update(inCalendar(timedEvent(late.id, day, QTime(7, 0)), work));
             }},
            {"a tie at one start goes to the smaller id", [&] {
                 // Both events now start at 07:00 on 4 May. "late" sorts before "other", so the
                 // colour stays that of the work calendar.
                 return state->events->update(inCalendar(timedEvent(other.id, day, QTime(7, 0)), home));
             }},
            {"an event moves to another calendar", [&] {
                 // Day and time stay the same; just the calendar differs. The one it leaves and
                 // the one it joins are both affected.
                 return state->events->update(inCalendar(timedEvent(late.id, day, QTime(7, 0)), home));
             }},
            {"an event moves to another day", [&] {
                 return state->events->update(timedEvent(early.id, QDate(2026, 12, 31), QTime(23, 30)));
             }},
            {"an event is removed", [&] { return state->events->remove(other.id); }},
            {"all day on the year's first and last days", [&] {
                 // The first event runs over the end of the year and the second sits on its first
                 // day, so both edges of the loaded range are tried.
                 return state->events->insert(inCalendar(
                            allDayEvent(QStringLiteral("new year"), QDate(2026, 12, 31), QDate(2027, 1, 1)), work))
                        && state->events->insert(allDayEvent(QStringLiteral("first"), QDate(2026, 1, 1),
                                                             QDate(2026, 1, 1)));
             }},
            {"a series and an override in another calendar", [&] {
                 return state->events->insert(master) && state->events->insert(moved);
             }},
            {"the override goes: the series shows 9 March again", [&] { return state->events->remove(moved.id); }},
            {"another override comes", [&] {
                 // A copy with a new id and uid that still names the same series and the same
                 // replaced occurrence.
                 Event again = moved;
                 again.id = again.uid = QStringLiteral("moved again");
                 return state->events->insert(again);
             }},
            {"the series goes: the override stays", [&] { return state->events->remove(master.id); }},
            {"a calendar's colour", [&] {
                 // No event changes here, but the dots of this calendar's events must take the new
                 // colour.
                 return state->calendars->update(makeCalendar(home, QStringLiteral("#F4511E")));
             }},
            {"a filter rule", [&] { return state->filterRules->insert(hideRule); }},
            {"an edit of a hidden event", [&] {
                 // The rule added just before hides this event by its title, so moving it to 1
                 // August must not bring a dot there. The check after the loop relies on this.
                 return state->events->update(inCalendar(timedEvent(late.id, QDate(2026, 8, 1), QTime(7, 0)), home));
             }},
            {"another group", [&] {
                 // The group must be in the store before it is made the active one.
                 if (!state->views->insert(workAndHome))
                     return false;
                 state->activeGroup->setActiveViewId(workAndHome.id);
                 return true;
             }},
            {"an edit outside the group", [&] {
                 return state->events->update(timedEvent(early.id, QDate(2026, 2, 2), QTime(8, 0)));
             }},
            {"an edit inside the group", [&] {
                 // This event is in the work calendar and so in the group; it is what makes 2
                 // February busy in the check after the loop.
                 return state->events->insert(
                     inCalendar(timedEvent(QStringLiteral("group"), QDate(2026, 2, 2), QTime(8, 0)), work));
             }},
        };

        // Stays open through all the steps, so an error in a partial reload would be carried along
        // and show up in a later comparison.
        YearView kept(state->occurrences, state->viewSettings);
        kept.setDate(day);
        kept.show();
        QVERIFY(QTest::qWaitForWindowExposed(&kept));
        for (const Step &step : steps) {
            // Set up before the step runs, because the notice may come while the change is being
            // made. In that case waiting for a further one would run into the time limit.
            QSignalSpy changed(state->occurrences, &OccurrenceSource::changed);
            QVERIFY2(step.apply(), step.name);
            if (changed.isEmpty())
                QVERIFY2(changed.wait(2000), step.name);
            // Built after the change, so it has nothing older to reuse.
            YearView fresh(state->occurrences, state->viewSettings);
            fresh.setDate(day);
            fresh.show();
            // Guards against two empty grids that would agree without showing anything.
            QVERIFY2(!fresh.grid()->busyDays().isEmpty(), step.name);
            // The comparison below does not say which step it belongs to, so the step's name is
            // printed first.
            if (marksOf(*kept.grid()) != marksOf(*fresh.grid()))
                qWarning() << "after:" << step.name;
            QCOMPARE(marksOf(*kept.grid()), marksOf(*fresh.grid()));
        }
        // The steps did what they say.
        QVERIFY(kept.grid()->busyDays().contains(QDate(2026, 2, 2)));
        QVERIFY(!kept.grid()->busyDays().contains(QDate(2026, 8, 1)));
    }

    void editReloadsTheYear()
    {
        State data({timedEvent(QStringLiteral("a"), QDate(2026, 3, 11), QTime(9, 0))});
        YearView view(data.state->occurrences, data.state->viewSettings);
        view.setDate(QDate(2026, 3, 1));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.grid()->busyDays().contains(QDate(2026, 3, 11)));
        // The same id on another day, so the update moves the stored event and does not add a
        // second one.
        Event moved = timedEvent(QStringLiteral("a"), QDate(2026, 3, 12), QTime(9, 0));
        QVERIFY(data.state->events->update(moved));
        // The reload may come after the update returns, so this waits for the new day. Once it is
        // there, the old one must be gone without a further wait.
        QTRY_VERIFY(view.grid()->busyDays().contains(QDate(2026, 3, 12)));
        QVERIFY(!view.grid()->busyDays().contains(QDate(2026, 3, 11)));
    }
};

CALENDAR_TEST_MAIN(TestYearView)
#include "tst_yearview.moc"
