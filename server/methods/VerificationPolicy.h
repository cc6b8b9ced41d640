#pragma once

namespace server {

namespace store {
class Database;
}

// The maker–checker mode, from the system parameter "JCSZ_YHCKJXSZSFFH" of the whole system:
// 3 (also when missing or not a number) verification off; any other value on; 2 also forbids
// verifying one's own change. Writes follow it whatever a caller's "verify" attribute says.
struct VerificationPolicy {
    int mode = 3;

    static VerificationPolicy read(store::Database& db);
    bool enabled() const { return mode != 3; }
    bool forbidsSelfVerification() const { return mode == 2; }
};

} // namespace server
