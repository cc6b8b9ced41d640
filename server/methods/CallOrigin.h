#pragma once

#include <QString>

namespace server {

// Who makes a call and from where, as the transport established it: the operator signed in and
// the client's address ("local" for a caller in this process). The audit trail records both.
struct CallOrigin {
    int operatorId = 0;
    QString client = QStringLiteral("local");
};

} // namespace server
