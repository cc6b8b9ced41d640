#pragma once

#include "ehlib/ColCellParamsEh.h"
#include "ehlib/ColumnTitleEh.h"
#include "ehlib/GridTypesEh.h"
#include "vcl/VclTypes.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class TDBGridColumnsEh;
class TDBGridEh;
class TField;
class TStringList;
class TStrings;

// One column of the data grid, showing the field of its name (found ignoring case) or, for a
// name that is no field, nothing of its own (its owner draws it). A coded value is shown through
// two parallel lists: the key list holds the stored codes, the pick list the texts shown for them;
// a code missing from the key list shows as stored.
class TColumnEh {
public:
    // Asked for the check box of a row in a check-box column; without it the field's value
    // decides (true, or a number other than 0).
    using TGetCheckStateEvent = std::function<bool(TColumnEh* Column, qint64 Row)>;

    explicit TColumnEh(TDBGridColumnsEh* collection);
    ~TColumnEh();
    TColumnEh(const TColumnEh&) = delete;
    TColumnEh& operator=(const TColumnEh&) = delete;

    TDBGridColumnsEh* Collection() const { return m_collection; }
    TDBGridEh* Grid() const;

    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& value);
    // The field shown; nullptr when the grid's data set is closed or has no field of that name.
    TField* Field() const;

    TColumnTitleEh* Title() { return &m_title; }
    const TColumnTitleEh* Title() const { return &m_title; }

    // Width in pixels, kept within MinWidth and MaxWidth where they are set (not 0).
    int Width() const { return m_width; }
    void SetWidth(int value);
    int MinWidth() const { return m_minWidth; }
    void SetMinWidth(int value);
    int MaxWidth() const { return m_maxWidth; }
    void SetMaxWidth(int value);

    // The alignment set, else the field's (numbers right, the rest left).
    TAlignment Alignment() const;
    void SetAlignment(TAlignment value);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool value);
    bool Checkboxes() const { return m_checkboxes; }
    void SetCheckboxes(bool value);
    bool Visible() const { return m_visible; }
    void SetVisible(bool value);
    // The column shares the room left over when the grid fits its columns to its width.
    bool AutoFitColWidth() const { return m_autoFit; }
    void SetAutoFitColWidth(bool value);

    // Position among the grid's columns; setting moves the column there (out of range: ignored).
    int Index() const;
    void SetIndex(int value);

    TStrings* PickList() const;
    TStrings* KeyList() const;

    TColumnEhType GetColumnType() const;

    // The cell of a row (0-based position in the data set's order), read without moving the
    // data set: the display text (a coded value's pick-list text) and the check-box state.
    QString DisplayText(qint64 row) const;
    bool Checked(qint64 row) const;
    // Fills text, alignment and check state of the row's cell.
    void GetColCellParams(qint64 row, TColCellParamsEh& params) const;

    TGetCheckStateEvent OnGetCheckState;

    // Removes the column from its grid and frees it.
    void Free();

private:
    friend class TColumnTitleEh;
    friend class TDBGridColumnsEh;
    void Changed() const;
    QString CodeText(const QString& code) const;

    TDBGridColumnsEh* m_collection;
    QString m_fieldName;
    TColumnTitleEh m_title;
    int m_width = 64;
    int m_minWidth = 0;
    int m_maxWidth = 0;
    TAlignment m_alignment = taLeftJustify;
    bool m_alignmentSet = false;
    bool m_wordWrap = false;
    bool m_checkboxes = false;
    bool m_visible = true;
    bool m_autoFit = false;
    std::unique_ptr<TStringList> m_pickList;
    std::unique_ptr<TStringList> m_keyList;
    // Position of each code in the key list, rebuilt after the lists change.
    mutable QHash<QString, int> m_keyIndex;
    mutable bool m_keyIndexValid = false;
    // The field found for the grid's current fields (their generation).
    mutable TField* m_field = nullptr;
    mutable quint64 m_fieldGeneration = 0;
};
