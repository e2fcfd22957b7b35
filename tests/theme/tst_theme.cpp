// test-env: QT_SCALE_FACTOR=1.5
#include "theme/calendarproxystyle.h"
#include "theme/theme.h"
#include "support/testmain.h"

#include <QDateTimeEdit>
#include <QCalendarWidget>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOption>
#include <QTest>

#include <cmath>

class TestTheme : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void tokensFollowTheMode_data();
    void tokensFollowTheMode();
    void accentOverride_data();
    void accentOverride();
    void cssColor_data();
    void cssColor();
    void fontSizesFollowTheScale_data();
    void fontSizesFollowTheScale();
    void stylesheetFillsEveryPlaceholder_data();
    void stylesheetFillsEveryPlaceholder();
    void stylesheetCarriesTheScaledSizes();
    void listIndicatorRules();
    void icons();
    void firstDayOfWeekNeedsACalendarPopup();
    void indicatorsMeasureEighteenPixels();
    void disabledIndicatorsUseDisabledColours();
    void comboBoxArrowIsAnImageOfTheMode();
    void standardIconsAreOneSet_data();
    void standardIconsAreOneSet();
    void textOnTheAccentIsReadable_data();
    void textOnTheAccentIsReadable();
};

void TestTheme::init()
{
    Theme::setMode(0);
    Theme::setAccentOverride(QString());
    Theme::setFontScale(100);
}

void TestTheme::tokensFollowTheMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("expected");
    const QStringList light{"#f6f7f9", "#ffffff", "#f0f1f4", "#e3e5ea", "#c9cdd4", "#181b22",
                            "#6b707a", "#a8adb6", "#4285f4", "#dc3545"};
    const QStringList dark{"#14161b", "#1b1e24", "#23272f", "#2c313a", "#3a404b", "#e7e9ee",
                           "#9aa0ab", "#5c626d", "#6ba1f7", "#e74c3c"};
    QTest::newRow("light") << 0 << light;
    QTest::newRow("dark") << 1 << dark;
    QTest::newRow("2 reads as light") << 2 << light;
    QTest::newRow("-1 reads as light") << -1 << light;
}

void TestTheme::tokensFollowTheMode()
{
    QFETCH(int, mode);
    QFETCH(QStringList, expected);
    Theme::setMode(mode);
    const QStringList actual{Theme::canvas().name(),       Theme::surface().name(),     Theme::surfaceMuted().name(),
                             Theme::border().name(),       Theme::borderStrong().name(), Theme::textPrimary().name(),
                             Theme::textMuted().name(),    Theme::textDisabled().name(), Theme::accent().name(),
                             Theme::danger().name()};
    QCOMPARE(actual, expected);
    QCOMPARE(Theme::accentMuted().alpha(), mode == 1 ? 50 : 38);
    QCOMPARE(Theme::accentMuted().rgb(), Theme::accent().rgb());
}

void TestTheme::accentOverride_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("override");
    QTest::addColumn<QString>("accent");
    QTest::addColumn<QString>("accentToken");
    QTest::addColumn<QString>("mutedToken");

    QTest::newRow("red in dark") << 1 << "#ff0000" << "#ff0000" << "#ff0000" << "rgba(255, 0, 0, 0.196)";
    QTest::newRow("red in light") << 0 << "#ff0000" << "#ff0000" << "#ff0000" << "rgba(255, 0, 0, 0.149)";
    QTest::newRow("named colour") << 0 << "seagreen" << "#2e8b57" << "#2e8b57" << "rgba(46, 139, 87, 0.149)";
    QTest::newRow("bluish light") << 0 << "bluish" << "#4285f4" << "#4285f4" << "rgba(66, 133, 244, 0.149)";
    QTest::newRow("bluish dark") << 1 << "bluish" << "#6ba1f7" << "#6ba1f7" << "rgba(107, 161, 247, 0.196)";
}

