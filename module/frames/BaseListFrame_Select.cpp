/*
 * Shows a dialog of filter rows and, on OK, deletes the loaded records that fail one of them.
 * filterListRows adds each usable column to its fields vector and to the field combos in the same
 * step, so a combo's item index also indexes FieldTypes and fields; that shared order must be
 * kept. After OK the rows are read once into PreparedConditions, and filterRows walks the data set
 * from last to first, testing each record against them. Cells and entered values are brought to
 * text first, because MatchCondition works on text and turns it into numbers only for greater and
 * less.
 */
#include "frames/BaseListFrame_Select.h"

#include "base/Variants.h"
#include "common/qvPubUtils.h"
#include "controls/TqvComboBoxValue.h"
#include "controls/TqvfDateTimePicker.h"
#include "controls/WaitForm.h"
#include "dataset/ADODataSet.h"
#include "dataset/Field.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "format/FormatDateTime.h"
#include "format/FormatFloat.h"
#include "recordset/Decimal.h"
#include "recordset/Timestamp.h"
#include "rxlib/CurrencyEdit.h"
#include "stdctrls/BitBtn.h"
#include "ui_BaseListFrame_Select.h"
#include "vcl/Button.h"
#include "vcl/Classes.h"
#include "vcl/Edit.h"
#include "vcl/Panel.h"

#include <QSet>
#include <optional>
#include <vector>

namespace {

// The codes are the case labels of MatchCondition. A code added to a table without a case there
// falls to its default and fails every record. The members are plain narrow strings, so
// addCondition has to decode the text as UTF-8.
struct Condition {
    const char* code;
    const char* text;
};
// The first item (code 99, no text) keeps every record.
const Condition AnyCondition = {"99", ""};
const Condition StringConditions[] = {{"0", "等于"},   {"1", "不等于"}, {"2", "开头是"},
                                      {"3", "结尾是"}, {"4", "包含"},   {"5", "不包含"}};
// Both tables share one numbering, so a code means the same comparison for every field type. The
// first entry of each is 等于, which SetRowType relies on for its preselection.
const Condition OrderedConditions[] = {{"0", "等于"}, {"1", "不等于"}, {"6", "大于"}, {"7", "小于"}};

void addCondition(TqvComboBoxValue& combo, const Condition& condition) {
    combo.AddItemValue(QString::fromUtf8(condition.text), QString::fromLatin1(condition.code));
}

// Formats the picker's date and the cell's date alike, so equal days give equal texts for the text
// comparisons 等于 and 不等于.
QString dateText(const QDate& date) {
    return DateToStr(data::Timestamp::fromDate(date));
}

// A number's text as the filter compares it: exact decimals and integers with every digit, as
// plain decimals without trailing fraction zeros; doubles in their general form.
QString numberText(const QVariant& value) {
    switch (VarNumberType(value)) {
    case TVarNumber::Decimal:
        return value.value<data::Decimal>().toString();
    case TVarNumber::Float:
        return FloatToStr(value.toDouble());
    case TVarNumber::Integer:
    case TVarNumber::Unsigned:
        return value.toString();
    default:
        return QString();
    }
}

// Both texts as numbers: exact decimals when both are plain decimal numbers, else doubles;
// nullopt when either is no number. The comparison's sign.
std::optional<int> compareNumbers(const QString& c, const QString& v) {
    const std::optional<data::Decimal> exactC = data::Decimal::parse(c);
    const std::optional<data::Decimal> exactV = data::Decimal::parse(v);
    // Doubles cannot tell 9007199254740993 from 9007199254740992; as exact decimals the first
    // compares greater and the result is 1. One side that does not parse as a decimal sends both
    // to the double comparison.
    if (exactC && exactV)
        return *exactC < *exactV ? -1 : (*exactV < *exactC ? 1 : 0);
    bool cOk = false;
    bool vOk = false;
    const double numberC = c.toDouble(&cOk);
    const double numberV = v.toDouble(&vOk);
    if (!cOk || !vOk)
        return std::nullopt;
    return numberC < numberV ? -1 : (numberV < numberC ? 1 : 0);
}

// A null text (a Null cell, an unchecked date) reads as the empty text.
QString textOf(const QString& text) {
    // The null case matters to endsWith in MatchCondition: in Qt an empty string ends with the
    // empty string, but a null string does not. Without it Null cells and empty cells would
    // differ.
    return text.isNull() ? QStringLiteral("") : text.trimmed();
}

} // namespace

