#include "storage/textmatch.h"
#include "support/testmain.h"

#include <QSqlDatabase>
#include <QSqlQuery>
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

    // text_contains over many rows in one statement, two needles side by side, and the same
    // statement again with other needles: each row is matched against the needle it is given.
    void sqlFunctionOverRows()
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("textmatch"));
        connection.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(connection.open());
        QVERIFY(TextMatch::install(connection));
        {
            QSqlQuery query(connection);
            QVERIFY(query.prepare(QStringLiteral(
                "SELECT text_contains(t, ?) || text_contains(t, ?) FROM (SELECT 'Weekly SYNC' AS t UNION ALL "
                "SELECT 'ÉCOLE fête' UNION ALL SELECT 'nothing here' UNION ALL SELECT 'sync at the école')")));
            const auto run = [&query](const QString &first, const QString &second) {
                query.bindValue(0, QString::fromUtf8(TextMatch::foldedNeedle(first.toUtf8())));
                query.bindValue(1, QString::fromUtf8(TextMatch::foldedNeedle(second.toUtf8())));
                QStringList found;
                if (query.exec()) {
                    while (query.next())
                        found.append(query.value(0).toString());
                }
                return found;
            };
            QCOMPARE(run(QStringLiteral("sync"), QStringLiteral("École")), (QStringList{"10", "01", "00", "11"}));
            QCOMPARE(run(QStringLiteral("here"), QStringLiteral("weekly")), (QStringList{"01", "00", "10", "00"}));
        }
        connection.close();
        connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("textmatch"));
    }
};

CALENDAR_TEST_MAIN(TestTextMatch)
#include "tst_textmatch.moc"
