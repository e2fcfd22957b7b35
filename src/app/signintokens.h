#pragma once

struct Account;

// Whether a Google or Microsoft account has a refresh token in the credential store, so that it
// can sync without the user signing in again. False for other kinds of account and when the
// store cannot be opened.
bool hasSignInTokens(const Account &account);