void TestTheme::accentOverride()
{
    QFETCH(int, mode);
    QFETCH(QString, override);
    QFETCH(QString, accent);
    QFETCH(QString, accentToken);
    QFETCH(QString, mutedToken);

    Theme::setMode(mode);
    Theme::setAccentOverride(override);
    QCOMPARE(Theme::accentOverride(), override);
    QCOMPARE(Theme::accent().name(), accent);
    QCOMPARE(Theme::accent().alpha(), 255);
    QCOMPARE(Theme::cssColor(Theme::accentMuted()), mutedToken);

    const QString sheet = Theme::stylesheet();
    QVERIFY(sheet.contains("QMenu::item:selected {\n    background: " + mutedToken + ";"));
    QVERIFY(sheet.contains("QPushButton:focus {\n    border-color: " + accentToken + ";"));
    QVERIFY(Theme::listIndicatorStylesheet().contains("background: " + accentToken + ";"));
}

void TestTheme::cssColor_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("css");
    QTest::newRow("opaque") << QColor(0x42, 0x85, 0xF4) << "#4285f4";
    QTest::newRow("transparent black") << QColor(0, 0, 0, 0) << "rgba(0, 0, 0, 0.000)";
    QTest::newRow("light accentMuted") << QColor(0x42, 0x85, 0xF4, 38) << "rgba(66, 133, 244, 0.149)";
    QTest::newRow("dark accentMuted") << QColor(0x6B, 0xA1, 0xF7, 50) << "rgba(107, 161, 247, 0.196)";
}

void TestTheme::cssColor()
{
    QFETCH(QColor, color);
    QFETCH(QString, css);
    QCOMPARE(Theme::cssColor(color), css);
}

void TestTheme::fontSizesFollowTheScale_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QList<int>>("sizes");
    QTest::newRow("70") << 70 << QList<int>{7, 7, 9, 11, 15};
    QTest::newRow("100") << 100 << QList<int>{10, 11, 13, 16, 22};
    QTest::newRow("150") << 150 << QList<int>{15, 16, 19, 24, 33};
    QTest::newRow("200") << 200 << QList<int>{20, 22, 26, 32, 44};
    QTest::newRow("never below 1") << 1 << QList<int>{1, 1, 1, 1, 1};
}

void TestTheme::fontSizesFollowTheScale()
{
    QFETCH(int, scale);
    QFETCH(QList<int>, sizes);
    Theme::setFontScale(scale);
    QCOMPARE(Theme::fontScale(), scale);
    QCOMPARE((QList<int>{Theme::fontSm(), Theme::fontBody(), Theme::fontLg(), Theme::fontXl(), Theme::fontXxl()}),
             sizes);
}

void TestTheme::stylesheetFillsEveryPlaceholder_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("rule");
    QTest::newRow("light window") << 0
                                  << "QMainWindow, QDialog {\n    background: #f6f7f9;\n    color: #181b22;\n"
                                     "    font-family: \"IBM Plex Sans\", \"IBM Plex Sans JP\";\n    font-size: 11pt;\n}";
    QTest::newRow("dark window") << 1
                                 << "QMainWindow, QDialog {\n    background: #14161b;\n    color: #e7e9ee;\n"
                                    "    font-family: \"IBM Plex Sans\", \"IBM Plex Sans JP\";\n    font-size: 11pt;\n}";
    QTest::newRow("prefix tokens light") << 0
                                         << "QMenuBar::item:selected, QMenuBar::item:pressed {\n"
                                            "    background: rgba(66, 133, 244, 0.149);\n    color: #181b22;\n}";
    QTest::newRow("surfaceMuted and borderStrong dark")
        << 1 << "QPushButton:hover {\n    background: #23272f;\n    border-color: #3a404b;\n}";
    QTest::newRow("metrics") << 0 << "QMenu {\n    background: #ffffff;\n    border: 1px solid #e3e5ea;\n"
                                     "    border-radius: 6px;\n    padding: 4px;\n    color: #181b22;\n}";
    QTest::newRow("header font") << 0 << "    font-size: 10pt;\n    font-weight: 600;";
    QTest::newRow("danger-free tooltip dark")
        << 1 << "QToolTip {\n    background: #e7e9ee;\n    color: #1b1e24;\n    border: 1px solid #e7e9ee;\n"
                "    border-radius: 4px;\n    padding: 4px 8px;\n}";
}

