#include "frames/BaseListFrame_Select.h"

#include "common/qvPubUtils.h"
#include "controls/TqvComboBoxValue.h"
#include "controls/TqvfDateTimePicker.h"
#include "controls/WaitForm.h"
#include "dataset/ADODataSet.h"
#include "dataset/DataSource.h"
#include "dataset/Field.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "format/FormatDateTime.h"
#include "format/FormatFloat.h"
#include "frames/Base_ListFrame.h"
#include "recordset/Timestamp.h"
#include "rxlib/CurrencyEdit.h"
#include "stdctrls/BitBtn.h"
#include "ui_BaseListFrame_Select.h"
#include "vcl/Action.h"
#include "vcl/Button.h"
#include "vcl/Classes.h"
#include "vcl/Edit.h"
#include "vcl/Panel.h"

#include <QSet>
#include <vector>

namespace {

struct Condition {
    const char* code;
    const char* text;
};
// The first item (code 99, no text) keeps every record.
const Condition AnyCondition = {"99", ""};
const Condition StringConditions[] = {{"0", "等于"},   {"1", "不等于"}, {"2", "开头是"},
                                      {"3", "结尾是"}, {"4", "包含"},   {"5", "不包含"}};
const Condition OrderedConditions[] = {{"0", "等于"}, {"1", "不等于"}, {"6", "大于"}, {"7", "小于"}};

void AddCondition(TqvComboBoxValue& combo, const Condition& condition) {
    combo.AddItemValue(QString::fromUtf8(condition.text), QString::fromLatin1(condition.code));
}

template <class Control> Control* Child(QWidget& form, const QString& name) {
    auto* child = form.findChild<Control*>(name);
    Q_ASSERT(child);
    return child;
}

QString DateText(const QDate& date) {
    return DateToStr(data::Timestamp::fromDate(date));
}

} // namespace