TSelectForm::TSelectForm(QObject* AOwner)
    : TBaseDialogForm(AOwner)
    , m_ui(std::make_unique<Ui::TSelectForm>()) {
    m_ui->setupUi(this);
    Panel1 = m_ui->Panel1;
    ToolButton1 = m_ui->ToolButton1;
    zd = {m_ui->zd1, m_ui->zd2, m_ui->zd3, m_ui->zd4, m_ui->zd5,
          m_ui->zd6, m_ui->zd7, m_ui->zd8, m_ui->zd9, m_ui->zd10};
    tj = {m_ui->tj1, m_ui->tj2, m_ui->tj3, m_ui->tj4, m_ui->tj5,
          m_ui->tj6, m_ui->tj7, m_ui->tj8, m_ui->tj9, m_ui->tj10};
    Edit = {m_ui->Edit1, m_ui->Edit2, m_ui->Edit3, m_ui->Edit4, m_ui->Edit5,
            m_ui->Edit6, m_ui->Edit7, m_ui->Edit8, m_ui->Edit9, m_ui->Edit10};
    cEdit = {m_ui->cEdit1, m_ui->cEdit2, m_ui->cEdit3, m_ui->cEdit4, m_ui->cEdit5,
             m_ui->cEdit6, m_ui->cEdit7, m_ui->cEdit8, m_ui->cEdit9, m_ui->cEdit10};
    dEdit = {m_ui->dEdit1, m_ui->dEdit2, m_ui->dEdit3, m_ui->dEdit4, m_ui->dEdit5,
             m_ui->dEdit6, m_ui->dEdit7, m_ui->dEdit8, m_ui->dEdit9, m_ui->dEdit10};
    for (int i = 0; i < MaxRows; ++i) {
        // The list style allows only a choice from the items, so ItemIndex and Value describe a
        // real field or comparison and not free text.
        zd[i]->SetStyle(csDropDownList);
        tj[i]->SetStyle(csDropDownList);
        // i is captured by value, so each combo keeps its own row: zd[0] calls SetRowType(1).
        zd[i]->OnChange = [this, i](TObject*) { SetRowType(i + 1); };
    }
    BBtnOK->SetModalResult(mrOk);
    ToolButton1->OnClick = [this](TObject* Sender) { ToolButton1Click(Sender); };
    // Replaces the handler the base constructor stored in OnCreate, which is why FormCreate calls
    // the base version itself. Without that call the tab order and the skin would not be set.
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

TSelectForm::~TSelectForm() = default;

void TSelectForm::FormCreate(TObject* Sender) {
    TBaseDialogForm::FormCreate(Sender);
    PanelHead->Hide();
    RowCount = 1;
    // The height for one row. ToolButton1Click adds 30 for each further row, so ten rows give 150
    // + 9 * 30 = 420.
    SetHeight(150);
}

void TSelectForm::addField(const QString& Title, const QString& FieldName, const QString& FieldType) {
    // Appended once per field while the title goes into all ten combos, so item i of any combo has
    // type FieldTypes[i].
    FieldTypes.append(FieldType);
    for (TqvComboBoxValue* combo : zd) {
        combo->AddItemValue(Title, FieldName);
        combo->SetItemIndex(0);
    }
}

QString TSelectForm::rowFieldType(int n) const {
    // ItemIndex is negative while nothing is chosen; the text type then gives the row a usable
    // editor and comparison list.
    const int item = zd[n - 1]->ItemIndex();
    return item >= 0 && item < FieldTypes.size() ? FieldTypes[item] : FieldTypeString;
}

void TSelectForm::SetRowType(int n) {
    const QString type = rowFieldType(n);
    TqvComboBoxValue& conditions = *tj[n - 1];
    // The comparisons are rebuilt on each call, so one chosen for the previous field is lost even
    // when the new field has the same type.
    conditions.Clear();
    addCondition(conditions, AnyCondition);
    if (type == FieldTypeString) {
        for (const Condition& condition : StringConditions)
            addCondition(conditions, condition);
    } else {
        for (const Condition& condition : OrderedConditions)
            addCondition(conditions, condition);
    }
    // Index 0 is the code 99 item, so index 1 is 等于 for all types. A new row therefore compares
    // for equality until the operator picks something else.
    conditions.SetItemIndex(1);
    Edit[n - 1]->SetVisible(type == FieldTypeString);
    cEdit[n - 1]->SetVisible(type == FieldTypeNumber);
    TqvfDateTimePicker& picker = *dEdit[n - 1];
    picker.SetVisible(type == FieldTypeDate);
    if (type == FieldTypeDate) {
        picker.SetShowCheckbox(true);
        picker.SetChecked(true);
        picker.SetDate(GetAccountDate());
    }
}

void TSelectForm::ToolButton1Click(TObject*) {
    if (RowCount >= MaxRows)
        return;
    ++RowCount;
    zd[RowCount - 1]->Show();
    tj[RowCount - 1]->Show();
    Edit[RowCount - 1]->Show();
    // Must follow the Show calls: Edit has just been shown whatever the field is, and SetRowType
    // hides it again when the row needs the number or date editor.
    SetRowType(RowCount);
    SetHeight(Height() + 30);
    // Moving up by half of the added height keeps the middle of the dialog where it was.
    SetTop(Top() - 15);
    if (RowCount == MaxRows)
        ToolButton1->SetEnabled(false);
}

QString TSelectForm::rowValue(int n) const {
    const QString type = rowFieldType(n);
    if (type == FieldTypeNumber) // every digit typed, none through a double
        return cEdit[n - 1]->DecimalValue().toString();
    if (type == FieldTypeDate) {
        const TqvfDateTimePicker& picker = *dEdit[n - 1];
        // The null text of an unchecked picker becomes the empty value in MatchCondition: 等于 then
        // finds the records without a date and 不等于 those with one.
        return picker.Checked() ? dateText(picker.Date()) : QString();
    }
    return Edit[n - 1]->Text();
}

bool MatchCondition(QString V, QString C, const QString& Code, bool DateFlag) {
    V = textOf(V);
    C = textOf(C);
    if (DateFlag) {
        // 2024-03-05 becomes 20240305, so a later day is a larger number. Against an entered
        // 2024-03-01 (20240301) code 6 is met and code 7 is not.
        V.remove(u'-');
        C.remove(u'-');
    }
    bool isNumber = false;
    const int code = Code.trimmed().toInt(&isNumber);
    // A code that is no number becomes -1, which reaches the default and matches nothing.
    switch (isNumber ? code : -1) {
    case 99:
        return true;
    case 0:
        return C == V;
    case 1:
        return C != V;
    case 2: // V at the first position: the empty V is found nowhere
        return !V.isEmpty() && C.startsWith(V);
    // Unlike 2 and 4 this has no guard for the empty V: every text ends with it, so all records
    // meet the condition.
    case 3:
        return C.endsWith(V);
    case 4:
        return !V.isEmpty() && C.contains(V);
    case 5:
        return V.isEmpty() || !C.contains(V);
    case 6:
    case 7: {
        // When one side is no number there is no order, and both 大于 and 小于 are false.
        const std::optional<int> order = compareNumbers(C, V);
        return order && (code == 6 ? *order > 0 : *order < 0);
    }
    default:
        return false;
    }
}

QString PickListKeys(const TColumnEh* Column, const QString& V, const QString& Code) {
    const TStrings& texts = *Column->PickList();
    const TStrings& codes = *Column->KeyList();
    QString keys;
    // Text i belongs to code i; entries beyond the shorter list have no partner and are ignored.
    // With texts open, closed and codes 1, 2, the value "op" under code 4 (contains) gives "1;".
    const int entries = std::min(texts.Count(), codes.Count());
    for (int i = 0; i < entries; ++i)
        if (MatchCondition(V, texts.Strings(i), Code, false))
            keys += codes.Strings(i) + u';';
    return keys;
}

namespace {

// One field offered by the dialog: the grid column that shows it and its type.
struct FindField {
    TColumnEh* column;
    TField* field;
    QString type;
};

QString fieldTypeOf(const TField& field, const TColumnEh& column) {
    // A column with a pick list shows texts in place of its codes, so it is searched as text even
    // when the field itself is numeric.
    if (column.PickList()->Count() > 0)
        return FieldTypeString;
    switch (field.DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftFloat:
    case ftLargeint:
    case ftBCD:
    case ftFMTBcd:
        return FieldTypeNumber;
    case ftDate:
    case ftTime:
    case ftDateTime:
        return FieldTypeDate;
    default:
        return FieldTypeString;
    }
}

// The text a record's cell compares as: numbers exactly as plain numbers, dates in the short
// date format; Null as the empty text.
QString cellText(const FindField& find) {
    const TField& field = *find.field;
    if (field.IsNull())
        return QString();
    if (find.type == FieldTypeNumber)
        return numberText(field.Value());
    if (find.type == FieldTypeDate)
        return dateText(field.AsDateTime().date());
    return field.AsString();
}

// One row of the dialog, read once for the whole walk: the field, the comparison and the value;
// for a coded column the codes whose texts meet the comparison.
struct PreparedCondition {
    // Points into the fields vector of filterListRows, which must outlive the conditions and must
    // not grow while they are in use.
    const FindField* find = nullptr;
    QString code;
    QString value;
    bool coded = false;
    QSet<QString> codes;
};

std::vector<PreparedCondition> prepareConditions(const TSelectForm& form,
                                                 const std::vector<FindField>& fields) {
    std::vector<PreparedCondition> conditions;
    for (int n = 1; n <= form.RowCount; ++n) {
        const int item = form.zd[n - 1]->ItemIndex();
        // A row without a chosen field adds no condition, so it restricts nothing.
        if (item < 0 || item >= int(fields.size()))
            continue;
        PreparedCondition condition;
        condition.find = &fields[std::size_t(item)];
        condition.code = form.tj[n - 1]->Value();
        condition.coded = condition.find->column->PickList()->Count() > 0;
        if (condition.coded) {
            // The texts are matched here, once per dialog row. Each record then needs only a set
            // lookup of its raw code. Edit holds the value because fieldTypeOf makes coded columns
            // text fields.
            const QString keys =
                PickListKeys(condition.find->column, form.Edit[n - 1]->Text(), condition.code);
            const QStringList codes = keys.split(u';', Qt::SkipEmptyParts);
            condition.codes = QSet<QString>(codes.begin(), codes.end());
        } else {
            condition.value = form.rowValue(n);
        }
        conditions.push_back(std::move(condition));
    }
    return conditions;
}

bool recordPasses(const std::vector<PreparedCondition>& conditions) {
    for (const PreparedCondition& condition : conditions) {
        const FindField& find = *condition.find;
        const bool passes = condition.coded ? condition.codes.contains(find.field->AsString())
                                            : MatchCondition(condition.value, cellText(find), condition.code,
                                                             find.type == FieldTypeDate);
        // The conditions are joined by AND, so the first failure decides. With no conditions every
        // record passes.
        if (!passes)
            return false;
    }
    return true;
}

// The data set's controls stay still and the wait notice shows while the rows are walked; both
// end on every path out.
class FilterWalk {
public:
    explicit FilterWalk(TADODataSet& dataSet)
        : m_dataSet(dataSet) {
        m_dataSet.DisableControls();
        m_dataSet.Last();
        ShowWaitForm(QStringLiteral("正在努力为您筛选数据，请稍候..."));
    }
    ~FilterWalk() {
        CloseWaitForm();
        m_dataSet.EnableControls();
    }
    // A copy would close the notice and enable the controls a second time when it is destroyed.
    FilterWalk(const FilterWalk&) = delete;
    FilterWalk& operator=(const FilterWalk&) = delete;

private:
    TADODataSet& m_dataSet;
};

// Removes from the loaded rows, last first, every one that fails a condition.
void filterRows(TADODataSet& dataSet, const TSelectForm& form, const std::vector<FindField>& fields) {
    // Read before the walk starts, so no record has to go back to the dialog's controls.
    const std::vector<PreparedCondition> conditions = prepareConditions(form, fields);
    FilterWalk walk(dataSet);
    // Only a passing record steps back. After Delete the loop tests the record the data set then
    // stands on; one that passed earlier passes again, since the conditions do not change.
    while (!dataSet.Bof()) {
        if (recordPasses(conditions))
            dataSet.Prior();
        else
            dataSet.Delete();
    }
    // walk is still alive here, so its destructor closes this notice as the function returns.
    ShowWaitForm(QStringLiteral("筛选数据成功"));
}

} // namespace

void filterListRows(TDBGridEh& grid, TADODataSet& dataSet, QObject* owner) {
    if (!dataSet.Active() || dataSet.IsEmpty() || grid.Columns()->Count() == 0)
        return;
    std::unique_ptr<TSelectForm> form(TForm::Create<TSelectForm>(owner));
    std::vector<FindField> fields;
    const TDBGridColumnsEh& columns = *grid.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        TColumnEh* column = columns[i];
        TField* field = dataSet.FindField(column->FieldName());
        if (!column->Visible() || column->Checkboxes() || !field)
            continue;
        // The push and addField must stay together: prepareConditions uses the chosen item's index
        // directly on fields.
        fields.push_back({column, field, fieldTypeOf(*field, *column)});
        form->addField(column->Title()->Caption(), field->FieldName(), fields.back().type);
    }
    // Needed after the fields are known: it fills the comparisons of row 1 and shows the editor
    // for the first field's type. Later rows get this from ToolButton1Click.
    form->SetRowType(1);
    if (form->ShowModal() != mrOk)
        return;
    filterRows(dataSet, *form, fields);
}
