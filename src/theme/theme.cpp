#include "theme/theme.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

struct Palette
{
    QColor canvas;
    QColor surface;
    QColor surfaceMuted;
    QColor border;
    QColor borderStrong;
    QColor textPrimary;
    QColor textMuted;
    QColor textDisabled;
    QColor accent;
    QColor accentMuted;
    QColor danger;
};

const Palette &lightPalette()
{
    static const Palette palette{
        QColor(0xF6, 0xF7, 0xF9), QColor(0xFF, 0xFF, 0xFF), QColor(0xF0, 0xF1, 0xF4), QColor(0xE3, 0xE5, 0xEA),
        QColor(0xC9, 0xCD, 0xD4), QColor(0x18, 0x1B, 0x22), QColor(0x6B, 0x70, 0x7A), QColor(0xA8, 0xAD, 0xB6),
        QColor(0x42, 0x85, 0xF4), QColor(0x42, 0x85, 0xF4, 38), QColor(0xDC, 0x35, 0x45),
    };
    return palette;
}

const Palette &darkPalette()
{
    static const Palette palette{
        QColor(0x14, 0x16, 0x1B), QColor(0x1B, 0x1E, 0x24), QColor(0x23, 0x27, 0x2F), QColor(0x2C, 0x31, 0x3A),
        QColor(0x3A, 0x40, 0x4B), QColor(0xE7, 0xE9, 0xEE), QColor(0x9A, 0xA0, 0xAB), QColor(0x5C, 0x62, 0x6D),
        QColor(0x6B, 0xA1, 0xF7), QColor(0x6B, 0xA1, 0xF7, 50), QColor(0xE7, 0x4C, 0x3C),
    };
    return palette;
}

constexpr int lightMutedAlpha = 38;
constexpr int darkMutedAlpha = 50;

int currentMode = 0;
QString currentAccentOverride;
QString currentIconFontFamily = QStringLiteral("Material Icons");
int currentFontScale = 100;

struct FontSizes
{
    int sm = 10;
    int body = 11;
    int lg = 13;
    int xl = 16;
    int xxl = 22;
};
FontSizes currentSizes;

const Palette &tokens()
{
    return currentMode == 1 ? darkPalette() : lightPalette();
}

QColor validOverride()
{
    if (currentAccentOverride.isEmpty())
        return {};
    return QColor::fromString(currentAccentOverride);
}

int scaled(int base)
{
    return std::max(1, currentFontScale * base / 100);
}

} // namespace

