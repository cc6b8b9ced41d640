#pragma once

#include "methods/CallResult.h"
#include "methods/MethodError.h"

namespace server {

namespace store {
class SqlError;
}

// The answer to a call that failed: its negative code and the operator's message.
namespace CallFailure {

CallResult refusal(ErrorCode code, const QString& message);
CallResult of(const MethodError& error);
CallResult of(const store::SqlError& error);

} // namespace CallFailure

} // namespace server
