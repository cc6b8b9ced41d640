#pragma once

#include <cstdint>

namespace server {

struct CallContext;

// The public sequence of setting numbers. Each number is handed out once, recorded with the
// operator it was given to, and never one a setting or rate item already uses.
namespace PublicSequence {

inline constexpr const char* kName = "public";

std::int64_t next(const CallContext& context);

} // namespace PublicSequence

} // namespace server
