#include "storage/storedtext.h"

#include <QtGlobal>

namespace {

struct KindText
{
    AccountKind kind;
    const char16_t *text;
};

const KindText kindTexts[] = {
    {AccountKind::CalDav, u"caldav"},       {AccountKind::ICloud, u"icloud"}, {AccountKind::Zoho, u"zoho"},
    {AccountKind::Google, u"google"},       {AccountKind::Microsoft, u"microsoft"},
    {AccountKind::Webcal, u"webcal"},       {AccountKind::Velmora, u"velmora"},
};

struct StateText
{
    AccountState state;
    const char *text;
};

const StateText stateTexts[] = {
    {AccountState::PasswordMissing, QT_TRANSLATE_NOOP("AccountState", "Password missing")},
    {AccountState::SignInRequired, QT_TRANSLATE_NOOP("AccountState", "Sign in required")},
    {AccountState::ConfirmConnection, QT_TRANSLATE_NOOP("AccountState", "Confirm connection")},
    {AccountState::RemovedOnOtherDevice, QT_TRANSLATE_NOOP("AccountState", "Removed on another device")},
};

struct ModeText
{
    ViewMode mode;
    const char16_t *text;
};

const ModeText modeTexts[] = {
    {ViewMode::Day, u"day"},   {ViewMode::Week, u"week"},   {ViewMode::Days, u"days"},
    {ViewMode::Grid, u"grid"}, {ViewMode::Month, u"month"}, {ViewMode::Year, u"year"},
};

} // namespace

QString syncStatusText(SyncStatus status)
{
    switch (status) {
    case SyncStatus::Synced:
        return QStringLiteral("synced");
    case SyncStatus::Pending:
        break;
    }
    return QStringLiteral("pending");
}

SyncStatus syncStatusFromText(QStringView text)
{
    return text == u"synced" ? SyncStatus::Synced : SyncStatus::Pending;
}

QString accountKindText(AccountKind kind)
{
    for (const KindText &entry : kindTexts) {
        if (entry.kind == kind)
            return QString::fromUtf16(entry.text);
    }
    return QString();
}

AccountKind accountKindFromText(QStringView text)
{
    for (const KindText &entry : kindTexts) {
        if (text == QStringView(entry.text))
            return entry.kind;
    }
    return AccountKind::Unknown;
}

QString accountTypeText(const Account &account)
{
    return account.type == AccountKind::Unknown ? account.unknownTypeText : accountKindText(account.type);
}

QString accountStateText(AccountState state)
{
    for (const StateText &entry : stateTexts) {
        if (entry.state == state)
            return QString::fromLatin1(entry.text);
    }
    return QString();
}

AccountState accountStateFromText(QStringView text)
{
    for (const StateText &entry : stateTexts) {
        if (text == QLatin1StringView(entry.text))
            return entry.state;
    }
    return AccountState::None;
}

QString lastSyncErrorText(const Account &account)
{
    return account.state == AccountState::None ? account.lastSyncError : accountStateText(account.state);
}

QString viewModeText(ViewMode mode)
{
    for (const ModeText &entry : modeTexts) {
        if (entry.mode == mode)
            return QString::fromUtf16(entry.text);
    }
    return QStringLiteral("week");
}

ViewMode viewModeFromText(QStringView text)
{
    for (const ModeText &entry : modeTexts) {
        if (text == QStringView(entry.text))
            return entry.mode;
    }
    return ViewMode::Week;
}
