#include "AccountNames.h"

#include "Database.h"

#include <string>

namespace server {

namespace {

std::u16string_view viewOf(QStringView text)
{
    return std::u16string_view(text.utf16(), std::size_t(text.size()));
}

} // namespace

AccountNames::AccountNames(store::Database& db, const QList<int>& funds)
{
    store::Statement query = db.prepare("SELECT code, name FROM ledger_account WHERE ztbh = ?");
    for (const int ztbh : funds) {
        CodeMap& names = m_funds[ztbh];
        query.reset();
        query.bind(1, ztbh);
        while (query.step())
            names.emplace(std::u16string(viewOf(query.textView(0))), query.text(1));
    }
}

const AccountNames::CodeMap* AccountNames::fund(int ztbh) const
{
    const auto found = m_funds.find(ztbh);
    return found == m_funds.end() ? nullptr : &found->second;
}

void AccountNames::join(int ztbh, QStringView codes, QString& out) const
{
    out.resize(0); // keeps the capacity: one buffer serves a whole list
    const CodeMap* names = fund(ztbh);
    qsizetype start = 0;
    while (start <= codes.size()) {
        qsizetype end = codes.indexOf(u',', start);
        if (end < 0)
            end = codes.size();
        const QStringView code = codes.mid(start, end - start).trimmed();
        if (!code.isEmpty()) {
            if (!out.isEmpty())
                out.append(u',');
            const auto found = names ? names->find(viewOf(code)) : CodeMap::const_iterator();
            if (names && found != names->end())
                out.append(found->second);
            else
                out.append(code);
        }
        start = end + 1;
    }
}

QString AccountNames::join(int ztbh, QStringView codes) const
{
    QString out;
    join(ztbh, codes, out);
    return out;
}

} // namespace server
