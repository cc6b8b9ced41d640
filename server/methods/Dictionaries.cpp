/*
 * Answers whether a code is stored in a given code list, by probing dictionary_entry for a
 * matching row.
 */
#include "methods/Dictionaries.h"

#include "store/Database.h"

namespace server::Dictionaries {

bool contains(store::Database& db, const QString& dictionary, const QString& code) {
    store::Statement query = db.prepare("SELECT 1 FROM dictionary_entry WHERE dictionary = ? AND code = ?");
    query.bind(1, dictionary).bind(2, code);
    return query.step();
}

} // namespace server::Dictionaries
