#pragma once

#include "provider/providertokens.h"

#include <QObject>
#include <QTest>

#include <optional>

// Stores a sign-in through `tokens` and waits until the keyring took it (or refused it): the
// write runs off the GUI thread.
inline bool storeSignIn(ProviderTokens &tokens, const QString &key, const OAuthTokens &set)
{
    QObject context;
    std::optional<bool> stored;
    tokens.saveSignIn(key, set, &context, [&stored](bool ok) { stored = ok; });
    (void)QTest::qWaitFor([&stored] { return stored.has_value(); }, 10000);
    return stored.value_or(false);
}
