// The sign-in configuration of both providers from build values: this test compiles the two
// configuration sources with a Google client id but no secret and a Microsoft client id.
#define CALENDAR_GOOGLE_CLIENT_ID "google-client.apps.example"
#define CALENDAR_MICROSOFT_CLIENT_ID "0000-microsoft-client"
#include "google/oauthconfig.cpp"
#include "microsoft/oauthconfig.cpp"

#include "support/testmain.h"

class TestOAuthConfig : public QObject
{
    Q_OBJECT

private slots:
    void eachProviderFollowsItsOwnValues()
    {
        QCOMPARE(googleClientId(), QStringLiteral("google-client.apps.example"));
        QVERIFY(googleClientSecret().isEmpty());
        QVERIFY(!googleOAuthConfigured()); // an id without its secret is not enough
        QCOMPARE(microsoftClientId(), QStringLiteral("0000-microsoft-client"));
        QVERIFY(microsoftOAuthConfigured());
    }
};

CALENDAR_TEST_MAIN(TestOAuthConfig)
#include "tst_oauthconfig.moc"
