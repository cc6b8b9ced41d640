#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace server {

namespace store {
class Database;
}

// Sessions in the database, so that every service process on it knows them. A session is
// found by the digest of its token: the store never holds a token that could be used.
namespace SessionStore {

// A new random token (32 bytes from libsodium, URL-safe Base64); empty when libsodium fails.
QByteArray newToken();
// The token's BLAKE2b digest in hex; empty for a text that cannot be a token of ours.
QString digestOf(QByteArrayView token);

struct Session {
    int operatorId = 0;
    std::int64_t lastSeen = 0;
};

void create(store::Database& db, const QString& digest, int operatorId, const QString& client,
            std::int64_t now);
std::optional<Session> find(store::Database& db, const QString& digest);
void touch(store::Database& db, const QString& digest, std::int64_t now);
void remove(store::Database& db, const QString& digest);
// Drops every session unused since `before`.
void removeIdle(store::Database& db, std::int64_t before);

} // namespace SessionStore

} // namespace server