void TestTheme::stylesheetFillsEveryPlaceholder()
{
    QFETCH(int, mode);
    QFETCH(QString, rule);
    Theme::setMode(mode);
    const QString sheet = Theme::stylesheet();
    QVERIFY2(sheet.contains(rule), qPrintable(rule));
    // Every placeholder of the template is known: none is left, and none leaks a suffix.
    QVERIFY2(!sheet.contains('@'), qPrintable(sheet.mid(sheet.indexOf('@'), 40)));
    QVERIFY(!sheet.contains(QRegularExpression("#[0-9a-f]{6}(Muted|Strong)")));
}

// Style-sheet borders cannot draw a triangle (they draw a flat bar): the arrow is an image in the
// muted text colour of the mode.
void TestTheme::comboBoxArrowIsAnImageOfTheMode()
{
    for (int mode : {0, 1}) {
        Theme::setMode(mode);
        const QRegularExpressionMatch rule = QRegularExpression(
            R"(QComboBox::down-arrow \{[^}]*image: url\(([^)]+)\);[^}]*\})").match(Theme::stylesheet());
        QVERIFY(rule.hasMatch());
        QVERIFY(!rule.captured(0).contains("border"));
        const QImage arrow(rule.captured(1));
        QVERIFY2(!arrow.isNull(), qPrintable(rule.captured(1)));
        QCOMPARE(QColor(arrow.pixel(arrow.width() / 2, arrow.height() / 3)).rgb(), Theme::textMuted().rgb());
    }
}

void TestTheme::standardIconsAreOneSet_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("role");  // the theme colour the glyph is drawn in
    for (int mode : {0, 1}) {
        const char *name = mode == 1 ? "dark " : "light ";
        QTest::newRow(qPrintable(QString(name) + "question")) << mode << int(QStyle::SP_MessageBoxQuestion) << "accent";
        QTest::newRow(qPrintable(QString(name) + "critical")) << mode << int(QStyle::SP_MessageBoxCritical) << "danger";
        QTest::newRow(qPrintable(QString(name) + "back")) << mode << int(QStyle::SP_FileDialogBack) << "text";
        QTest::newRow(qPrintable(QString(name) + "parent")) << mode << int(QStyle::SP_FileDialogToParent) << "text";
        QTest::newRow(qPrintable(QString(name) + "new folder")) << mode << int(QStyle::SP_FileDialogNewFolder) << "text";
        QTest::newRow(qPrintable(QString(name) + "list")) << mode << int(QStyle::SP_FileDialogListView) << "text";
        QTest::newRow(qPrintable(QString(name) + "details")) << mode << int(QStyle::SP_FileDialogDetailedView) << "text";
    }
}

// Message boxes and the file dialog draw the icon font's glyphs in the theme's colours, large
// enough to read; dialog buttons carry no icons at all.
void TestTheme::standardIconsAreOneSet()
{
    QFETCH(int, mode);
    QFETCH(int, icon);
    QFETCH(QString, role);
    static const int iconFont = QFontDatabase::addApplicationFont(":/fonts/MaterialIcons-Regular.otf");
    QVERIFY(iconFont >= 0);
    Theme::setIconFontFamily(QFontDatabase::applicationFontFamilies(iconFont).value(0));
    Theme::setMode(mode);
    CalendarProxyStyle style;
    QCOMPARE(style.styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons), 0);
    const QImage image = style.standardIcon(QStyle::StandardPixmap(icon)).pixmap(QSize(32, 32)).toImage();
    QVERIFY(!image.isNull());
    const QColor expected = role == "accent" ? Theme::accent() : role == "danger" ? Theme::danger() : Theme::textPrimary();
    QRect drawn;
    int inColour = 0;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() < 200)
                continue;
            ++opaque;
            drawn |= QRect(x, y, 1, 1);
            if (qAbs(pixel.red() - expected.red()) + qAbs(pixel.green() - expected.green())
                    + qAbs(pixel.blue() - expected.blue()) < 30)
                ++inColour;
        }
    }
    QVERIFY2(drawn.width() >= image.width() / 2 && drawn.height() >= image.height() / 2,
             qPrintable(QStringLiteral("%1x%2 of %3").arg(drawn.width()).arg(drawn.height()).arg(image.width())));
    QVERIFY2(inColour * 10 >= opaque * 9, qPrintable(QStringLiteral("%1 of %2").arg(inColour).arg(opaque)));
}

