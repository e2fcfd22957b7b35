// test-env: TZ=America/New_York
#include "agendatestdata.h"
#include "app/fonts.h"
#include "app/navigation.h"
#include "app/occurrencesource.h"
#include "app/statefixture.h"
#include "app/undostack.h"
#include "app/viewsettings.h"
#include "storage/calendarrepository.h"
#include "storage/calendarview.h"
#include "storage/preferencesrepository.h"
#include "storage/viewrepository.h"
#include "support/catalogue.h"
#include "support/machinezone.h"
#include "support/sessionparts.h"
#include "support/testmain.h"
#include "theme/theme.h"
#include "views/agendalistwidget.h"
#include "views/agendarows.h"
#include "views/eventdetailspopover.h"
#include "views/taskdetailspopover.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace {

const QDate today(2026, 3, 10);

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Day -> the ids listed under it, in order.
QMap<QDate, QStringList> listed(const AgendaListWidget &agenda)
{
    QMap<QDate, QStringList> result;
    QDate current;
    for (QWidget *item : agenda.items()) {
        if (item->objectName() == QLatin1String("agendaDayHeader")) {
            current = item->property("agendaDate").toDate();
            result[current];
        } else if (auto *row = qobject_cast<AgendaEventRow *>(item)) {
            result[current].append(row->event().id);
        } else if (auto *task = qobject_cast<AgendaTaskRow *>(item)) {
            result[current].append(task->task().id);
        }
    }
    return result;
}

template <typename Row> Row *firstRow(const AgendaListWidget &agenda, const QString &id)
{
    for (QWidget *item : agenda.items()) {
        if (auto *row = qobject_cast<Row *>(item)) {
            if constexpr (std::is_same_v<Row, AgendaEventRow>) {
                if (row->event().id == id)
                    return row;
            } else if (row->task().id == id) {
                return row;
            }
        }
    }
    return nullptr;
}

// What is wrong with `lines` as the shown lines of `title`, empty when nothing is: each line
// must be the title's next piece, ending between two words (or after a hyphen or a slash, where
// lines may break too) or inside a word that has the line
// to itself (too long for any line); only a last line ending in "…" may leave the rest out,
// which sets `cut`.
QString linesFault(const QStringList &lines, const QString &title, bool *cut)
{
    *cut = false;
    qsizetype pos = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const QString rest = title.mid(pos);
        if (line.isEmpty())
            return QStringLiteral("an empty line");
        if (i == lines.size() - 1 && line.endsWith(QChar(0x2026))) {
            *cut = true;
            return rest.startsWith(line.chopped(1).trimmed()) ? QString() : QStringLiteral("the elided line is not the rest");
        }
        if (!rest.startsWith(line))
            return QStringLiteral("\"%1\" is not the title's next piece").arg(line);
        pos += line.size();
        const QChar before = title.at(pos - 1);
        const bool insideWord = pos < title.size() && !title.at(pos).isSpace() && !before.isSpace()
            && before != QLatin1Char('-') && before != QLatin1Char('/');
        if (insideWord && line.contains(QLatin1Char(' ')))
            return QStringLiteral("\"%1\" breaks a word that would fit the next line").arg(line);
        while (pos < title.size() && title.at(pos).isSpace())
            ++pos;
    }
    return pos == title.size() ? QString() : QStringLiteral("the title is cut without \"…\"");
}

// The application's look for as long as it lives: its embedded fonts, its font and style sheet,
// and a language with its catalogue and its locale.
class ApplicationLook
{
public:
    explicit ApplicationLook(const QString &language)
        : m_font(QApplication::font()), m_locale(QLocale()), m_catalogue(language)
    {
        const QString iconFamily = registerEmbeddedFonts();
        if (!iconFamily.isEmpty())
            Theme::setIconFontFamily(iconFamily);
        QApplication::setFont(applicationUiFont(Theme::fontBody()));
        qApp->setStyleSheet(Theme::stylesheet());
        QLocale::setDefault(QLocale(language));
    }

    ~ApplicationLook()
    {
        QLocale::setDefault(m_locale);
        qApp->setStyleSheet(QString());
        QApplication::setFont(m_font);
    }

    bool translated() const { return m_catalogue.loaded(); }

private:
    QFont m_font;
    QLocale m_locale;
    CatalogueScope m_catalogue;
};

// The height an event row spends on its times' line above the title at `width` (with the gap
// under it), 0 when the times are beside the title or `row` is not an event row.
int timesAbove(const QWidget &row, int width)
{
    const auto *eventRow = qobject_cast<const AgendaEventRow *>(&row);
    if (!eventRow || !eventRow->timesAboveTitle(width))
        return 0;
    QFont font = row.font();
    font.setPointSize(qMax(font.pointSize() - 1, 8));
    return QFontMetrics(font).height() + 2;
}

// The words of `title` that `lines` break inside, where the lines' text goes on within a word
// rather than at a space, a hyphen or a slash. An empty line (beside the row's markers) is skipped.
QStringList brokenWords(const QStringList &lines, const QString &title)
{
    QStringList words;
    qsizetype pos = 0;
    for (const QString &line : lines) {
        if (line.isEmpty() || line.endsWith(QChar(0x2026)))
            continue;
        pos = title.indexOf(line, pos);
        if (pos < 0)
            return {QStringLiteral("(not the title's piece: %1)").arg(line)};
        pos += line.size();
        if (pos >= title.size() || title.at(pos).isSpace())
            continue;
        const QChar before = title.at(pos - 1);
        if (before.isSpace() || before == QLatin1Char('-') || before == QLatin1Char('/'))
            continue;
        qsizetype start = pos;
        while (start > 0 && !title.at(start - 1).isSpace())
            --start;
        qsizetype end = pos;
        while (end < title.size() && !title.at(end).isSpace())
            ++end;
        words.append(title.mid(start, end - start));
    }
    return words;
}

} // namespace

class TestAgendaList : public QObject
{
    Q_OBJECT

private slots:
    // A title wider than its row wraps, and the row's height follows, at any width asked in any order.
    void wrappedTextHeightFollowsTheWidth()
    {
        AgendaTextHeight height;
        const QFont font;
        const QString title = QStringLiteral("Release week with a rather long name for a bar");
        const int oneLine = height.at(title, font, 5000);
        QVERIFY(oneLine > 0);
        QVERIFY(height.at(title, font, 60) > 2 * oneLine);
        QCOMPARE(height.at(title, font, 5000), oneLine);
        QVERIFY(height.at(title, font, 120) > oneLine);
    }

    // Texts measured and laid out for one row serve the next row with the same text, font and
    // widths only: asked after every other font and width of the same text, each gives what it
    // gives measured first.
    void keptMeasuresFollowTheTextFontAndWidths()
    {
        const QString longTitle = QStringLiteral("Release week with a rather long name for a bar and then some more");
        const QStringList texts{QStringLiteral("Standup"), longTitle, QStringLiteral("Two\nlines"),
                                QStringLiteral("Supercalifragilisticexpialidocious")};
        QFont base;
        QFont large = base;
        large.setPointSize(base.pointSize() + 6);
        QFont bold = base;
        bold.setWeight(QFont::Bold);
        QFont italic = base;
        italic.setItalic(true);
        struct Widths
        {
            int width;
            int firstLineWidth;
        };
        const QList<Widths> widths{{5000, -1}, {200, -1}, {200, 150}, {120, -1}, {120, 60}, {60, -1}};
        struct Measure
        {
            int height;
            bool cut;
            QStringList lines;
            bool operator==(const Measure &) const = default;
        };
        const auto measure = [](const QString &text, const QFont &font, const Widths &w) {
            AgendaTextHeight height;
            return Measure{height.at(text, font, w.width, w.firstLineWidth),
                           height.isCutAt(text, font, w.width, w.firstLineWidth),
                           agendaTextLines(text, font, w.width, w.firstLineWidth)};
        };
        QList<Measure> first;
        for (const QString &text : texts) {
            for (const QFont &font : {base, large, bold, italic}) {
                for (const Widths &w : widths) {
                    AgendaTextHeight::forgetKeptTexts();
                    first.append(measure(text, font, w));
                }
            }
        }
        // The texts differ in height and cut across fonts and widths, or the check shows nothing.
        QVERIFY(std::any_of(first.begin(), first.end(), [](const Measure &m) { return m.cut; }));
        QVERIFY(first.at(0).height != first.at(widths.size()).height);

        AgendaTextHeight::forgetKeptTexts();
        qsizetype index = 0;
        for (const QString &text : texts) {
            for (const QFont &font : {base, large, bold, italic}) {
                for (const Widths &w : widths) {
                    const Measure kept = measure(text, font, w);
                    QVERIFY2(kept == first.at(index), qPrintable(QStringLiteral("%1 in %2 at %3/%4")
                                                                     .arg(text, font.toString())
                                                                     .arg(w.width)
                                                                     .arg(w.firstLineWidth)));
                    ++index;
                }
            }
        }
    }

    // A row set to an occurrence whose texts other rows measured in other fonts and widths has the
    // size, tooltip and pixels of a row made for it with nothing measured yet.
    void rowFromKeptMeasuresMatchesOneMeasuredAfresh()
    {
        Event longTitle = makeEvent(QStringLiteral("a"), QDateTime(today, QTime(9, 0)), QDateTime(today, QTime(10, 0)));
        longTitle.title = QStringLiteral("Release week with a rather long name for a bar, then some more words, and then "
                                         "the last ones that no narrow row shows");
        longTitle.location = QStringLiteral("Conference room on the third floor, east wing, by the stairs");
        Event shortTitle = makeEvent(QStringLiteral("b"), QDateTime(today, QTime(11, 0)), QDateTime(today, QTime(12, 0)));
        shortTitle.title = QStringLiteral("Standup");
        const QList<Event> events{longTitle, shortTitle};
        const AgendaRowContext context;
        struct Shown
        {
            QImage image;
            QString toolTip;
            QSize sizeHint;
            int height;
        };
        const auto shownAt = [](AgendaEventRow &row, int width) {
            row.resize(width, row.heightForWidth(width));
            return Shown{row.grab().toImage(), row.toolTip(), row.sizeHint(), row.heightForWidth(width)};
        };
        for (const int width : {320, 200, 150}) {
            AgendaTextHeight::forgetKeptTexts();
            AgendaEventRow fresh(events, 0, context, today);
            const Shown expected = shownAt(fresh, width);
            QVERIFY(!expected.toolTip.isEmpty());

            // The same texts measured and painted in a larger font and at other widths first.
            AgendaTextHeight::forgetKeptTexts();
            AgendaEventRow other(events, 0, context, today);
            QFont large = other.font();
            large.setPointSize(large.pointSize() + 5);
            other.setFont(large);
            for (const int otherWidth : {width + 40, width - 30, width})
                shownAt(other, otherWidth);
            AgendaEventRow reused(events, 1, context, today);
            for (const int otherWidth : {width + 40, width})
                shownAt(reused, otherWidth);
            reused.setOccurrence(events, 0, context, today);
            const Shown shown = shownAt(reused, width);
            QCOMPARE(shown.height, expected.height);
            QCOMPARE(shown.sizeHint, expected.sizeHint);
            QCOMPARE(shown.toolTip, expected.toolTip);
            QVERIFY2(shown.image == expected.image, qPrintable(QString::number(width)));
        }
    }

