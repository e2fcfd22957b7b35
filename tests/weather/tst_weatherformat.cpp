/*
 * Checks how temperatures and weather codes become display text, without network or storage. Rows
 * of sample values are fed to the rounding and glyph functions, and the label test then checks
 * both together on a DayForecast whose values are taken away step by step.
 */
#include "weather/weatherformat.h"
#include "support/testmain.h"

#include <QTest>

#include <climits>
#include <limits>

class TestWeatherFormat : public QObject
{
    Q_OBJECT

private slots:
    // Rounding goes to the nearest whole degree, halves away from zero, after conversion to the
    // unit: 21.3 °C is 70.34 °F and shows as 70. Values that fit no int are pinned to 0 or the int
    // limits.
    void displayDegrees_data()
    {
        QTest::addColumn<double>("celsius");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("expected");
        QTest::newRow("half up") << 22.5 << "C" << 23;
        QTest::newRow("negative half away from zero") << -0.5 << "C" << -1;
        QTest::newRow("negative below half") << -0.4 << "C" << 0;
        QTest::newRow("fahrenheit") << 21.3 << "F" << 70;
        QTest::newRow("lower-case f is Celsius") << 21.3 << "f" << 21;
        QTest::newRow("empty unit is Celsius") << -12.6 << "" << -13;
        // -17.8 °C is -0.04 °F, so the result is 0 though both values are negative.
        QTest::newRow("freezing in F") << -17.8 << "F" << 0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "C" << 0;
        QTest::newRow("huge") << 1e300 << "F" << INT_MAX;
        QTest::newRow("huge negative") << -1e300 << "C" << INT_MIN;
    }

    void displayDegrees()
    {
        QFETCH(double, celsius);
        QFETCH(QString, unit);
        QFETCH(int, expected);
        QCOMPARE(Weather::toDisplayDegrees(celsius, unit), expected);
    }

    // Most glyphs end in U+FE0F, which asks for the emoji form; the one for 2 is expected without
    // it. Codes outside the known set, negative ones included, fall back to the cloud.
    void glyphs_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("glyph");
        const QString cloud = QStringLiteral(u"\u2601\uFE0F");
        QTest::newRow("0") << 0 << QStringLiteral(u"\u2600\uFE0F");
        QTest::newRow("2 without selector") << 2 << QStringLiteral(u"\u26C5");
        QTest::newRow("48") << 48 << QStringLiteral(u"\U0001F32B\uFE0F");
        QTest::newRow("82") << 82 << QStringLiteral(u"\U0001F326\uFE0F");
        QTest::newRow("67") << 67 << QStringLiteral(u"\U0001F327\uFE0F");
        QTest::newRow("86") << 86 << QStringLiteral(u"\U0001F328\uFE0F");
        QTest::newRow("99") << 99 << QStringLiteral(u"\u26C8\uFE0F");
        QTest::newRow("4") << 4 << cloud;
        QTest::newRow("100") << 100 << cloud;
        QTest::newRow("-1") << -1 << cloud;
    }

    void glyphs()
    {
        QFETCH(int, code);
        QFETCH(QString, glyph);
        QCOMPARE(Weather::weatherGlyph(code), glyph);
    }

    void label()
    {
        DayForecast day;
        day.weatherCode = 61;
        day.maxC = 12.4;
        day.minC = 5.5;
        // The low of 5.5 rounds up to 6.
        QCOMPARE(Weather::forecastLabel(day, QStringLiteral("C")), QStringLiteral(u"\U0001F327\uFE0F 12°/6°"));
        day.weatherCode = 0;
        day.maxC = -3.2;
        day.minC = -20;
        // In Fahrenheit -3.2 becomes 26.24 and -20 becomes exactly -4.
        QCOMPARE(Weather::forecastLabel(day, QStringLiteral("F")), QStringLiteral(u"\u2600\uFE0F 26°/-4°"));
        // What the service did not send is not shown as 0 °C, 32 °F or a clear sky.
        day.maxC.reset();
        QCOMPARE(Weather::forecastLabel(day, QStringLiteral("F")), QStringLiteral(u"\u2600\uFE0F \u2013/-4°"));
        day.weatherCode.reset();
        QCOMPARE(Weather::forecastLabel(day, QStringLiteral("C")), QStringLiteral(u"\u2013/-20°"));
        day.minC.reset();
        QCOMPARE(Weather::forecastLabel(day, QStringLiteral("C")), QString());
    }
};

CALENDAR_TEST_MAIN(TestWeatherFormat)
#include "tst_weatherformat.moc"
