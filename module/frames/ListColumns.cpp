/*
 * Finds, creates, configures and frees grid columns by field name, and builds the list's own
 * columns on top of that. Each builder gets its column from gridColumn, which reuses an existing
 * one or appends a new one, and then hands a spec text to applyColumnSpec, whose Index part moves
 * the column into place. Builders and removers also shift the grid's frozen count by one per call,
 * so one removal should answer one addition.
 */
#include "frames/ListColumns.h"

#include "common/qvPubUtils.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "frames/ColumnSpec.h"
#include "vcl/Classes.h"

TColumnEh* gridColumn(TDBGridEh& grid, const QString& fieldName, bool create) {
    TDBGridColumnsEh& columns = *grid.Columns();
    for (int i = 0; i < columns.Count(); ++i)
        if (showsField(*columns[i], fieldName))
            return columns[i];
    if (!create)
        return nullptr;
    TColumnEh* column = columns.Add();
    column->SetFieldName(fieldName);
    column->Title()->SetAlignment(taCenter);
    return column;
}

bool showsField(const TColumnEh& column, const QString& fieldName) {
    return column.FieldName().compare(fieldName, Qt::CaseInsensitive) == 0;
}

// A part the text leaves out stays unset in the parsed spec, and that property of the column keeps
// its value. The column already belongs to the grid, so the count passed to the parser includes
// it.
void applyColumnSpec(TDBGridEh& grid, TColumnEh& column, const QString& spec) {
    const TColumnSpec parsed = parseColumnSpec(spec, grid.Columns()->Count());
    if (parsed.width)
        column.SetWidth(*parsed.width);
    if (parsed.title)
        column.Title()->SetCaption(*parsed.title);
    if (parsed.alignment)
        column.SetAlignment(*parsed.alignment);
    if (parsed.wordWrap)
        column.SetWordWrap(*parsed.wordWrap);
    if (parsed.checkboxes)
        column.SetCheckboxes(*parsed.checkboxes);
    if (parsed.autoWidth)
        column.SetAutoFitColWidth(*parsed.autoWidth);
    if (parsed.index)
        column.SetIndex(*parsed.index);
}

// Texts and codes pair up by position: in "未复核,复核" with "0,1", code 0 shows 未复核. Empty parts are
// kept by the split, so both texts need the same number of commas.
void setColumnCodes(TColumnEh& column, const QString& texts, const QString& codes) {
    column.PickList()->Assign(texts.split(QLatin1Char(',')));
    column.KeyList()->Assign(codes.split(QLatin1Char(',')));
}

void freeGridColumn(TDBGridEh& grid, const QString& fieldName) {
    if (TColumnEh* column = gridColumn(grid, fieldName, false))
        column->Free();
}

void changeFrozenCols(TDBGridEh& grid, int delta) {
    const int frozen = grid.FrozenCols();
    // With 0 frozen columns, delta 1 gives 1 and delta -1 changes nothing. A negative count is
    // left alone.
    if ((delta > 0 && frozen >= 0) || (delta < 0 && frozen >= 1))
        grid.SetFrozenCols(frozen + delta);
}

void addSerialColumn(TDBGridEh& grid) {
    TColumnEh& column = *gridColumn(grid, kSerialField, true);
    applyColumnSpec(grid, column, QStringLiteral("Width=30;Title=序号;Index=0"));
    // Equal minimum and maximum hold the width at 30.
    column.SetMinWidth(30);
    column.SetMaxWidth(30);
    column.SetAlignment(taCenter);
    changeFrozenCols(grid, 1);
    grid.SetOptions(grid.Options() & ~TDBGridOptions(dgIndicator));
    grid.SetTitleButtons(false);
    grid.OnTitleBtnClick = nullptr;
}

TColumnEh* addSelectColumn(TDBGridEh& grid) {
    const TColumnEh* serial = gridColumn(grid, kSerialField, false);
    TColumnEh& column = *gridColumn(grid, kSelectField, true);
    applyColumnSpec(grid, column,
                    QStringLiteral("Width=30;Title=选择;Checkbox=true;Index=") +
                        QString::number(serial ? serial->Index() + 1 : 0));
    changeFrozenCols(grid, 1);
    return &column;
}

void addVerifyColumns(TDBGridEh& grid) {
    const TColumnEh* before = gridColumn(grid, kSelectField, false);
    if (!before)
        before = gridColumn(grid, kSerialField, false);
    // The state column follows whichever marker column is found: serial at 0 and selection at 1
    // give index 2.
    const int index = before ? before->Index() + 1 : 0;
    TColumnEh& state = *gridColumn(grid, kStateField, true);
    applyColumnSpec(grid, state,
                    QStringLiteral("Width=30;Title=状态;align=center;Index=") + QString::number(index));
    setColumnCodes(state, QStringLiteral("未复核,复核,新增,修改,删除,作废"), QStringLiteral("0,1,2,3,4,5"));
    // These two specs carry no Index, unlike the state column's. The pairs hold references to the
    // field-name constants, which outlive the loop.
    const std::pair<const QString&, const char*> people[] = {{kModifierField, "Width=60;Title=修改人"},
                                                             {kVerifierField, "Width=60;Title=复核人"}};
    for (const auto& [field, spec] : people) {
        TColumnEh& column = *gridColumn(grid, field, true);
        applyColumnSpec(grid, column, QString::fromUtf8(spec));
        FillDictionary(QStringLiteral("用户列表"), column.KeyList(), column.PickList());
    }
    // Three columns come in but the frozen count grows by one only; removeVerifyColumns takes back
    // the same one.
    changeFrozenCols(grid, 1);
}

void removeVerifyColumns(TDBGridEh& grid) {
    for (const QString& field : {kStateField, kModifierField, kVerifierField})
        freeGridColumn(grid, field);
    changeFrozenCols(grid, -1);
}

void removeSpecialColumn(TDBGridEh& grid, const QString& fieldName) {
    freeGridColumn(grid, fieldName);
    changeFrozenCols(grid, -1);
}
