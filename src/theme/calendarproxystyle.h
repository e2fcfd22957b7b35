#pragma once

#include <QProxyStyle>

// The application style: Qt's "Fusion" with check-box, item-view check and radio-button
// indicators painted in the theme's colours, 18 pixels square; one icon set, the bundled icon
// font's glyphs in the theme's colours, for message boxes and the file dialog; dialog buttons
// carry no icons.
class CalendarProxyStyle : public QProxyStyle
{
    Q_OBJECT

public:
    CalendarProxyStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
