/*
 * Works out a sort direction from the markers shown in the titles, sorts the data set, then moves
 * the marker to the clicked column.
 */
#include "frames/TitleSort.h"

#include "dataset/ADODataSet.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridColumnsEh.h"

void sortByTitle(TADODataSet& dataSet, TDBGridColumnsEh& columns, TColumnEh& clicked) {
    bool ascending = true;
    for (int i = 0; i < columns.Count(); ++i) {
        TColumnEh* column = columns[i];
        const TSortMarkerEh marker = column->Title()->SortMarker();
        if (marker == smNoneEh)
            continue;
        // An up marker on another column gives ascending; on the clicked one, descending.
        ascending = marker == smUpEh;
        if (column == &clicked)
            ascending = !ascending;
    }
    // Sorting comes first, so an exception here leaves the markers unchanged.
    dataSet.SetSort(clicked.FieldName() + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
    for (int i = 0; i < columns.Count(); ++i)
        columns[i]->Title()->SetSortMarker(smNoneEh);
    clicked.Title()->SetSortMarker(ascending ? smUpEh : smDownEh);
}
