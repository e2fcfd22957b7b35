#include "theme/widgetfont.h"

#include <QFont>
#include <QVariant>
#include <QWidget>

namespace {

// Where Qt's style sheet style keeps the font it gives back.
const char *const styleSheetFontProperty = "_q_styleSheetWidgetFont";

} // namespace

void setWidgetFont(QWidget *widget, const QFont &font)
{
    widget->setFont(font);
    // A widget not styled yet keeps its font when it is first styled.
    if (widget->property(styleSheetFontProperty).isValid())
        widget->setProperty(styleSheetFontProperty, font);
}

void keepWidgetFont(QWidget *widget)
{
    if (!widget->property(styleSheetFontProperty).isValid())
        return;
    widget->setProperty(styleSheetFontProperty,
                        widget->testAttribute(Qt::WA_SetFont) ? QVariant(widget->font()) : QVariant(QFont()));
}
