#pragma once

#include <QString>

namespace server {

class Service;

// What an administrator does from the command line before operators sign in.
namespace OperatorAdmin {

// A new active operator with the rights bits (1 modify, 2 delete, 4 verify) on the settings
// form and on every fund account set, and a password; false with the reason.
bool addOperator(const QString& locator, Service& service, int operatorId, const QString& name, int rights,
                 const QString& password, QString* error);

} // namespace OperatorAdmin

} // namespace server
