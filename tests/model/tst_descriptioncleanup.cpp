#include "model/descriptioncleanup.h"
#include "support/testmain.h"

#include <QTest>

namespace {

const QString invitation = QStringLiteral(
    "Agenda: quarterly planning\n"
    "________________________________________________________________________________\n"
    "Microsoft Teams\n"
    "Need help?<https://aka.example/JoinTeamsMeeting>\n"
    "Join the meeting now<https://teams.microsoft.com/l/meetup-join/19%3ameeting_abc/0?context=x&tid=1>\n"
    "Meeting ID: 123 456\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "Slides: <https://example.com/slides>\n"
    "For organizers: Meeting options<https://teams.microsoft.com/meetingOptions/>\n"
    "______________\n");

} // namespace

class TestDescriptionCleanup : public QObject
{
    Q_OBJECT

private slots:
    void otherDescriptionsUnchanged();
    void invitationWithoutJoinAddress();
    void invitationWithJoinAddress();
    void joinAddressIsEscaped();
    void linkify_data();
    void linkify();
    void looksLikeHtml_data();
    void looksLikeHtml();
};

void TestDescriptionCleanup::otherDescriptionsUnchanged()
{
    const QString text = QStringLiteral("microsoft teams call\n\n\n\nnotes   \n");
    QCOMPARE(cleanEventDescription(text, QString()), text);
}

void TestDescriptionCleanup::invitationWithoutJoinAddress()
{
    QCOMPARE(cleanEventDescription(invitation, QString()),
             QStringLiteral("Agenda: quarterly planning\n\n"
                            "<a href=\"https://teams.microsoft.com/l/meetup-join/19%3ameeting_abc/0?context=x&amp;tid=1\">"
                            "Join Microsoft Teams Meeting</a>\n\n"
                            "Meeting ID: 123 456\n\n"
                            "Slides: https://example.com/slides"));
}

void TestDescriptionCleanup::invitationWithJoinAddress()
{
    QCOMPARE(cleanEventDescription(invitation, QStringLiteral("https://teams.microsoft.com/l/x")),
             QStringLiteral("Agenda: quarterly planning\n\n"
                            "Meeting ID: 123 456\n\n"
                            "Slides: https://example.com/slides"));
}

void TestDescriptionCleanup::joinAddressIsEscaped()
{
    const QString hostile = QStringLiteral(
        "Microsoft Teams\nJoin the meeting now<https://teams.microsoft.com/l/\" onmouseover=\"alert(1)<b>>\n");
    const QString cleaned = cleanEventDescription(hostile, QString());
    QCOMPARE(cleaned, QStringLiteral("<a href=\"https://teams.microsoft.com/l/&quot; onmouseover=&quot;"
                                     "alert(1)&lt;b\">Join Microsoft Teams Meeting</a>\n>"));
}

void TestDescriptionCleanup::linkify_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("expected");

    QTest::newRow("trailing punctuation") << "See (https://a.example/x.)" << ""
                                          << "See (<a href=\"https://a.example/x\">https://a.example/x</a>.)";
    QTest::newRow("trailing slash kept") << "https://a.example/" << ""
                                         << "<a href=\"https://a.example/\">https://a.example/</a>";
    QTest::newRow("colour") << "http://a.example" << "#3366ff"
                            << "<a href=\"http://a.example\" style=\"color:#3366ff;\">http://a.example</a>";
    QTest::newRow("upper-case scheme") << "HTTPS://A.example" << ""
                                       << "<a href=\"HTTPS://A.example\">HTTPS://A.example</a>";
    QTest::newRow("existing anchor") << "<a href=\"https://a.example\">https://a.example</a>" << "#000000"
                                     << "<a href=\"https://a.example\">https://a.example</a>";
    QTest::newRow("single-quoted anchor") << "<a href='https://a.example'>https://a.example</a>" << ""
                                          << "<a href='https://a.example'>https://a.example</a>";
    QTest::newRow("other schemes") << "javascript:alert(1) data:text/html,x file:///etc/passwd ftp://h/x" << ""
                                   << "javascript:alert(1) data:text/html,x file:///etc/passwd ftp://h/x";
    QTest::newRow("quote ends the address") << "http://a.example/\"onclick=x" << ""
                                            << "<a href=\"http://a.example/\">http://a.example/</a>\"onclick=x";
    QTest::newRow("percent signs") << "https://a.example/%1%2" << ""
                                   << "<a href=\"https://a.example/%1%2\">https://a.example/%1%2</a>";
}

void TestDescriptionCleanup::linkify()
{
    QFETCH(QString, text);
    QFETCH(QString, color);
    QFETCH(QString, expected);
    QCOMPARE(linkifyText(text, color), expected);
}

void TestDescriptionCleanup::looksLikeHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("html");

    QTest::newRow("upper-case P") << "<P>Hello</P>" << true;
    QTest::newRow("br with blank") << "line< br>next" << true;
    QTest::newRow("anchor") << "<a href=\"x\">x</a>" << true;
    QTest::newRow("comparison") << "a < b" << false;
    QTest::newRow("span only") << "<span>x</span>" << false;
    QTest::newRow("plain") << "no tags here" << false;
}

void TestDescriptionCleanup::looksLikeHtml()
{
    QFETCH(QString, text);
    QFETCH(bool, html);
    QCOMPARE(::looksLikeHtml(text), html);
}

CALENDAR_TEST_MAIN(TestDescriptionCleanup)
#include "tst_descriptioncleanup.moc"
