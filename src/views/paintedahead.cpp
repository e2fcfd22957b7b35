#include "views/paintedahead.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTimer>

bool PaintedAheadDevice::note(const QPainter &painter)
{
    const QPaintDevice *device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const QImage::Format format = device && device->devType() == QInternal::Image
        ? static_cast<const QImage *>(device)->format()
        : QImage::Format_Invalid;
    const qreal ratio = device ? device->devicePixelRatio() : 1.0;
    if (format == m_format && qFuzzyCompare(ratio, m_pixelRatio))
        return false;
    m_format = format;
    m_pixelRatio = ratio;
    return true;
}

QImage PaintedAheadDevice::picture(const QSize &size) const
{
    if (!isKnown() || size.isEmpty())
        return {};
    QImage picture((QSizeF(size) * m_pixelRatio).toSize(), m_format);
    if (!picture.isNull())
        picture.setDevicePixelRatio(m_pixelRatio);
    return picture;
}

void PaintedAheadDevice::draw(QPainter &painter, const QRect &exposed, const QImage &picture,
                              const QPoint &origin) const
{
    const QRectF source(QPointF(exposed.topLeft() - origin) * m_pixelRatio, QSizeF(exposed.size()) * m_pixelRatio);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(exposed), picture, source);
}

void LaterOnce::request(QObject *context, std::function<void()> work)
{
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, context, [this, work = std::move(work)] {
        m_pending = false;
        work();
    });
}
