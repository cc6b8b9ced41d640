#pragma once

#include <QByteArray>
#include <QString>

namespace server {

// The answer to one business-method call: the return value (negative on failure), the error
// text (empty on success) and the result record set as ADO XML (empty when the method returns
// no rows or failed).
struct CallResult {
    int code = 0;
    QString error;
    QByteArray xml;

    bool succeeded() const { return code >= 0; }
};

} // namespace server
