/*
 * Puts a cursor, filter, sort and bookmarks over a shared Table. Cells and deletions live in the
 * table, while each record set's View holds its own row order, cursor and criteria. Cursor and
 * lookup methods first call View::sync to take in changes made through other record sets, then
 * convert between three numbers: storage row (the bookmark), entry (index in the view's order,
 * tombstones included) and position (index among live rows). SetFilter and SetSort replace the
 * order through View::rebuild, while cell writes go straight to the table and leave the order as
 * it is.
 */
#include "recordset/Recordset.h"

#include "recordset/Criteria.h"
#include "recordset/Fenwick.h"
#include "recordset/Predicate.h"
#include "recordset/SortOrder.h"
#include "recordset/Table.h"

#include <bit>
#include <stdexcept>

namespace data {

namespace {

// A value shared by views until one of them changes it; clones copy views in O(1) this way.
template <class T> class CopyOnWrite {
public:
    CopyOnWrite()
        : m_value(std::make_shared<T>()) {}
    const T& get() const { return *m_value; }
    // Copies the value first when another view still holds it, so the change stays private to this
    // view. A reference taken earlier from get() may then refer to the old value, so fetch it
    // again after an edit.
    T& edit() {
        if (m_value.use_count() > 1)
            m_value = std::make_shared<T>(*m_value);
        return *m_value;
    }
    // Drops this view's share instead of clearing the value in place: other holders keep theirs,
    // and nothing is copied just to be thrown away.
    void reset() { m_value = std::make_shared<T>(); }

private:
    std::shared_ptr<T> m_value;
};

} // namespace

// A view: which storage rows it shows in which order, which of them are deleted, and its cursor.
// An unfiltered, unsorted view shows every storage row in storage order without an order vector.
// Deleted rows stay in the order as tombstones; once a view holds one, a Fenwick tree over its
// entries turns positions into entries and back in O(log n). Views catch up on other views' deletes
// through the table's delete log.
struct Recordset::View {
    enum class At : std::uint8_t { Bof, Row, Eof };

    bool identity = true;
    CopyOnWrite<std::vector<std::uint32_t>> order;  // storage rows, when not identity
    // Lags behind the table's row count until sync() runs, so entries() covers only rows this view
    // has taken in.
    std::size_t knownRows = 0;                      // entries of an identity view
    // While false, the view holds no tombstones it knows of, so entry and position are the same
    // number.
    bool counted = false;                           // `alive` is valid
    CopyOnWrite<Fenwick> alive;                     // one entry per order entry, 1 = not deleted
    CopyOnWrite<std::vector<std::int32_t>> inverse; // storage row -> order entry (-1 none); on demand
    bool inverseBuilt = false;
    // How much of the table's delete log is already reflected in the counts; sync() resumes from
    // here.
    std::size_t appliedDeletes = 0;
    // Kept up to date whether or not `counted` is set.
    std::int64_t aliveCount = 0;
    At at = At::Bof;
    // An entry rather than a position, so deletions of earlier rows do not shift it.
    std::size_t cursor = 0; // entry of the current row when at == Row

    QString filterText;
    std::shared_ptr<const Predicate> predicate;
    QString sortText;
    std::vector<SortKey> sortKeys;
    bool readOnly = false;
    QString lastError;

