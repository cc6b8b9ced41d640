#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

namespace store {
class Database;
}

// The names of the ledger accounts of some fund account sets, loaded once per call, so that a
// list of any length gets its account-name columns without a query per row.
class AccountNames {
public:
    AccountNames(store::Database& db, const QList<int>& funds);

    // The names of comma-separated codes, joined by ","; a code without an account in the fund
    // account set's ledger stands for itself. The view stays valid while this object lives:
    // each distinct code list is joined once.
    QStringView join(int ztbh, QStringView codes);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view key) const {
            return std::hash<std::u16string_view>{}(key);
        }
    };
    using CodeMap = std::unordered_map<std::u16string, QString, Hash, std::equal_to<>>;
    struct Fund {
        CodeMap names;  // code -> account name
        CodeMap joined; // code list -> its names, as asked so far
    };
    QString joinNames(const Fund& fund, QStringView codes) const;
    std::unordered_map<int, Fund> m_funds;
};

} // namespace server
