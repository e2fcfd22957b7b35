#pragma once

#include <QString>

struct Account;

// Whether a Google or Microsoft account has a refresh token in the credential store, so that it
// can sync without the user signing in again. False for other kinds of account and when the
// store cannot be opened. Waits for the store: the GUI thread reads `signInTokensKey` through
// `readSecretsOffThread` where it can.
bool hasSignInTokens(const Account &account);

// The credential-store key of a Google or Microsoft account's sign-in; empty for other kinds.
QString signInTokensKey(const Account &account);
// Whether a stored sign-in (the text kept under `signInTokensKey`) holds a refresh token.
bool holdsRefreshToken(const QString &storedSignIn);
