#include "theme/colorschemesource.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QStyleHints>

ColorSchemeSource *ColorSchemeSource::instance()
{
    static QPointer<ColorSchemeSource> source;
    if (!source)
        source = new ColorSchemeSource(QCoreApplication::instance());
    return source;
}

ColorSchemeSource::ColorSchemeSource(QObject *parent)
    : QObject(parent)
{
    dark = platformIsDark();
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
                [this] { setDark(platformIsDark()); });
#endif
}

void ColorSchemeSource::setDark(bool isDark)
{
    if (dark == isDark)
        return;
    dark = isDark;
    emit changed();
}

bool ColorSchemeSource::platformIsDark() const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const Qt::ColorScheme scheme = QGuiApplication::styleHints()->colorScheme();
    if (scheme != Qt::ColorScheme::Unknown)
        return scheme == Qt::ColorScheme::Dark;
#endif
    const QColor window = QGuiApplication::palette().color(QPalette::Active, QPalette::Window);
    return window.lightness() < 128;
}
