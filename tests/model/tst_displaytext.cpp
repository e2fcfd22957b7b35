#include "model/displaytext.h"
#include "support/testmain.h"

namespace {

const QChar ellipsis(0x2026);

QString repeated(QChar character, qsizetype count)
{
    return QString(count, character);
}

} // namespace

class TestDisplayText : public QObject
{
    Q_OBJECT

private slots:
    void line_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString atLimit = repeated(QLatin1Char('a'), displayLineLimit);
        QTest::newRow("short") << "Lunch" << "Lunch";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("at the limit") << atLimit << atLimit;
        QTest::newRow("one over") << atLimit + QLatin1Char('b') << atLimit + ellipsis;
        QTest::newRow("a megabyte") << repeated(QLatin1Char('a'), 1 << 20) << atLimit + ellipsis;
        // A character outside the basic plane across the limit goes whole or not at all.
        const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString beforePair = repeated(QLatin1Char('a'), displayLineLimit - 1);
        QTest::newRow("pair across the limit") << beforePair + face + QLatin1Char('b') << beforePair + ellipsis;
        QTest::newRow("pair ending at the limit")
            << repeated(QLatin1Char('a'), displayLineLimit - 2) + face + QLatin1Char('b')
            << repeated(QLatin1Char('a'), displayLineLimit - 2) + face + ellipsis;
    }

    void line()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(displayLine(text), shown);
    }

    void text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString longLine = repeated(QLatin1Char('x'), displayLineLimit + 10);
        const QString cutLine = repeated(QLatin1Char('x'), displayLineLimit) + ellipsis;
        QTest::newRow("short lines") << "one\ntwo\n\nthree" << "one\ntwo\n\nthree";
        QTest::newRow("one long line among short ones") << "Agenda\n" + longLine + "\nend"
                                                        << "Agenda\n" + cutLine + "\nend";
        QTest::newRow("long last line") << "a\n" + longLine << "a\n" + cutLine;
        QTest::newRow("long first line, ends with a break") << longLine + "\n" << cutLine + "\n";
    }

    void text()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(displayText(text), shown);
    }

    // Many short lines: the whole is bounded too, and says that it was cut.
    void manyLinesAreBoundedInAll()
    {
        const QString text = QStringLiteral("a short line\n").repeated(100'000);
        const QString shown = displayText(text);
        QVERIFY(shown.size() <= displayTextLimit + 1);
        QVERIFY(shown.endsWith(ellipsis));
        QVERIFY(text.startsWith(shown.chopped(1)));
    }
};

CALENDAR_TEST_MAIN(TestDisplayText)
#include "tst_displaytext.moc"
