#pragma once

#include "methods/CallResult.h"
#include "methods/MethodError.h"

namespace server {

namespace store {
class SqlError;
}

// The answer to a call that failed: its negative code and the operator's message.
namespace CallFailure {

// The answer when other operators' writes held the database for longer than a writer waits.
inline const QString kRetry = QStringLiteral("数据库正忙（其他操作员正在保存），请稍后重试");

CallResult refusal(ErrorCode code, const QString& message);
CallResult of(const MethodError& error);
CallResult of(const store::SqlError& error);

} // namespace CallFailure

} // namespace server