void TestTheme::textOnTheAccentIsReadable_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("accent");
    for (int mode : {0, 1}) {
        const QString name = mode == 1 ? QStringLiteral("dark ") : QStringLiteral("light ");
        for (const char *accent : {"", "#FFD600", "#767676", "#1E88E5", "#000080", "#E53935"})
            QTest::newRow(qPrintable(name + (*accent ? accent : "stock"))) << mode << QString::fromLatin1(accent);
    }
}

// The primary button's text reaches 4.5:1 on the accent, whatever accent the user picked.
void TestTheme::textOnTheAccentIsReadable()
{
    QFETCH(int, mode);
    QFETCH(QString, accent);
    Theme::setMode(mode);
    Theme::setAccentOverride(accent);
    const QRegularExpressionMatch rule =
        QRegularExpression(R"(QPushButton:default \{\s*background: (#[0-9a-f]{6});\s*color: (#[0-9a-f]{6});)")
            .match(Theme::stylesheet());
    QVERIFY(rule.hasMatch());
    const auto luminance = [](const QString &text) {
        const QColor color = QColor::fromString(text);
        double sum = 0;
        const double weights[] = {0.2126, 0.7152, 0.0722};
        const double channels[] = {color.redF(), color.greenF(), color.blueF()};
        for (int i = 0; i < 3; ++i) {
            const double c = channels[i];
            sum += weights[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return sum + 0.05;
    };
    const double background = luminance(rule.captured(1));
    const double text = luminance(rule.captured(2));
    const double ratio = std::max(background, text) / std::min(background, text);
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3").arg(rule.captured(2), rule.captured(1)).arg(ratio)));
    QCOMPARE(Theme::textOnAccent().name(), rule.captured(2));
    Theme::setAccentOverride(QString());
}

void TestTheme::stylesheetCarriesTheScaledSizes()
{
    Theme::setFontScale(150);
    const QString sheet = Theme::stylesheet();
    QVERIFY(sheet.contains("font-size: 16pt;"));
    QVERIFY(sheet.contains("font-size: 15pt;"));
    QVERIFY(!sheet.contains("font-size: 11pt;"));
}

void TestTheme::listIndicatorRules()
{
    Theme::setMode(1);
    QCOMPARE(Theme::listIndicatorStylesheet(),
             QString("QListView::indicator {  width: 14px;  height: 14px;  border: 1px solid #3a404b;  "
                     "border-radius: 3px;  background: #23272f;}QListView::indicator:checked {  background: #6ba1f7;  "
                     "border-color: #6ba1f7;}QListView::indicator:hover {  border-color: #6ba1f7;}"));
}

void TestTheme::icons()
{
    const QImage grey = Theme::colorDotIcon("").pixmap(14, 14).toImage();
    QCOMPARE(grey.size(), QSize(14, 14));
    QCOMPARE(grey.pixelColor(7, 7).name(), QString("#9aa0a6"));
    QCOMPARE(grey.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(Theme::colorDotIcon("#ff0000").pixmap(14, 14).toImage().pixelColor(7, 7).name(), QString("#ff0000"));

    QCOMPARE(qApp->devicePixelRatio(), 1.5);
    const QIcon glyph = Theme::glyphIcon(0xE8B5, 16, Qt::red);
    QCOMPARE(glyph.availableSizes(), QList<QSize>{QSize(24, 24)});
    QCOMPARE(glyph.pixmap(QSize(16, 16)).devicePixelRatio(), 1.5);

    Theme::setIconFontFamily("");
    QCOMPARE(Theme::iconFontFamily(), QString("Material Icons"));
    QCOMPARE(Theme::uiFontFamily(), QString("IBM Plex Sans"));
}

void TestTheme::firstDayOfWeekNeedsACalendarPopup()
{
    QDateTimeEdit withPopup;
    withPopup.setCalendarPopup(true);
    Theme::applyFirstDayOfWeek(&withPopup, Qt::Monday);
    QCOMPARE(withPopup.calendarWidget()->firstDayOfWeek(), Qt::Monday);
    Theme::applyFirstDayOfWeek(&withPopup, Qt::Sunday);
    QCOMPARE(withPopup.calendarWidget()->firstDayOfWeek(), Qt::Sunday);
    Theme::applyFirstDayOfWeek(nullptr, Qt::Monday); // nothing to do, no crash
}

void TestTheme::indicatorsMeasureEighteenPixels()
{
    CalendarProxyStyle style;
    QCOMPARE(style.baseStyle()->name().toLower(), QString("fusion"));
    for (const auto metric : {QStyle::PM_IndicatorWidth, QStyle::PM_IndicatorHeight, QStyle::PM_ExclusiveIndicatorWidth,
                              QStyle::PM_ExclusiveIndicatorHeight})
        QCOMPARE(style.pixelMetric(metric), 18);
    QCOMPARE(style.pixelMetric(QStyle::PM_ScrollBarExtent), style.baseStyle()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void TestTheme::disabledIndicatorsUseDisabledColours()
{
    CalendarProxyStyle style;
    QStyleOption option;
    option.rect = QRect(0, 0, 18, 18);
    option.state = QStyle::State_On; // checked but not enabled

    QImage check(18, 18, QImage::Format_ARGB32_Premultiplied);
    check.fill(Qt::transparent);
    QPainter checkPainter(&check);
    style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &checkPainter);
    checkPainter.end();
    QCOMPARE(check.pixelColor(1, 9).name(), Theme::textDisabled().name()); // outline
    QCOMPARE(check.pixelColor(5, 4).name(), Theme::textDisabled().name()); // fill, so that the mark shows
    QCOMPARE(check.pixelColor(10, 9).name(), QString("#ffffff"));          // check mark

    option.state = {}; // unchecked and disabled: an empty box on the surface
    check.fill(Qt::transparent);
    QPainter uncheckedPainter(&check);
    style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &uncheckedPainter);
    uncheckedPainter.end();
    QCOMPARE(check.pixelColor(1, 9).name(), Theme::textDisabled().name());
    QCOMPARE(check.pixelColor(10, 9).name(), Theme::surface().name());
    option.state = QStyle::State_On;

    QImage radio(18, 18, QImage::Format_ARGB32_Premultiplied);
    radio.fill(Qt::transparent);
    QPainter radioPainter(&radio);
    style.drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &radioPainter);
    radioPainter.end();
    QCOMPARE(radio.pixelColor(8, 8).name(), Theme::textDisabled().name()); // dot
    QCOMPARE(radio.pixelColor(9, 3).name(), Theme::surface().name());      // fill around it

    // Enabled and checked: accent outline and fill.
    option.state = QStyle::State_On | QStyle::State_Enabled;
    check.fill(Qt::transparent);
    QPainter enabledPainter(&check);
    style.drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &option, &enabledPainter);
    enabledPainter.end();
    QCOMPARE(check.pixelColor(1, 9).name(), Theme::accent().name());
    QCOMPARE(check.pixelColor(5, 4).name(), Theme::accent().name());
}

CALENDAR_TEST_MAIN(TestTheme)
#include "tst_theme.moc"
