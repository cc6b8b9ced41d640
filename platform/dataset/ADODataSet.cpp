/*
 * Puts cursor flags, fields, filter, sort, row search and change signals over a shared record set,
 * which keeps the rows and the cursor. Open applies the filter, builds the fields and then marks
 * the data set active; Close clears that mark first and then drops the fields. A cursor move notes
 * the old 0-based position, moves the record set, sets the Bof and Eof flags and ends in
 * scrolled(), which sends currentChanged and runs AfterScroll. Resets of the rows go through
 * notifyRowsReset(), which holds the signal back while controls are disabled. Errors leave through
 * raise().
 */
#include "dataset/ADODataSet.h"

#include "base/Variants.h"
#include "dataset/DatabaseError.h"
#include "dataset/Field.h"
#include "dataset/LocateIndex.h"
#include "dataset/LocateKey.h"

#include <QStringList>

namespace {

// Counts the run including its first Locate: locateColumns() sets the counter to 1 for new fields,
// so calls one and two scan and call three reaches 3.
constexpr int indexAfterRepeats = 3;

} // namespace

TADODataSet::TADODataSet(QObject* AOwner)
    : QObject(AOwner) {}

// Defaulted here rather than in the header, where TField and LocateIndex are only declared:
// destroying the unique_ptr members needs the complete types. Close() is not called, so no
// activeChanged is sent.
TADODataSet::~TADODataSet() = default;

void TADODataSet::raise(const QString& message) const {
    throw EDatabaseError(Name().isEmpty() ? message : Name() + QStringLiteral(": ") + message);
}

