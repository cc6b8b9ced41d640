#pragma once

#include "frames/Base_DlgForm.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class TADODataSet;
class TButton;
class TColumnEh;
class TDBGridEh;
class TCurrencyEdit;
class TEdit;
class TqvComboBoxValue;
class TqvfDateTimePicker;
namespace Ui {
class TSelectForm;
}

// The filter dialog of the list frames' find action: up to ten conditions field, comparison,
// value, combined by AND. Row n (1 to 10) is zd[n-1] (the field: item text a column title, item
// value the field name), tj[n-1] (the comparison: item value a condition code) and one of
// Edit[n-1], cEdit[n-1], dEdit[n-1] (the value editor for text, number and date fields).
class TSelectForm : public TBaseDialogForm {
    Q_OBJECT

public:
    static constexpr int MaxRows = 10;

    explicit TSelectForm(QObject* AOwner = nullptr);
    ~TSelectForm() override;

    void FormCreate(TObject* Sender);
    // Adds a row (at most ten).
    void ToolButton1Click(TObject* Sender);
    // Offers row n's comparisons and value editor for the type of the field chosen in zd[n-1].
    void SetRowType(int n);

    // Appends a field to every field combo: its title, its name and its type ("string", "number"
    // or "date"); each combo stands on its first field.
    void addField(const QString& Title, const QString& FieldName, const QString& FieldType);
    // The type of the field chosen in row n; "string" when none is.
    QString rowFieldType(int n) const;
    // The value row n compares with: the text, the number as a plain exact decimal (no group
    // separators, no trailing fraction zeros), or the date (empty while unchecked).
    QString rowValue(int n) const;

    TPanel* Panel1 = nullptr;
    TButton* ToolButton1 = nullptr;
    std::array<TqvComboBoxValue*, MaxRows> zd{};
    std::array<TqvComboBoxValue*, MaxRows> tj{};
    std::array<TEdit*, MaxRows> Edit{};
    std::array<TCurrencyEdit*, MaxRows> cEdit{};
    std::array<TqvfDateTimePicker*, MaxRows> dEdit{};

    // Number of rows shown, 1 to 10.
    int RowCount = 1;
    // The type of each field-combo item.
    QStringList FieldTypes;

private:
    std::unique_ptr<Ui::TSelectForm> m_ui;
};

// The types of the fields the dialog offers (FieldTypes), which choose the comparisons and editor.
inline const QString FieldTypeString = QStringLiteral("string");
inline const QString FieldTypeNumber = QStringLiteral("number");
inline const QString FieldTypeDate = QStringLiteral("date");

// Whether cell text C meets condition Code against the entered value V (both trimmed, a null text
// read as the empty one; with DateFlag the "-" of year-month-day dates are removed so that they
// compare as numbers). 大于 and 小于 compare plain decimal numbers exactly, others as doubles.
bool MatchCondition(QString V, QString C, const QString& Code, bool DateFlag);
// The codes of a coded column whose texts meet the condition, each followed by ";".
QString PickListKeys(const TColumnEh* Column, const QString& V, const QString& Code);

// The find action of a list: offers the grid's visible, non-check-box columns that show a field
// of the data set, and on OK deletes from the loaded rows every record that fails a condition.
// Nothing happens for a closed or empty data set or a grid without columns. The dialog is owned
// by owner while it is shown.
void filterListRows(TDBGridEh& grid, TADODataSet& dataSet, QObject* owner);
