#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <Qt>

class QDateTimeEdit;

// The program's look in one place: colour tokens in a light and a dark variant, an optional user
// accent, font families and sizes that follow the font scale, metrics, and the application style
// sheet filled from the "calendar.qss" template. Process-wide values, read at paint or build time;
// the theme manager is their only writer. GUI thread only.
namespace Theme {

constexpr int radiusSm = 4;
constexpr int radiusMd = 6;
constexpr int radiusLg = 10;
constexpr int spacingXs = 4;
constexpr int spacingSm = 8;
constexpr int spacingMd = 12;
constexpr int spacingLg = 16;

// 1 is dark; every other value is light.
void setMode(int mode);
int mode();
bool isDark();

QColor canvas();
QColor surface();
QColor surfaceMuted();
QColor border();
QColor borderStrong();
QColor textPrimary();
QColor textMuted();
QColor textDisabled();
// The accent override when it is a valid colour, else the mode's accent.
QColor accent();
// The accent with the mode's muted alpha (38 light, 50 dark).
QColor accentMuted();
// Text drawn on the accent: white or black, whichever contrasts more with it (at least 4.58:1
// for any accent).
QColor textOnAccent();
// The contrast ratio of two opaque colours by their relative luminance, from 1 to 21.
double contrastRatio(const QColor &first, const QColor &second);
QColor danger();

// The override exactly as stored, also when it is not a valid colour.
QString accentOverride();
void setAccentOverride(const QString &colorText);

QString iconFontFamily();
// An empty family is ignored, so a failed font registration keeps "Material Icons".
void setIconFontFamily(const QString &family);
QString uiFontFamily();
// The embedded face that draws what the UI family lacks (kana and kanji).
QString uiFallbackFontFamily();

// The font scale in percent (100 at start) and the sizes in points that follow it:
// each max(1, scale × base / 100) for the bases 10, 11, 13, 16 and 22.
int fontScale();
void setFontScale(int percent);
int fontSm();
int fontBody();
int fontLg();
int fontXl();
int fontXxl();

// "#rrggbb" for an opaque colour, else "rgba(r, g, b, a)" with the alpha as a fraction.
QString cssColor(const QColor &color);
// The style sheet template with every known "@token" replaced by the current value.
QString stylesheet();
// Check-box indicator rules for list views in the current colours.
QString listIndicatorStylesheet();
// A 14 × 14 dot in the colour (grey when the text is not a colour).
QIcon colorDotIcon(const QString &colorText);
// One icon-font glyph, drawn at the application's device pixel ratio.
QIcon glyphIcon(ushort codePoint, int pixelSize, const QColor &color);
// Sets the first day of the week of the edit's calendar pop-up, when it has one, and gives the
// pop-up a calendar that is as large as its rows need (none of them cut).
void applyFirstDayOfWeek(QDateTimeEdit *edit, Qt::DayOfWeek day);

} // namespace Theme
