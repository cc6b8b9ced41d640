/*
 * Reads the parameter for set number 0 and parses it with surrounding spaces removed, so " 2 "
 * gives mode 2 while "2x" gives 3.
 */
#include "methods/VerificationPolicy.h"

#include "methods/SystemParameters.h"

namespace server {

VerificationPolicy VerificationPolicy::read(store::Database& db) {
    const QString text = SystemParameters::value(db, 0, SystemParameters::kVerification, QStringLiteral("3"));
    bool ok = false;
    const int mode = text.trimmed().toInt(&ok);
    return VerificationPolicy{ok ? mode : 3};
}

} // namespace server
