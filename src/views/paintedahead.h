#pragma once

#include <QImage>
#include <QPointF>

#include <functional>

class QObject;
class QPainter;
class QRect;

// The device a widget's paints go to and where the widget lies on it, noted at each paint, so
// that a picture painted ahead in its format and pixel ratio and copied in is what a paint there
// would leave, to the pixel. That holds where the widget's area falls on whole device pixels:
// always at a whole pixel ratio; at a fractional one (1.25, 1.5) only where the area's edges
// meet pixel edges, since a paint elsewhere shades the pixels it shares with its neighbours
// otherwise than a paint into a picture of its own does.
class PaintedAheadDevice
{
public:
    // Notes the device `painter` paints on, with the widget's origin on it; true when the device
    // or the fraction of a pixel the origin lies at differs from the one noted before.
    bool note(const QPainter &painter);
    // Whether the last device was an image, the only kind a picture can match.
    bool isKnown() const { return m_format != QImage::Format_Invalid; }
    QImage::Format format() const { return m_format; }
    qreal pixelRatio() const { return m_pixelRatio; }
    // Whether the widget area `area` falls on whole pixels of the device last noted.
    bool isExact(const QRect &area) const;
    // A picture for the widget area `area` on the device; null when none can be made or it would
    // not be exact there.
    QImage picture(const QRect &area) const;
    // Draws the part of `picture`, painted ahead for the widget area `area`, that lies under
    // `exposed` (widget coordinates), replacing what is there pixel for pixel. False, with nothing
    // drawn, where the area does not fall on whole pixels of the device `painter` paints on.
    bool draw(QPainter &painter, const QRect &exposed, const QImage &picture, const QRect &area) const;

private:
    QImage::Format m_format = QImage::Format_Invalid;
    qreal m_pixelRatio = 1.0;
    bool m_plainScale = false;  // the device scales the widget by the pixel ratio alone
    QPointF m_origin;           // the widget's origin in device pixels
};

// Work run once from the event loop, however often it is asked for before it runs; none once
// `context` is gone.
class LaterOnce
{
public:
    void request(QObject *context, std::function<void()> work);

private:
    bool m_pending = false;
};
