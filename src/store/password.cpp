#include "store/password.h"

#include <QByteArray>

#include <sodium.h>

#include <new>
#include <stdexcept>

namespace brisvana {

namespace {

const QLatin1String kHashPrefix("$argon2id$");

void ensureSodium()
{
    // sodium_init is safe to call from several threads; the static makes it once.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

// The lower-cased typed text as UTF-8, wiped from memory when it goes out of
// scope, together with the lower-cased copy it was made from.
class LowerCaseSecret {
public:
    explicit LowerCaseSecret(const QString &typed)
        : m_lower(typed.toLower())
        , m_utf8(m_lower.toUtf8())
    {
    }
    ~LowerCaseSecret()
    {
        // A text that was already in lower case is shared with the caller's
        // string, which is not ours to wipe.
        if (!m_lower.isEmpty() && m_lower.isDetached())
            sodium_memzero(m_lower.data(), size_t(m_lower.size()) * sizeof(QChar));
        if (!m_utf8.isEmpty())
            sodium_memzero(m_utf8.data(), size_t(m_utf8.size()));
    }
    LowerCaseSecret(const LowerCaseSecret &) = delete;
    LowerCaseSecret &operator=(const LowerCaseSecret &) = delete;

    const QString &text() const { return m_lower; }
    const char *bytes() const { return m_utf8.constData(); }
    unsigned long long length() const { return static_cast<unsigned long long>(m_utf8.size()); }

private:
    QString m_lower;
    QByteArray m_utf8;
};

} // namespace

QString hashPassword(const QString &typed)
{
    ensureSodium();
    const LowerCaseSecret secret(typed);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, secret.bytes(), secret.length(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::bad_alloc(); // the only way it fails: the memory was refused
    return QString::fromLatin1(hash);
}

bool passwordMatches(const QString &typed, const QString &stored)
{
    const LowerCaseSecret secret(typed);
    if (!isPasswordHash(stored))
        return secret.text() == stored;
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    return crypto_pwhash_str_verify(hash.constData(), secret.bytes(), secret.length()) == 0;
}

bool isPasswordHash(const QString &stored)
{
    return stored.startsWith(kHashPrefix);
}

} // namespace brisvana
