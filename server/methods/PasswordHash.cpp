#include "methods/PasswordHash.h"

#include <sodium.h>

namespace server::PasswordHash {

namespace {

// sodium_init may be called from any thread, as often as wanted; it fails only without a
// source of randomness.
bool ready() {
    return sodium_init() >= 0;
}

} // namespace

std::optional<QByteArray> hash(const QString& password) {
    if (!ready())
        return std::nullopt;
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), std::size_t(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return QByteArray(out);
}

bool verify(const QByteArray& hashText, const QString& password) {
    if (!ready() || hashText.isEmpty() || hashText.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hashText.constData(), utf8.constData(), std::size_t(utf8.size())) == 0;
}

void verifyNothing(const QString& password) {
    // A hash of a password nobody knows, made once per process.
    static const QByteArray unknown = [] {
        if (!ready())
            return QByteArray();
        unsigned char secret[32];
        randombytes_buf(secret, sizeof secret);
        return hash(QString::fromLatin1(
                        QByteArray(reinterpret_cast<const char*>(secret), sizeof secret).toHex()))
            .value_or(QByteArray());
    }();
    verify(unknown, password);
}

} // namespace server::PasswordHash
