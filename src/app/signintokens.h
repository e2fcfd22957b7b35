#pragma once

#include <QString>

struct Account;

// Whether a Google or Microsoft account can sync without the user signing in again is read off
// the GUI thread: its `signInTokensKey` through `lookUpSecretsOffThread`, then `holdsRefreshToken`.

// The credential-store key of a Google or Microsoft account's sign-in; empty for other kinds.
QString signInTokensKey(const Account &account);
// Whether a stored sign-in (the text kept under `signInTokensKey`) holds a refresh token.
bool holdsRefreshToken(const QString &storedSignIn);