    std::size_t entries() const { return identity ? knownRows : order.get().size(); }
    std::uint32_t rowOf(std::size_t entry) const {
        return identity ? std::uint32_t(entry) : order.get()[entry];
    }
    // The number of live entries before this one. With live flags 1,0,1,1, entry 2 has position 1.
    // For a tombstone the result is the position of the next live row, so callers that need a real
    // position must rule out deleted rows first.
    std::int64_t positionOf(std::size_t entry) const {
        return counted ? alive.get().prefix(entry) : std::int64_t(entry);
    }
    std::size_t entryAt(std::int64_t position) const {
        return counted ? alive.get().findKth(position) : std::size_t(position);
    }
    // The live entries up to and including this one number the same as the position of the next
    // live one. With flags 1,0,1,1, entry 0 gives count 1, and position 1 is entry 2. After the
    // last live entry the callers expect a result not below entries(), and they test for that
    // before using it.
    std::size_t nextAlive(std::size_t entry) const { return entryAt(positionOf(entry + 1)); }
    // Looks up the position just below this entry's own; nullopt when no live row precedes it.
    // With flags 1,0,1,1, entry 2 has one live entry before it, so the result is position 0, entry
    // 0.
    std::optional<std::size_t> previousAlive(std::size_t entry) const {
        const std::int64_t before = positionOf(entry);
        return before == 0 ? std::nullopt : std::optional(entryAt(before - 1));
    }

    void moveTo(std::size_t entry) {
        at = At::Row;
        cursor = entry;
    }

    // Out-of-range positions become Bof or Eof instead of failing. In an empty view position 0
    // gives Eof and -1 gives Bof. aliveCount must be current, so callers sync or rebuild
    // beforehand.
    void moveToPosition(std::int64_t position) {
        if (position < 0)
            at = At::Bof;
        else if (position >= aliveCount)
            at = At::Eof;
        else
            moveTo(entryAt(position));
    }

    // Finds where a storage row sits in this view, or nullopt when the view does not show it.
    // Tombstones are still found. The reverse index is built in O(n) on the first call for an
    // ordered view and kept until rebuild().
    std::optional<std::size_t> entryOf(const Table& table, std::uint32_t row) {
        if (identity)
            return row < knownRows ? std::optional<std::size_t>(row) : std::nullopt;
        if (!inverseBuilt) {
            std::vector<std::int32_t>& entryOfRow = inverse.edit();
            entryOfRow.assign(table.rowCount(), -1);
            const std::vector<std::uint32_t>& rows = order.get();
            for (std::size_t i = 0; i < rows.size(); ++i)
                entryOfRow[rows[i]] = std::int32_t(i);
            inverseBuilt = true;
        }
        const std::vector<std::int32_t>& entryOfRow = inverse.get();
        // The index can be shorter than the table when rows were appended through another record
        // set after it was built; such rows are not in this order.
        if (row >= entryOfRow.size() || entryOfRow[row] < 0)
            return std::nullopt;
        return std::size_t(entryOfRow[row]);
    }

    void rebuildCounts(const Table& table) {
        // Entries are tested against the table's current deletions, so a caller must also bring
        // appliedDeletes up to the end of the log, or the same deletions would be subtracted
        // again.
        alive.edit().build(entries(), [&](std::size_t entry) { return !table.isDeleted(rowOf(entry)); });
        aliveCount = alive.get().prefix(entries());
        counted = true;
    }

    // Takes in rows appended to the storage (identity views) and rows deleted through other views.
    void sync(const Table& table) {
        // Appended rows go in before the log is read: a row both added and deleted elsewhere since
        // the last sync is first counted as live, then taken off again below. Filtered or sorted
        // views do not pick up rows appended elsewhere until they are rebuilt.
        if (identity && knownRows < table.rowCount()) {
            if (counted)
                for (std::size_t row = knownRows; row < table.rowCount(); ++row)
                    alive.edit().pushBack(true);
            aliveCount += std::int64_t(table.rowCount() - knownRows);
            knownRows = table.rowCount();
        }
        const std::vector<std::uint32_t>& log = table.deleteLog();
        if (appliedDeletes == log.size())
            return;
        const std::size_t pending = log.size() - appliedDeletes;
        // The first deletion needs the tree built anyway. After that a full rebuild is chosen once
        // pending deletions exceed 1/32 of the entries: with 1000 entries, 31 are applied singly
        // (992) and 32 cause a rebuild (1024).
        if (!counted || pending * 32 > entries()) {
            rebuildCounts(table);
        } else {
            for (std::size_t i = appliedDeletes; i < log.size(); ++i)
                if (const auto entry = entryOf(table, log[i])) {
                    alive.edit().add(*entry, -1);
                    --aliveCount;
                }
        }
        appliedDeletes = log.size();
        // The current row may be among those just deleted. The cursor goes to the next live row,
        // else to the last live one, else to Eof. Its tombstone still has an entry, which is what
        // lets nextAlive() start from it.
        if (at == At::Row && table.isDeleted(rowOf(cursor))) {
            const std::size_t next = nextAlive(cursor);
            if (next < entries())
                cursor = next;
            else if (aliveCount > 0)
                cursor = entryAt(aliveCount - 1);
            else
                at = At::Eof;
        }
    }

