/*
 * Owns the grid's columns in display order and tells the grid whenever one is added, removed or
 * moved. The list is already in its new state when the grid is told, because the grid reads it
 * back at once to limit its selected index and lay out the columns.
 */
#include "ehlib/DBGridColumnsEh.h"

#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"

#include <stdexcept>

TDBGridColumnsEh::TDBGridColumnsEh(TDBGridEh* grid)
    : m_grid(grid) {}

TDBGridColumnsEh::~TDBGridColumnsEh() = default;

TColumnEh* TDBGridColumnsEh::Items(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("grid column index out of range");
    return m_items[std::size_t(index)].get();
}

int TDBGridColumnsEh::IndexOf(const TColumnEh* column) const {
    for (int i = 0; i < Count(); ++i)
        if (m_items[std::size_t(i)].get() == column)
            return i;
    return -1;
}

TColumnEh* TDBGridColumnsEh::Add() {
    m_items.push_back(std::make_unique<TColumnEh>(this));
    // The grid hears of the column while it still has its default settings; later setters report
    // themselves.
    StructureChanged();
    return m_items.back().get();
}

void TDBGridColumnsEh::Delete(int index) {
    if (index < 0 || index >= Count())
        return;
    // The column leaves the list before it is freed, so the grid never sees a half-gone column.
    std::unique_ptr<TColumnEh> gone = std::move(m_items[std::size_t(index)]);
    m_items.erase(m_items.begin() + index);
    StructureChanged();
}

void TDBGridColumnsEh::Clear() {
    std::vector<std::unique_ptr<TColumnEh>> gone;
    // The old columns stay alive in the local vector until the grid has seen the empty list.
    gone.swap(m_items);
    StructureChanged();
}

void TDBGridColumnsEh::Move(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    std::unique_ptr<TColumnEh> moving = std::move(m_items[std::size_t(from)]);
    m_items.erase(m_items.begin() + from);
    // The target is the position after the removal: moving 0 to 2 in A, B, C, D leaves B, C, D and
    // then gives B, C, A, D.
    m_items.insert(m_items.begin() + to, std::move(moving));
    StructureChanged();
}

void TDBGridColumnsEh::StructureChanged() {
    if (m_grid)
        m_grid->ColumnsChanged();
}
