/*
 * Keeps what a column's title shows and has the owning column report changes to the grid.
 */
#include "ehlib/ColumnTitleEh.h"

#include "ehlib/ColumnEh.h"

QString TColumnTitleEh::Caption() const {
    return m_captionSet ? m_caption : m_column->FieldName();
}

void TColumnTitleEh::SetCaption(const QString& value) {
    m_caption = value;
    // An empty caption counts as set and hides the field name.
    m_captionSet = true;
    m_column->Changed();
}

void TColumnTitleEh::SetAlignment(TAlignment value) {
    m_alignment = value;
    m_column->Changed();
}

void TColumnTitleEh::SetSortMarker(TSortMarkerEh value) {
    m_sortMarker = value;
    m_column->Changed();
}
