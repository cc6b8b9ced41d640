#pragma once

#include <memory>
#include <vector>

class TColumnEh;
class TDBGridEh;

// The ordered columns of a data grid; the grid owns them.
class TDBGridColumnsEh {
public:
    explicit TDBGridColumnsEh(TDBGridEh* grid);
    ~TDBGridColumnsEh();
    TDBGridColumnsEh(const TDBGridColumnsEh&) = delete;
    TDBGridColumnsEh& operator=(const TDBGridColumnsEh&) = delete;

    TDBGridEh* Grid() const { return m_grid; }
    int Count() const { return static_cast<int>(m_items.size()); }
    // Out of range raises std::out_of_range.
    TColumnEh* Items(int index) const;
    TColumnEh* operator[](int index) const { return Items(index); }
    int IndexOf(const TColumnEh* column) const; // -1 when not a column of this grid

    // Appends a new column.
    TColumnEh* Add();
    // Frees the column at index (out of range: nothing).
    void Delete(int index);
    void Clear();
    // Moves a column to another position (either out of range: nothing).
    void Move(int from, int to);

private:
    void StructureChanged();

    TDBGridEh* m_grid;
    std::vector<std::unique_ptr<TColumnEh>> m_items;
};
