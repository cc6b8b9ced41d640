#pragma once

class TADODataSet;
class TColumnEh;
class TDBGridColumnsEh;

// Sorts an open data set by a column's field after a click on its title: the clicked column
// takes the direction of the column that shows a sort marker (the opposite when that is the
// clicked one itself; ascending when none does), and alone shows the marker of its direction.
void sortByTitle(TADODataSet& dataSet, TDBGridColumnsEh& columns, TColumnEh& clicked);
