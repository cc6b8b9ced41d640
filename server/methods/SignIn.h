#pragma once

#include "methods/CallResult.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace server {

namespace store {
class Database;
}

// Operators sign in with their number and password. The store holds only the password's hash;
// an unknown operator, an operator without a password and a wrong password get the same answer
// (and take as long), so that the answer tells nobody which operators exist.
namespace SignIn {

inline constexpr int kMinimumLength = 8;
inline constexpr int kMaximumLength = 128;

// What the store knows of an operator for signing in.
struct Credential {
    bool active = false;
    QByteArray passwordHash; // empty: no password set
};

std::optional<Credential> credentialOf(store::Database& db, int operatorId);
// Code 0 when the password is the operator's and the operator is active; -2 with the reason.
CallResult check(const std::optional<Credential>& credential, const QString& password);

// A new password: 8 to 128 characters that can be stored as typed. Throws MethodError otherwise.
void requireAcceptable(const QString& password);
// Stores the hash as the operator's password; throws MethodError (NotFound) for an unknown operator.
void storeHash(store::Database& db, int operatorId, const QByteArray& passwordHash);

} // namespace SignIn

} // namespace server
