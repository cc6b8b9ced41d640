#pragma once

#include <QString>
#include <optional>

namespace server {

namespace store {
class Database;
}

// System parameters: per fund account set, falling back to the value for the whole system
// (fund account set 0). Names are kept and compared in upper case.
namespace SystemParameters {

inline const QString kVerification = QStringLiteral("JCSZ_YHCKJXSZSFFH");
inline const QString kMultipleCorrespondingAccounts = QStringLiteral("ZZYQ_LXJSDYKM");
inline const QString kIncomeTax = QStringLiteral("PTSZ_HSZCSRSJ");

std::optional<QString> find(store::Database& db, int ztbh, const QString& name);
QString value(store::Database& db, int ztbh, const QString& name, const QString& fallback);

} // namespace SystemParameters

} // namespace server