namespace Theme {

void setMode(int mode)
{
    currentMode = mode;
}

int mode()
{
    return currentMode;
}

bool isDark()
{
    return currentMode == 1;
}

QColor canvas() { return tokens().canvas; }
QColor surface() { return tokens().surface; }
QColor surfaceMuted() { return tokens().surfaceMuted; }
QColor border() { return tokens().border; }
QColor borderStrong() { return tokens().borderStrong; }
QColor textPrimary() { return tokens().textPrimary; }
QColor textMuted() { return tokens().textMuted; }
QColor textDisabled() { return tokens().textDisabled; }
QColor danger() { return tokens().danger; }

QColor accent()
{
    const QColor custom = validOverride();
    return custom.isValid() ? custom : tokens().accent;
}

QColor accentMuted()
{
    QColor custom = validOverride();
    if (!custom.isValid())
        return tokens().accentMuted;
    custom.setAlpha(isDark() ? darkMutedAlpha : lightMutedAlpha);
    return custom;
}

QColor textOnAccent()
{
    const QColor background = accent();
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    return contrastRatio(white, background) >= contrastRatio(black, background) ? white : black;
}

double contrastRatio(const QColor &first, const QColor &second)
{
    const auto luminance = [](const QColor &color) {
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    };
    const double a = luminance(first) + 0.05;
    const double b = luminance(second) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

QString accentOverride()
{
    return currentAccentOverride;
}

void setAccentOverride(const QString &colorText)
{
    currentAccentOverride = colorText;
}

QString iconFontFamily()
{
    return currentIconFontFamily;
}

void setIconFontFamily(const QString &family)
{
    if (!family.isEmpty())
        currentIconFontFamily = family;
}

QString uiFontFamily()
{
    return QStringLiteral("IBM Plex Sans");
}

QString uiFallbackFontFamily()
{
    return QStringLiteral("IBM Plex Sans JP");
}

int fontScale()
{
    return currentFontScale;
}

void setFontScale(int percent)
{
    currentFontScale = percent;
    currentSizes = {scaled(10), scaled(11), scaled(13), scaled(16), scaled(22)};
}

int fontSm() { return currentSizes.sm; }
int fontBody() { return currentSizes.body; }
int fontLg() { return currentSizes.lg; }
int fontXl() { return currentSizes.xl; }
int fontXxl() { return currentSizes.xxl; }

QString cssColor(const QColor &color)
{
    if (color.alpha() == 255)
        return color.name();
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

QString stylesheet()
{
    QFile file(QStringLiteral(":/styles/styles/calendar.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());

    const auto px = [](int value) { return QString::number(value) + QStringLiteral("px"); };
    const auto pt = [](int value) { return QString::number(value) + QStringLiteral("pt"); };
    const QHash<QString, QString> values{
        {QStringLiteral("canvas"), cssColor(canvas())},
        {QStringLiteral("surface"), cssColor(surface())},
        {QStringLiteral("surfaceMuted"), cssColor(surfaceMuted())},
        {QStringLiteral("border"), cssColor(border())},
        {QStringLiteral("borderStrong"), cssColor(borderStrong())},
        {QStringLiteral("textPrimary"), cssColor(textPrimary())},
        {QStringLiteral("textMuted"), cssColor(textMuted())},
        {QStringLiteral("textDisabled"), cssColor(textDisabled())},
        {QStringLiteral("accent"), cssColor(accent())},
        {QStringLiteral("accentMuted"), cssColor(accentMuted())},
        {QStringLiteral("textOnAccent"), cssColor(textOnAccent())},
        {QStringLiteral("danger"), cssColor(danger())},
        {QStringLiteral("radiusSm"), px(radiusSm)},
        {QStringLiteral("radiusMd"), px(radiusMd)},
        {QStringLiteral("radiusLg"), px(radiusLg)},
        {QStringLiteral("spacingXs"), px(spacingXs)},
        {QStringLiteral("spacingSm"), px(spacingSm)},
        {QStringLiteral("spacingMd"), px(spacingMd)},
        {QStringLiteral("spacingLg"), px(spacingLg)},
        {QStringLiteral("fontBody"), pt(fontBody())},
        {QStringLiteral("fontSm"), pt(fontSm())},
        {QStringLiteral("fontLg"), pt(fontLg())},
        {QStringLiteral("sansFamily"), uiFontFamily()},
        {QStringLiteral("sansFallbackFamily"), uiFallbackFontFamily()},
        {QStringLiteral("comboArrowImage"),
         isDark() ? QStringLiteral(":/icons/combo-arrow-dark.png") : QStringLiteral(":/icons/combo-arrow-light.png")},
        {QStringLiteral("spinUpImage"),
         isDark() ? QStringLiteral(":/icons/spin-up-dark.png") : QStringLiteral(":/icons/spin-up-light.png")},
    };

    // A placeholder is "@" and the longest run of letters and digits after it, so "@accentMuted"
    // is never read as "@accent" followed by "Muted"; unknown placeholders stay as written.
    static const QRegularExpression placeholder(QStringLiteral("@([A-Za-z][A-Za-z0-9]*)"));
    QString result;
    result.reserve(text.size());
    qsizetype copiedUpTo = 0;
    QRegularExpressionMatchIterator it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const auto value = values.constFind(match.captured(1));
        if (value == values.constEnd())
            continue;
        result += QStringView(text).mid(copiedUpTo, match.capturedStart() - copiedUpTo);
        result += *value;
        copiedUpTo = match.capturedEnd();
    }
    result += QStringView(text).mid(copiedUpTo);
    return result;
}

QString listIndicatorStylesheet()
{
    return QStringLiteral("QListView::indicator {  width: 14px;  height: 14px;  border: 1px solid %1;  "
                          "border-radius: 3px;  background: %2;}QListView::indicator:checked {  background: %3;  "
                          "border-color: %3;}QListView::indicator:hover {  border-color: %3;}")
        .arg(borderStrong().name(), surfaceMuted().name(), accent().name());
}

QIcon colorDotIcon(const QString &colorText)
{
    QColor color = QColor::fromString(colorText);
    if (!color.isValid())
        color = QColor(0x9A, 0xA0, 0xA6);
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(1, 1, 12, 12);
    painter.end();
    return QIcon(pixmap);
}

QIcon glyphIcon(ushort codePoint, int pixelSize, const QColor &color)
{
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    const qreal ratio = app ? app->devicePixelRatio() : 1.0;
    const int side = int(std::lround(pixelSize * ratio));
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QFont font(iconFontFamily());
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, QString(QChar(codePoint)));
    painter.end();
    return QIcon(pixmap);
}

namespace {

// A calendar pop-up as large as its navigation bar and its six weeks of rows ask for under the
// style sheet: the toolkit's own size leaves out the style sheet's paddings and cuts the last row.
class PopupCalendar : public QCalendarWidget
{
public:
    explicit PopupCalendar(QWidget *parent) : QCalendarWidget(parent) { setVerticalHeaderFormat(NoVerticalHeader); }

    QSize sizeHint() const override { return layoutSize(QCalendarWidget::sizeHint()); }
    QSize minimumSizeHint() const override { return layoutSize(QCalendarWidget::minimumSizeHint()); }

private:
    QSize layoutSize(const QSize &own) const { return layout() ? own.expandedTo(layout()->sizeHint()) : own; }
};

} // namespace

void applyFirstDayOfWeek(QDateTimeEdit *edit, Qt::DayOfWeek day)
{
    if (!edit || !edit->calendarPopup())
        return;
    if (!dynamic_cast<PopupCalendar *>(edit->calendarWidget()))
        edit->setCalendarWidget(new PopupCalendar(edit));
    if (QCalendarWidget *calendar = edit->calendarWidget())
        calendar->setFirstDayOfWeek(day);
}

} // namespace Theme
