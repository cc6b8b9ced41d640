#pragma once

#include <QString>

class TColumnEh;
class TDBGridEh;

// The columns of a list's grid: found by field name, configured by column spec texts, and the
// columns the list makes itself, whose field names begin with "_" or name the verification
// fields (no data field need have them).

inline const QString kSerialField = QStringLiteral("_SerialNO");
inline const QString kSelectField = QStringLiteral("_Select");
inline const QString kStateField = QStringLiteral("state");
inline const QString kModifierField = QStringLiteral("VC_LLR");
inline const QString kVerifierField = QStringLiteral("VC_FHR");

// The first column showing fieldName (ignoring case); with create a new one is appended, its
// title centred, when there is none.
TColumnEh* gridColumn(TDBGridEh& grid, const QString& fieldName, bool create);
// The column shows fieldName, ignoring case.
bool showsField(const TColumnEh& column, const QString& fieldName);
// Applies a column spec text (ColumnSpec.h) to a column of the grid.
void applyColumnSpec(TDBGridEh& grid, TColumnEh& column, const QString& spec);
// Fills a coded column's pick list (texts shown) and key list (codes stored) from two
// comma-separated texts in the same order.
void setColumnCodes(TColumnEh& column, const QString& texts, const QString& codes);
// Frees the column showing fieldName, when there is one.
void freeGridColumn(TDBGridEh& grid, const QString& fieldName);
// One more frozen column when the count is not negative (delta 1), one less when there is at
// least one (delta -1).
void changeFrozenCols(TDBGridEh& grid, int delta);

// "_SerialNO" (序号) first, 30 pixels wide, centred, frozen; the indicator column and the title
// buttons go, so title clicks no longer sort.
void addSerialColumn(TDBGridEh& grid);
// "_Select" (选择), a check-box column right after "_SerialNO" (first without it), frozen.
TColumnEh* addSelectColumn(TDBGridEh& grid);
// "state" (状态, coded 未复核..作废) right after "_Select", else after "_SerialNO", else first,
// then "VC_LLR" (修改人) and "VC_FHR" (复核人) coded from the dictionary "用户列表"; one more
// frozen column.
void addVerifyColumns(TDBGridEh& grid);
void removeVerifyColumns(TDBGridEh& grid);
// Frees "_SerialNO" or "_Select", one frozen column less.
void removeSpecialColumn(TDBGridEh& grid, const QString& fieldName);
