#pragma once

#include "ehlib/GridTypesEh.h"
#include "vcl/VclTypes.h"

#include <QString>

class TColumnEh;

// The title of a grid column: caption, alignment and sort marker.
class TColumnTitleEh {
public:
    explicit TColumnTitleEh(TColumnEh* column)
        : m_column(column) {}

    // The caption set, else the column's field name.
    QString Caption() const;
    void SetCaption(const QString& value);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value);
    TSortMarkerEh SortMarker() const { return m_sortMarker; }
    void SetSortMarker(TSortMarkerEh value);

private:
    TColumnEh* m_column;
    QString m_caption;
    bool m_captionSet = false;
    TAlignment m_alignment = taLeftJustify;
    TSortMarkerEh m_sortMarker = smNoneEh;
};
