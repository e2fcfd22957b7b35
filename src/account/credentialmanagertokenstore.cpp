#include "account/credentialmanagertokenstore.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#include <wincred.h>
#include <string>
#else
// glib's headers use "signals" as a member name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace VelAccount {

namespace {

CredentialManagerTokenStore::Factory &factoryOverride()
{
    static CredentialManagerTokenStore::Factory factory;
    return factory;
}

#ifndef Q_OS_WIN

// Set once the user dismissed the unlock prompt; cleared by a successful save.
std::atomic<bool> &unlockDeclined()
{
    static std::atomic<bool> declined = false;
    return declined;
}

// How long a call that needs no answer from the user may wait for the Secret Service. A
// keyring answers within milliseconds; one that does not answer in this time is treated as
// missing rather than holding the caller for the bus's own 25 s per call.
constexpr std::chrono::milliseconds serviceDeadline(5000);

// After the service failed to answer, reads take it as unreachable for a while instead of each
// waiting out the deadline again; a call it answers ends that at once.
constexpr std::chrono::seconds silenceRemembered(30);

std::atomic<std::chrono::steady_clock::rep> &lastSilence()
{
    static std::atomic<std::chrono::steady_clock::rep> at = 0;
    return at;
}

void noteSilence(bool silent)
{
    lastSilence() = silent ? std::chrono::steady_clock::now().time_since_epoch().count() : 0;
}

bool wasRecentlySilent()
{
    const auto at = lastSilence().load();
    if (at == 0)
        return false;
    const std::chrono::steady_clock::duration since =
        std::chrono::steady_clock::now().time_since_epoch() - std::chrono::steady_clock::duration(at);
    return since < silenceRemembered;
}

// A cancellable that cancels itself once `limit` has passed; the calls given it then fail.
class CallDeadline
{
public:
    explicit CallDeadline(std::chrono::milliseconds limit)
        : m_cancellable(g_cancellable_new())
        , m_watch([this, limit] {
            std::unique_lock lock(m_mutex);
            if (!m_ended.wait_for(lock, limit, [this] { return m_finished; }))
                g_cancellable_cancel(m_cancellable);
        })
    {
    }
    ~CallDeadline()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_ended.notify_one();
        m_watch.join();
        g_object_unref(m_cancellable);
    }
    CallDeadline(const CallDeadline &) = delete;
    CallDeadline &operator=(const CallDeadline &) = delete;

    GCancellable *cancellable() const { return m_cancellable; }

private:
    GCancellable *m_cancellable;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_finished = false;
    std::thread m_watch;  // last: starts once the members it uses exist
};

// Items carry the service id and the key as attributes; the label is the credential target so
// that a keyring browser shows the same name as on Windows.
const SecretSchema *secretSchema()
{
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "app.velmora.Calendar.Credential";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "service";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        s.attributes[1].name = "key";
        s.attributes[1].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &schema;
}

// Attribute table of one entry; owns the UTF-8 copies it points at.
class SecretAttributes
{
public:
    SecretAttributes(const QString &serviceId, const QString &key)
        : m_service(serviceId.toUtf8())
        , m_key(key.toUtf8())
        , m_table(g_hash_table_new(g_str_hash, g_str_equal))
    {
        g_hash_table_insert(m_table, const_cast<char *>("service"), m_service.data());
        g_hash_table_insert(m_table, const_cast<char *>("key"), m_key.data());
    }
    ~SecretAttributes() { g_hash_table_unref(m_table); }
    SecretAttributes(const SecretAttributes &) = delete;
    SecretAttributes &operator=(const SecretAttributes &) = delete;

    GHashTable *table() const { return m_table; }

private:
    QByteArray m_service;
    QByteArray m_key;
    GHashTable *m_table;
};

// Whether the Secret Service can be reached and opens a session within the deadline: None, or
// why not. The service object it opens stays cached, so the calls that follow find it at once.
TokenStore::SaveFailure serviceAnswers()
{
    GError *error = nullptr;
    const CallDeadline deadline(serviceDeadline);
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, deadline.cancellable(), &error);
    g_clear_error(&error);
    const bool silent = !service && g_cancellable_is_cancelled(deadline.cancellable());
    noteSilence(silent);
    if (!service)
        return silent ? TokenStore::SaveFailure::NoAnswer : TokenStore::SaveFailure::NoStore;
    g_object_unref(service);
    return TokenStore::SaveFailure::None;
}

#endif

} // namespace

std::unique_ptr<TokenStore> CredentialManagerTokenStore::make(const QString &serviceId)
{
    if (factoryOverride())
        return factoryOverride()(serviceId);
    return std::make_unique<CredentialManagerTokenStore>(serviceId);
}

void CredentialManagerTokenStore::setFactoryForTesting(Factory factory)
{
    factoryOverride() = std::move(factory);
}

CredentialManagerTokenStore::CredentialManagerTokenStore(const QString &serviceId)
    : serviceId(serviceId)
{
}

#ifdef Q_OS_WIN

TokenStore::Lookup CredentialManagerTokenStore::lookup(const QString &key)
{
    return TokenStore::lookup(key);
}

std::optional<QString> CredentialManagerTokenStore::load(const QString &key)
{
    const std::wstring target = credentialTarget(serviceId, key).toStdWString();
    PCREDENTIALW credential = nullptr;
    if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential))
        return std::nullopt;
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(credential->CredentialBlob),
                                            qsizetype(credential->CredentialBlobSize));
    CredFree(credential);
    return value;
}

