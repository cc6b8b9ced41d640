#pragma once

#include <QFlags>

// Types the data grid shares with the code that handles its events.

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TGridDrawStateItem { gdSelected = 0x1, gdFocused = 0x2, gdFixed = 0x4 };
Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateItem)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridDrawState)

// A cell of the grid in grid coordinates: X counts the indicator column (when shown) and then
// the visible columns; Y counts the title row (when shown) and then the data rows on screen.
// -1 outside the grid's cells.
struct TGridCoord {
    int X = -1;
    int Y = -1;
};

// Sort marker of a column title: ascending is drawn as an upward triangle.
enum TSortMarkerEh { smNoneEh, smDownEh, smUpEh };

// What a column shows: text (plain, a pick list or a coded value shown through its key list)
// or a check box.
enum TColumnEhType { ctCommon, ctPickList, ctKeyPickList, ctCheckboxes };

enum TGridOption {
    dgEditing = 0x1,
    dgTitles = 0x2,
    dgIndicator = 0x4,
    dgColumnResize = 0x8,
    dgColLines = 0x10,
    dgRowLines = 0x20,
    dgTabs = 0x40,
    dgRowSelect = 0x80,
    dgAlwaysShowSelection = 0x100,
    dgConfirmDelete = 0x200,
    dgCancelOnExit = 0x400,
};
Q_DECLARE_FLAGS(TDBGridOptions, TGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDBGridOptions)

enum TDBGridEhOption {
    dghFixed3D = 0x1,        // titles and indicator drawn raised
    dghData3D = 0x2,         // data cells drawn raised
    dghHighlightFocus = 0x4, // the current cell drawn as selected while the grid has the focus
    dghClearSelection = 0x8,
    dghRowHighlight = 0x10, // every cell of the current row reported selected
};
Q_DECLARE_FLAGS(TDBGridEhOptions, TDBGridEhOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDBGridEhOptions)