    // Every title is shown one way at any width: wrapped between words, a word wider than the
    // line broken inside it, at most agendaMaximumLines lines, and when the title goes on past
    // them, the last line elided and the whole title in the row's tooltip.
    void titlesBreakBetweenWords_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("title");
        const QList<std::pair<const char *, QString>> titles{
            {"sentence", QStringLiteral("Release week with a rather long name for a bar")},
            {"long word", QStringLiteral("Jahresabschlussbesprechungsvorbereitungstermin")},
            {"short", QStringLiteral("Pills")},
            {"markup", QStringLiteral("Q&A <b>review</b> of the quarterly numbers & plans")},
        };
        for (const int width : {140, 200, 280, 360}) {
            for (const auto &[name, title] : titles)
                QTest::addRow("%d %s", width, name) << width << title;
        }
    }

    void titlesBreakBetweenWords()
    {
        QFETCH(int, width);
        QFETCH(QString, title);
        Event event = makeEvent(QStringLiteral("e"), QDateTime(today, QTime(9, 0)), QDateTime(today, QTime(10, 0)));
        event.title = title;
        Task task = makeTask(QStringLiteral("t"));
        task.title = title;
        const AgendaRowContext context;
        AgendaEventRow eventRow(event, context);
        AgendaTaskRow taskRow(state->changes, task, context);
        QFont bold = eventRow.font();
        bold.setBold(true);
        const int lineHeight = QFontMetrics(bold).lineSpacing() + 1;

        const auto check = [&](QWidget &row, const QStringList &lines) {
            QVERIFY2(!lines.isEmpty() && lines.size() <= agendaMaximumLines, qPrintable(lines.join(u'|')));
            QVERIFY(row.heightForWidth(width) <= 2 * 8 + agendaMaximumLines * lineHeight + timesAbove(row, width));
            for (const QString &line : lines)
                QVERIFY2(QFontMetrics(bold).horizontalAdvance(line) < width - 2 * 12, qPrintable(line));
            bool cut = false;
            const QString fault = linesFault(lines, title, &cut);
            QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(": ") + lines.join(u'|')));
            if (cut) {
                // The tooltip shows the title as it is written, markup and all.
                const QString tip = row.toolTip();
                QVERIFY(Qt::mightBeRichText(tip));
                QTextDocument shown;
                shown.setHtml(tip);
                QVERIFY2(shown.toPlainText().contains(title), qPrintable(tip));
            }
        };
        for (QWidget *row : std::initializer_list<QWidget *>{&eventRow, &taskRow}) {
            row->resize(width, row->heightForWidth(width));
            row->show();
        }
        check(eventRow, eventRow.titleLines());
        check(taskRow, taskRow.titleLines());

        // The wrapping itself keeps every line within the width it is given.
        for (const int textWidth : {width / 4, width / 2}) {
            const QStringList lines = agendaTextLines(title, bold, textWidth);
            for (const QString &line : lines)
                QVERIFY2(QFontMetrics(bold).horizontalAdvance(line) <= textWidth, qPrintable(line));
            bool cut = false;
            const QString fault = linesFault(lines, title, &cut);
            QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(": ") + lines.join(u'|')));
        }
    }

    // "All-day", "until" and the times fit the time column in every language and font size; in a
    // narrow row a large font puts them above the title rather than squeezing it.
    void timeColumnHoldsItsTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("en default") << "en" << 0;
        QTest::newRow("de default") << "de" << 0;
        QTest::newRow("en large") << "en" << 20;
        QTest::newRow("de large") << "de" << 20;
    }

    void timeColumnHoldsItsTexts()
    {
        QFETCH(QString, language);
        QFETCH(int, pointSize);
        const CatalogueScope catalogue(language);
        QVERIFY(catalogue.ready());
        QFont font;
        if (pointSize > 0)
            font.setPointSize(pointSize);
        QFont timeFont = font;
        timeFont.setPointSize(qMax(font.pointSize() - 1, 8));
        QFont allDayFont = timeFont;
        allDayFont.setBold(true);

        const Event late = makeEvent(QStringLiteral("late"), QDateTime(today, QTime(22, 58)), QDateTime(today.addDays(1), QTime(0, 30)));
        const QList<Event> events{makeAllDay(QStringLiteral("allday"), today, 1), late};
        AgendaRowContext context;
        std::vector<std::unique_ptr<AgendaEventRow>> rows;
        for (const QString &format : {QStringLiteral("h:mm AP"), QStringLiteral("HH:mm")}) {
            context.timeFormat = format;
            context.timeTexts.clear();
            rows.push_back(std::make_unique<AgendaEventRow>(events, 0, context, today));
            rows.push_back(std::make_unique<AgendaEventRow>(events, 1, context, today));
            rows.push_back(std::make_unique<AgendaEventRow>(events, 1, context, today.addDays(1)));
        }
        for (const int width : {320, 200}) {
            for (const auto &row : rows) {
                row->setFont(font);
                const QStringList texts = row->timeLines(width);
                const int column = row->timeColumnWidth(width);
                for (int line = 0; line < texts.size(); ++line) {
                    const QFont shown = row->timeTextFont(line, width);
                    QVERIFY2(QFontMetrics(shown).horizontalAdvance(texts.at(line)) <= column, qPrintable(texts.at(line)));
                    // Only a column too narrow for the text makes it smaller.
                    if (pointSize == 0 && width == 320)
                        QCOMPARE(shown.pointSizeF(), line == 0 && row->event().isAllDay ? allDayFont.pointSizeF() : timeFont.pointSizeF());
                }
                QCOMPARE(column, rows.front()->timeColumnWidth(width));
                // Beside the times, the title keeps most of the row.
                QCOMPARE(row->timesAboveTitle(width), rows.front()->timesAboveTitle(width));
                if (!row->timesAboveTitle(width))
                    QVERIFY(column <= (width - 65) / 2);
            }
        }
    }

    // A row keeps what it measured for its font and language: after a language change or a new
    // font it lays out and paints as a row made afresh in them does.
    void rowMeasuresFollowTheFontAndTheLanguage()
    {
        const QList<Event> events{makeAllDay(QStringLiteral("allday"), today, 1)};
        const AgendaRowContext context;
        const auto fresh = [&events, &context] { return std::make_unique<AgendaEventRow>(events, 0, context, today); };
        // The same measures: the time column, its form and the height.
        const auto sameAs = [](const AgendaEventRow &row, const AgendaEventRow &made) {
            for (const int width : {320, 200}) {
                if (row.timeColumnWidth(width) != made.timeColumnWidth(width)
                    || row.timesAboveTitle(width) != made.timesAboveTitle(width)
                    || row.heightForWidth(width) != made.heightForWidth(width))
                    return false;
            }
            return true;
        };
        AgendaEventRow row(events, 0, context, today);
        const int englishColumn = row.timeColumnWidth(320);
        const int englishHeight = row.heightForWidth(320);
        for (const int width : {320, 200})
            row.timeTextFont(0, width);
        {
            const CatalogueScope french(QStringLiteral("fr"));
            QVERIFY(french.loaded());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
            const auto made = fresh();
            QVERIFY(made->timeColumnWidth(320) > englishColumn);  // "Toute la journée"
            QVERIFY(sameAs(row, *made));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(row.timeColumnWidth(320), englishColumn);

        QFont large = row.font();
        large.setPointSize(large.pointSize() + 8);
        row.setFont(large);
        const auto made = fresh();
        made->setFont(large);
        QVERIFY(row.timeColumnWidth(320) > englishColumn);
        QVERIFY(row.heightForWidth(320) > englishHeight);
        QVERIFY(sameAs(row, *made));
        for (const int width : {320, 200})
            QCOMPARE(row.timeTextFont(0, width), made->timeTextFont(0, width));
    }

    // A row paints what it shows now: after another occurrence, another width or another font it
    // paints as a row made for them does, whatever it painted before.
    void rowRepaintsAsMadeAfresh()
    {
        Event longTitle = makeEvent(QStringLiteral("a"), QDateTime(today, QTime(9, 0)), QDateTime(today, QTime(10, 0)));
        longTitle.title = QStringLiteral("Release week with a rather long name for a bar");
        longTitle.location = QStringLiteral("Conference room on the third floor, east wing");
        Event shortTitle = makeEvent(QStringLiteral("b"), QDateTime(today, QTime(11, 0)), QDateTime(today, QTime(12, 0)));
        shortTitle.title = QStringLiteral("Standup");
        shortTitle.location = QStringLiteral("Hall");
        const QList<Event> events{longTitle, shortTitle};
        const AgendaRowContext context;
        const auto paintedAt = [](AgendaEventRow &row, int width) {
            row.resize(width, row.heightForWidth(width));
            return row.grab().toImage();
        };
        const auto sameAsFresh = [&](AgendaEventRow &row, qsizetype index, int width, const QFont &font) {
            AgendaEventRow made(events, index, context, today);
            made.setFont(font);
            return paintedAt(row, width) == paintedAt(made, width);
        };

        AgendaEventRow row(events, 0, context, today);
        const QFont font = row.font();
        paintedAt(row, 320);
        QVERIFY(sameAsFresh(row, 0, 200, font));
        row.setOccurrence(events, 1, context, today);
        QVERIFY(sameAsFresh(row, 1, 200, font));
        row.setOccurrence(events, 0, context, today);
        QVERIFY(sameAsFresh(row, 0, 200, font));
        QFont large = font;
        large.setPointSize(font.pointSize() + 4);
        row.setFont(large);
        QVERIFY(sameAsFresh(row, 0, 200, large));
    }

    // In the application's font at the widths of a narrow sidebar: the reminder and pending
    // markers sit beside the title's first line only, so the later lines take the text column's
    // whole width, and a word is broken inside only where it is broken without the markers too
    // (too wide for any line). The row's height holds the lines, and the tooltip shows a cut title.
    void titleLinesBesideMarkers_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("title");
        const QList<std::pair<const char *, QString>> titles{
            {"standup", QStringLiteral("Daily standup")},
            {"first word", QStringLiteral("Conference planning")},
            {"sentence", QStringLiteral("Release week with a rather long name for a bar")},
            {"long word", QStringLiteral("Jahresabschlussbesprechungsvorbereitungstermin")},
        };
        for (const char *language : {"en", "de"}) {
            for (const int width : {180, 205, 240}) {
                for (const auto &[name, title] : titles)
                    QTest::addRow("%s %d %s", language, width, name) << QString::fromLatin1(language) << width << title;
            }
        }
    }

    void titleLinesBesideMarkers()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        QFETCH(QString, title);
        const ApplicationLook look(language);
        QVERIFY(language == QLatin1String("en") || look.translated());
        QWidget host;
        Event plain = makeEvent(QStringLiteral("plain"), QDateTime(today, QTime(16, 0)), QDateTime(today, QTime(16, 15)));
        plain.title = title;
        Event bell = plain;
        bell.id = QStringLiteral("bell");
        bell.reminders.append(Reminder{});
        Event both = bell;
        both.id = QStringLiteral("both");
        both.syncStatus = SyncStatus::Pending;
        AgendaRowContext context;
        context.syncableCalendarIds.insert(personalCalendarId);
        const QList<Event> events{plain, bell, both};
        std::vector<std::unique_ptr<AgendaEventRow>> rows;
        for (qsizetype i = 0; i < events.size(); ++i) {
            rows.push_back(std::make_unique<AgendaEventRow>(events, i, context, today, &host));
            rows.back()->resize(width, rows.back()->heightForWidth(width));
        }
        host.resize(width, 600);
        host.show();
        QVERIFY(rows.at(1)->showsReminderMarker() && rows.at(2)->showsPendingMarker());
        QFont bold = rows.front()->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);

        const QStringList plainLines = rows.front()->titleLines();
        const QStringList plainBroken = brokenWords(plainLines, title);
        if (title == QLatin1String("Daily standup") && width >= 205)
            QVERIFY2(plainBroken.isEmpty(), qPrintable(plainLines.join(u'|')));
        for (const auto &row : rows) {
            const QStringList lines = row->titleLines();
            const QString shown = lines.join(u'|');
            QVERIFY2(!lines.isEmpty() && lines.size() <= agendaMaximumLines, qPrintable(shown));
            // Only the line beside the markers may stay empty, when the first word needs a whole line.
            QStringList textLines = lines;
            if (textLines.first().isEmpty() && row.get() != rows.front().get())
                textLines.removeFirst();
            bool cut = false;
            const QString fault = linesFault(textLines, title, &cut);
            QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(": ") + shown));
            for (const QString &word : brokenWords(lines, title))
                QVERIFY2(plainBroken.contains(word), qPrintable(QStringLiteral("\"%1\" is broken: %2").arg(word, shown)));
            // The height holds every line painted.
            QVERIFY2(row->heightForWidth(width) >= 2 * 8 + timesAbove(*row, width) + lines.size() * metrics.height(), qPrintable(shown));
            QVERIFY(row->heightForWidth(width) <= 2 * 8 + timesAbove(*row, width) + agendaMaximumLines * (metrics.lineSpacing() + 1));
            if (cut) {
                QTextDocument tip;
                tip.setHtml(row->toolTip());
                QVERIFY2(tip.toPlainText().contains(title), qPrintable(row->toolTip()));
            } else {
                QVERIFY2(row->toolTip().isEmpty(), qPrintable(row->toolTip()));
            }
        }
    }

    // Every time is painted whole in the application's font and style sheet at the widths of a
    // narrow sidebar, in both clocks and languages: where the column is too narrow, the time takes
    // a smaller size, measured as it is painted.
    void timesAreWholeInTheApplicationFont_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("width");
        for (const char *language : {"en", "de"}) {
            for (const char *format : {"h:mm AP", "HH:mm"}) {
                for (const int width : {180, 190, 205, 240, 320})
                    QTest::addRow("%s %s %d", language, format, width) << QString::fromLatin1(language) << QString::fromLatin1(format) << width;
            }
        }
    }

    void timesAreWholeInTheApplicationFont()
    {
        QFETCH(QString, language);
        QFETCH(QString, format);
        QFETCH(int, width);
        const ApplicationLook look(language);
        QVERIFY(language == QLatin1String("en") || look.translated());
        QList<Event> events{makeAllDay(QStringLiteral("allday"), today, 1),
                            makeEvent(QStringLiteral("overnight"), QDateTime(today.addDays(-1), QTime(22, 0)), QDateTime(today, QTime(1, 0)))};
        for (int hour = 0; hour < 24; ++hour) {
            for (const int minute : {0, 58})
                events.append(makeEvent(QStringLiteral("e%1-%2").arg(hour).arg(minute), QDateTime(today, QTime(hour, minute)),
                                        QDateTime(today, QTime(hour, minute)).addSecs(15 * 60)));
        }
        AgendaRowContext context;
        context.timeFormat = format;
        QWidget host;
        std::vector<std::unique_ptr<AgendaEventRow>> rows;
        for (qsizetype i = 0; i < events.size(); ++i) {
            rows.push_back(std::make_unique<AgendaEventRow>(events, i, context, today, &host));
            rows.back()->resize(width, rows.back()->heightForWidth(width));
        }
        host.resize(width, 600);
        host.show();
        QCOMPARE(rows.front()->font().family(), Theme::uiFontFamily());
        for (const auto &row : rows) {
            const QStringList texts = row->timeLines(width);
            const int column = row->timeColumnWidth(width);
            for (int line = 0; line < texts.size(); ++line) {
                const QFont font = row->timeTextFont(line, width);
                const QString &text = texts.at(line);
                QVERIFY2(QFontMetricsF(font).horizontalAdvance(text) <= column,
                         qPrintable(QStringLiteral("%1 at %2 pt in %3 px").arg(text).arg(font.pointSizeF()).arg(column)));
                QCOMPARE(QFontMetrics(font).elidedText(text, Qt::ElideRight, column), text);
                // Only a column too narrow for the text makes it smaller; a line above the title
                // holds every time at its size from 180 px.
                if (width == 320 || row->timesAboveTitle(width))
                    QVERIFY2(font.pointSizeF() >= Theme::fontBody() - 1, qPrintable(text));
            }
        }
    }

    // A list too narrow for a readable title beside the time column puts each row's times on one
    // line above the title, at their own size, and the title takes the whole text column: words
    // stay whole. The form follows the width alone, so every row of the list takes it and the
    // stripes line up; wide lists keep the times beside the title.
    void narrowListPutsTimesAboveTitles_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("width");
        for (const char *language : {"en", "de"}) {
            for (const char *format : {"h:mm AP", "HH:mm"}) {
                for (const int width : {180, 190, 205, 240, 320, 360})
                    QTest::addRow("%s %s %d", language, format, width) << QString::fromLatin1(language) << QString::fromLatin1(format) << width;
            }
        }
    }

    void narrowListPutsTimesAboveTitles()
    {
        QFETCH(QString, language);
        QFETCH(QString, format);
        QFETCH(int, width);
        const ApplicationLook look(language);
        QVERIFY(language == QLatin1String("en") || look.translated());
        const bool german = language == QLatin1String("de");
        const QStringList titles{QStringLiteral("Conference"), QStringLiteral("Grandma's birthday"),
                                 QStringLiteral("Project Phoenix deadline")};
        QList<Event> events;
        for (const QString &title : titles) {
            for (const bool bell : {false, true}) {
                const QString id = title + (bell ? QStringLiteral(" bell") : QString());
                for (Event event : {makeAllDay(id + QStringLiteral(" all-day"), today, 1),
                                    makeEvent(id + QStringLiteral(" timed"), QDateTime(today, QTime(16, 0)), QDateTime(today, QTime(16, 15))),
                                    makeEvent(id + QStringLiteral(" continuing"), QDateTime(today.addDays(-1), QTime(22, 0)),
                                              QDateTime(today, QTime(1, 0)))}) {
                    event.title = title;
                    if (bell)
                        event.reminders.append(Reminder{});
                    events.append(event);
                }
            }
        }
        AgendaRowContext context;
        context.timeFormat = format;
        QWidget host;
        std::vector<std::unique_ptr<AgendaEventRow>> rows;
        for (qsizetype i = 0; i < events.size(); ++i) {
            rows.push_back(std::make_unique<AgendaEventRow>(events, i, context, today, &host));
            rows.back()->resize(width, rows.back()->heightForWidth(width));
        }
        host.resize(width, 2000);
        host.show();
        const bool above = rows.front()->timesAboveTitle(width);
        if (width <= 205)
            QVERIFY2(above, "a narrow list keeps its times beside the titles");
        else if (width >= 320)
            QVERIFY2(!above, "a wide list puts its times above the titles");
        QFont timeFont = rows.front()->font();
        timeFont.setPointSize(qMax(timeFont.pointSize() - 1, 8));
        QFont bold = rows.front()->font();
        bold.setBold(true);
        const QLocale locale;
        const QString end = locale.toString(QTime(1, 0), format);
        int stripeX = -1;
        for (const auto &row : rows) {
            const Event &event = row->event();
            const QString id = event.id;
            QCOMPARE(row->timesAboveTitle(width), above);
            const QStringList times = row->timeLines(width);
            if (above) {
                // One line: the texts of the column, a range joined by its dash.
                QString expected;
                if (event.isAllDay)
                    expected = german ? QStringLiteral("Ganztägig") : QStringLiteral("All-day");
                else if (id.endsWith(QLatin1String("continuing")))
                    expected = (german ? QStringLiteral("bis ") : QStringLiteral("until ")) + end;
                else
                    expected = locale.toString(QTime(16, 0), format) + QStringLiteral(" – ") + locale.toString(QTime(16, 15), format);
                QCOMPARE(times, QStringList{expected});
                if (!german && format == QLatin1String("h:mm AP") && id == QLatin1String("Conference timed"))
                    QCOMPARE(times.first(), QStringLiteral("4:00 PM – 4:15 PM"));
            } else {
                QCOMPARE(times.size(), event.isAllDay ? 1 : 2);
            }
            // Every time line whole, at the time font's own size.
            for (int line = 0; line < times.size(); ++line) {
                const QFont font = row->timeTextFont(line, width);
                QCOMPARE(font.pointSizeF(), timeFont.pointSizeF());
                QVERIFY2(QFontMetricsF(font).horizontalAdvance(times.at(line)) <= row->timeColumnWidth(width), qPrintable(times.at(line)));
                QCOMPARE(QFontMetrics(font).elidedText(times.at(line), Qt::ElideRight, row->timeColumnWidth(width)), times.at(line));
            }
            // The title's words stay whole, within the three lines, and the height holds the lines.
            const QStringList lines = row->titleLines();
            QVERIFY2(brokenWords(lines, event.title).isEmpty(), qPrintable(id + QStringLiteral(": ") + lines.join(u'|')));
            QVERIFY2(!lines.isEmpty() && lines.size() <= agendaMaximumLines, qPrintable(lines.join(u'|')));
            const int timesHeight = above ? QFontMetrics(timeFont).height() : (event.isAllDay ? 1 : 2) * QFontMetrics(timeFont).height();
            const int titleHeight = int(lines.size()) * QFontMetrics(bold).height();
            QVERIFY2(row->height() >= 2 * 8 + (above ? timesHeight + titleHeight : std::max(timesHeight, titleHeight)), qPrintable(id));
            QVERIFY2(row->toolTip().isEmpty(), qPrintable(id));

            // As painted: the stripe at the same place in every row, at the row's left margin when
            // the times are above the title, after the column when they are beside it.
            QImage image(row->size(), QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            row->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            const QRgb stripe = QColor(row->colorText()).rgb();
            int x = 0;
            while (x < image.width() && image.pixel(x, row->height() / 2) != stripe)
                ++x;
            QVERIFY2(x < image.width(), qPrintable(id));
            if (stripeX < 0)
                stripeX = x;
            QCOMPARE(x, stripeX);
            QCOMPARE(x, above ? 12 : 12 + row->timeColumnWidth(width) + 8);
            // Nothing is painted left of the stripe when the times are above the title.
            if (above) {
                for (int px = 0; px < x; ++px) {
                    for (int py = 0; py < image.height() - 2; ++py)
                        QVERIFY2(qAlpha(image.pixel(px, py)) == 0, qPrintable(QStringLiteral("%1 paints at %2,%3").arg(id).arg(px).arg(py)));
                }
            }
        }
    }

    void init()
    {
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        QVERIFY(fixture->initialized);
        port.install();
        state->navigation->setViewMode(ViewMode::Day);
        state->navigation->setCurrentDate(today);
    }

    void cleanup()
    {
        flushDeletes();
        formsPort() = FormsPort();
        fixture.reset();
    }

    void emptyRangeByMode()
    {
        AgendaListWidget agenda(SessionParts::agenda(state), true, 30, QString());
        agenda.setClock([] { return QDateTime(today, QTime(12, 0)); });
        agenda.reload();
        agenda.finishBuilding();
        QCOMPARE(agenda.currentPage(), 0);
        const QList<QDate> days = agenda.shownDays();
        QCOMPARE(days.size(), 30);
        QCOMPARE(days.first(), today);
        QCOMPARE(days.last(), today.addDays(29));
        const QList<QWidget *> items = agenda.items();
        QCOMPARE(items.at(0)->findChild<QLabel *>(QStringLiteral("agendaDayLabel"))->text(), QStringLiteral("Today"));
        QCOMPARE(items.at(1)->findChild<QLabel *>(QStringLiteral("agendaDayLabel"))->text(), QStringLiteral("Tomorrow"));
        QCOMPARE(items.at(2)->findChild<QLabel *>(QStringLiteral("agendaDayLabel"))->text(), QStringLiteral("Thu, Mar 12"));

        QSignalSpy toggled(&agenda, &AgendaListWidget::showEmptyDaysChanged);
        agenda.setShowEmptyDays(false);
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(agenda.currentPage(), 1);
        QVERIFY(agenda.items().isEmpty());
    }

    // The empty list's text takes the width of the pane: one line where it fits, wrapped only
    // where the pane is narrower than the text.
    void emptyTextUsesTheWidth_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("de 360") << "de" << 360 << true;
        QTest::newRow("en 360") << "en" << 360 << true;
        QTest::newRow("de 120") << "de" << 120 << false;
    }

    void emptyTextUsesTheWidth()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        QFETCH(bool, oneLine);
        const CatalogueScope catalogue(language);
        QVERIFY(catalogue.ready());
        AgendaListWidget agenda(SessionParts::agenda(state), false, 30, QString());
        agenda.setClock([] { return QDateTime(today, QTime(12, 0)); });
        agenda.reload();
        agenda.finishBuilding();
        QCOMPARE(agenda.currentPage(), 1);
        agenda.resize(width, 400);
        agenda.show();
        QCoreApplication::processEvents();

        const auto *label = agenda.findChild<QLabel *>(QStringLiteral("agendaEmptyLabel"));
        if (language == QLatin1String("de"))
            QCOMPARE(label->text(), QStringLiteral("Keine anstehenden Termine"));
        const QFontMetrics metrics(label->font());
        const int needed = label->heightForWidth(label->width());
        QVERIFY2(label->height() >= needed, "the text is clipped");
        QVERIFY(label->mapTo(&agenda, QPoint(label->width(), 0)).x() <= width);
        if (oneLine) {
            QVERIFY2(label->width() >= metrics.horizontalAdvance(label->text()), qPrintable(QString::number(label->width())));
            QVERIFY(needed < 2 * metrics.lineSpacing());
        } else {
            QVERIFY(needed >= 2 * metrics.lineSpacing());
        }
    }

    // An evening event that runs past midnight is listed once a day: from its start on its first
    // day, and on the next day as continuing until its end, before that day's timed events; an
    // event over several nights shows all day on the days it spans whole.
    void eventsOverMidnight()
    {
        const QDate next = today.addDays(1);
        const Event late = makeEvent(QStringLiteral("late"), QDateTime(today, QTime(23, 30)), QDateTime(next, QTime(0, 30)));
        const Event morning = makeEvent(QStringLiteral("morning"), QDateTime(next, QTime(10, 0)),
                                        QDateTime(next, QTime(11, 0)));
        const Event midnight = makeEvent(QStringLiteral("midnight"), QDateTime(next, QTime(0, 0)),
                                         QDateTime(next, QTime(0, 15)));
        const Event trip = makeEvent(QStringLiteral("trip"), QDateTime(today, QTime(20, 0)),
                                     QDateTime(today.addDays(2), QTime(9, 0)));
        const Event holiday = makeAllDay(QStringLiteral("holiday"), next, 1);
        QVERIFY(storeEvents(state, {morning, late, midnight, trip, holiday}));

        AgendaListWidget agenda(SessionParts::agenda(state), false, 30, QString());
        agenda.setClock([] { return QDateTime(today, QTime(19, 0)); });
        agenda.reload();
        agenda.finishBuilding();
        const QMap<QDate, QStringList> days = listed(agenda);
        QCOMPARE(days.value(today), (QStringList{QStringLiteral("trip"), QStringLiteral("late")}));
        QCOMPARE(days.value(next), (QStringList{QStringLiteral("holiday"), QStringLiteral("trip"), QStringLiteral("late"),
                                                QStringLiteral("midnight"), QStringLiteral("morning")}));
        QCOMPARE(days.value(today.addDays(2)), QStringList{QStringLiteral("trip")});

        // The times each row shows, by day and event.
        QMap<QPair<QDate, QString>, QStringList> times;
        QDate current;
        for (QWidget *item : agenda.items()) {
            if (item->objectName() == QLatin1String("agendaDayHeader"))
                current = item->property("agendaDate").toDate();
            else if (auto *row = qobject_cast<AgendaEventRow *>(item))
                times.insert({current, row->event().id}, row->shownTexts().mid(0, 2));
        }
        const auto shown = [&times](const QDate &day, const char *id) { return times.value({day, QLatin1String(id)}); };
        QCOMPARE(shown(today, "late"), (QStringList{QStringLiteral("11:30 PM"), QStringLiteral("12:30 AM")}));
        QCOMPARE(shown(next, "late"), (QStringList{QStringLiteral("until"), QStringLiteral("12:30 AM")}));
        QCOMPARE(shown(next, "trip"), (QStringList{QStringLiteral("All-day"), QString()}));
        QCOMPARE(shown(today.addDays(2), "trip"), (QStringList{QStringLiteral("until"), QStringLiteral("9:00 AM")}));
        QCOMPARE(shown(next, "midnight"), (QStringList{QStringLiteral("12:00 AM"), QStringLiteral("12:15 AM")}));
    }

    void storedModeWinsAtTheNextStart()
    {
        const QString key = QStringLiteral("ui/sidebarAgendaMode");
        {
            AgendaListWidget agenda(SessionParts::agenda(state), true, 30, key);
            agenda.setShowEmptyDays(false);
            QCOMPARE(state->preferences->get(key, QString()), QStringLiteral("list"));
        }
        AgendaListWidget next(SessionParts::agenda(state), true, 30, key);
        QVERIFY(!next.showEmptyDays());
        next.setShowEmptyDays(true);
        QCOMPARE(state->preferences->get(key, QString()), QStringLiteral("agenda"));
        state->preferences->set(key, QStringLiteral("something"));
        AgendaListWidget other(SessionParts::agenda(state), false, 30, key);
        QVERIFY(!other.showEmptyDays());
    }

    void placementAndOrder()
    {
        // Stored all-day from the 11th to the 14th (exclusive): the 11th, 12th and 13th.
        const Event fair = makeAllDay(QStringLiteral("fair"), today.addDays(1), 3);
        // 22:00 to 02:00 local on the 12th and 13th.
        const Event night = makeEvent(QStringLiteral("night"), QDateTime(today.addDays(2), QTime(22, 0)),
                                      QDateTime(today.addDays(3), QTime(2, 0)));
        // Today: a timed event already over and an all-day one, which stays all day.
        const Event over = makeEvent(QStringLiteral("over"), QDateTime(today, QTime(8, 0)), QDateTime(today, QTime(9, 0)));
        const Event holiday = makeAllDay(QStringLiteral("holiday"), today, 1);
        const Event later = makeEvent(QStringLiteral("later"), QDateTime(today, QTime(22, 30)), QDateTime(today, QTime(23, 0)));
        QVERIFY(storeEvents(state, {fair, night, over, holiday, later}));

        QList<Task> tasks;
        const QDate taskDay = today.addDays(4);
        for (const auto &[id, priority] : {std::pair{"zero", 0}, {"five", 5}, {"one", 1}, {"done", 1}}) {
            Task task = makeTask(QLatin1String(id), priority);
            task.dueDate = QDateTime(taskDay, QTime(17, 0));
            task.dueIsDateOnly = false;
            if (task.id == QLatin1String("done"))
                task.status = QStringLiteral("completed");
            tasks.append(task);
        }
        Task twoDays = makeTask(QStringLiteral("twoDays"));
        twoDays.startDate = QDateTime(today.addDays(5), QTime(9, 0));
        twoDays.startIsDateOnly = false;
        twoDays.dueDate = QDateTime(today.addDays(6), QTime(9, 0));
        twoDays.dueIsDateOnly = false;
        Task sameDay = makeTask(QStringLiteral("sameDay"));
        sameDay.startDate = QDateTime(today.addDays(5), QTime(8, 0));
        sameDay.startIsDateOnly = false;
        sameDay.dueDate = QDateTime(today.addDays(5), QTime(18, 0));
        sameDay.dueIsDateOnly = false;
        // Date-only, stored at midnight UTC of the 12th (the evening of the 11th in New York).
        Task dateOnlyTask = makeTask(QStringLiteral("dateOnly"));
        dateOnlyTask.dueDate = dateOnly(today.addDays(2));
        dateOnlyTask.dueIsDateOnly = true;
        Task dueToday = makeTask(QStringLiteral("dueToday"));
        dueToday.dueDate = dateOnly(today);
        dueToday.dueIsDateOnly = true;
        tasks << twoDays << sameDay << dateOnlyTask << dueToday;
        QVERIFY(storeTasks(state, tasks));

        AgendaListWidget agenda(SessionParts::agenda(state), false, 30, QString());
        agenda.setClock([] { return QDateTime(today, QTime(21, 0)); });
        agenda.reload();
        agenda.finishBuilding();
        const QMap<QDate, QStringList> days = listed(agenda);
        QCOMPARE(days.value(today),
                 (QStringList{QStringLiteral("holiday"), QStringLiteral("later"), QStringLiteral("dueToday")}));
        QCOMPARE(days.value(today.addDays(1)), QStringList{QStringLiteral("fair")});
        QCOMPARE(days.value(today.addDays(2)),
                 (QStringList{QStringLiteral("fair"), QStringLiteral("night"), QStringLiteral("dateOnly")}));
        QCOMPARE(days.value(today.addDays(3)), (QStringList{QStringLiteral("fair"), QStringLiteral("night")}));
        QCOMPARE(days.value(taskDay),
                 (QStringList{QStringLiteral("one"), QStringLiteral("five"), QStringLiteral("zero"), QStringLiteral("done")}));
        QCOMPARE(days.value(today.addDays(5)), (QStringList{QStringLiteral("sameDay"), QStringLiteral("twoDays")}));
        QCOMPARE(days.value(today.addDays(6)), QStringList{QStringLiteral("twoDays")});
        QCOMPARE(days.size(), 7);

        // The night event shows its own times on both days, in the fixed 12-hour form.
        auto *nightRow = firstRow<AgendaEventRow>(agenda, QStringLiteral("night"));
        QVERIFY(nightRow);
        QCOMPARE(nightRow->shownTexts().mid(0, 2), (QStringList{QStringLiteral("10:00 PM"), QStringLiteral("2:00 AM")}));

        // The week view starts the list on the first day of the week.
        state->navigation->setViewMode(ViewMode::Week);
        agenda.reload();
        agenda.finishBuilding();
        const int back = (today.dayOfWeek() - state->viewSettings->firstDayOfWeek() + 7) % 7;
        agenda.setShowEmptyDays(true);
        agenda.finishBuilding();
        QCOMPARE(agenda.shownDays().first(), today.addDays(-back));
    }

    void unchangedReloadKeepsItsRows()
    {
        QVERIFY(storeEvents(state, {makeEvent(QStringLiteral("a"), QDateTime(today.addDays(1), QTime(9, 0)),
                                              QDateTime(today.addDays(1), QTime(10, 0)))}));
        AgendaListWidget agenda(SessionParts::agenda(state), true, 30, QString());
        agenda.setClock([] { return QDateTime(today, QTime(12, 0)); });
        agenda.reload();
        agenda.finishBuilding();
        const int made = agenda.rowsMade();
        const QList<QWidget *> before = agenda.items();
        agenda.reload();  // what the minute tick does when nothing changed
        QCOMPARE(agenda.rowsMade(), made);
        QCOMPARE(agenda.items(), before);

        Event moved = *state->events->getById(QStringLiteral("a"));
        moved.title = QStringLiteral("renamed");
        moved.lastModified = moved.lastModified.addSecs(1);
        QVERIFY(state->events->update(moved));
        agenda.reload();
        agenda.finishBuilding();
        QCOMPARE(agenda.rowsMade(), made + 1);
        QCOMPARE(firstRow<AgendaEventRow>(agenda, QStringLiteral("a"))->shownTexts().at(2), QStringLiteral("renamed"));
    }

    // Given its parts only, a shown agenda reloads by itself when the navigation's date moves and
    // when the source switches to another calendar group.
    void partsAgendaFollowsTheDateAndTheGroup()
    {
        Calendar work;
        work.id = QStringLiteral("cal-work");
        work.name = QStringLiteral("Work");
        work.accountId = QStringLiteral("personal-local-account");
        work.url = QStringLiteral("local://calendar/cal-work");
        work.color = QStringLiteral("#22aa55");
        work.sortOrder = 2;
        QVERIFY(state->calendars->insert(work));
        const QDate tomorrow = today.addDays(1);
        const Event mine = makeEvent(QStringLiteral("mine"), QDateTime(tomorrow, QTime(9, 0)),
                                     QDateTime(tomorrow, QTime(10, 0)));
        Event theirs = makeEvent(QStringLiteral("theirs"), QDateTime(tomorrow, QTime(11, 0)),
                                 QDateTime(tomorrow, QTime(12, 0)));
        theirs.calendarId = work.id;
        QVERIFY(storeEvents(state, {mine, theirs}));

        AgendaParts parts;
        parts.navigation = state->navigation;
        parts.occurrences = state->occurrences;
        parts.preferences = state->preferences;
        parts.actions = SessionParts::actions(state);
        QWidget window;
        auto *agenda = new AgendaListWidget(parts, false, 30, QString(), &window);
        agenda->setClock([] { return QDateTime(today, QTime(8, 0)); });
        window.resize(400, 600);
        agenda->resize(400, 600);
        window.show();
        agenda->reload();
        agenda->finishBuilding();
        QCOMPARE(listed(*agenda).value(tomorrow), (QStringList{QStringLiteral("mine"), QStringLiteral("theirs")}));

        CalendarView group;
        group.id = QStringLiteral("group-work");
        group.name = QStringLiteral("Work only");
        group.calendarIds = QStringLiteral("[\"cal-work\"]");
        group.createdAt = QDateTime::currentDateTimeUtc();
        group.updatedAt = group.createdAt;
        QVERIFY(state->views->insert(group));
        state->activeGroup->setActiveViewId(group.id);
        QTRY_COMPARE(listed(*agenda).value(tomorrow), QStringList{QStringLiteral("theirs")});

        state->navigation->setCurrentDate(today.addDays(2));
        // Nothing is left from the day after tomorrow on.
        QTRY_COMPARE(agenda->currentPage(), 1);
    }

    void tickReloadsOnlyWhenSomethingChanged()
    {
        QVERIFY(storeEvents(state, {makeEvent(QStringLiteral("soon"), QDateTime(today, QTime(12, 30)),
                                              QDateTime(today, QTime(13, 0))),
                                    makeEvent(QStringLiteral("next"), QDateTime(today.addDays(1), QTime(9, 0)),
                                              QDateTime(today.addDays(1), QTime(10, 0)))}));
        QDateTime now(today, QTime(12, 0));
        AgendaListWidget agenda(SessionParts::agenda(state), false, 30, QString());
        agenda.setClock([&now] { return now; });
        agenda.resize(400, 600);
        agenda.show();
        agenda.reload();
        agenda.finishBuilding();
        const int made = agenda.rowsMade();

        // Only the clock moved, and nothing listed is over yet: the same rows.
        now = QDateTime(today, QTime(12, 45));
        agenda.tick();
        QCOMPARE(agenda.rowsMade(), made);
        QCOMPARE(listed(agenda).value(today), QStringList{QStringLiteral("soon")});

        // Today's occurrence has ended: it leaves the list.
        now = QDateTime(today, QTime(13, 1));
        agenda.tick();
        agenda.finishBuilding();
        QVERIFY(!listed(agenda).contains(today));
        QCOMPARE(listed(agenda).value(today.addDays(1)), QStringList{QStringLiteral("next")});

        // A change notice makes the next tick read the stores again.
        QSignalSpy changed(state->occurrences, &OccurrenceSource::changed);
        Event renamed = *state->events->getById(QStringLiteral("next"));
        renamed.title = QStringLiteral("renamed");
        renamed.lastModified = renamed.lastModified.addSecs(1);
        QVERIFY(state->events->update(renamed));
        QVERIFY(changed.wait());
        agenda.tick();
        agenda.finishBuilding();
        QCOMPARE(firstRow<AgendaEventRow>(agenda, QStringLiteral("next"))->shownTexts().at(2), QStringLiteral("renamed"));
    }

    // A busy range: the first days are read and shown first, the rest of the range and the rows
    // after the first screen follow from the event loop; the rows end as reading the whole range
    // at once makes them, also across the first days' edge and for equal starts and titles.
    void busyRangeReadInSlicesEndsWithTheRowsOfOneRead()
    {
        QList<Event> events;
        for (int day = 0; day < 3; ++day) {
            for (int k = 0; k < 8; ++k) {
                const QDateTime start(today.addDays(day), QTime(8, 0).addSecs(k * 1800));
                events.append(makeEvent(QStringLiteral("d%1-%2").arg(day).arg(k), start, start.addSecs(1200)));
            }
        }
        const QDateTime tie(today.addDays(1), QTime(7, 0));
        events << makeEvent(QStringLiteral("tieB"), tie, tie.addSecs(600))
               << makeEvent(QStringLiteral("tieA"), tie, tie.addSecs(600))
               << makeAllDay(QStringLiteral("fair"), today.addDays(1), 5)  // days 1 to 5
               << makeEvent(QStringLiteral("night"), QDateTime(today.addDays(2), QTime(22, 0)),
                            QDateTime(today.addDays(3), QTime(2, 0)))
               << makeEvent(QStringLiteral("late"), QDateTime(today.addDays(10), QTime(9, 0)),
                            QDateTime(today.addDays(10), QTime(10, 0)));
        QVERIFY(storeEvents(state, events));
        QList<Task> tasks;
        for (const QString &id : {QStringLiteral("taskY"), QStringLiteral("taskX"), QStringLiteral("later")}) {
            Task task = makeTask(id, 5);
            task.title = QStringLiteral("Same title");
            task.dueDate = QDateTime(today.addDays(id == QLatin1String("later") ? 12 : 1), QTime(17, 0));
            task.dueIsDateOnly = false;
            tasks.append(task);
        }
        QVERIFY(storeTasks(state, tasks));

        const auto clock = [] { return QDateTime(today, QTime(6, 0)); };
        AgendaListWidget oneGo(SessionParts::agenda(state), true, 30, QString());
        oneGo.setClock(clock);
        oneGo.reload();
        oneGo.finishBuilding();
        const QMap<QDate, QStringList> expected = listed(oneGo);
        QCOMPARE(expected.size(), 30);
        QCOMPARE(expected.value(today.addDays(1)).mid(0, 3),
                 (QStringList{QStringLiteral("fair"), QStringLiteral("tieA"), QStringLiteral("tieB")}));
        for (int day = 1; day <= 5; ++day)
            QVERIFY(expected.value(today.addDays(day)).contains(QStringLiteral("fair")));
        QCOMPARE(expected.value(today.addDays(2)).last(), QStringLiteral("night"));
        QCOMPARE(expected.value(today.addDays(3)), (QStringList{QStringLiteral("fair"), QStringLiteral("night")}));
        QCOMPARE(expected.value(today.addDays(10)), QStringList{QStringLiteral("late")});
        QCOMPARE(expected.value(today.addDays(12)), QStringList{QStringLiteral("later")});

        QWidget window;
        auto *agenda = new AgendaListWidget(SessionParts::agenda(state), true, 30, QString(), &window);
        agenda->setClock(clock);
        window.resize(400, 600);
        agenda->resize(400, 600);
        window.show();
        QCoreApplication::processEvents();
        agenda->finishBuilding();
        const int loads = state->occurrences->loadCount();
        agenda->setShowEmptyDays(false);
        // The first days only, until the event loop reads the rest.
        QCOMPARE(state->occurrences->loadCount(), loads + 1);
        QVERIFY(agenda->isBuilding());
        QVERIFY(!agenda->shownDays().isEmpty());
        QVERIFY(agenda->shownDays().last() < today.addDays(3));
        QTRY_VERIFY(!agenda->isBuilding());
        QMap<QDate, QStringList> listMode;
        for (auto day = expected.cbegin(); day != expected.cend(); ++day) {
            if (!day.value().isEmpty())
                listMode.insert(day.key(), day.value());
        }
        QCOMPARE(listed(*agenda), listMode);

        // A reload while the rest is still to come drops it: the rows are the new read's only.
        agenda->setShowEmptyDays(true);
        QVERIFY(agenda->isBuilding());
        Event renamed = *state->events->getById(QStringLiteral("late"));
        renamed.title = QStringLiteral("renamed");
        renamed.lastModified = renamed.lastModified.addSecs(1);
        QVERIFY(state->events->update(renamed));
        agenda->reload();
        QTRY_VERIFY(!agenda->isBuilding());
        QCOMPARE(listed(*agenda), expected);
        QCOMPARE(firstRow<AgendaEventRow>(*agenda, QStringLiteral("late"))->shownTexts().at(2), QStringLiteral("renamed"));

        // A reload while rows are still being made drops the rest of them.
        agenda->setShowEmptyDays(false);
        for (int pass = 0; pass < 3 && agenda->isBuilding(); ++pass)
            QCoreApplication::processEvents();
        agenda->setShowEmptyDays(true);
        QTRY_VERIFY(!agenda->isBuilding());
        QCOMPARE(listed(*agenda), expected);
        QCOMPARE(agenda->shownDays().size(), 30);
    }

    // A long list makes its rows ahead of what is shown only so far; scrolling near the last row
    // made makes more, and the list ends as one read of the range makes it.
    void longListMakesFarRowsWhenScrolledNear()
    {
        QList<Event> events;
        QMap<QDate, QStringList> expected;
        for (int day = 0; day < 30; ++day) {
            for (int k = 0; k < 10; ++k) {
                const QDateTime start(today.addDays(day), QTime(8, 0).addSecs(k * 1800));
                const QString id = QStringLiteral("e%1-%2").arg(day).arg(k);
                events.append(makeEvent(id, start, start.addSecs(1200)));
                expected[today.addDays(day)].append(id);
            }
        }
        QVERIFY(storeEvents(state, events));
        QWidget window;
        auto *agenda = new AgendaListWidget(SessionParts::agenda(state), false, 30, QString(), &window);
        agenda->setClock([] { return QDateTime(today, QTime(6, 0)); });
        window.resize(400, 600);
        agenda->resize(400, 600);
        window.show();
        agenda->reload();
        QTRY_VERIFY(!agenda->isBuilding());
        agenda->finishBuilding();  // the rows far below wait for the list to be scrolled
        const QList<QWidget *> madeFirst = agenda->items();
        QVERIFY(madeFirst.size() > 30);
        QVERIFY(madeFirst.size() < 330);

        auto *bar = agenda->findChild<QScrollArea *>()->verticalScrollBar();
        for (int pass = 0; pass < 20 && agenda->items().size() < 330; ++pass) {
            bar->setValue(bar->maximum());
            QTRY_VERIFY(!agenda->isBuilding());
            QCoreApplication::processEvents();
        }
        QCOMPARE(listed(*agenda), expected);
        QCOMPARE(agenda->items().mid(0, madeFirst.size()), madeFirst);  // the rows made stay
    }

    void reloadWhileARowMenuIsOpen()
    {
        Event series = makeEvent(QStringLiteral("daily"), QDateTime(today.addDays(-3), QTime(9, 0)),
                                 QDateTime(today.addDays(-3), QTime(10, 0)));
        series.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=10");
        QVERIFY(storeEvents(state, {series}));
        QWidget window;
        auto *agenda = new AgendaListWidget(SessionParts::agenda(state), false, 30, QString(), &window);
        agenda->setClock([] { return QDateTime(today, QTime(12, 0)); });
        window.resize(400, 800);
        agenda->resize(400, 800);
        window.show();
        agenda->reload();
        agenda->finishBuilding();
        QCOMPARE(listed(*agenda).value(today.addDays(2)), QStringList{QStringLiteral("daily")});

        // While the menu is open the rows are rebuilt and the old ones deleted.
        port.menu = [this, agenda](QMenu *menu, const QPoint &) -> QAction * {
            Event changed = *state->events->getById(QStringLiteral("daily"));
            changed.title = QStringLiteral("changed");
            changed.lastModified = changed.lastModified.addSecs(1);
            state->events->update(changed);
            agenda->reload();
            flushDeletes();
            for (QAction *action : menu->actions()) {
                if (action->text() == QLatin1String("Delete"))
                    return action;
            }
            return nullptr;
        };
        AgendaEventRow *row = firstRow<AgendaEventRow>(*agenda, QStringLiteral("daily"));
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), row->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(row, &request);
        QVERIFY(port.scopeQuestions.isEmpty());  // queued: nothing runs inside the row's handler
        QTRY_COMPARE(port.scopeQuestions, QStringList{QStringLiteral("changed")});
        QVERIFY(!liveStoredEvent(*state->events, QStringLiteral("daily")));
        state->undoStack->undo();
        QVERIFY(liveStoredEvent(*state->events, QStringLiteral("daily")));
    }

    void rowGestures()
    {
        Event series = makeEvent(QStringLiteral("daily"), QDateTime(today.addDays(-3), QTime(9, 0)),
                                 QDateTime(today.addDays(-3), QTime(10, 0)));
        series.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=10");
        QVERIFY(storeEvents(state, {series}));
        Task task = makeTask(QStringLiteral("chore"));
        task.dueDate = QDateTime(today.addDays(1), QTime(9, 0));
        task.dueIsDateOnly = false;
        QVERIFY(storeTasks(state, {task}));

        QWidget window;
        auto *agenda = new AgendaListWidget(SessionParts::agenda(state), false, 30, QString(), &window);
        agenda->setClock([] { return QDateTime(today, QTime(12, 0)); });
        window.resize(500, 800);
        agenda->resize(500, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        agenda->reload();
        agenda->finishBuilding();

        // A double click on an occurrence edits the stored series.
        AgendaEventRow *row = firstRow<AgendaEventRow>(*agenda, QStringLiteral("daily"));
        QVERIFY(row);
        QVERIFY(row->event().startTime > series.startTime);
        QTest::mouseDClick(row, Qt::LeftButton);
        QTRY_COMPARE(port.editedEvents, QStringList{QStringLiteral("daily")});

        // The check box completes without a popover; beside it the popover opens.
        AgendaTaskRow *taskRow = firstRow<AgendaTaskRow>(*agenda, QStringLiteral("chore"));
        QVERIFY(taskRow);
        QTest::mouseClick(taskRow, Qt::LeftButton, {}, taskRow->checkBoxRect().center());
        QCoreApplication::processEvents();
        QCOMPARE(state->tasks->getById(QStringLiteral("chore"))->status, QStringLiteral("completed"));
        QVERIFY(!window.findChild<TaskDetailsPopover *>());
        QTest::mouseDClick(taskRow, Qt::LeftButton, {}, taskRow->checkBoxRect().center());
        QCoreApplication::processEvents();
        QVERIFY(port.editedTasks.isEmpty());
        QTest::mouseClick(taskRow, Qt::LeftButton, {}, QPoint(taskRow->width() / 2, taskRow->height() / 2));
        QTRY_VERIFY(window.findChild<TaskDetailsPopover *>());
        closeTaskPopover();
    }

    // The popover shows the stored event at the clicked occurrence, description included.
    void popoverShowsTheStoredEvent()
    {
        Event series = makeEvent(QStringLiteral("daily"), QDateTime(today.addDays(-3), QTime(9, 0)),
                                 QDateTime(today.addDays(-3), QTime(10, 0)));
        series.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=10");
        series.description = QStringLiteral("Bring the slides");
        QVERIFY(storeEvents(state, {series}));

        QWidget window;
        auto *agenda = new AgendaListWidget(SessionParts::agenda(state), false, 30, QString(), &window);
        agenda->setClock([] { return QDateTime(today, QTime(8, 0)); });
        window.resize(500, 800);
        agenda->resize(500, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        agenda->reload();
        agenda->finishBuilding();
        AgendaEventRow *row = firstRow<AgendaEventRow>(*agenda, QStringLiteral("daily"));
        QVERIFY(row);
        QCOMPARE(row->event().startTime.date(), today);
        QTest::mouseClick(row, Qt::LeftButton);
        QTRY_VERIFY(window.findChild<EventDetailsPopover *>());
        const EventDetailsPopover *popover = window.findChild<EventDetailsPopover *>();
        QVERIFY(!popover->descriptionLabel()->isHidden());
        QVERIFY(popover->descriptionLabel()->text().contains(QStringLiteral("Bring the slides")));
        QVERIFY(popover->timeLabel()->text().contains(QLocale().toString(today, QStringLiteral("MMMM d, yyyy"))));
        closeEventPopover();
    }

    // A step to another date keeps the rows shown and sets the new day's texts on them: a kept row
    // shows, tells and acts on what it shows now, nothing of what it showed before.
    void rowsKeptOverAStepActOnWhatTheyShowNow()
    {
        const QDate next = today.addDays(1);
        Event first = makeEvent(QStringLiteral("first"), QDateTime(today, QTime(9, 0)), QDateTime(today, QTime(10, 0)));
        first.title = QStringLiteral("A first event whose title runs on well past the three lines a narrow list gives it, "
                                     "so that the row is cut and has a tooltip");
        first.location = QStringLiteral("Room 1");
        first.reminders.append(Reminder{});
        const Event second = makeEvent(QStringLiteral("second"), QDateTime(next, QTime(14, 0)), QDateTime(next, QTime(15, 0)));
        QVERIFY(storeEvents(state, {first, second}));
        Task choreA = makeTask(QStringLiteral("chore-a"));
        choreA.dueDate = QDateTime(today, QTime(17, 0));
        choreA.dueIsDateOnly = false;
        Task choreB = makeTask(QStringLiteral("chore-b"));
        choreB.dueDate = QDateTime(next, QTime(17, 0));
        choreB.dueIsDateOnly = false;
        QVERIFY(storeTasks(state, {choreA, choreB}));

        QWidget window;
        auto *agenda = new AgendaListWidget(SessionParts::agenda(state), false, 1, QString(), &window);
        agenda->setClock([] { return QDateTime(today, QTime(8, 0)); });
        window.resize(300, 800);
        agenda->resize(300, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        agenda->reload();
        agenda->finishBuilding();
        QCOMPARE(listed(*agenda), (QMap<QDate, QStringList>{{today, {QStringLiteral("first"), QStringLiteral("chore-a")}}}));
        const QList<QWidget *> before = agenda->items();
        const auto *tall = firstRow<AgendaEventRow>(*agenda, QStringLiteral("first"));
        QVERIFY(!tall->toolTip().isEmpty());
        const int tallHeight = tall->height();

        state->navigation->setCurrentDate(next);
        agenda->reload();
        agenda->finishBuilding();
        QCOMPARE(listed(*agenda), (QMap<QDate, QStringList>{{next, {QStringLiteral("second"), QStringLiteral("chore-b")}}}));
        QCOMPARE(agenda->items(), before);  // the same widgets
        const auto *label = before.at(0)->findChild<QLabel *>(QStringLiteral("agendaDayLabel"));
        QCOMPARE(label->text(), QStringLiteral("Tomorrow"));
        AgendaEventRow *row = firstRow<AgendaEventRow>(*agenda, QStringLiteral("second"));
        QCOMPARE(row->shownTexts(), (QStringList{QStringLiteral("2:00 PM"), QStringLiteral("3:00 PM"), QStringLiteral("second")}));
        QVERIFY(!row->showsReminderMarker());
        QVERIFY(row->toolTip().isEmpty());
        QCOMPARE(row->accessibleName(), QStringLiteral("second"));
        QVERIFY(!row->accessibleDescription().contains(QStringLiteral("Room 1")));
        QVERIFY(row->height() < tallHeight);

        // Its gestures go to the occurrence it shows now.
        QTest::mouseClick(row, Qt::LeftButton);
        QTRY_VERIFY(window.findChild<EventDetailsPopover *>());
        QCOMPARE(window.findChild<EventDetailsPopover *>()->titleLabel()->text(), QStringLiteral("second"));
        closeEventPopover();
        flushDeletes();
        port.editedEvents.clear();
        QTest::mouseDClick(row, Qt::LeftButton);
        QTRY_VERIFY(!port.editedEvents.isEmpty());
        port.editedEvents.removeDuplicates();  // the click before may count as a double click too
        QCOMPARE(port.editedEvents, QStringList{QStringLiteral("second")});
        closeEventPopover();
        flushDeletes();
        port.menu = [](QMenu *menu, const QPoint &) -> QAction * {
            for (QAction *action : menu->actions()) {
                if (action->text() == QLatin1String("Delete"))
                    return action;
            }
            return nullptr;
        };
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), row->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(row, &request);
        QTRY_VERIFY(!liveStoredEvent(*state->events, QStringLiteral("second")));
        QVERIFY(liveStoredEvent(*state->events, QStringLiteral("first")));

        // The task row's check box completes the task it shows now.
        auto *taskRow = firstRow<AgendaTaskRow>(*agenda, QStringLiteral("chore-b"));
        QVERIFY(taskRow);
        QTest::mouseClick(taskRow, Qt::LeftButton, {}, taskRow->checkBoxRect().center());
        QCOMPARE(state->tasks->getById(QStringLiteral("chore-b"))->status, QStringLiteral("completed"));
        QVERIFY(state->tasks->getById(QStringLiteral("chore-a"))->status != QLatin1String("completed"));
    }

    // A step finds the first days of its range worked out ahead, once the source has loaded them;
    // it lists what a fresh read lists, a write since (announced or not yet) included.
    void stepToDaysWorkedOutAhead_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("nothing changed") << QString();
        QTest::newRow("event written, not announced yet") << QStringLiteral("event");
        QTest::newRow("task written and announced") << QStringLiteral("task");
        QTest::newRow("machine moved to another zone") << QStringLiteral("zone");
    }

    void stepToDaysWorkedOutAhead()
    {
        QFETCH(QString, change);
        QList<Event> events;
        for (int day = 0; day < 30; ++day) {
            const QDate date = today.addDays(day);
            for (int i = 0; i < 8; ++i) {
                events.append(makeEvent(QStringLiteral("e%1-%2").arg(day).arg(i), QDateTime(date, QTime(8 + i, 0)),
                                        QDateTime(date, QTime(8 + i, 30))));
            }
        }
        QVERIFY(storeEvents(state, events));
        state->navigation->setViewMode(ViewMode::Week);
        const QDate from = today.addDays(14);
        const QDate to = today.addDays(21);
        state->navigation->setCurrentDate(from);

        const auto clock = [] { return QDateTime(today, QTime(8, 0)); };
        QWidget window;
        auto *agenda = new AgendaListWidget(SessionParts::agenda(state), true, 30, QString(), &window);
        agenda->setClock(clock);
        window.resize(400, 1000);
        agenda->resize(400, 1000);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        agenda->reload();
        agenda->finishBuilding();
        state->navigation->setLikelyDates({to, today.addDays(7)});
        QTRY_VERIFY(!state->occurrences->isLoadingAhead());
        QCoreApplication::processEvents();

        // On every day of the week before the step's date, so on its range's first day too.
        if (change == QLatin1String("event")) {
            for (int back = 0; back < 7; ++back) {
                const QDate day = to.addDays(-back);
                QVERIFY(state->events->insert(makeEvent(QStringLiteral("new%1").arg(back), QDateTime(day, QTime(7, 0)),
                                                        QDateTime(day, QTime(7, 30)))));
            }
        } else if (change == QLatin1String("task")) {
            QList<Task> tasks;
            for (int back = 0; back < 7; ++back) {
                Task task = makeTask(QStringLiteral("chore%1").arg(back));
                task.dueDate = QDateTime(to.addDays(-back), QTime(17, 0));
                task.dueIsDateOnly = false;
                tasks.append(task);
            }
            QVERIFY(storeTasks(state, tasks));
        }
        // Local midnights move with the zone: what was worked out for the old ones is not shown.
        std::optional<MachineZone> moved;
        if (change == QLatin1String("zone"))
            moved.emplace("Asia/Tokyo");
        state->navigation->setCurrentDate(to);
        agenda->reload();
        // The first screen, made by the step itself, before the rest of the range is read.
        const QMap<QDate, QStringList> stepped = listed(*agenda);
        agenda->finishBuilding();

        AgendaListWidget fresh(SessionParts::agenda(state), true, 30, QString());
        fresh.setClock(clock);
        fresh.reload();
        fresh.finishBuilding();
        const QMap<QDate, QStringList> expected = listed(fresh);
        QCOMPARE(listed(*agenda), expected);
        QCOMPARE(stepped.firstKey(), expected.firstKey());
        QCOMPARE(stepped.first(), expected.first());
        const QDate first = stepped.firstKey();
        const QString back = QString::number(first.daysTo(to));
        if (change == QLatin1String("event"))
            QCOMPARE(stepped.first().first(), QStringLiteral("new") + back);
        if (change == QLatin1String("task"))
            QCOMPARE(stepped.first().last(), QStringLiteral("chore") + back);
    }

    // A step to days worked out ahead shows the first screen made for them out of sight: at once
    // it paints what an agenda opened there paints, and so does the whole list once built.
    void stepToAFirstScreenMadeAheadPaintsAsOneOpenedThere_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("step");  // days from today
        QTest::addColumn<int>("width");
        QTest::newRow("days from tomorrow") << int(ViewMode::Month) << 1 << 320;
        QTest::newRow("next week, narrow") << int(ViewMode::Week) << 7 << 200;
    }

    void stepToAFirstScreenMadeAheadPaintsAsOneOpenedThere()
    {
        QFETCH(int, mode);
        QFETCH(int, step);
        QFETCH(int, width);
        const ApplicationLook look(QStringLiteral("en"));
        // Eight to ten occurrences a day, of titles and places that wrap, some with reminders; an
        // all-day one every third day and a task every other day.
        QList<Event> events;
        QList<Task> tasks;
        for (int n = 0; n < 40 * 10; ++n) {
            const int day = n / 10;
            const int i = n % 10;
            const QDate date = today.addDays(day);
            if (i < day % 3 + 8) {
                Event event = makeEvent(QStringLiteral("e%1-%2").arg(day).arg(i), QDateTime(date, QTime(8 + i, 15 * (i % 4))),
                                        QDateTime(date, QTime(9 + i, 0)));
                event.title = QString(QStringLiteral("Review of the plan ")).repeated((day + i) % 4 + 1).trimmed();
                event.location = (day + i) % 2 == 0 ? QStringLiteral("Room %1 by the long corridor on the left").arg(day) : QString();
                event.reminders.resize((day + i) % 5 == 0 ? 1 : 0);
                events.append(event);
            } else if (i == 9 && day % 3 == 0) {
                events.append(makeAllDay(QStringLiteral("all%1").arg(day), date, 1 + day % 2));
            }
            if (i == 0 && day % 2 == 1) {
                tasks.append(makeTask(QStringLiteral("t%1").arg(day)));
                tasks.last().dueDate = QDateTime(date, QTime(18, 0));
                tasks.last().dueIsDateOnly = false;
            }
        }
        QVERIFY(storeEvents(state, events));
        QVERIFY(storeTasks(state, tasks));
        state->navigation->setViewMode(ViewMode(mode));
        const QDate to = today.addDays(step);
        state->navigation->setCurrentDate(today.addDays(20));

        const QDateTime now(today, QTime(8, 0));
        const auto opened = [this, now, width](QWidget &window) { return openedAgenda(window, now, QSize(width, 600)); };
        const auto painted = [](AgendaListWidget &agenda) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return agenda.findChild<QScrollArea *>()->viewport()->grab().toImage();
        };
        QWidget stepped;
        AgendaListWidget *agenda = opened(stepped);
        QVERIFY(QTest::qWaitForWindowExposed(&stepped));
        state->navigation->setLikelyDates({to});
        QTRY_VERIFY(!state->occurrences->isLoadingAhead());
        QCoreApplication::processEvents();

        const QList<QWidget *> before = agenda->items();
        state->navigation->setCurrentDate(to);
        agenda->reload();
        // Rows made ahead, not those shown before the step.
        QVERIFY(agenda->isBuilding());
        QVERIFY(!before.contains(agenda->items().constFirst()));
        const QImage firstScreen = painted(*agenda);
        agenda->finishBuilding();

        QWidget fresh;
        AgendaListWidget *made = opened(fresh);
        QCOMPARE(agenda->shownDays(), made->shownDays());
        QCOMPARE(agenda->shownDays().constFirst(), to.addDays(mode == int(ViewMode::Week) ? -1 : 0));
        QVERIFY(firstScreen == painted(*made));
        QVERIFY(painted(*agenda) == painted(*made));
    }

    // A step to days worked out ahead, and a reload of the date shown, list and paint what an
    // agenda opened there does after a change the work done before did not see: the machine
    // moved to a zone of the same offsets that names the passes of the repeated hour otherwise
    // (London to Lisbon), or a task written a moment before, its notice not out yet.
    void stepShowsWhatAnAgendaOpenedThereShows_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("step");  // to days worked out ahead; else a reload of the date shown
        QTest::newRow("zone of the same offsets, step") << QStringLiteral("zone") << true;
        QTest::newRow("zone of the same offsets, reload") << QStringLiteral("zone") << false;
        QTest::newRow("task renamed, step") << QStringLiteral("renamed") << true;
        QTest::newRow("task completed, step") << QStringLiteral("completed") << true;
    }

    void stepShowsWhatAnAgendaOpenedThereShows()
    {
        QFETCH(QString, change);
        QFETCH(bool, step);
        const ApplicationLook look(QStringLiteral("en"));
        MachineZone machine("Europe/London");
        const QDate to(2027, 10, 31);  // London's and Lisbon's clocks go back from 02:00 to 01:00
        // The two passes of the repeated hour, then a first screen's worth over the first days.
        QList<Event> events = {
            makeEvent(QStringLiteral("first pass"), QDateTime(to, QTime(0, 30), Qt::UTC), QDateTime(to, QTime(1, 0), Qt::UTC)),
            makeEvent(QStringLiteral("second pass"), QDateTime(to, QTime(1, 30), Qt::UTC),
                      QDateTime(to, QTime(2, 0), Qt::UTC))};
        for (int day = 0; day < 4; ++day) {
            for (int i = 0; i < 10; ++i) {
                const QDateTime start(to.addDays(day), QTime(8 + i, 0), Qt::UTC);
                events.append(makeEvent(QStringLiteral("e%1-%2").arg(day).arg(i), start, start.addSecs(1800)));
            }
        }
        Task chore = makeTask(QStringLiteral("chore"));
        chore.dueDate = QDateTime(to, QTime(17, 0), Qt::UTC);
        chore.dueIsDateOnly = false;
        QVERIFY(storeEvents(state, events));
        QVERIFY(storeTasks(state, {chore}));
        state->navigation->setViewMode(ViewMode::Month);
        state->navigation->setCurrentDate(step ? to.addDays(-7) : to);
        const QDateTime now(to.addDays(-10), QTime(8, 0), Qt::UTC);
        const auto rows = [](const AgendaListWidget &agenda) {
            QStringList shown;
            for (QWidget *item : agenda.items()) {
                if (auto *row = qobject_cast<AgendaEventRow *>(item))
                    shown.append(row->shownTexts().join(u" | "));
                else if (auto *task = qobject_cast<AgendaTaskRow *>(item))
                    shown.append(task->shownTitle() + u' ' + task->task().status);
                else
                    shown.append(item->property("agendaDate").toDate().toString(Qt::ISODate));
            }
            return shown;
        };
        const auto painted = [](AgendaListWidget &agenda) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return agenda.findChild<QScrollArea *>()->viewport()->grab().toImage();
        };
        QWidget stepped;
        AgendaListWidget *agenda = openedAgenda(stepped, now, QSize(320, 600));
        QVERIFY(QTest::qWaitForWindowExposed(&stepped));
        if (step) {
            state->navigation->setLikelyDates({to});
            QTRY_VERIFY(!state->occurrences->isLoadingAhead());
            QCoreApplication::processEvents();
        }

        if (change == u"zone") {
            machine.set("Europe/Lisbon");
        } else if (change == u"renamed") {
            Task renamed = *state->tasks->getById(QStringLiteral("chore"));
            renamed.title = QStringLiteral("chore, renamed");
            QVERIFY(state->tasks->updateLocalChange(renamed));
        } else if (change == u"completed") {
            QVERIFY(state->tasks->setCompleted(QStringLiteral("chore"), true));
        }
        state->navigation->setCurrentDate(to);
        agenda->reload();
        const QStringList firstScreen = rows(*agenda);
        const QImage firstPainted = painted(*agenda);
        agenda->finishBuilding();

        QWidget fresh;
        AgendaListWidget *made = openedAgenda(fresh, now, QSize(320, 600));
        const QStringList expected = rows(*made);
        const QString named = change == u"zone" ? QStringLiteral("1:30 AM WEST") : QStringLiteral("chore");
        QVERIFY2(expected.join(u'\n').contains(named), qPrintable(expected.join(u'\n')));
        QVERIFY(firstScreen.size() >= 8);
        QCOMPARE(firstScreen, expected.mid(0, firstScreen.size()));
        QCOMPARE(rows(*agenda), expected);
        QVERIFY(firstPainted == painted(*made));
        QVERIFY(painted(*agenda) == painted(*made));
    }

    // Stepped over dates, the agenda paints what one opened on each date paints, to the pixel.
    void steppedAgendaPaintsAsOneOpenedThere()
    {
        const ApplicationLook look(QStringLiteral("en"));
        QList<Event> events;
        QList<Task> tasks;
        for (int day = 0; day < 40; ++day) {
            const QDate date = today.addDays(day);
            for (int i = 0; i < day % 4 + 1; ++i) {
                Event event = makeEvent(QStringLiteral("e%1-%2").arg(day).arg(i), QDateTime(date, QTime(8 + 3 * i, 15 * i)),
                                        QDateTime(date, QTime(9 + 3 * i, 0)));
                event.title = QString(QStringLiteral("Meeting about the plan ")).repeated((day + i) % 3 + 1).trimmed();
                if ((day + i) % 2 == 0)
                    event.location = QStringLiteral("Room %1").arg(day);
                if ((day + i) % 5 == 0)
                    event.reminders.append(Reminder{});
                events.append(event);
            }
            if (day % 3 == 0)
                events.append(makeAllDay(QStringLiteral("all%1").arg(day), date, 1 + day % 2));
            if (day % 4 == 1) {
                Task task = makeTask(QStringLiteral("t%1").arg(day));
                task.dueDate = QDateTime(date, QTime(18, 0));
                task.dueIsDateOnly = false;
                tasks.append(task);
            }
        }
        QVERIFY(storeEvents(state, events));
        QVERIFY(storeTasks(state, tasks));
        state->navigation->setViewMode(ViewMode::Week);

        const auto opened = [this](QWidget &window, const QDateTime &now) {
            return openedAgenda(window, now, QSize(320, 700));
        };
        const auto painted = [](QWidget &window) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return window.grab().toImage();
        };
        const QDateTime now(today, QTime(8, 0));
        QWidget stepped;
        AgendaListWidget *agenda = opened(stepped, now);
        for (const QDate &date : {today.addDays(7), today.addDays(14), today, today.addDays(8)}) {
            state->navigation->setCurrentDate(date);
            agenda->reload();
            agenda->finishBuilding();
            QWidget fresh;
            opened(fresh, now);
            QCOMPARE(painted(stepped), painted(fresh));
        }
    }

    void colourTextsAreChecked()
    {
        Event event = makeEvent(QStringLiteral("e"), QDateTime(today.addDays(1), QTime(9, 0)), std::nullopt);
        event.color = QStringLiteral("red;background:url(x)");
        Task task = makeTask(QStringLiteral("t"));
        task.color = QStringLiteral("#00ff00");
        AgendaRowContext context;
        context.calendarColors.insert(personalCalendarId, QStringLiteral("#123456"));
        AgendaEventRow eventRow(event, context);
        QCOMPARE(eventRow.colorText(), QStringLiteral("#123456"));
        AgendaTaskRow taskRow(state->changes, task, context);
        QCOMPARE(taskRow.colorText(), QStringLiteral("#00ff00"));
        context.calendarColors.insert(personalCalendarId, QStringLiteral("javascript:x"));
        AgendaEventRow fallback(event, context);
        QCOMPARE(fallback.colorText(), QStringLiteral("#4285f4"));
    }

private:
    // An agenda of ten days in `window`, shown at `size`, its clock at `now`, built to the end.
    AgendaListWidget *openedAgenda(QWidget &window, const QDateTime &now, const QSize &size)
    {
        auto *agenda = new AgendaListWidget(SessionParts::agenda(state), false, 10, QString(), &window);
        agenda->setClock([now] { return now; });
        window.resize(size);
        agenda->resize(size);
        window.show();
        agenda->reload();
        agenda->finishBuilding();
        return agenda;
    }

    std::unique_ptr<StateFixture> fixture;
    AppState *state = nullptr;
    PortRecorder port;
};

CALENDAR_TEST_MAIN(TestAgendaList)
#include "tst_agendalist.moc"
