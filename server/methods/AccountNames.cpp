/*
 * Loads the code-to-name map of each fund account set up front, then answers from memory. Joined
 * lists are cached by their exact text, so "1,2" and "1, 2" are two entries.
 */
#include "methods/AccountNames.h"

#include "store/Database.h"

#include <string>

namespace server {

namespace {

std::u16string_view viewOf(QStringView text) {
    return std::u16string_view(text.utf16(), std::size_t(text.size()));
}

} // namespace

AccountNames::AccountNames(store::Database& db, const QList<int>& funds) {
    store::Statement query = db.prepare("SELECT code, name FROM ledger_account WHERE ztbh = ?");
    for (const int ztbh : funds) {
        CodeMap& names = m_funds[ztbh].names;
        query.reset();
        query.bind(1, ztbh);
        while (query.step())
            names.emplace(std::u16string(viewOf(query.textView(0))), query.text(1));
    }
}

QString AccountNames::joinNames(const Fund& fund, QStringView codes) const {
    QString out;
    qsizetype start = 0;
    // For "1001,,9999" with only 1001 known, as Cash, the pieces are "1001", an empty one that is
    // skipped, and "9999", giving "Cash,9999". After the last piece start is 11, past the size of
    // 10.
    while (start <= codes.size()) {
        qsizetype end = codes.indexOf(u',', start);
        if (end < 0)
            end = codes.size();
        const QStringView code = codes.mid(start, end - start).trimmed();
        if (!code.isEmpty()) {
            if (!out.isEmpty())
                out.append(u',');
            const auto found = fund.names.find(viewOf(code));
            out.append(found != fund.names.end() ? QStringView(found->second) : code);
        }
        start = end + 1;
    }
    return out;
}

QStringView AccountNames::join(int ztbh, QStringView codes) {
    // A set that was not loaded gets an empty entry here, so its codes stand for themselves.
    Fund& fund = m_funds[ztbh];
    auto found = fund.joined.find(viewOf(codes));
    if (found == fund.joined.end())
        found = fund.joined.emplace(std::u16string(viewOf(codes)), joinNames(fund, codes)).first;
    // Map elements do not move when the table grows, so earlier views remain valid.
    return found->second;
}

} // namespace server
