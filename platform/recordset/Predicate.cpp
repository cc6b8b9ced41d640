/*
 * Turns a parsed criteria tree into a form bound to one table and tests rows against it. Binding
 * resolves each comparison to a leaf with its column, a value converted to suit that column, and a
 * mask of accepted outcomes; tree nodes refer to leaves by index. Rows can then be tested one at a
 * time through matchNode or all at once through evaluate, which yields a bitmap. Both routes share
 * compareCell and the masks, and must treat NULL alike. Leaves point into the table's columns,
 * which must stay in place while the predicate is used.
 */
#include "recordset/Predicate.h"

#include "recordset/TextCompare.h"

#include <cmath>
#include <limits>

namespace data {

namespace {

using criteria::Literal;
using criteria::Op;

template <class T> int threeWay(const T& a, const T& b) {
    return (a > b) - (a < b);
}

// Doubles: NaN is unordered and meets no comparison (2 selects no bit of the mask).
int threeWayDouble(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return 2;
    return threeWay(a, b);
}

// Bit 0 accepts less, bit 1 equal and bit 2 greater, so <= is 0b011. LIKE shares the mask of =
// because a match is reported as 0 and a mismatch as 1.
std::uint8_t maskOf(Op op) {
    switch (op) {
    case Op::Equal:
    case Op::Like:
        return 0b010;
    case Op::NotEqual:
        return 0b101;
    case Op::Less:
        return 0b001;
    case Op::Greater:
        return 0b100;
    case Op::LessEqual:
        return 0b011;
    case Op::GreaterEqual:
        return 0b110;
    }
    return 0;
}

bool holds(std::uint8_t mask, int comparison) {
    // Takes -1 to 2, giving shifts of 0 to 3. Cell 7 against literal 5 gives 1, and >= (0b110)
    // shifted by 2 leaves 1, so it holds. A result of 2 reads bit 3, which no mask sets, so even
    // <> fails for NaN.
    return (mask >> (comparison + 1)) & 1;
}

// The literal as an exact number or, when written with an exponent, as a double.
struct NumberValue {
    std::optional<Decimal> exact;
    double approximate = 0;
};

std::optional<NumberValue> numberOf(const Literal& literal) {
    switch (literal.kind) {
    case Literal::Kind::Number:
        return NumberValue{literal.exact, literal.number};
    case Literal::Kind::Boolean:
        // TRUE and FALSE act as 1 and 0 against a numeric field.
        return NumberValue{Decimal::fromInt(literal.flag ? 1 : 0), literal.flag ? 1.0 : 0.0};
    case Literal::Kind::Text: {
        // The exact reading comes first so that quoted decimals keep all their digits; text such
        // as '1e3' is refused there and read as a double.
        if (const auto exact = Decimal::parse(literal.text))
            return NumberValue{exact, exact->toDouble()};
        bool ok = false;
        const double number = literal.text.trimmed().toDouble(&ok);
        if (ok)
            return NumberValue{std::nullopt, number};
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

void bindNumber(Predicate::Leaf& leaf, StorageClass storage, const NumberValue& number) {
    // A double column is compared in double even if the literal is exact. A literal without an
    // exact form forces double for other columns too.
    if (storage == StorageClass::Double || !number.exact) {
        leaf.kind = Predicate::Kind::Double;
        leaf.number = number.exact ? number.exact->toDouble() : number.approximate;
        return;
    }
    const Decimal value = *number.exact;
    // Rounding to scale 0 changes the value unless it is whole: 3.0 stays equal to 3, while 2.5
    // becomes 3 and differs.
    const bool whole = value.rescaled(0) == value;
    const auto unscaled = value.rescaled(0).unscaled();
    // The range is checked in 128 bits before narrowing. Literals that fail, such as 2.5 or one
    // beyond 64 bits, become Decimal leaves, so an integer cell 3 still satisfies > 2.5.
    if (storage == StorageClass::Int64 && whole && unscaled >= std::numeric_limits<std::int64_t>::min() &&
        unscaled <= std::numeric_limits<std::int64_t>::max()) {
        leaf.kind = Predicate::Kind::Int;
        leaf.integer = std::int64_t(unscaled);
    } else if (storage == StorageClass::UInt64 && whole && unscaled >= 0 &&
               unscaled <= Decimal::Unscaled(std::numeric_limits<std::uint64_t>::max())) {
        leaf.kind = Predicate::Kind::UInt;
        leaf.unsignedInteger = std::uint64_t(unscaled);
    } else {
        // Also takes a negative literal against an unsigned column, where a cast would wrap
        // around: > -1 then holds for every cell that is not NULL.
        leaf.kind = Predicate::Kind::Decimal;
        leaf.decimal = value;
    }
}

QString at(const QString& what, qsizetype position) {
    return QStringLiteral("%1 at position %2").arg(what).arg(position);
}

} // namespace

// Returns null at the first comparison that cannot be bound and describes it in *error. The
// pointer is written without a check, so it must not be null.
std::shared_ptr<const Predicate> Predicate::bind(const criteria::Node& root, const Table& table,
                                                 QString* error) {
    std::shared_ptr<Predicate> predicate(new Predicate(table));
    if (!predicate->bindNode(root, predicate->m_root, error))
        return nullptr;
    return predicate;
}

bool Predicate::bindNode(const criteria::Node& source, Node& target, QString* error) {
    target.kind = source.kind;
    if (source.kind != criteria::Node::Kind::Compare) {
        // Each child slot exists before it is filled, and the order of the source is kept, so
        // matchNode tests operands in the order written.
        target.children.resize(source.children.size());
        for (std::size_t i = 0; i < source.children.size(); ++i)
            if (!bindNode(source.children[i], target.children[i], error))
                return false;
        return true;
    }
    const criteria::Comparison& comparison = source.comparison;
    const int field = m_table.fieldIndex(comparison.field);
    if (field < 0) {
        *error = at(QStringLiteral("unknown field '%1'").arg(comparison.field), comparison.fieldPosition);
        return false;
    }
    const FieldDef& def = m_table.fields()[field];
    Leaf leaf;
    leaf.column = &m_table.column(field);
    leaf.mask = maskOf(comparison.op);
    const Literal& value = comparison.value;
    const StorageClass storage = leaf.column->storage;
    const auto refuse = [&](const QString& what) {
        *error = at(what, comparison.valuePosition);
        return false;
    };
    // Handled before the storage class is looked at, so = NULL and <> NULL work on every field,
    // binary ones included.
    if (value.kind == Literal::Kind::Null) {
        if (comparison.op != Op::Equal && comparison.op != Op::NotEqual)
            return refuse(QStringLiteral("NULL can only be compared with = or <>"));
        leaf.kind = comparison.op == Op::Equal ? Kind::IsNull : Kind::IsNotNull;
    } else if (comparison.op == Op::Like) {
        if (storage != StorageClass::Text)
            return refuse(
                QStringLiteral("LIKE needs a text field; '%1' is %2").arg(def.name, fieldTypeName(def.type)));
        leaf.kind = Kind::Like;
        // The pattern is the literal's text as written, whatever its kind, so LIKE 12 uses the
        // pattern "12".
        leaf.text = value.text;
    } else {
        switch (storage) {
        case StorageClass::Text:
            leaf.kind = Kind::Text;
            // Numbers and TRUE or FALSE are compared with a text field as the characters written,
            // not by value. Only a date is first brought into the form Timestamp gives it.
            leaf.text = value.kind == Literal::Kind::Date ? value.date.toString() : value.text;
            break;
        case StorageClass::Int64:
        case StorageClass::UInt64:
        case StorageClass::Double:
        case StorageClass::Decimal: {
            const auto number = numberOf(value);
            if (!number)
                return refuse(
                    QStringLiteral("'%1' is not a number, as field '%2' needs").arg(value.text, def.name));
            bindNumber(leaf, storage, *number);
            break;
        }
        case StorageClass::DateTime: {
            // Stays empty for number and boolean literals and for text that does not parse, all of
            // which are refused below.
            std::optional<Timestamp> stamp;
            if (value.kind == Literal::Kind::Date)
                stamp = value.date;
            else if (value.kind == Literal::Kind::Text)
                stamp = Timestamp::parse(value.text.trimmed());
            if (!stamp)
                return refuse(
                    QStringLiteral("'%1' is not a date, as field '%2' needs").arg(value.text, def.name));
            leaf.kind = Kind::Stamp;
            leaf.stamp = *stamp;
            break;
        }
        case StorageClass::Boolean: {
            const auto number = numberOf(value);
            const bool isBool = value.kind == Literal::Kind::Boolean ||
                                value.text.compare(u"true", Qt::CaseInsensitive) == 0 ||
                                value.text.compare(u"false", Qt::CaseInsensitive) == 0;
            if (!isBool && !number)
                return refuse(QStringLiteral("'%1' is not True or False, as field '%2' needs")
                                  .arg(value.text, def.name));
            leaf.kind = Kind::Bool;
            // The result is 0 or 1 whatever number was written, so both -1 and 5 mean true.
            // compareCell relies on this when it compares with a single bit.
            leaf.integer = isBool ? (value.flag || value.text.compare(u"true", Qt::CaseInsensitive) == 0)
                                  : (number->approximate != 0);
            break;
        }
        case StorageClass::Bytes:
            return refuse(QStringLiteral("binary field '%1' cannot be compared").arg(def.name));
        }
    }
    // The index is taken before the push, so it names the new leaf. An index stays valid when the
    // vector grows, where a pointer would not.
    target.leaf = m_leaves.size();
    m_leaves.push_back(std::move(leaf));
    return true;
}

// Stops at the first child that decides the result: a failing one under And, a matching one under
// Or.
bool Predicate::matchNode(const Node& node, std::uint32_t row) const {
    switch (node.kind) {
    case criteria::Node::Kind::Compare:
        return matchLeaf(m_leaves[node.leaf], row);
    case criteria::Node::Kind::And:
        for (const Node& child : node.children)
            if (!matchNode(child, row))
                return false;
        return true;
    case criteria::Node::Kind::Or:
        for (const Node& child : node.children)
            if (matchNode(child, row))
                return true;
        return false;
    }
    return false;
}

namespace {

// Compares one cell with the leaf's value; the cell is known not to be NULL.
int compareCell(const Table& table, const Predicate::Leaf& leaf, std::uint32_t row) {
    const Column& column = *leaf.column;
    switch (leaf.kind) {
    case Predicate::Kind::Int:
        return threeWay(column.ints[row], leaf.integer);
    case Predicate::Kind::UInt:
        return threeWay(column.uints[row], leaf.unsignedInteger);
    // Columns other than double arrive here when the literal was written with an exponent, for
    // example an integer field compared with 1e3.
    case Predicate::Kind::Double:
        switch (column.storage) {
        case StorageClass::Double:
            return threeWayDouble(column.doubles[row], leaf.number);
        case StorageClass::Int64:
            return threeWayDouble(double(column.ints[row]), leaf.number);
        case StorageClass::UInt64:
            return threeWayDouble(double(column.uints[row]), leaf.number);
        default:
            return threeWayDouble(table.storedDecimal(row, column).toDouble(), leaf.number);
        }
    case Predicate::Kind::Decimal:
        switch (column.storage) {
        case StorageClass::Int64:
            return threeWay(Decimal::fromInt(column.ints[row]), leaf.decimal);
        case StorageClass::UInt64:
            return threeWay(Decimal(Decimal::Unscaled(column.uints[row]), 0), leaf.decimal);
        default:
            return threeWay(table.storedDecimal(row, column), leaf.decimal);
        }
    case Predicate::Kind::Stamp:
        // A date cell is split over two vectors, days and ints, and both are needed to rebuild the
        // timestamp.
        return threeWay(Timestamp{column.days[row], column.ints[row]}, leaf.stamp);
    case Predicate::Kind::Text: {
        const int order = compareFolded(table.storedText(row, column), leaf.text);
        // Reduced to -1, 0 or 1 because holds shifts by the result plus one; a raw order of -5
        // would give a negative shift.
        return threeWay(order, 0);
    }
    case Predicate::Kind::Like:
        return likeMatch(table.storedText(row, column), leaf.text) ? 0 : 1;
    case Predicate::Kind::Bool:
        // Both sides are 0 or 1, so False sorts below True and the ordering operators work as
        // well.
        return threeWay(std::int64_t(testBit(column.bits, row)), leaf.integer);
    case Predicate::Kind::IsNull:
    case Predicate::Kind::IsNotNull:
        break;
    }
    // The NULL tests compare no value and are answered by the callers; 2 makes any mask fail.
    return 2;
}

template <class Compare>
void fillBits(std::vector<std::uint64_t>& bits, std::uint32_t rows, const Predicate::Leaf& leaf,
              Compare compare) {
    const std::vector<std::uint64_t>& nulls = leaf.column->nulls;
    for (std::size_t w = 0; w < bits.size(); ++w) {
        const std::uint32_t base = std::uint32_t(w * 64);
        // Ends the last word at the row count: with 70 rows the second word covers rows 64 to 69
        // and its other bits stay 0.
        const std::uint32_t end = std::min<std::uint32_t>(base + 64, rows);
        std::uint64_t word = 0;
        for (std::uint32_t row = base; row < end; ++row)
            word |= std::uint64_t(holds(leaf.mask, compare(row))) << (row - base);
        // The comparison also ran on NULL cells, so the value vectors need a readable entry for
        // them too. Their bits are cleared here, which makes a NULL cell fail every value
        // comparison, <> included.
        bits[w] = word & ~nulls[w];
    }
}

} // namespace

bool Predicate::matchLeaf(const Leaf& leaf, std::uint32_t row) const {
    const bool null = testBit(leaf.column->nulls, row);
    if (leaf.kind == Kind::IsNull)
        return null;
    if (leaf.kind == Kind::IsNotNull)
        return !null;
    // The null test must come first, since compareCell expects a cell with a value.
    return !null && holds(leaf.mask, compareCell(m_table, leaf, row));
}

// The bit for a row is bit row % 64 of word row / 64; bits past the last row are 0.
std::vector<std::uint64_t> Predicate::evaluate() const {
    std::vector<std::uint64_t> bits;
    evaluateNode(m_root, bits);
    return bits;
}

void Predicate::evaluateNode(const Node& node, std::vector<std::uint64_t>& bits) const {
    if (node.kind == criteria::Node::Kind::Compare) {
        evaluateLeaf(m_leaves[node.leaf], bits);
        return;
    }
    // The first child fills the result directly and so sets its size; this needs at least one
    // child. The rest are evaluated in full and merged word by word, without the early stop of
    // matchNode.
    evaluateNode(node.children.front(), bits);
    std::vector<std::uint64_t> other;
    for (std::size_t i = 1; i < node.children.size(); ++i) {
        evaluateNode(node.children[i], other);
        for (std::size_t w = 0; w < bits.size(); ++w)
            bits[w] = node.kind == criteria::Node::Kind::And ? bits[w] & other[w] : bits[w] | other[w];
    }
}

void Predicate::evaluateLeaf(const Leaf& leaf, std::vector<std::uint64_t>& bits) const {
    const std::uint32_t rows = m_table.rowCount();
    // Rounds up to whole words: 70 rows give (70 + 63) / 64 = 2.
    bits.assign((std::size_t(rows) + 63) / 64, 0);
    const Column& column = *leaf.column;
    switch (leaf.kind) {
    case Kind::IsNull:
    case Kind::IsNotNull:
        for (std::size_t w = 0; w < bits.size(); ++w)
            bits[w] = leaf.kind == Kind::IsNull ? column.nulls[w] : ~column.nulls[w];
        // Inverting the null words also sets bits past the last row. With 70 rows the mask is (1
        // << 6) - 1 and keeps six bits. A row count divisible by 64 must skip this, as the mask
        // would be 0 and clear a full word.
        if (rows % 64 != 0 && !bits.empty())
            bits.back() &= (std::uint64_t(1) << (rows % 64)) - 1;
        return;
    // Int leaves are bound only to Int64 columns, so the values can be read straight from ints
    // without choosing a comparison for each row.
    case Kind::Int: {
        const std::int64_t* values = column.ints.data();
        const std::int64_t literal = leaf.integer;
        fillBits(bits, rows, leaf, [=](std::uint32_t row) { return threeWay(values[row], literal); });
        return;
    }
    default:
        // Uses the same cell comparison as matchLeaf, so testing a single row and filling the
        // bitmap give the same answer.
        fillBits(bits, rows, leaf, [&](std::uint32_t row) { return compareCell(m_table, leaf, row); });
        return;
    }
}

} // namespace data
