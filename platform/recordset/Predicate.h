#pragma once

#include "recordset/Criteria.h"
#include "recordset/Table.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace data {

// A parsed criteria bound to the fields of one table: literals converted to each field's type once,
// then evaluated row by row (Find) or column by column into a bit vector (Filter).
class Predicate {
public:
    // nullptr and a message naming the field or value at fault when the criteria do not fit the table.
    static std::shared_ptr<const Predicate> bind(const criteria::Node& root, const Table& table,
                                                 QString* error);

    bool matches(std::uint32_t row) const { return matchNode(m_root, row); }
    // One bit per row of the table (all rows, deleted ones included), set where the row matches.
    std::vector<std::uint64_t> evaluate() const;

    enum class Kind : std::uint8_t { IsNull, IsNotNull, Int, UInt, Double, Decimal, Stamp, Text, Like, Bool };
    struct Leaf {
        const Column* column = nullptr;
        Kind kind = Kind::Int;
        std::uint8_t mask = 0; // bit (c + 1) set: the comparison holds when the cell compares as c (-1, 0, 1)
        std::int64_t integer = 0;
        std::uint64_t unsignedInteger = 0;
        double number = 0;
        Decimal decimal;
        Timestamp stamp;
        QString text;
    };

private:
    struct Node {
        criteria::Node::Kind kind = criteria::Node::Kind::Compare;
        std::size_t leaf = 0;
        std::vector<Node> children;
    };

    explicit Predicate(const Table& table)
        : m_table(table) {}
    bool bindNode(const criteria::Node& source, Node& target, QString* error);
    bool matchNode(const Node& node, std::uint32_t row) const;
    bool matchLeaf(const Leaf& leaf, std::uint32_t row) const;
    void evaluateNode(const Node& node, std::vector<std::uint64_t>& bits) const;
    void evaluateLeaf(const Leaf& leaf, std::vector<std::uint64_t>& bits) const;

    const Table& m_table;
    std::vector<Leaf> m_leaves;
    Node m_root;
};

} // namespace data
