#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace server {

// Operators' passwords as libsodium Argon2id hash texts (crypto_pwhash_str, interactive limits):
// the salt and the limits live inside the text, the password itself is never stored.
namespace PasswordHash {

// The hash text of a password; none when the memory the hash needs cannot be had.
std::optional<QByteArray> hash(const QString& password);
// Whether the password matches the hash text (false for a text that is no hash).
bool verify(const QByteArray& hashText, const QString& password);
// Spends the time of one verification without a hash to compare, so that an unknown operator
// cannot be told from a wrong password by how long the answer takes.
void verifyNothing(const QString& password);

} // namespace PasswordHash

} // namespace server
