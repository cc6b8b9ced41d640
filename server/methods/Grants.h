#pragma once

#include <QString>

namespace server {

struct CallContext;

// Who may do what: operators, and their rights bits per fund account set on the settings form.
namespace Grants {

// The form whose rights govern accrual settings and their rate items.
inline const QString kSettingsForm = QStringLiteral("YHCKJX");

enum Right { Modify = 1, Delete = 2, Verify = 4 };

// The calling operator exists and is active.
void requireOperator(const CallContext& context);
// The fund account set exists.
void requireFund(const CallContext& context, int ztbh);
// The operator's rights bits on the fund account set; -1 when none were granted (no access).
int fundRights(const CallContext& context, int ztbh);
// The fund account set exists and the operator was granted it (reading).
void requireAccess(const CallContext& context, int ztbh);
void requireRight(const CallContext& context, int ztbh, Right right);
// The operator holds the modify right on at least one fund account set: only such an operator
// is given new numbers and may store rate items under a number before its setting exists.
void requireAddRight(const CallContext& context);

} // namespace Grants

} // namespace server
