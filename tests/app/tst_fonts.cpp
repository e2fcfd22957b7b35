#include "app/fonts.h"
#include "support/testmain.h"

#include <QFontDatabase>
#include <QTest>

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    void embeddedFontsAreRegistered();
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

CALENDAR_TEST_MAIN(TestFonts)
#include "tst_fonts.moc"
