#pragma once

#include <QImage>

#include <functional>

class QObject;
class QPainter;
class QPoint;
class QRect;
class QSize;

// The device a widget's paints go to, noted at each paint, so that a picture painted ahead in
// its format and pixel ratio and copied in is what a paint there would leave, to the pixel.
class PaintedAheadDevice
{
public:
    // Notes the device `painter` paints on; true when it differs from the one noted before.
    bool note(const QPainter &painter);
    // Whether the last device was an image, the only kind a picture can match.
    bool isKnown() const { return m_format != QImage::Format_Invalid; }
    QImage::Format format() const { return m_format; }
    qreal pixelRatio() const { return m_pixelRatio; }
    // A picture for a widget area of `size` on the device; null when none can be made.
    QImage picture(const QSize &size) const;
    // Draws the part of `picture`, painted ahead for the widget area at `origin`, that lies under
    // `exposed` (widget coordinates), replacing what is there.
    void draw(QPainter &painter, const QRect &exposed, const QImage &picture, const QPoint &origin) const;

private:
    QImage::Format m_format = QImage::Format_Invalid;
    qreal m_pixelRatio = 1.0;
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
