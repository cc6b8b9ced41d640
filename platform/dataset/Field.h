#pragma once

#include "format/FormatFloat.h"
#include "recordset/Recordset.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class TADODataSet;

// The platform's field data types, as a data set reports them for its record set's columns.
enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftWideString,
    ftLargeint,
    ftGuid,
    ftFMTBcd,
    ftWideMemo,
};

// One column of a data set, reading the data set's current row; no object per row. The same field
// reads any row of the view by position, or any storage row, without moving the cursor (for grids).
//
// Reads of the current row on an empty data set see NULL. Conversions follow the platform: NULL
// reads as 0, 0.0, false, an invalid date-time or the empty text; a text that is no number raises
// EDatabaseError from AsInteger/AsFloat; AsInteger raises for a value beyond 32 bits (AsLargeInt
// reads it); floats round half to even for AsInteger.
//
// DisplayText: NULL is empty; numbers follow DisplayFormat in the FormatFloat language (exact decimals
// never through a double while EnableBCD is on), else the general form; dates follow DisplayFormat in
// the FormatDateTime language, else the short date (date fields), the long time (time fields), or
// both (date-time fields, the time only when not midnight); booleans are "True"/"False"; long binary
// shows "(BLOB)", short binary its bytes in hexadecimal; texts as they are.
class TField {
public:
    TField(TADODataSet* DataSet, int recordsetField, int index);

    TADODataSet* DataSet() const { return m_dataSet; }
    int Index() const { return m_index; }
    int RecordsetField() const { return m_recordsetField; } // the column of the record set read
    const data::FieldDef& Def() const;

    QString FieldName() const { return Def().name; }
    TFieldType DataType() const;
    int Size() const; // texts and binaries: maximum length; BCD fields: the numeric scale
    int Precision() const { return Def().precision; }
    int NumericScale() const { return Def().scale; }
    Qt::Alignment Alignment() const; // numbers right, everything else left

    bool Visible() const { return m_visible; }
    void SetVisible(bool value);
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? FieldName() : m_displayLabel; }
    void SetDisplayLabel(const QString& value);
    QString DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& value);

    // The current row.
    bool IsNull() const;
    QVariant Value() const; // Null is QVariant::fromValue(nullptr)
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    QDateTime AsDateTime() const;
    bool AsBoolean() const;
    QString DisplayText() const;

    // A row of the view by 0-based position, without moving the cursor.
    bool IsNullAt(qint64 position) const;
    QVariant ValueAt(qint64 position) const;
    QString AsStringAt(qint64 position) const;
    QString DisplayTextAt(qint64 position) const;

    // A storage row (a bookmark), without moving the cursor.
    bool IsNullOfRow(data::Bookmark row) const;
    QVariant ValueOfRow(data::Bookmark row) const;
    QString AsStringOfRow(data::Bookmark row) const;
    QString DisplayTextOfRow(data::Bookmark row) const;
    qint64 AsLargeIntOfRow(data::Bookmark row) const;
    double AsFloatOfRow(data::Bookmark row) const;

private:
    const data::Recordset& recordset() const;
    data::Bookmark currentRow() const; // -1 when there is none
    bool decimalsAsFloat() const;
    QString numberText(data::Bookmark row, bool display) const;
    QString dateText(data::Bookmark row, bool display) const;
    [[noreturn]] void raise(const QString& message) const;
    [[noreturn]] void raiseOutOfRange() const;

    TADODataSet* m_dataSet;
    int m_recordsetField;
    int m_index;
    bool m_visible = true;
    QString m_displayLabel;
    QString m_displayFormat;
    TFloatFormat m_numberFormat; // DisplayFormat scanned once for every cell
};
