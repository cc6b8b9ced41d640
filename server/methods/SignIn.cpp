/*
 * Checks sign-ins against the stored password hash and sets new passwords. For a sign-in,
 * credentialOf loads the operator's record and check judges it without touching the database. For
 * a new password, requireAcceptable tests the typed text, while storeHash takes a finished hash.
 */
#include "methods/SignIn.h"

#include "methods/MethodError.h"
#include "methods/PasswordHash.h"
#include "methods/UnicodeText.h"
#include "store/Database.h"

namespace server::SignIn {

namespace {

CallResult refused(const QString& message) {
    return CallResult{static_cast<int>(ErrorCode::NoRight), message, {}};
}

} // namespace

std::optional<Credential> credentialOf(store::Database& db, int operatorId) {
    store::Statement query = db.prepare("SELECT active, password_hash FROM operator WHERE id = ?");
    query.bind(1, operatorId);
    if (!query.step())
        return std::nullopt;
    // A NULL hash becomes an empty one, which check treats as no password set.
    return Credential{query.integer(0) != 0, query.isNull(1) ? QByteArray() : query.text(1).toLatin1()};
}

CallResult check(const std::optional<Credential>& credential, const QString& password) {
    const QString wrong = QStringLiteral("操作员或密码错误，请重新输入");
    // A password longer than any that can be set is not hashed: its length would be the cost.
    if (password.isEmpty() || password.size() > kMaximumLength)
        return refused(wrong);
    if (!credential || credential->passwordHash.isEmpty()) {
        PasswordHash::verifyNothing(password);
        return refused(wrong);
    }
    if (!PasswordHash::verify(credential->passwordHash, password))
        return refused(wrong);
    // Comes after the password check, so only someone who knows the password learns that the
    // operator is inactive.
    if (!credential->active)
        return refused(QStringLiteral("该操作员已停用，不能登录，请联系系统管理员"));
    return CallResult{};
}

// QString::size counts UTF-16 units, so a character beyond U+FFFF counts as two towards both
// limits.
void requireAcceptable(const QString& password) {
    if (password.size() < kMinimumLength || password.size() > kMaximumLength)
        throw MethodError(
            ErrorCode::BadParameter,
            QStringLiteral("密码长度必须在%1到%2个字符之间").arg(kMinimumLength).arg(kMaximumLength));
    if (!UnicodeText::isStorable(password))
        throw MethodError(ErrorCode::BadParameter, QStringLiteral("密码中含有无效的字符"));
}

void storeHash(store::Database& db, int operatorId, const QByteArray& passwordHash) {
    db.prepare("UPDATE operator SET password_hash = ? WHERE id = ?")
        .bind(1, QString::fromLatin1(passwordHash))
        .bind(2, operatorId)
        .run();
    // No changed row means no operator has this id.
    if (db.changes() == 0)
        throw MethodError(ErrorCode::NotFound, QStringLiteral("操作员%1不存在").arg(operatorId));
}

} // namespace server::SignIn
