#include "storage/textmatch.h"
#include "support/testmain.h"

#include <QTest>

// The text match the event search runs over every stored title, location and description.
class TestTextMatch : public QObject
{
    Q_OBJECT

private slots:
    void contains_data()
    {
        QTest::addColumn<QString>("haystack");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<bool>("found");
        QTest::newRow("empty needle") << "anything" << "" << true;
        QTest::newRow("longer than the text") << "lunch" << "lunch break" << false;
        QTest::newRow("whole text") << "Lunch" << "lunch" << true;
        QTest::newRow("ASCII case either way") << "weekly SYNC call" << "Sync" << true;
        QTest::newRow("at the end") << "notes: budget" << "budget" << true;
        QTest::newRow("overlapping start") << "aaab" << "aab" << true;
        QTest::newRow("restart inside a partial match") << "abababc" << "ababc" << true;
        QTest::newRow("partial matches only") << "abababab" << "ababc" << false;
        QTest::newRow("wildcards are plain characters") << "50% off" << "0%" << true;
        QTest::newRow("underscore is no wildcard") << "5x%" << "5_%" << false;
        QTest::newRow("non-ASCII exact") << "Café Zürich" << "zürich" << true;
        QTest::newRow("non-ASCII upper case text") << "ÄRGER" << "ärger" << true;
        QTest::newRow("non-ASCII upper case needle") << "école fête" << "ÉCOLE" << true;
        QTest::newRow("Greek either way") << "ΣΥΝΑΝΤΗΣΗ" << "συνάντηση" << false;
        QTest::newRow("Greek case only") << "ΣΥΝΆΝΤΗΣΗ" << "συνάντηση" << true;
        QTest::newRow("Cyrillic") << "Встреча" << "ВСТРЕЧА" << true;
        QTest::newRow("folded text shorter than its bytes") << "ẞ" << "ß" << true;
        QTest::newRow("non-ASCII text, other letters") << "Zürich" << "zurich" << false;
    }

    void contains()
    {
        QFETCH(QString, haystack);
        QFETCH(QString, needle);
        QFETCH(bool, found);
        const QByteArray text = haystack.toUtf8();
        const QByteArray folded = TextMatch::foldedNeedle(needle.toUtf8());
        QCOMPARE(TextMatch::contains(std::string_view(text.constData(), size_t(text.size())),
                                     std::string_view(folded.constData(), size_t(folded.size()))),
                 found);
    }
};

CALENDAR_TEST_MAIN(TestTextMatch)
#include "tst_textmatch.moc"