void TADODataSet::checkActive() const {
    if (!m_active)
        raise(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TADODataSet::SetRecordset(std::shared_ptr<data::Recordset> recordset) {
    Close();
    m_recordset = std::move(recordset);
    // The flag describes the old record set. Cleared, it makes Open leave alone a filter the new
    // one brought along, unless Filtered is on.
    m_filterApplied = false;
    if (m_recordset)
        Open();
}

void TADODataSet::SetActive(bool active) {
    if (active)
        Open();
    else
        Close();
}

void TADODataSet::Open() {
    if (m_active)
        return;
    if (!m_recordset)
        raise(QStringLiteral("Cannot open the dataset: it has no record set"));
    // Done before any fields are made: a refused filter raises here and leaves the data set
    // closed.
    if (m_filtered)
        applyFilter(m_filter);
    else if (m_filterApplied) // switched off while closed: take ours away
        applyFilter(QString());
    m_locateIndex.reset();
    m_locateRepeats = 0;
    createFields();
    // Must precede resetFlags() and the signals: while this is false RecordCount() answers 0, and
    // Eof would be set on a data set with rows.
    m_active = true;
    m_recordset->MoveFirst();
    resetFlags();
    emit activeChanged(true);
    notifyRowsReset();
    if (AfterScroll)
        AfterScroll(this);
}

void TADODataSet::Close() {
    if (!m_active)
        return;
    // Cleared first, so handlers of the two signals below see no rows and position -1. By then the
    // TField objects are gone, and pointers to them must not be used.
    m_active = false;
    m_bof = m_eof = true;
    m_locateIndex.reset();
    m_locateRepeats = 0;
    destroyFields();
    emit activeChanged(false);
    notifyRowsReset();
}

void TADODataSet::createFields() {
    const int count = m_recordset->fieldCount();
    m_fieldOfColumn.assign(std::size_t(count), nullptr);
    for (int column = 0; column < count; ++column) {
        // Hidden columns keep a nullptr slot and take no field index. With columns A, B (hidden),
        // C the fields get indexes 0 and 1, and m_fieldOfColumn holds A's field, nullptr, C's
        // field.
        if (m_recordset->field(column).hidden)
            continue;
        m_fields.push_back(std::make_unique<TField>(this, column, int(m_fields.size())));
        m_fieldList.append(m_fields.back().get());
        m_fieldOfColumn[std::size_t(column)] = m_fields.back().get();
    }
}

void TADODataSet::destroyFields() {
    m_fieldList.clear();
    m_fieldOfColumn.clear();
    m_fields.clear();
}

TField* TADODataSet::FindField(QStringView FieldName) const {
    if (!m_active)
        return nullptr;
    const int column = m_recordset->fieldIndex(FieldName);
    return column < 0 ? nullptr : m_fieldOfColumn[std::size_t(column)];
}

TField* TADODataSet::FieldByName(QStringView FieldName) const {
    TField* field = FindField(FieldName);
    if (!field)
        raise(QStringLiteral("Field '%1' not found").arg(FieldName));
    return field;
}

// ---- cursor

qint64 TADODataSet::RecordCount() const {
    return m_active ? m_recordset->RecordCount() : 0;
}

bool TADODataSet::IsEmpty() const {
    return RecordCount() == 0;
}

qint64 TADODataSet::currentPosition() const {
    if (!m_active)
        return -1;
    return m_recordset->AbsolutePosition() - 1;
}

qint64 TADODataSet::RecNo() const {
    return currentPosition() + 1;
}

data::Bookmark TADODataSet::CurrentRow() const {
    return currentPosition() < 0 ? -1 : m_recordset->Bookmark();
}

data::Bookmark TADODataSet::RowAt(qint64 position) const {
    return m_active ? m_recordset->rowAt(position) : -1;
}

void TADODataSet::resetFlags() {
    m_bof = true;
    m_eof = RecordCount() == 0;
}

void TADODataSet::moveToPosition(qint64 position) {
    m_recordset->SetAbsolutePosition(position + 1);
}

void TADODataSet::First() {
    checkActive();
    const qint64 previous = currentPosition();
    m_recordset->MoveFirst();
    resetFlags();
    scrolled(previous);
}

void TADODataSet::Last() {
    checkActive();
    const qint64 previous = currentPosition();
    m_recordset->MoveLast();
    m_eof = true;
    m_bof = RecordCount() == 0;
    scrolled(previous);
}

void TADODataSet::Next() {
    MoveBy(1);
}

void TADODataSet::Prior() {
    MoveBy(-1);
}

// The unclamped target decides the flags, the clamped one the row. With 10 rows at position 8,
// MoveBy(5) aims at 13, sets Eof, stops at 9 and returns 1; MoveBy(1) lands on 9 with Eof still
// off, and one more Next() sets it.
qint64 TADODataSet::MoveBy(qint64 Distance) {
    checkActive();
    const qint64 count = RecordCount();
    if (Distance == 0 || count == 0 || (Distance > 0 && m_eof) || (Distance < 0 && m_bof))
        return 0;
    const qint64 previous = currentPosition();
    // Without a current row a forward move starts before the first row and a backward one after
    // the last, so Next() lands on 0 and Prior() on count - 1. Both return 0, as the start is
    // clamped too.
    const qint64 from = previous < 0 ? (Distance > 0 ? -1 : count) : previous;
    qint64 target = from + Distance;
    if (Distance > 0) {
        m_bof = false;
        m_eof = target >= count;
    } else {
        m_eof = false;
        m_bof = target < 0;
    }
    target = std::clamp<qint64>(target, 0, count - 1);
    moveToPosition(target);
    scrolled(previous);
    return target - std::clamp<qint64>(from, 0, count - 1);
}

void TADODataSet::SetRecNo(qint64 value) {
    checkActive();
    if (value < 1 || value > RecordCount())
        return;
    const qint64 previous = currentPosition();
    moveToPosition(value - 1);
    // Both flags go off even on the first or last row; it takes a further Prior() or Next() to set
    // one again.
    m_bof = m_eof = false;
    scrolled(previous);
}

data::Bookmark TADODataSet::Bookmark() const {
    return CurrentRow();
}

bool TADODataSet::BookmarkValid(data::Bookmark bookmark) const {
    return m_active && bookmark >= 0 && m_recordset->positionOf(bookmark).has_value();
}

void TADODataSet::SetBookmark(data::Bookmark bookmark) {
    checkActive();
    if (!BookmarkValid(bookmark))
        raise(QStringLiteral("Record not found: the bookmark names no row of the dataset"));
    const qint64 previous = currentPosition();
    moveToPosition(*m_recordset->positionOf(bookmark));
    m_bof = m_eof = false;
    scrolled(previous);
}

// ---- filter and sort

void TADODataSet::applyFilter(const QString& criteria) {
    if (!m_recordset->SetFilter(criteria))
        raise(QStringLiteral("The filter \"%1\" is refused: %2").arg(criteria, m_recordset->lastError()));
    m_filterApplied = !criteria.isEmpty();
}

void TADODataSet::filterChanged(qint64 previousPosition) {
    resetFlags();
    notifyRowsReset();
    scrolled(previousPosition);
}

void TADODataSet::SetFilter(const QString& value) {
    if (value == m_filter)
        return;
    if (m_active && m_filtered) {
        const qint64 previous = currentPosition();
        // Applied before it is stored, so a refused text leaves the Filter property as it was.
        // While Filtered is off or the data set closed, the text is stored unchecked and a bad one
        // raises later, on Open or SetFiltered(true).
        applyFilter(value);
        m_filter = value;
        filterChanged(previous);
        return;
    }
    m_filter = value;
}

void TADODataSet::SetFiltered(bool value) {
    if (value == m_filtered)
        return;
    if (!m_active) {
        m_filtered = value;
        return;
    }
    const qint64 previous = currentPosition();
    if (value)
        applyFilter(m_filter);
    else if (m_filterApplied)
        applyFilter(QString());
    m_filtered = value;
    filterChanged(previous);
}

QString TADODataSet::Sort() const {
    return m_recordset ? m_recordset->Sort() : QString();
}

void TADODataSet::SetSort(const QString& value) {
    if (!m_recordset)
        raise(QStringLiteral("Cannot sort the dataset: it has no record set"));
    // The row is remembered by bookmark because its position changes with the order: a row that
    // goes from 5 to 2 gives rowsReset and then currentChanged(5, 2).
    const data::Bookmark current = CurrentRow();
    const qint64 previous = currentPosition();
    if (!m_recordset->SetSort(value))
        raise(QStringLiteral("The sort \"%1\" is refused: %2").arg(value, m_recordset->lastError()));
    if (!m_active)
        return;
    const auto position = current < 0 ? std::nullopt : m_recordset->positionOf(current);
    if (position) {
        moveToPosition(*position);
        m_bof = m_eof = false;
    } else {
        m_recordset->MoveFirst();
        resetFlags();
    }
    notifyRowsReset();
    scrolled(previous);
}

// ---- locate

const std::vector<data::LocateColumn>& TADODataSet::locateColumns(const QString& keyFields,
                                                                  TLocateOptions options) {
    // The text must be equal as typed: "a" after "A", or an added space, starts a new run even if
    // both resolve to the same columns.
    if (m_locateRepeats > 0 && keyFields == m_locateFields && options == m_locateOptions) {
        ++m_locateRepeats;
        return m_locateColumns;
    }
    // Filled apart from the members, so an unknown field raises with the previous Locate's columns
    // and counter intact. Blank parts are skipped: "A; ;B" gives A and B.
    std::vector<data::LocateColumn> columns;
    for (const QString& part : keyFields.split(u';')) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        const int column = m_recordset->fieldIndex(name);
        if (column < 0)
            raise(QStringLiteral("Field '%1' not found").arg(name));
        columns.emplace_back(*m_recordset, column, options.testFlag(loCaseInsensitive),
                             options.testFlag(loPartialKey));
    }
    if (columns.empty())
        raise(QStringLiteral("Locate needs at least one key field"));
    m_locateColumns = std::move(columns);
    m_locateFields = keyFields;
    m_locateOptions = options;
    m_locateRepeats = 1;
    return m_locateColumns;
}

bool TADODataSet::Locate(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options) {
    checkActive();
    const std::vector<data::LocateColumn>& columns = locateColumns(KeyFields, Options);
    const QVariantList values = VarIsArray(KeyValues) ? KeyValues.toList() : QVariantList{KeyValues};
    if (values.size() != qsizetype(columns.size()))
        raise(QStringLiteral("Locate on %1 key fields was given %2 values")
                  .arg(columns.size())
                  .arg(values.size()));
    std::vector<data::LocateKey> keys;
    keys.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        keys.emplace_back(columns[i], values[qsizetype(i)]);
        if (keys.back().impossible())
            return false;
    }
    const auto position = findPosition(columns, keys);
    if (!position)
        return false;
    const qint64 previous = currentPosition();
    moveToPosition(*position);
    m_bof = m_eof = false;
    scrolled(previous);
    return true;
}

