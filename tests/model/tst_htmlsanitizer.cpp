/*
 * Feeds HTML fragments through sanitizeHtml and compares the exact text that comes back.
 * sanitize_data supplies named pairs of input and expected output, and Qt Test runs sanitize once
 * for each row. The other two slots build their own input: one searches a whole page for leftover
 * words, the other checks the output of very large strings. The tests share no state, so rows and
 * slots can be added or moved without touching the others.
 */
#include "model/htmlsanitizer.h"
#include "support/testmain.h"

// Descriptions from servers and files reach the screen only through the allow-list.
class TestHtmlSanitizer : public QObject
{
    Q_OBJECT

private slots:
    void sanitize_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        QTest::newRow("kept tags lose attributes")
            << QStringLiteral("<p class=\"x\" style=\"color:red\">Hi <B onclick=\"evil()\">there</B></p>")
            << QStringLiteral("<p>Hi <b>there</b></p>");
        QTest::newRow("image goes") << QStringLiteral("a<img src=\"http://t/x.png\">b") << QStringLiteral("ab");
        // The &amp; in the address must come back as one &amp;, neither bare nor doubled, while
        // the unquoted target attribute goes.
        QTest::newRow("http link kept") << QStringLiteral("<a href=\"https://ex.org/?a=1&amp;b=2\" target=_blank>go</a>")
                                        << QStringLiteral("<a href=\"https://ex.org/?a=1&amp;b=2\">go</a>");
        QTest::newRow("mailto kept") << QStringLiteral("<a href='mailto:a@b.c'>mail</a>")
                                     << QStringLiteral("<a href=\"mailto:a@b.c\">mail</a>");
        QTest::newRow("file link becomes text") << QStringLiteral("<a href=\"file:///etc/passwd\">x</a>")
                                                << QStringLiteral("x");
        QTest::newRow("javascript link becomes text")
            << QStringLiteral("<a href=\" javascript:alert(1)\">x</a>") << QStringLiteral("x");
        // &#106; is the letter j, so the scheme only shows once the entity is decoded. The scheme
        // check has to see the decoded address.
        QTest::newRow("entity-hidden scheme") << QStringLiteral("<a href=\"&#106;avascript:alert(1)\">x</a>")
                                              << QStringLiteral("x");
        QTest::newRow("script with content") << QStringLiteral("a<script>alert('<b>')</script>b")
                                             << QStringLiteral("ab");
        QTest::newRow("style with url()") << QStringLiteral("<style>body{background:url(x)}</style>t")
                                          << QStringLiteral("t");
        // Table tags lose only themselves and the cell text stays, whereas script, style and svg
        // take their content with them.
        QTest::newRow("table background") << QStringLiteral("<table background=\"x.png\"><tr><td>cell</td></tr></table>")
                                          << QStringLiteral("cell");
        QTest::newRow("inline style url") << QStringLiteral("<div style=\"background:url(x)\">d</div>")
                                          << QStringLiteral("<div>d</div>");
        // A tag that never reaches its closing bracket is dropped together with the rest of the
        // input.
        QTest::newRow("unclosed tag at the end") << QStringLiteral("text<a href=\"http://x") << QStringLiteral("text");
        QTest::newRow("unclosed script") << QStringLiteral("a<script>never closed") << QStringLiteral("a");
        QTest::newRow("comment") << QStringLiteral("a<!-- <img src=x> -->b") << QStringLiteral("ab");
        QTest::newRow("less-than in text") << QStringLiteral("1 < 2 & 3 > 2") << QStringLiteral("1 &lt; 2 &amp; 3 &gt; 2");
        // Known entities are decoded and then escaped again, so &#x41; becomes A. The unknown
        // &bogus; counts as plain text, and its ampersand is escaped.
        QTest::newRow("entities re-escaped") << QStringLiteral("&lt;b&gt; &amp;amp; &bogus; &#x41;")
                                             << QStringLiteral("&lt;b&gt; &amp;amp; &amp;bogus; A");
        QTest::newRow("br forms") << QStringLiteral("a<br/>b<BR >c</br>") << QStringLiteral("a<br>b<br>c");
        QTest::newRow("svg with content") << QStringLiteral("<svg><a href=\"http://x\">in</a></svg>out")
                                          << QStringLiteral("out");
        QTest::newRow("NUL dropped") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << QStringLiteral("ab");
        QTest::newRow("open anchor closed at the end") << QStringLiteral("<a href=\"http://x\">x")
                                                       << QStringLiteral("<a href=\"http://x\">x</a>");
    }

    void sanitize()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(sanitizeHtml(input), expected);
    }

    void nothingLoadableSurvives()
    {
        const QString hostile = QStringLiteral(
            "<html><head><title>t</title><meta http-equiv=refresh content=0></head><body background=\"bg.png\">"
            "<img src=\"file:///x\"><a href=\"javascript:x\">j</a><a href=\"file:///y\">f</a>"
            "<script src=\"http://e/x.js\"></script><iframe src=\"http://e\"></iframe>"
            "<object data=\"x\"></object><p style=\"background-image:url(http://e/t.png)\">text</p>"
            "<a href=\"http://ok.example/\">ok</a></body></html>");
        // Lowered so that the word search below finds a leftover in whatever letter case it
        // survived.
        const QString clean = sanitizeHtml(hostile).toLower();
        for (const char *word : {"img", "src", "url(", "script", "javascript", "file:", "iframe", "object", "style"})
            QVERIFY2(!clean.contains(QLatin1String(word)), word);
        // Returning nothing at all would pass the loop above, so the http link must still be
        // there.
        QVERIFY(clean.contains(QStringLiteral("<a href=\"http://ok.example/\">ok</a>")));
    }

    void deepAndLargeInputs()
    {
        QString deep;
        for (int i = 0; i < 100000; ++i)
            deep += QStringLiteral("<div><span>");
        // Each pass adds 5 + 6 = 11 characters. The expected size equals the input size, so open
        // div and span tags get no closing tags at the end, unlike the open anchor in the table.
        QCOMPARE(sanitizeHtml(deep).size(), 100000 * 11);
        const QString manyScripts = QStringLiteral("<script>").repeated(50000);
        // No script is ever closed, so the first one swallows the rest. Looking for the missing
        // end again at every tag would take quadratic time.
        QCOMPARE(sanitizeHtml(manyScripts), QString());
        // There is no closing bracket anywhere, so no tag is ever complete and nothing may be
        // left.
        const QString unclosed = QStringLiteral("<a href=\"").repeated(50000);
        QCOMPARE(sanitizeHtml(unclosed), QString());
    }
};

CALENDAR_TEST_MAIN(TestHtmlSanitizer)
#include "tst_htmlsanitizer.moc"