    // The rows of the storage that pass the filter, in sort order; the cursor on the first.
    void rebuild(const Table& table) {
        inverse.reset();
        inverseBuilt = false;
        counted = false;
        // Both branches below leave out or count every deletion made so far, so the whole log is
        // marked as applied.
        appliedDeletes = table.deleteLog().size();
        order.reset();
        alive.reset();
        if (!predicate && sortKeys.empty()) {
            identity = true;
            knownRows = table.rowCount();
            aliveCount = std::int64_t(knownRows);
            // An identity view cannot leave deleted rows out of its order, so it needs the tree as
            // soon as the table has any deletion.
            if (appliedDeletes > 0)
                rebuildCounts(table);
        } else {
            identity = false;
            collectRows(table);
            sortRows(table, sortKeys, order.edit());
            // collectRows() skipped deleted rows, so each entry is live and no tree is needed
            // until a later deletion.
            aliveCount = std::int64_t(order.get().size());
        }
        moveToPosition(0);
    }

    // Fills the order with live matching rows in ascending storage order, working on 64 rows at a
    // time through bit words.
    void collectRows(const Table& table) {
        const std::vector<std::uint64_t>& deleted = table.deletedBits();
        std::vector<std::uint64_t> bits;
        if (predicate) {
            bits = predicate->evaluate();
            for (std::size_t w = 0; w < bits.size(); ++w)
                bits[w] &= ~deleted[w];
        } else {
            bits.resize(deleted.size());
            for (std::size_t w = 0; w < bits.size(); ++w)
                bits[w] = ~deleted[w];
            // Inverting the deleted bits also sets the unused bits of the last word, which would
            // become rows that do not exist. With 70 rows, 70 % 64 = 6 and the mask 63 keeps the
            // low six bits. On an exact multiple of 64 the mask would be 0 and wipe a full word,
            // and with no rows there is no last word, so both skip this.
            if (table.rowCount() % 64 != 0)
                bits.back() &= (std::uint64_t(1) << (table.rowCount() % 64)) - 1;
        }
        std::size_t count = 0;
        for (const std::uint64_t word : bits)
            count += std::size_t(std::popcount(word));
        std::vector<std::uint32_t>& rows = order.edit();
        rows.reserve(count);
        // Each step takes the lowest set bit and clears it with word & (word - 1). A second word
        // of binary 10100 yields bits 2 and 4, hence rows 66 and 68.
        for (std::size_t w = 0; w < bits.size(); ++w)
            for (std::uint64_t word = bits[w]; word != 0; word &= word - 1)
                rows.push_back(std::uint32_t(w * 64 + std::size_t(std::countr_zero(word))));
    }
};

Recordset::Recordset(QList<FieldDef> fields)
    : Recordset(std::make_shared<Table>(std::move(fields))) {}

Recordset::Recordset(std::shared_ptr<Table> table)
    : m_table(std::move(table))
    , m_view(std::make_unique<View>()) {
    m_view->rebuild(*m_table);
}

// Defined here because destroying the view needs the complete View type, which the header does not
// have.
Recordset::~Recordset() = default;

int Recordset::fieldCount() const {
    return int(m_table->fields().size());
}

const FieldDef& Recordset::field(int index) const {
    m_table->checkField(index);
    return m_table->fields()[index];
}

const QList<FieldDef>& Recordset::fields() const {
    return m_table->fields();
}

int Recordset::fieldIndex(QStringView name) const {
    return m_table->fieldIndex(name);
}

// Returns the new storage row as its bookmark. In a filtered or sorted view the row goes to the
// end whatever the criteria say, until the next rebuild. Unlike the setters, which return false, a
// read-only view throws here.
data::Bookmark Recordset::appendRow() {
    View& view = *m_view;
    if (view.readOnly)
        throw std::logic_error("record set: rows cannot be added to a read-only view");
    // Deletions made elsewhere must be taken in first, or wasEmpty could be judged on a stale
    // count.
    view.sync(*m_table);
    const bool wasEmpty = view.aliveCount == 0;
    const std::uint32_t row = m_table->appendRow();
    if (view.identity) {
        view.sync(*m_table);
    } else {
        view.order.edit().push_back(row);
        if (view.counted)
            view.alive.edit().pushBack(true);
        // An index that is already built must learn the new row, since entryOf() would otherwise
        // report it as absent.
        if (view.inverseBuilt) {
            std::vector<std::int32_t>& entryOfRow = view.inverse.edit();
            entryOfRow.resize(m_table->rowCount(), -1);
            entryOfRow[row] = std::int32_t(view.order.get().size() - 1);
        }
        ++view.aliveCount;
    }
    // A view without live rows had no row to stand on, so the cursor goes to the new one.
    // Otherwise the cursor does not move.
    if (wasEmpty)
        view.moveToPosition(0);
    return row;
}

void Recordset::reserve(std::int64_t rows) {
    m_table->reserve(rows);
}

namespace {

// The check gets the bookmark before the cast, because -1 would turn into row 4294967295.
std::uint32_t storageRow(const Table& table, data::Bookmark row, int field) {
    table.check(row, field);
    return std::uint32_t(row);
}

} // namespace

bool Recordset::setNull(data::Bookmark row, int field) {
    if (m_view->readOnly)
        return false;
    m_table->setNull(storageRow(*m_table, row, field), field);
    return true;
}

// Like the other setters, returns false on a read-only view before the row and field are even
// checked. A write does not filter or sort again, so a row keeps its place even when its new value
// no longer fits the criteria.
bool Recordset::setInt(data::Bookmark row, int field, std::int64_t value) {
    return !m_view->readOnly && m_table->setInt(storageRow(*m_table, row, field), field, value);
}

bool Recordset::setUInt(data::Bookmark row, int field, std::uint64_t value) {
    return !m_view->readOnly && m_table->setUInt(storageRow(*m_table, row, field), field, value);
}

bool Recordset::setDouble(data::Bookmark row, int field, double value) {
    return !m_view->readOnly && m_table->setDouble(storageRow(*m_table, row, field), field, value);
}

bool Recordset::setDecimal(data::Bookmark row, int field, const Decimal& value) {
    return !m_view->readOnly && m_table->setDecimal(storageRow(*m_table, row, field), field, value);
}

bool Recordset::setTimestamp(data::Bookmark row, int field, const Timestamp& value) {
    return !m_view->readOnly && m_table->setTimestamp(storageRow(*m_table, row, field), field, value);
}

bool Recordset::setText(data::Bookmark row, int field, QStringView value) {
    return !m_view->readOnly && m_table->setText(storageRow(*m_table, row, field), field, value);
}

bool Recordset::setBool(data::Bookmark row, int field, bool value) {
    return !m_view->readOnly && m_table->setBool(storageRow(*m_table, row, field), field, value);
}

bool Recordset::setBytes(data::Bookmark row, int field, const QByteArray& value) {
    return !m_view->readOnly && m_table->setBytes(storageRow(*m_table, row, field), field, value);
}

bool Recordset::setValue(data::Bookmark row, int field, const QVariant& value) {
    return !m_view->readOnly && m_table->setValue(storageRow(*m_table, row, field), field, value);
}

bool Recordset::isNull(data::Bookmark row, int field) const {
    return m_table->isNull(storageRow(*m_table, row, field), field);
}

std::int64_t Recordset::intAt(data::Bookmark row, int field) const {
    return m_table->intAt(storageRow(*m_table, row, field), field);
}

std::uint64_t Recordset::uintAt(data::Bookmark row, int field) const {
    return m_table->uintAt(storageRow(*m_table, row, field), field);
}

double Recordset::doubleAt(data::Bookmark row, int field) const {
    return m_table->doubleAt(storageRow(*m_table, row, field), field);
}

Decimal Recordset::decimalAt(data::Bookmark row, int field) const {
    return m_table->decimalAt(storageRow(*m_table, row, field), field);
}

Timestamp Recordset::timestampAt(data::Bookmark row, int field) const {
    return m_table->timestampAt(storageRow(*m_table, row, field), field);
}

QStringView Recordset::textAt(data::Bookmark row, int field) const {
    return m_table->textAt(storageRow(*m_table, row, field), field);
}

bool Recordset::boolAt(data::Bookmark row, int field) const {
    return m_table->boolAt(storageRow(*m_table, row, field), field);
}

QByteArray Recordset::bytesAt(data::Bookmark row, int field) const {
    return m_table->bytesAt(storageRow(*m_table, row, field), field);
}

QVariant Recordset::valueAt(data::Bookmark row, int field, bool decimalsAsDouble) const {
    return m_table->valueAt(storageRow(*m_table, row, field), field, decimalsAsDouble);
}

// The const methods sync too: the view is reached through a pointer, so its cached state can be
// brought up to date from them.
std::int64_t Recordset::RecordCount() const {
    m_view->sync(*m_table);
    return m_view->aliveCount;
}

// Takes a zero-based position among live rows and returns -1 outside the range.
data::Bookmark Recordset::rowAt(std::int64_t position) const {
    View& view = *m_view;
    view.sync(*m_table);
    if (position < 0 || position >= view.aliveCount)
        return -1;
    return view.rowOf(view.entryAt(position));
}

std::optional<std::int64_t> Recordset::positionOf(data::Bookmark row) const {
    View& view = *m_view;
    view.sync(*m_table);
    // Deleted rows must be turned away here, since their tombstone is still in the order and would
    // yield the position of the row after it.
    if (row < 0 || row >= data::Bookmark(m_table->rowCount()) || m_table->isDeleted(std::uint32_t(row)))
        return std::nullopt;
    const auto entry = view.entryOf(*m_table, std::uint32_t(row));
    if (!entry)
        return std::nullopt;
    return view.positionOf(*entry);
}

// An empty view reports both Bof and Eof, whichever state the cursor is in.
bool Recordset::Bof() const {
    m_view->sync(*m_table);
    return m_view->aliveCount == 0 || m_view->at == View::At::Bof;
}

bool Recordset::Eof() const {
    m_view->sync(*m_table);
    return m_view->aliveCount == 0 || m_view->at == View::At::Eof;
}

void Recordset::MoveFirst() {
    m_view->sync(*m_table);
    m_view->moveToPosition(0);
}

void Recordset::MoveLast() {
    m_view->sync(*m_table);
    m_view->moveToPosition(m_view->aliveCount - 1);
}

// From Bof this lands on the first row; at Eof it does nothing.
void Recordset::MoveNext() {
    View& view = *m_view;
    view.sync(*m_table);
    if (view.at == View::At::Bof) {
        view.moveToPosition(0);
    } else if (view.at == View::At::Row) {
        const std::size_t next = view.nextAlive(view.cursor);
        if (next < view.entries())
            view.cursor = next;
        else
            view.at = View::At::Eof;
    }
}

// Mirrors MoveNext: from Eof it lands on the last row, and at Bof it does nothing.
void Recordset::MovePrevious() {
    View& view = *m_view;
    view.sync(*m_table);
    if (view.at == View::At::Eof) {
        view.moveToPosition(view.aliveCount - 1);
    } else if (view.at == View::At::Row) {
        if (const auto previous = view.previousAlive(view.cursor))
            view.cursor = *previous;
        else
            view.at = View::At::Bof;
    }
}

void Recordset::Move(std::int64_t offset) {
    View& view = *m_view;
    view.sync(*m_table);
    // Bof counts as position -1 and Eof as the row count, so offsets work from either end. With 10
    // rows, Eof with offset -1 gives 9, the last row, and position 8 with offset 5 gives 13, which
    // becomes Eof.
    std::int64_t base = -1;
    if (view.at == View::At::Row)
        base = view.positionOf(view.cursor);
    else if (view.at == View::At::Eof)
        base = view.aliveCount;
    view.moveToPosition(base + offset);
}

// Counts from 1; 0 stands for both Bof and Eof.
std::int64_t Recordset::AbsolutePosition() const {
    View& view = *m_view;
    view.sync(*m_table);
    return view.at == View::At::Row ? view.positionOf(view.cursor) + 1 : 0;
}

// Takes the one-based number: 0 or less moves to Bof, and anything above the row count moves to
// Eof.
void Recordset::SetAbsolutePosition(std::int64_t position) {
    m_view->sync(*m_table);
    m_view->moveToPosition(position - 1);
}

// The storage row does not depend on filter or order, so a bookmark also works in other record
// sets on the same table, as long as they show the row. -1 when there is no current row.
data::Bookmark Recordset::Bookmark() const {
    View& view = *m_view;
    view.sync(*m_table);
    return view.at == View::At::Row ? data::Bookmark(view.rowOf(view.cursor)) : -1;
}

// On failure the cursor stays where it was; the row may be deleted, out of range or hidden by the
// filter.
bool Recordset::SetBookmark(data::Bookmark row) {
    View& view = *m_view;
    view.sync(*m_table);
    if (row < 0 || row >= data::Bookmark(m_table->rowCount()) || m_table->isDeleted(std::uint32_t(row)))
        return false;
    const auto entry = view.entryOf(*m_table, std::uint32_t(row));
    if (!entry)
        return false;
    view.moveTo(*entry);
    return true;
}

QVariant Recordset::Fields(int field) const {
    const data::Bookmark row = Bookmark();
    // Without a current row, or with a field index out of range, the result is an invalid QVariant
    // and the table is not asked.
    if (row < 0 || field < 0 || field >= fieldCount())
        return QVariant();
    return m_table->valueAt(std::uint32_t(row), field, false);
}

QVariant Recordset::Fields(QStringView name) const {
    return Fields(fieldIndex(name));
}

// Parses and binds the criteria before touching the view, so on failure the old filter, order and
// cursor remain and only lastError changes. Blank criteria remove the filter. The sort keys are
// kept and applied again by the rebuild, which puts the cursor on the first row.
bool Recordset::SetFilter(const QString& criteria) {
    View& view = *m_view;
    view.sync(*m_table);
    std::shared_ptr<const Predicate> predicate;
    if (!criteria.trimmed().isEmpty()) {
        const criteria::Parsed parsed = criteria::parse(criteria);
        QString error = parsed.error;
        if (parsed.root)
            predicate = Predicate::bind(*parsed.root, *m_table, &error);
        if (!predicate) {
            view.lastError = QStringLiteral("Filter \"%1\": %2").arg(criteria, error);
            return false;
        }
    }
    // Must come before the move below, which leaves the local pointer null.
    view.filterText = predicate ? criteria : QString();
    view.predicate = std::move(predicate);
    view.lastError.clear();
    view.rebuild(*m_table);
    return true;
}

QString Recordset::Filter() const {
    return m_view->filterText;
}

// Works like SetFilter: an error leaves the current order in place, blank text removes the sort,
// and the filter is kept.
bool Recordset::SetSort(const QString& sortText) {
    View& view = *m_view;
    view.sync(*m_table);
    ParsedSort parsed;
    if (!sortText.trimmed().isEmpty()) {
        parsed = parseSort(sortText, *m_table);
        if (!parsed.error.isEmpty()) {
            view.lastError = QStringLiteral("Sort \"%1\": %2").arg(sortText, parsed.error);
            return false;
        }
    }
    // The keys are tested here because the next line moves them away.
    view.sortText = parsed.keys.empty() ? QString() : sortText;
    view.sortKeys = std::move(parsed.keys);
    view.lastError.clear();
    view.rebuild(*m_table);
    return true;
}

QString Recordset::Sort() const {
    return m_view->sortText;
}

QString Recordset::lastError() const {
    return m_view->lastError;
}

// The search includes the current row, so to find the next match the caller has to move off the
// last one first. Without a match the cursor ends at Eof, or at Bof when searching backward.
// Criteria that do not parse or bind leave the cursor alone and set lastError, which tells the two
// false results apart.
bool Recordset::Find(const QString& criteria, bool backward) {
    View& view = *m_view;
    view.sync(*m_table);
    const criteria::Parsed parsed = criteria::parse(criteria);
    QString error = parsed.error;
    std::shared_ptr<const Predicate> predicate;
    if (parsed.root)
        predicate = Predicate::bind(*parsed.root, *m_table, &error);
    if (!predicate) {
        view.lastError = QStringLiteral("Find \"%1\": %2").arg(criteria, error);
        return false;
    }
    view.lastError.clear();
    std::optional<std::size_t> entry;
    if (view.at == View::At::Row)
        entry = view.cursor;
    else if (view.aliveCount > 0 && (view.at == View::At::Bof) != backward)
        entry = view.entryAt(backward ? view.aliveCount - 1 : 0);
    while (entry && *entry < view.entries()) {
        if (predicate->matches(view.rowOf(*entry))) {
            view.moveTo(*entry);
            return true;
        }
        if (backward)
            entry = view.previousAlive(*entry);
        else
            entry = view.nextAlive(*entry);
    }
    view.at = backward ? View::At::Bof : View::At::Eof;
    return false;
}

// The clone shares the table, so cell edits and deletions show in both, but it has its own cursor,
// filter and sort from here on. The argument alone decides whether it is read-only, not the
// source's flag.
std::unique_ptr<Recordset> Recordset::Clone(bool readOnly) const {
    m_view->sync(*m_table);
    std::unique_ptr<Recordset> clone(new Recordset(m_table));
    View& view = *clone->m_view;
    view = *m_view; // shares the order, counts and row index until either view changes them
    view.readOnly = readOnly;
    view.lastError.clear();
    view.moveToPosition(0);
    return clone;
}

bool Recordset::readOnly() const {
    return m_view->readOnly;
}

// Deletes the current row for every record set on the table; cursor and count then follow from the
// sync.
bool Recordset::Delete() {
    View& view = *m_view;
    view.sync(*m_table);
    if (view.readOnly) {
        view.lastError = QStringLiteral("Delete: the record set is read-only");
        return false;
    }
    if (view.at != View::At::Row) {
        view.lastError = QStringLiteral("Delete: there is no current row");
        return false;
    }
    m_table->markDeleted(view.rowOf(view.cursor));
    // The view learns of its own deletion through the log like any other, which moves the cursor
    // on: deleting the last of three rows puts it on the second.
    view.sync(*m_table);
    view.lastError.clear();
    return true;
}

} // namespace data