std::optional<qint64> TADODataSet::findPosition(const std::vector<data::LocateColumn>& columns,
                                                const std::vector<data::LocateKey>& keys) {
    if (indexFor(columns))
        return m_locateIndex->firstPosition(*m_recordset, keys);
    return data::firstPositionScanned(keys, *m_recordset);
}

// A Locate scans the rows. Building the index costs about two scans, so it is built when the same
// fields are located a third time in a row (relocating a selection after a reload); it then serves
// every further Locate on them until the view gains rows or changes its filter.
bool TADODataSet::indexFor(const std::vector<data::LocateColumn>& columns) {
    for (const data::LocateColumn& column : columns)
        if (!column.hashable())
            return false;
    if (m_locateIndex && m_locateIndex->fits(*m_recordset, columns))
        return true;
    // An index that no longer fits goes. If the run of equal Locates is already three or longer, a
    // new one is built in this same call, provided the record set is indexable.
    m_locateIndex.reset();
    if (m_locateRepeats < indexAfterRepeats || !data::LocateIndex::indexable(*m_recordset))
        return false;
    m_locateIndex = std::make_unique<data::LocateIndex>(*m_recordset, columns);
    return true;
}

// ---- delete

void TADODataSet::Delete() {
    checkActive();
    if (IsEmpty())
        raise(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (m_recordset->readOnly())
        raise(QStringLiteral("Cannot delete: the record set is read-only"));
    const qint64 position = currentPosition();
    if (position < 0)
        raise(QStringLiteral("Cannot delete: there is no current record"));
    if (!ControlsDisabled())
        emit rowAboutToBeDeleted(position);
    if (!m_recordset->Delete())
        raise(QStringLiteral("Cannot delete the current record: %1").arg(m_recordset->lastError()));
    m_bof = m_eof = IsEmpty();
    if (ControlsDisabled()) {
        m_rowsChangedWhileDisabled = true;
    } else {
        emit rowDeleted(position);
        // Sent without the comparison in scrolled(): deleting position 3 of 10 gives
        // currentChanged(3, 3), which is another row.
        emit currentChanged(position, currentPosition());
    }
    if (AfterScroll)
        AfterScroll(this);
}

// ---- controls

void TADODataSet::DisableControls() {
    if (m_disableCount++ > 0)
        return;
    m_positionWhenDisabled = currentPosition();
    m_rowsChangedWhileDisabled = false;
    m_layoutChangedWhileDisabled = false;
    emit controlsDisabledChanged(true);
}

void TADODataSet::EnableControls() {
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    emit controlsDisabledChanged(false);
    // A reset covers a cursor move, so at most one of the two is sent. A cursor that moved away
    // and came back sends neither.
    if (m_rowsChangedWhileDisabled)
        emit rowsReset();
    else if (currentPosition() != m_positionWhenDisabled)
        emit currentChanged(m_positionWhenDisabled, currentPosition());
    if (m_layoutChangedWhileDisabled)
        emit layoutChanged();
    m_rowsChangedWhileDisabled = false;
    m_layoutChangedWhileDisabled = false;
}

// Runs after the move, with the position from before it. AfterScroll does not depend on the
// comparison: Next() on the last row still runs it once while setting Eof.
void TADODataSet::scrolled(qint64 previousPosition) {
    const qint64 current = currentPosition();
    if (!ControlsDisabled() && current != previousPosition)
        emit currentChanged(previousPosition, current);
    if (AfterScroll)
        AfterScroll(this);
}

void TADODataSet::notifyRowsReset() {
    if (ControlsDisabled())
        m_rowsChangedWhileDisabled = true;
    else
        emit rowsReset();
}

void TADODataSet::notifyLayout() {
    if (ControlsDisabled())
        m_layoutChangedWhileDisabled = true;
    else
        emit layoutChanged();
}

void TADODataSet::SetEnableBCD(bool value) {
    if (value == m_enableBCD)
        return;
    m_enableBCD = value;
    notifyLayout();
}

void TADODataSet::Resync() {
    if (!m_active)
        return;
    m_locateIndex.reset();
    if (IsEmpty()) {
        m_bof = m_eof = true;
    } else if (currentPosition() < 0) {
        // The view has rows but the cursor is on none: past the end it goes to the last row,
        // otherwise to the first. With a current row the flags stay as they were.
        if (m_recordset->Eof())
            m_recordset->MoveLast();
        else
            m_recordset->MoveFirst();
        m_bof = m_eof = false;
    }
    notifyRowsReset();
    if (AfterScroll)
        AfterScroll(this);
}
