#pragma once

#include "provider/providertokens.h"
#include "storage/accountkind.h"

#include <QList>
#include <QString>

#include <functional>

class AccountRepository;
class CalendarRepository;

// One calendar of a provider's calendar list, as an account's import writes it.
struct ProviderCalendar
{
    QString id;           // the provider's calendar id; the local row's `url`
    QString name;
    QString description;  // written only when `hasDescription`
    bool hasDescription = false;
    QString color;        // empty: a known calendar keeps its colour
    QString newColor;     // the colour of a calendar added now
    bool isReadOnly = false;
    bool isPrimary = false;  // the provider's own default calendar
};

// A completed Google or Microsoft sign-in and the calendars it lists.
struct ProviderSignIn
{
    AccountKind type = AccountKind::Google;  // Google or Microsoft
    QString tokensKeyPrefix;
    QString email;
    QString name;
    QString fallbackName; // a new account's name when the sign-in gives neither name nor e-mail
    QString accountColor;
    OAuthTokens tokens;
    QList<ProviderCalendar> calendars;
};

// What an import writes through; nothing is owned.
struct ProviderImportParts
{
    AccountRepository *accounts = nullptr;
    CalendarRepository *calendars = nullptr;
    ProviderTokens *tokens = nullptr;
};

struct ProviderImportResult
{
    enum class Outcome {
        Imported,
        OtherIdentity,   // the sign-in is of another user than the bound account's
        AccountGone,     // the bound account was removed meanwhile
        TokensRefused,   // the credential store did not take the tokens; nothing written
        AccountNotSaved, // the account row could not be written; the tokens were removed again
    };
    Outcome outcome = Outcome::Imported;
    QString accountId;
    QString accountUser; // the bound account's user name, for OtherIdentity
};

// Writes a sign-in: the token set first, stored off the GUI thread, then the account row (the
// bound one, else the live account of the same type and user name, else a new one) and one
// calendar row per listed calendar (known ones by their provider id are updated, keeping
// visibility, default flag and sync state; new ones are added, the provider's primary one as the
// default when no calendar is). Calendars missing from the list stay. A bound or known account
// removed while the tokens were stored is not written, and its tokens are removed again. The rows
// are written once the keyring answered even when `context` is gone by then; `done` gets the
// result on the GUI thread unless `context` is gone. GUI thread.
void importProviderAccount(QObject *context, const ProviderImportParts &parts, const QString &boundAccountId,
                           const ProviderSignIn &signIn, std::function<void(const ProviderImportResult &)> done);
