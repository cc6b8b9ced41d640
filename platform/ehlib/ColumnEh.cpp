/*
 * Resolves a grid column to its field and turns the field's values into what one cell shows. The
 * grid asks through GetColCellParams, which takes the alignment and then either the check state or
 * the text for a given row. The field and the code index are caches filled on demand: the first is
 * tied to the model's field generation, the second is dropped when either list changes. Setters of
 * display properties end in Changed(), which makes the grid recompute its scroll bars and repaint.
 */
#include "ehlib/ColumnEh.h"

#include "dataset/ADODataSet.h"
#include "dataset/Field.h"
#include "ehlib/DBGridColumnsEh.h"
#include "ehlib/DBGridEh.h"
#include "vcl/Classes.h"

#include <algorithm>

namespace {

TAlignment AlignmentOf(Qt::Alignment alignment) {
    if (alignment & Qt::AlignRight)
        return taRightJustify;
    if (alignment & Qt::AlignHCenter)
        return taCenter;
    return taLeftJustify;
}

// Null counts as false. A text is true when it reads "true" in any case or parses to a number
// other than 0, so "-1" is true, while "yes" parses to 0 and is false.
bool ValueIsTrue(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString)
        return value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
               value.toString().toDouble() != 0;
    return value.toDouble() != 0;
}

} // namespace

TColumnEh::TColumnEh(TDBGridColumnsEh* collection)
    : m_collection(collection)
    , m_title(this)
    , m_pickList(std::make_unique<TStringList>())
    , m_keyList(std::make_unique<TStringList>()) {
    const auto listChanged = [this](TObject*) {
        m_keyIndexValid = false;
        Changed();
    };
    m_pickList->OnChange = listChanged;
    m_keyList->OnChange = listChanged;
}

TColumnEh::~TColumnEh() = default;

TDBGridEh* TColumnEh::Grid() const {
    return m_collection ? m_collection->Grid() : nullptr;
}

void TColumnEh::SetFieldName(const QString& value) {
    m_fieldName = value;
    // Drops the cached field: Field() looks the name up again once it sees a model generation
    // other than 0.
    m_fieldGeneration = 0;
    Changed();
}

TField* TColumnEh::Field() const {
    TDBGridEh* grid = Grid();
    TADODataSet* dataSet = grid ? grid->DataSet() : nullptr;
    if (!dataSet)
        return nullptr;
    // The cached pointer is good only for the generation it was found in; a null result is cached
    // as well, so an unknown name is searched once per generation.
    const quint64 generation = grid->Model()->FieldsGeneration();
    if (m_fieldGeneration != generation) {
        m_field = m_fieldName.isEmpty() ? nullptr : dataSet->FindField(m_fieldName);
        m_fieldGeneration = generation;
    }
    return m_field;
}

// The maximum is applied last and wins a conflict: with minimum 100 and maximum 50, a value of 70
// becomes 100 and then 50.
void TColumnEh::SetWidth(int value) {
    if (m_minWidth > 0)
        value = std::max(value, m_minWidth);
    if (m_maxWidth > 0)
        value = std::min(value, m_maxWidth);
    m_width = std::max(0, value);
    Changed();
}

void TColumnEh::SetMinWidth(int value) {
    m_minWidth = std::max(0, value);
    // Pushes the present width through the new limit; lowering the minimum later does not bring
    // back the earlier, smaller width.
    SetWidth(m_width);
}

void TColumnEh::SetMaxWidth(int value) {
    m_maxWidth = std::max(0, value);
    SetWidth(m_width);
}

TAlignment TColumnEh::Alignment() const {
    if (m_alignmentSet)
        return m_alignment;
    const TField* field = Field();
    return field ? AlignmentOf(field->Alignment()) : taLeftJustify;
}

void TColumnEh::SetAlignment(TAlignment value) {
    m_alignment = value;
    m_alignmentSet = true;
    Changed();
}

void TColumnEh::SetWordWrap(bool value) {
    m_wordWrap = value;
    Changed();
}

void TColumnEh::SetCheckboxes(bool value) {
    m_checkboxes = value;
    Changed();
}

void TColumnEh::SetVisible(bool value) {
    m_visible = value;
    Changed();
}

void TColumnEh::SetAutoFitColWidth(bool value) {
    m_autoFit = value;
    Changed();
}

int TColumnEh::Index() const {
    return m_collection ? m_collection->IndexOf(this) : -1;
}

void TColumnEh::SetIndex(int value) {
    if (m_collection)
        m_collection->Move(Index(), value);
}

TStrings* TColumnEh::PickList() const {
    return m_pickList.get();
}
TStrings* TColumnEh::KeyList() const {
    return m_keyList.get();
}

TColumnEhType TColumnEh::GetColumnType() const {
    if (m_checkboxes)
        return ctCheckboxes;
    // A key list takes precedence over a pick list, since a coded column normally fills both.
    if (m_keyList->Count() > 0)
        return ctKeyPickList;
    if (m_pickList->Count() > 0)
        return ctPickList;
    return ctCommon;
}

QString TColumnEh::CodeText(const QString& code) const {
    if (!m_keyIndexValid) {
        m_keyIndex.clear();
        // Runs backwards because insert replaces an earlier entry: for the codes A, B, A the
        // position of A is first 2 and ends as 0.
        for (int i = m_keyList->Count() - 1; i >= 0; --i)
            m_keyIndex.insert(m_keyList->Strings(i), i); // the first of equal codes wins
        m_keyIndexValid = true;
    }
    const auto found = m_keyIndex.constFind(code);
    // A code whose position lies past the end of a shorter pick list is shown as stored.
    if (found == m_keyIndex.constEnd() || *found >= m_pickList->Count())
        return code;
    return m_pickList->Strings(*found);
}

QString TColumnEh::DisplayText(qint64 row) const {
    const TField* field = Field();
    if (!field || row < 0 || row >= field->DataSet()->RecordCount())
        return {};
    if (m_keyList->Count() > 0)
        return field->IsNullAt(row) ? QString() : CodeText(field->AsStringAt(row));
    return field->DisplayTextAt(row);
}

bool TColumnEh::Checked(qint64 row) const {
    // The handler is asked before the field and the row range are checked, so it also serves
    // columns without a field.
    if (OnGetCheckState)
        return OnGetCheckState(const_cast<TColumnEh*>(this), row);
    const TField* field = Field();
    if (!field || row < 0 || row >= field->DataSet()->RecordCount())
        return false;
    return ValueIsTrue(field->ValueAt(row));
}

// Font and Background are left as they are; the caller sets those before or after.
void TColumnEh::GetColCellParams(qint64 row, TColCellParamsEh& params) const {
    params.Row = row;
    params.Alignment = Alignment();
    if (m_checkboxes) {
        params.Text.clear();
        params.Checked = Checked(row);
    } else {
        params.Text = DisplayText(row);
        params.Checked = false;
    }
}

void TColumnEh::Free() {
    // Nothing may touch a member after this call, because the column is destroyed in it.
    if (m_collection)
        m_collection->Delete(Index()); // frees this column
}

void TColumnEh::Changed() const {
    if (TDBGridEh* grid = Grid())
        grid->ColumnChanged();
}