TSelectForm::TSelectForm(QObject* AOwner)
    : TBaseDialogForm(AOwner)
    , ui(std::make_unique<Ui::TSelectForm>()) {
    ui->setupUi(this);
    Panel1 = ui->Panel1;
    ToolButton1 = ui->ToolButton1;
    for (int i = 0; i < MaxRows; ++i) {
        const QString n = QString::number(i + 1);
        zd[i] = Child<TqvComboBoxValue>(*this, "zd" + n);
        tj[i] = Child<TqvComboBoxValue>(*this, "tj" + n);
        Edit[i] = Child<TEdit>(*this, "Edit" + n);
        cEdit[i] = Child<TCurrencyEdit>(*this, "cEdit" + n);
        dEdit[i] = Child<TqvfDateTimePicker>(*this, "dEdit" + n);
        zd[i]->SetStyle(csDropDownList);
        tj[i]->SetStyle(csDropDownList);
        zd[i]->OnChange = [this, i](TObject*) { SetRowType(i + 1); };
    }
    BBtnOK->SetModalResult(mrOk);
    ToolButton1->OnClick = [this](TObject* Sender) { ToolButton1Click(Sender); };
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

TSelectForm::~TSelectForm() = default;

void TSelectForm::FormCreate(TObject* Sender) {
    TBaseDialogForm::FormCreate(Sender);
    PanelHead->Hide();
    RowCount = 1;
    SetHeight(150);
}

void TSelectForm::AddField(const QString& Title, const QString& FieldName, const QString& FieldType) {
    FieldTypes.append(FieldType);
    for (TqvComboBoxValue* combo : zd) {
        combo->AddItemValue(Title, FieldName);
        combo->SetItemIndex(0);
    }
}

QString TSelectForm::RowFieldType(int n) const {
    const int item = zd[n - 1]->ItemIndex();
    return item >= 0 && item < FieldTypes.size() ? FieldTypes[item] : FieldTypeString;
}

void TSelectForm::SetRowType(int n) {
    const QString type = RowFieldType(n);
    TqvComboBoxValue& conditions = *tj[n - 1];
    conditions.Clear();
    AddCondition(conditions, AnyCondition);
    if (type == FieldTypeString) {
        for (const Condition& condition : StringConditions)
            AddCondition(conditions, condition);
    } else {
        for (const Condition& condition : OrderedConditions)
            AddCondition(conditions, condition);
    }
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
    SetRowType(RowCount);
    SetHeight(Height() + 30);
    SetTop(Top() - 15);
    if (RowCount == MaxRows)
        ToolButton1->SetEnabled(false);
}

QString TSelectForm::RowValue(int n) const {
    const QString type = RowFieldType(n);
    if (type == FieldTypeNumber)
        return FloatToStr(cEdit[n - 1]->Value()); // the plain number, which converts for 大于/小于
    if (type == FieldTypeDate) {
        const TqvfDateTimePicker& picker = *dEdit[n - 1];
        return picker.Checked() ? DateText(picker.Date()) : QString();
    }
    return Edit[n - 1]->Text();
}

bool MatchCondition(QString V, QString C, const QString& Code, bool DateFlag) {
    V = V.trimmed();
    C = C.trimmed();
    if (DateFlag) {
        V.remove(u'-');
        C.remove(u'-');
    }
    bool isNumber = false;
    const int code = Code.trimmed().toInt(&isNumber);
    switch (isNumber ? code : -1) {
    case 99:
        return true;
    case 0:
        return C == V;
    case 1:
        return C != V;
    case 2: // V at the first position: the empty V is found nowhere
        return !V.isEmpty() && C.startsWith(V);
    case 3:
        return C.endsWith(V);
    case 4:
        return !V.isEmpty() && C.contains(V);
    case 5:
        return V.isEmpty() || !C.contains(V);
    case 6:
    case 7: {
        bool vOk = false;
        bool cOk = false;
        const double v = V.toDouble(&vOk);
        const double c = C.toDouble(&cOk);
        if (!vOk || !cOk)
            return false;
        return code == 6 ? c > v : c < v;
    }
    default:
        return false;
    }
}

QString PickListKeys(const TColumnEh* Column, const QString& V, const QString& Code) {
    const TStrings& texts = *Column->PickList();
    const TStrings& codes = *Column->KeyList();
    QString keys;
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

QString FieldTypeOf(const TField& field, const TColumnEh& column) {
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

// The text a record's cell compares as: numbers as plain numbers, dates in the short date format.
QString CellText(const FindField& find) {
    const TField& field = *find.field;
    if (field.IsNull())
        return QString();
    if (find.type == FieldTypeNumber)
        return FloatToStr(field.AsFloat());
    if (find.type == FieldTypeDate)
        return DateText(field.AsDateTime().date());
    return field.AsString();
}

// One row of the dialog, read once for the whole walk: the field, the comparison and the value;
// for a coded column the codes whose texts meet the comparison.
struct PreparedCondition {
    const FindField* find = nullptr;
    QString code;
    QString value;
    bool coded = false;
    QSet<QString> codes;
};

std::vector<PreparedCondition> PrepareConditions(const TSelectForm& form,
                                                 const std::vector<FindField>& fields) {
    std::vector<PreparedCondition> conditions;
    for (int n = 1; n <= form.RowCount; ++n) {
        const int item = form.zd[n - 1]->ItemIndex();
        if (item < 0 || item >= int(fields.size()))
            continue;
        PreparedCondition condition;
        condition.find = &fields[std::size_t(item)];
        condition.code = form.tj[n - 1]->Value();
        condition.coded = condition.find->column->PickList()->Count() > 0;
        if (condition.coded) {
            const QString keys =
                PickListKeys(condition.find->column, form.Edit[n - 1]->Text(), condition.code);
            const QStringList codes = keys.split(u';', Qt::SkipEmptyParts);
            condition.codes = QSet<QString>(codes.begin(), codes.end());
        } else {
            condition.value = form.RowValue(n);
        }
        conditions.push_back(std::move(condition));
    }
    return conditions;
}

bool RecordPasses(const std::vector<PreparedCondition>& conditions) {
    for (const PreparedCondition& condition : conditions) {
        const FindField& find = *condition.find;
        const bool passes = condition.coded ? condition.codes.contains(find.field->AsString())
                                            : MatchCondition(condition.value, CellText(find), condition.code,
                                                             find.type == FieldTypeDate);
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
    FilterWalk(const FilterWalk&) = delete;
    FilterWalk& operator=(const FilterWalk&) = delete;

private:
    TADODataSet& m_dataSet;
};

// Removes from the loaded rows, last first, every one that fails a condition.
void FilterRows(TADODataSet& dataSet, const TSelectForm& form, const std::vector<FindField>& fields) {
    const std::vector<PreparedCondition> conditions = PrepareConditions(form, fields);
    FilterWalk walk(dataSet);
    while (!dataSet.Bof()) {
        if (RecordPasses(conditions))
            dataSet.Prior();
        else
            dataSet.Delete();
    }
    ShowWaitForm(QStringLiteral("筛选数据成功"));
}

} // namespace

void FindInListFrame(TBaseListFrame& Frame) {
    TADODataSet* dataSet = Frame.dsData->DataSet();
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty() || Frame.DBGridEh1->Columns()->Count() == 0)
        return;
    std::unique_ptr<TSelectForm> form(TForm::Create<TSelectForm>(&Frame));
    std::vector<FindField> fields;
    const TDBGridColumnsEh& columns = *Frame.DBGridEh1->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        TColumnEh* column = columns[i];
        TField* field = dataSet->FindField(column->FieldName());
        if (!column->Visible() || column->Checkboxes() || !field)
            continue;
        fields.push_back({column, field, FieldTypeOf(*field, *column)});
        form->AddField(column->Title()->Caption(), field->FieldName(), fields.back().type);
    }
    form->SetRowType(1);
    if (form->ShowModal() != mrOk)
        return;
    FilterRows(*dataSet, *form, fields);
}

bool ListFrameFindEnabled(const TBaseListFrame& Frame) {
    return bool(Frame.acFind->OnExecute);
}

void SetListFrameFindEnabled(TBaseListFrame& Frame, bool Value) {
    if (Value == ListFrameFindEnabled(Frame))
        return;
    TAction& find = *Frame.acFind;
    if (!Value) {
        find.OnExecute = nullptr;
        find.SetEnabled(false);
        return;
    }
    find.OnExecute = [&Frame](TObject* Sender) { Frame.acFindExecute(Sender); };
    find.OnUpdate = [&Frame](TObject* Sender) { Frame.acFindUpdate(Sender); };
}

void ListFrameFindUpdate(TBaseListFrame& Frame) {
    const TADODataSet* dataSet = Frame.dsData->DataSet();
    Frame.acFind->SetEnabled(dataSet && dataSet->Active() && !dataSet->IsEmpty() &&
                             ListFrameFindEnabled(Frame));
}
