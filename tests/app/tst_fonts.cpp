/*
 * Checks that registering the embedded fonts makes their families known to QFontDatabase, and that
 * Japanese text laid out with the application's UI font is drawn with the Japanese face. Each test
 * registers the fonts itself, so either can run alone.
 */
#include "app/fonts.h"
#include "support/testmain.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QTest>

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    void embeddedFontsAreRegistered();
    void japaneseIsDrawnWithTheEmbeddedFace();
};

void TestFonts::embeddedFontsAreRegistered()
{
    const QString iconFamily = registerEmbeddedFonts();
    QCOMPARE(iconFamily, QString("Material Icons"));
    const QStringList families = QFontDatabase::families();
    QVERIFY2(families.contains("IBM Plex Sans"), qPrintable(families.join(", ")));
    QVERIFY(families.contains("IBM Plex Mono"));
    QVERIFY(families.contains("Material Icons"));
    QVERIFY(QFontDatabase::italic("IBM Plex Sans", "Italic"));
}

// Without any CJK font on the system, Japanese texts are drawn with the embedded fallback face
// rather than as empty boxes.
void TestFonts::japaneseIsDrawnWithTheEmbeddedFace()
{
    registerEmbeddedFonts();
    QVERIFY(QFontDatabase::families().contains("IBM Plex Sans JP"));
    QTextLayout layout(QStringLiteral("予定を追加カレンダー"), applicationUiFont(11));
    // QTextLayout has glyph runs only for lines created between beginLayout and endLayout.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QVERIFY(!runs.isEmpty());
    for (const QGlyphRun &run : runs) {
        QCOMPARE(run.rawFont().familyName(), QString("IBM Plex Sans JP"));
        // Glyph index 0 is a font's missing-glyph box, so the family name alone would not prove
        // that the face covers these characters.
        for (quint32 glyph : run.glyphIndexes())
            QVERIFY(glyph != 0);
    }
}

CALENDAR_TEST_MAIN(TestFonts)
#include "tst_fonts.moc"
