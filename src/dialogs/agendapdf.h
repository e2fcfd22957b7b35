#pragma once

#include "model/event.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class OccurrenceSource;
class QPainter;

// Where the agenda is drawn, in device units: a PDF page, or a recorder in tests.
class AgendaCanvas
{
public:
    virtual ~AgendaCanvas() = default;

    virtual QRect pageRect() const = 0;
    // Dots per inch of the device.
    virtual int resolution() const = 0;
    // The font the five agenda fonts are made from.
    virtual QFont baseFont() const = 0;
    virtual int lineHeight(const QFont &font) const = 0;
    // One line of plain text, left and top aligned, cut off at the rectangle.
    virtual void drawLine(const QRect &rect, const QFont &font, const QColor &color, const QString &text) = 0;
    virtual void drawDot(const QPointF &center, int radius, const QColor &color) = 0;
    // Starts the next page; false when the device refused.
    virtual bool newPage() = 0;
};

// The agenda drawn with a painter, on a PDF writer or an image; `newPage` starts the next page.
class PainterCanvas : public AgendaCanvas
{
public:
    PainterCanvas(QPainter &painter, int resolution, std::function<bool()> newPage);

    QRect pageRect() const override;
    int resolution() const override { return m_resolution; }
    QFont baseFont() const override;
    int lineHeight(const QFont &font) const override;
    void drawLine(const QRect &rect, const QFont &font, const QColor &color, const QString &text) override;
    void drawDot(const QPointF &center, int radius, const QColor &color) override;
    bool newPage() override { return m_newPage(); }

private:
    QPainter &m_painter;
    int m_resolution;
    std::function<bool()> m_newPage;
    // The right edge the painter's clip cuts lines off at; none set yet when unset.
    std::optional<int> m_clipRight;
};

// The events of an agenda, in the order they print, with what their lines show.
struct AgendaEntries
{
    // Sorted by first day, then start; agendaEntries gives timed events' times in local time
    // (the same instants).
    QList<Event> events;
    // The day each event is listed under (`eventFirstDay`), in the order of `events`; drawing
    // works the days out itself when this does not hold one per event.
    QList<QDate> firstDays;
    QHash<QString, QString> calendarColors; // calendar id -> colour text
    QHash<QString, QString> calendarNames;  // calendar id -> name
    // The user's clock pattern of the times ("HH:mm" or "h:mm AP").
    QString timeFormat = QStringLiteral("h:mm AP");
};

// The agenda of from..to as the views show it: the occurrences of the active group's calendars
// the filter rules keep (dimmed ones print like any other), with every live calendar's colour and
// name.
AgendaEntries agendaEntries(OccurrenceSource &source, const QDate &from, const QDate &to);

// Draws the agenda on the canvas: the title, the range line, then every event under the header of
// its first day, each with a colour dot, its time and title and a grey line of calendar and
// location, starting a new page when the next event would pass the bottom margin. Every text is
// one plain line. Returns the number of events drawn, or -1 when a new page could not be started.
int renderAgendaPdf(AgendaCanvas &canvas, const QString &title, const QDate &from, const QDate &to,
                    const AgendaEntries &entries);
