#pragma once

#include <QObject>

namespace AccountKinds {
Q_NAMESPACE

// What an account connects to (`Account::type`).
enum class AccountKind {
    CalDav,     // a CalDAV server the user named
    ICloud,     // iCloud's CalDAV server
    Zoho,       // Zoho's CalDAV server
    Google,     // a Google sign-in
    Microsoft,  // a Microsoft sign-in
    Webcal,     // the one account that holds the webcal subscriptions
    Velmora,    // the local calendars, kept in the maker's service while signed in
    Unknown,    // a type this version does not know (written by another version)
};
Q_ENUM_NS(AccountKind)

} // namespace AccountKinds

using AccountKinds::AccountKind;
