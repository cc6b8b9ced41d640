#pragma once

#include "recordset/Recordset.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace rowset {

// Prints a record set as `rowset show` does: the fields, then the rows as an aligned table; or as
// tab-separated values in one canonical text form per value. Rows in the view's order.
class RowsetPrinter {
public:
    explicit RowsetPrinter(const data::Recordset& recordset)
        : m_recordset(recordset) {}

    void printShow(std::ostream& out) const;
    // A header line of field names, then one line per row; NULL as \N, texts escaped.
    void printTsv(std::ostream& out) const;

    // The canonical text of a cell that is not NULL: integers and exact decimals as plain decimals
    // (1234.56, -1.23, 0), doubles in the shortest form that reads back the same, dates as
    // yyyy-mm-ddThh:mm:ss (with the fraction only when not zero), True/False, lowercase hex.
    static std::string canonicalText(const data::Recordset& recordset, data::Bookmark row, int field);
    // Tab, CR, LF and backslash as \t, \r, \n and \\.
    static std::string escaped(std::string_view text);
    // The columns a UTF-8 text takes on a terminal: wide East Asian characters take two.
    static int displayWidth(std::string_view utf8);

private:
    void printFields(std::ostream& out) const;
    void printRows(std::ostream& out) const;
    void shownCells(data::Bookmark row, std::vector<std::string>& cells) const; // as the table shows them

    const data::Recordset& m_recordset;
};

} // namespace rowset
