/*
 * Issues session tokens and keeps one operator_session row per signed-in token. digestOf turns a
 * token from newToken into the key under which the other functions store and look up the row, so
 * the token itself never reaches SQL. Callers pass the current time in and judge a session's age
 * themselves.
 */
#include "sessions/SessionStore.h"

#include "store/Database.h"

#include <sodium.h>

namespace server::SessionStore {

namespace {

constexpr int kTokenBytes = 32;
// Ten groups of 3 bytes give 40 characters and the 2 bytes left over give 3 more.
constexpr qsizetype kTokenLength = 43; // 32 bytes in Base64 without padding

} // namespace

QByteArray newToken() {
    // libsodium returns 1 when already initialised, so only a negative result is a failure.
    if (sodium_init() < 0)
        return {};
    unsigned char secret[kTokenBytes];
    randombytes_buf(secret, sizeof secret);
    const QByteArray token = QByteArray(reinterpret_cast<const char*>(secret), sizeof secret)
                                 .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    sodium_memzero(secret, sizeof secret);
    return token;
}

QString digestOf(QByteArrayView token) {
    if (token.size() != kTokenLength || sodium_init() < 0)
        return {};
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                       std::size_t(token.size()), nullptr, 0);
    // 32 bytes become 64 hex digits, the width of token_digest.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), sizeof digest).toHex());
}

void create(store::Database& db, const QString& digest, int operatorId, const QString& client,
            std::int64_t now) {
    // The address is cut to the column's 64 characters, as PostgreSQL refuses longer text.
    db.prepare("INSERT INTO operator_session (token_digest, operator_id, client_address, created_at, "
               "last_seen_at) "
               "VALUES (?, ?, ?, ?, ?)")
        .bind(1, digest)
        .bind(2, operatorId)
        .bind(3, client.left(64))
        .bind(4, now)
        .bind(5, now)
        .run();
}

std::optional<Session> find(store::Database& db, const QString& digest) {
    store::Statement query =
        db.prepare("SELECT operator_id, last_seen_at FROM operator_session WHERE token_digest = ?");
    query.bind(1, digest);
    if (!query.step())
        return std::nullopt;
    return Session{int(query.integer(0)), query.integer(1)};
}

void touch(store::Database& db, const QString& digest, std::int64_t now) {
    // The stored time only moves forward: with 100 stored, a late call with 90 changes nothing.
    db.prepare("UPDATE operator_session SET last_seen_at = ? WHERE token_digest = ? AND last_seen_at < ?")
        .bind(1, now)
        .bind(2, digest)
        .bind(3, now)
        .run();
}

void remove(store::Database& db, const QString& digest) {
    db.prepare("DELETE FROM operator_session WHERE token_digest = ?").bind(1, digest).run();
}

void removeIdle(store::Database& db, std::int64_t before) {
    db.prepare("DELETE FROM operator_session WHERE last_seen_at < ?").bind(1, before).run();
}

} // namespace server::SessionStore
