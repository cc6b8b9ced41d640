/*
 * Maps both kinds of exception to one shape of answer: a code, a message for the operator and no
 * rows.
 */
#include "methods/CallFailure.h"

#include "store/SqlError.h"

namespace server::CallFailure {

CallResult refusal(ErrorCode code, const QString& message) {
    return CallResult{static_cast<int>(code), message, {}};
}

CallResult of(const MethodError& error) {
    return refusal(error.code(), error.message());
}

CallResult of(const store::SqlError& error) {
    // A constraint violation is told apart because refreshing helps there, while a busy database
    // only needs another try.
    if (error.isConstraintViolation())
        return refusal(ErrorCode::Conflict, QStringLiteral("数据与已有记录冲突，未保存，请刷新后重试"));
    if (error.isBusy())
        return refusal(ErrorCode::DatabaseError, kRetry);
    return refusal(ErrorCode::DatabaseError,
                   QStringLiteral("数据库操作失败：%1，未保存").arg(error.operatorText()));
}

} // namespace server::CallFailure
