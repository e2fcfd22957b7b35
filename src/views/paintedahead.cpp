/*
 * Supports painting a widget's picture in advance and copying it to the device pixel for pixel.
 * note() records the format, pixel ratio and transform a paint went to, picture() makes an image
 * to match, and draw() copies the exposed part of it or returns false with nothing drawn. This
 * holds only where the area's edges fall on whole device pixels, which is tested against the
 * recorded device before painting ahead and against the actual painter when drawing. LaterOnce
 * merges repeated requests into one run from the event loop.
 */
#include "views/paintedahead.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTimer>
#include <QTransform>

#include <cmath>

namespace {

bool isWhole(qreal value)
{
    return std::floor(value) == value;
}

// Rounding down keeps the result in [0, 1) for negative coordinates too: -0.25 gives 0.75.
QPointF fractionOf(const QPointF &point)
{
    return {point.x() - std::floor(point.x()), point.y() - std::floor(point.y())};
}

// Whether `transform` scales by `ratio` alone, and `area` then falls on whole pixels.
bool mapsOntoWholePixels(const QTransform &transform, qreal ratio, const QRect &area)
{
    if (transform.type() > QTransform::TxScale || transform.m11() != ratio || transform.m22() != ratio)
        return false;
    // At ratio 1.5 a width of 100 gives 150 pixels and passes, while 101 gives 151.5 and fails.
    return isWhole(area.left() * ratio + transform.dx()) && isWhole(area.top() * ratio + transform.dy())
           && isWhole(area.width() * ratio) && isWhole(area.height() * ratio);
}

} // namespace

bool PaintedAheadDevice::note(const QPainter &painter)
{
    // The engine's device is asked because the painter's own may be a widget whose pixels are
    // stored elsewhere.
    const QPaintDevice *device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const QImage::Format format = device && device->devType() == QInternal::Image
        ? static_cast<const QImage *>(device)->format()
        : QImage::Format_Invalid;
    const qreal ratio = device ? device->devicePixelRatio() : 1.0;
    const QTransform transform = painter.deviceTransform();
    const bool plainScale =
        transform.type() <= QTransform::TxScale && transform.m11() == ratio && transform.m22() == ratio;
    const QPointF origin(transform.dx(), transform.dy());
    // A move by whole pixels is no change: origins (10.5, 3) and (20.5, 7) place shapes on the
    // pixels alike.
    const bool changed = format != m_format || !qFuzzyCompare(ratio, m_pixelRatio) || plainScale != m_plainScale
                         || fractionOf(origin) != fractionOf(m_origin);
    m_format = format;
    m_pixelRatio = ratio;
    m_plainScale = plainScale;
    m_origin = origin;
    return changed;
}

bool PaintedAheadDevice::isExact(const QRect &area) const
{
    if (!isKnown() || !m_plainScale)
        return false;
    return mapsOntoWholePixels(QTransform(m_pixelRatio, 0, 0, m_pixelRatio, m_origin.x(), m_origin.y()), m_pixelRatio,
                               area);
}

QImage PaintedAheadDevice::picture(const QRect &area) const
{
    if (area.isEmpty() || !isExact(area))
        return {};
    // isExact() has made sure these products are whole, so nothing is rounded: 100 by 80 at 1.5
    // gives 150 by 120. The pixels start uninitialised, so the painting has to cover them.
    QImage picture((QSizeF(area.size()) * m_pixelRatio).toSize(), m_format);
    if (!picture.isNull())
        picture.setDevicePixelRatio(m_pixelRatio);
    return picture;
}

bool PaintedAheadDevice::draw(QPainter &painter, const QRect &exposed, const QImage &picture, const QRect &area) const
{
    const QTransform toDevice = painter.deviceTransform();
    if (!mapsOntoWholePixels(toDevice, m_pixelRatio, area))
        return false;
    if (isWhole(m_pixelRatio)) {
        // Every widget pixel is whole device pixels: the picture is drawn at the widget's scale.
        const QRectF source(QPointF(exposed.topLeft() - area.topLeft()) * m_pixelRatio,
                            QSizeF(exposed.size()) * m_pixelRatio);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRectF(exposed), picture, source);
        return true;
    }
    // A widget pixel spans parts of device pixels: the device pixels under `exposed` are copied
    // one to one, drawn with the widget's scale undone.
    const QRect areaPixels = toDevice.mapRect(QRectF(area)).toRect();
    // Rounded outward so that partly exposed pixels are copied too: at ratio 1.5 with no offset, x
    // from 1 to 4 maps to 1.5 to 6 and becomes 1 to 6. The intersection keeps it inside the
    // picture.
    const QRect target = toDevice.mapRect(QRectF(exposed)).toAlignedRect() & areaPixels;
    if (target.isEmpty())
        return true;
    painter.save();
    painter.setWorldTransform(QTransform::fromScale(1 / m_pixelRatio, 1 / m_pixelRatio));
    const QTransform unscaled = painter.deviceTransform();
    // Scaling by the inverse may not give exactly 1, and a one-to-one copy needs that.
    if (unscaled.type() > QTransform::TxTranslate || unscaled.m11() != 1 || unscaled.m22() != 1) {
        painter.restore();
        return false;
    }
    QImage pixels = picture;
    pixels.setDevicePixelRatio(1);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Subtracting the translation that is left puts `target` at its device position. The source is
    // counted from the picture's corner: target column 12 with the area at 10 reads column 2.
    painter.drawImage(QRectF(QPointF(target.topLeft()) - QPointF(unscaled.dx(), unscaled.dy()), QSizeF(target.size())),
                      pixels, QRectF(target.translated(-areaPixels.topLeft())));
    painter.restore();
    return true;
}

void LaterOnce::request(QObject *context, std::function<void()> work)
{
    // While a run is pending, a further request is dropped along with its `work`; the first one's
    // runs.
    if (m_pending)
        return;
    m_pending = true;
    // The timer does not fire once `context` is destroyed, but it holds this object by address, so
    // this object must live as long as `context`.
    QTimer::singleShot(0, context, [this, work = std::move(work)] {
        // Cleared before the work, which may then request another run.
        m_pending = false;
        work();
    });
}
