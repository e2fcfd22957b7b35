#include "theme/thememanager.h"

#include "storage/preferencesrepository.h"
#include "theme/calendarproxystyle.h"
#include "theme/colorschemesource.h"
#include "theme/theme.h"
#include "theme/widgetfont.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

const QString themeKey = QStringLiteral("ui/theme");
const QString accentKey = QStringLiteral("ui/accentColor");
const QString fontScaleKey = QStringLiteral("ui/fontScale");

constexpr int minimumFontScale = 70;
constexpr int maximumFontScale = 200;

// A font set in code: its point size at 100 % and the size the last rescale gave it.
const char *const sizeAtHundredProperty = "velmoraFontSizeAt100";
const char *const rescaledSizeProperty = "velmoraRescaledFontSize";

// Point sizes scale as the theme's sizes and the application font do: rounded down.
int scaledPointSize(int sizeAtHundred, int scale)
{
    return std::max(1, scale * sizeAtHundred / 100);
}

// The size at 100 % that `size` at `scale` was scaled from: the smallest one that scales to it,
// or the nearest when none does.
int sizeAtHundredOf(int size, int scale)
{
    const int smallest = (100 * size + scale - 1) / scale;
    if (scaledPointSize(smallest, scale) == size)
        return smallest;
    return std::max(1, int(std::lround(100.0 * size / scale)));
}

// Makes the font the style sheet gives back on its next change the one each widget has now.
// Otherwise a sheet change undoes a font set after the first styling, such as a bold title.
void keepCurrentFontsUnderNextStyleSheet()
{
    const QList<QWidget *> widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets)
        keepWidgetFont(widget);
}

} // namespace

ThemeManager::ThemeManager(PreferencesRepository *preferences, QObject *parent)
    : QObject(parent), preferences(preferences), baseFont(QApplication::font())
{
    connect(ColorSchemeSource::instance(), &ColorSchemeSource::changed, this, &ThemeManager::onColorSchemeChanged);
}

void ThemeManager::loadTheme()
{
    currentMode = preferences->get(themeKey, QStringLiteral("system"));
    Theme::setAccentOverride(preferences->get(accentKey).value_or(QString()));
    applyTheme(currentMode);
}

void ThemeManager::loadFontScale()
{
    bool ok = false;
    int percent = preferences->get(fontScaleKey, QStringLiteral("100")).toInt(&ok, 10);
    if (!ok)
        percent = 100;
    setFontScale(percent, false);
}

void ThemeManager::setMode(const QString &mode)
{
    if (mode == currentMode) {
        applyTheme(currentMode);
        return;
    }
    currentMode = mode;
    preferences->set(themeKey, mode);
    applyTheme(mode);
    emit modeChanged(mode);
}

void ThemeManager::setAccentColor(const QString &colorText)
{
    Theme::setAccentOverride(colorText);
    if (colorText.isEmpty())
        preferences->remove(accentKey);
    else
        preferences->set(accentKey, colorText);
    applyTheme(currentMode);
    emit accentChanged(Theme::accent());
}

void ThemeManager::setFontScale(int percent, bool persist)
{
    const int previous = Theme::fontScale();
    const int scale = std::clamp(percent, minimumFontScale, maximumFontScale);
    Theme::setFontScale(scale);
    if (persist)
        preferences->set(fontScaleKey, QString::number(scale));

    QFont font = baseFont;
    if (font.pointSize() > 0)
        font.setPointSize(scaledPointSize(font.pointSize(), scale));
    QApplication::setFont(font);

    if (previous > 0 && previous != scale) {
        // A font set in code is scaled from its size at 100 %, as a window started at this scale
        // sizes it, so that scaling there and back returns to the same size. A widget that has
        // set another font since the last rescale starts again from that font.
        const QList<QWidget *> widgets = QApplication::allWidgets();
        for (QWidget *widget : widgets) {
            if (!widget->testAttribute(Qt::WA_SetFont))
                continue;
            QFont own = widget->font();
            if (own.pointSize() <= 0)
                continue;
            bool known = false;
            int sizeAtHundred = widget->property(sizeAtHundredProperty).toInt(&known);
            if (!known || widget->property(rescaledSizeProperty).toInt() != own.pointSize())
                sizeAtHundred = sizeAtHundredOf(own.pointSize(), previous);
            own.setPointSize(scaledPointSize(sizeAtHundred, scale));
            widget->setFont(own);
            widget->setProperty(sizeAtHundredProperty, sizeAtHundred);
            widget->setProperty(rescaledSizeProperty, own.pointSize());
        }
    }

    // The style sheet carries the body, small and heading sizes, so it follows the scale too.
    keepCurrentFontsUnderNextStyleSheet();
    qApp->setStyleSheet(Theme::stylesheet());
    emit fontScaleChanged(scale);
}

int ThemeManager::fontScale() const
{
    return Theme::fontScale();
}

void ThemeManager::applyTheme(const QString &mode)
{
    // With a style sheet set, QApplication::style() is Qt's style-sheet style wrapped around
    // ours, so the installed proxy is remembered rather than looked up. The application owns it
    // and deletes it when another style replaces it.
    static QPointer<CalendarProxyStyle> installedStyle;
    if (!installedStyle) {
        installedStyle = new CalendarProxyStyle;
        QApplication::setStyle(installedStyle);
    }

    const bool dark = mode == QLatin1String("dark")
        || (mode == QLatin1String("system") && ColorSchemeSource::instance()->isDark());
    Theme::setMode(dark ? 1 : 0);
    QApplication::setPalette(buildPalette());
    keepCurrentFontsUnderNextStyleSheet();
    qApp->setStyleSheet(Theme::stylesheet());
}

QPalette ThemeManager::buildPalette()
{
    QPalette palette;
    const auto setAll = [&palette](QPalette::ColorRole role, const QColor &color) {
        palette.setBrush(QPalette::All, role, QBrush(color));
    };
    setAll(QPalette::Window, Theme::canvas());
    setAll(QPalette::WindowText, Theme::textPrimary());
    setAll(QPalette::Base, Theme::surface());
    setAll(QPalette::AlternateBase, Theme::surfaceMuted());
    setAll(QPalette::ToolTipBase, Theme::textPrimary());
    setAll(QPalette::ToolTipText, Theme::surface());
    setAll(QPalette::Text, Theme::textPrimary());
    setAll(QPalette::Button, Theme::surface());
    setAll(QPalette::ButtonText, Theme::textPrimary());
    setAll(QPalette::BrightText, Theme::danger());
    setAll(QPalette::Highlight, Theme::accent());
    setAll(QPalette::HighlightedText, Theme::textOnAccent());
    setAll(QPalette::Mid, Theme::border());
    setAll(QPalette::Light, Theme::surface());
    setAll(QPalette::Dark, Theme::borderStrong());
    palette.setBrush(QPalette::Disabled, QPalette::Text, QBrush(Theme::textDisabled()));
    palette.setBrush(QPalette::Disabled, QPalette::ButtonText, QBrush(Theme::textDisabled()));
    palette.setBrush(QPalette::Disabled, QPalette::WindowText, QBrush(Theme::textDisabled()));
    return palette;
}

void ThemeManager::onColorSchemeChanged()
{
    if (currentMode == QLatin1String("system"))
        applyTheme(currentMode);
}
