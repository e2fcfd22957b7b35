#pragma once

#include "account/authclient.h"
#include "support/fakeaccountservice.h"

#include <QSignalSpy>
#include <QUrl>

// Hands the pair to `auth` as the redirect of a sign-in the user confirms (the question for a
// redirect without the sign-in's state is answered yes) and waits until it is signed in.
inline bool confirmedSignIn(VelAccount::AuthClient *auth, const FakeAccountService::TokenPair &pair)
{
    auth->setSignInQuestion([](const QString &, std::function<void(bool)> answer) { answer(true); });
    QSignalSpy succeeded(auth, &VelAccount::AuthClient::loginSucceeded);
    auth->handleCallback(QUrl("http://localhost/callback?access_token=" + QUrl::toPercentEncoding(pair.accessToken)
                              + "&refresh_token=" + QUrl::toPercentEncoding(pair.refreshToken)));
    return succeeded.size() > 0 || succeeded.wait(5000);
}