bool CredentialManagerTokenStore::save(const QString &key, const QString &value)
{
    QByteArray blob = value.toUtf8();
    if (blob.size() > CRED_MAX_CREDENTIAL_BLOB_SIZE)
        return false;
    std::wstring target = credentialTarget(serviceId, key).toStdWString();
    CREDENTIALW credential{};
    credential.Flags = 0;
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.CredentialBlobSize = DWORD(blob.size());
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(blob.data());
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    return CredWriteW(&credential, 0);
}

TokenStore::SaveFailure CredentialManagerTokenStore::store(const QString &key, const QString &value)
{
    return TokenStore::store(key, value);
}

bool CredentialManagerTokenStore::remove(const QString &key)
{
    const std::wstring target = credentialTarget(serviceId, key).toStdWString();
    return CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0);
}

#else

TokenStore::Lookup CredentialManagerTokenStore::lookup(const QString &key)
{
    if (wasRecentlySilent())
        return Lookup{Found::Unavailable, {}};
    GError *error = nullptr;
    const CallDeadline deadline(serviceDeadline);
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, deadline.cancellable(), &error);
    g_clear_error(&error);
    if (!service) {
        const bool silent = g_cancellable_is_cancelled(deadline.cancellable());
        noteSilence(silent);
        return Lookup{silent ? Found::Unavailable : Found::NoStore, {}};
    }
    const SecretAttributes attributes(serviceId, key);
    GList *items = secret_service_search_sync(service, secretSchema(), attributes.table(), SECRET_SEARCH_ALL,
                                              deadline.cancellable(), &error);
    g_clear_error(&error);
    if (g_cancellable_is_cancelled(deadline.cancellable())) {
        noteSilence(true);
        g_list_free_full(items, g_object_unref);
        g_object_unref(service);
        return Lookup{Found::Unavailable, {}};
    }
    noteSilence(false);
    SecretItem *open = nullptr;
    SecretItem *locked = nullptr;
    for (GList *entry = items; entry; entry = entry->next) {
        auto *item = static_cast<SecretItem *>(entry->data);
        if (!secret_item_get_locked(item))
            open = open ? open : item;
        else
            locked = locked ? locked : item;
    }
    if (!open && locked && !unlockDeclined()) {
        // The service's own prompt asks the user for the keyring's password.
        GList *asked = g_list_append(nullptr, locked);
        GList *unlocked = nullptr;
        secret_service_unlock_sync(service, asked, nullptr, &unlocked, &error);
        g_clear_error(&error);
        if (unlocked)
            open = locked;
        else
            unlockDeclined() = true;
        g_list_free_full(unlocked, g_object_unref);
        g_list_free(asked);
    }
    Lookup result;
    // The unlock above waits for the user; reading the secret again only for the service.
    const CallDeadline readDeadline(serviceDeadline);
    if (open && secret_item_load_secret_sync(open, readDeadline.cancellable(), &error)) {
        if (SecretValue *secret = secret_item_get_secret(open)) {
            gsize length = 0;
            const gchar *bytes = secret_value_get(secret, &length);
            result = Lookup{Found::Value, QString::fromUtf8(bytes, qsizetype(length))};
            secret_value_unref(secret);
        }
    } else if (!open && locked) {
        result.found = Found::Locked;
    } else if (open && g_cancellable_is_cancelled(readDeadline.cancellable())) {
        noteSilence(true);
        result.found = Found::Unavailable;
    }
    g_clear_error(&error);
    g_list_free_full(items, g_object_unref);
    g_object_unref(service);
    return result;
}

std::optional<QString> CredentialManagerTokenStore::load(const QString &key)
{
    const Lookup found = lookup(key);
    if (found.found != Found::Value)
        return std::nullopt;
    return found.value;
}

bool CredentialManagerTokenStore::save(const QString &key, const QString &value)
{
    return store(key, value) == SaveFailure::None;
}

TokenStore::SaveFailure CredentialManagerTokenStore::store(const QString &key, const QString &value)
{
    const SaveFailure reached = serviceAnswers();
    if (reached != SaveFailure::None)
        return reached;
    const SecretAttributes attributes(serviceId, key);
    const QByteArray bytes = value.toUtf8();
    const QByteArray label = credentialTarget(serviceId, key).toUtf8();
    SecretValue *secret = secret_value_new(bytes.constData(), bytes.size(), "text/plain");
    GError *error = nullptr;
    // May wait for the user to unlock the keyring, which takes as long as it takes.
    const gboolean stored = secret_password_storev_binary_sync(secretSchema(), attributes.table(),
                                                               SECRET_COLLECTION_DEFAULT, label.constData(),
                                                               secret, nullptr, &error);
    secret_value_unref(secret);
    if (error) {
        g_error_free(error);
        return SaveFailure::Refused;
    }
    if (!stored)
        return SaveFailure::Refused;
    unlockDeclined() = false;  // the user opened the store to save: ask again when it locks
    return SaveFailure::None;
}

bool CredentialManagerTokenStore::remove(const QString &key)
{
    const SecretAttributes attributes(serviceId, key);
    if (serviceAnswers() != SaveFailure::None)
        return false;
    GError *error = nullptr;
    const gboolean removed = secret_password_clearv_sync(secretSchema(), attributes.table(), nullptr, &error);
    if (error) {
        g_error_free(error);
        return false;
    }
    return removed;
}

#endif

} // namespace VelAccount
