#include "frames/Base_ListFrame.h"

#include "base/Variants.h"
#include "common/qvPubUtils.h"
#include "dataset/ADODataSet.h"
#include "dataset/DataSource.h"
#include "dataset/Field.h"
#include "ehlib/ColCellParamsEh.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "frames/BaseListFrame_Select.h"
#include "qvYhckjx/GlobalMemory.h"
#include "recordset/Recordset.h"
#include "ui_Base_ListFrame.h"
#include "vcl/Action.h"
#include "vcl/ActionList.h"
#include "vcl/Classes.h"
#include "vcl/Clipboard.h"
#include "vcl/Form.h"
#include "vcl/ImageList.h"
#include "vcl/KeyCodes.h"
#include "vcl/MenuItem.h"
#include "vcl/PopupMenu.h"
#include "vcl/Screen.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <algorithm>
#include <optional>

namespace {

const QString kSerialField = QStringLiteral("_SerialNO");
const QString kSelectField = QStringLiteral("_Select");
const QString kStateField = QStringLiteral("state");
const QString kModifierField = QStringLiteral("VC_LLR");
const QString kVerifierField = QStringLiteral("VC_FHR");
const QString kShowCaption = QStringLiteral("显示");

// Upper case of ASCII letters only; other characters stay as they are.
QString AsciiUpper(const QString& text) {
    QString result = text;
    for (QChar& c : result)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return result;
}

// Splits as a delimited string list does: at the delimiter and at blanks (control characters
// too), a part that starts with a double quote running to the closing quote ("" is one quote).
QStringList SplitDelimited(const QString& text, QChar delimiter) {
    QStringList parts;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipBlanks = [&] {
        while (i < n && text[i] <= QLatin1Char(' '))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString part;
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        part += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                part += text[i++];
            }
        } else {
            while (i < n && text[i] > QLatin1Char(' ') && text[i] != delimiter)
                part += text[i++];
        }
        parts << part;
        skipBlanks();
        if (i < n && text[i] == delimiter) {
            ++i;
            skipBlanks();
            if (i == n)
                parts << QString(); // a trailing delimiter ends with an empty part
        }
    }
    return parts;
}

// "TRUE", "FALSE" or a number (non-zero true); nullopt for anything else.
std::optional<bool> ReadBoolean(const QString& value) {
    if (value == QLatin1String("TRUE"))
        return true;
    if (value == QLatin1String("FALSE"))
        return false;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number != 0;
}

TColor AppearanceColor(TGlobalColor which, TColor fallback) {
    const std::optional<std::uint32_t> color = ReadGlobalColor(which);
    return color ? TColor(*color & 0x00FFFFFF) : fallback;
}

bool IsBcd(const TField* field) {
    return field && (field->DataType() == ftBCD || field->DataType() == ftFMTBcd);
}

// Restores the screen cursor and the data set's controls when loading ends, also by an exception.
class TLoadScope {
public:
    explicit TLoadScope(TADODataSet* dataSet)
        : m_dataSet(dataSet && dataSet->Active() ? dataSet : nullptr)
        , m_cursor(Screen->Cursor()) {
        if (m_dataSet)
            m_dataSet->DisableControls();
        Screen->SetCursor(crHourGlass);
    }
    ~TLoadScope() {
        if (m_dataSet)
            m_dataSet->EnableControls();
        Screen->SetCursor(m_cursor);
    }
    TLoadScope(const TLoadScope&) = delete;
    TLoadScope& operator=(const TLoadScope&) = delete;

private:
    QPointer<TADODataSet> m_dataSet;
    TCursor m_cursor;
};

} // namespace

struct TBaseListFrame::TitleBtnHandler {
    TBaseListFrame* frame;
    void operator()(TObject* Sender, int ACol, TColumnEh* Column) const {
        frame->DBGridEh1TitleBtnClick(Sender, ACol, Column);
    }
};

struct TBaseListFrame::TitleClickHandler {
    TBaseListFrame* frame;
    void operator()(TObject* Sender, int ACol, TColumnEh* Column) const {
        frame->DBGridEh1TitleClick(Sender, ACol, Column);
    }
};

struct TBaseListFrame::MouseDownHandler {
    TBaseListFrame* frame;
    void operator()(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) const {
        frame->DBGridEh1MouseDown(Sender, Button, Shift, X, Y);
    }
};

struct TBaseListFrame::PopupHandler {
    TBaseListFrame* frame;
    void operator()(TObject* Sender) const { frame->PopupMenu1Popup(Sender); }
};

// ---- creation ---------------------------------------------------------------------------------

TBaseListFrame::TBaseListFrame(QObject* AOwner)
    : TFrame(AOwner)
    , ui(std::make_unique<Ui::TBaseListFrame>())
    , CellParams(std::make_unique<TColCellParamsEh>()) {
    ui->setupUi(this);
    DBGridEh1 = ui->DBGridEh1;
    Font()->SetName(QStringLiteral("宋体"));
    Font()->SetHeight(-13);
    Font()->SetCharset(134); // GB2312
    // The frame takes the focus for its grid.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(DBGridEh1);

    dsData = new TDataSource(this);
    dsData->setObjectName(QStringLiteral("dsData"));
    CreateImages();
    CreateActions();
    CreateMenu();
    SetFindEnabled(true);

    DBGridEh1->SetDataSource(dsData);
    DBGridEh1->SetOptions(TDBGridOptions(dgTitles) | dgIndicator | dgColumnResize | dgColLines | dgRowLines |
                          dgTabs | dgConfirmDelete | dgCancelOnExit);
    DBGridEh1->SetOptionsEh(TDBGridEhOptions(dghFixed3D) | dghHighlightFocus | dghClearSelection |
                            dghRowHighlight);
    DBGridEh1->SetPopupMenu(PopupMenu1);
    DBGridEh1->OnDblClick = [this](TObject* Sender) { GridListDblClick(Sender); };
    DBGridEh1->OnDrawColumnCell = [this](TObject* Sender, const QRect& Rect, int DataCol, TColumnEh* Column,
                                         TGridDrawState State, qint64 Row) {
        DBGridEh1DrawColumnCell(Sender, Rect, DataCol, Column, State, Row);
    };
    DBGridEh1->OnGetCellParams = [this](TObject* Sender, TColumnEh* Column, TFont* AFont, TColor& Background,
                                        TGridDrawState State, qint64 Row) {
        DBGridEh1GetCellParams(Sender, Column, AFont, Background, State, Row);
    };
    DBGridEh1->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) {
        DBGridEh1KeyDown(Sender, Key, Shift);
    };

    LookFields.clear();
    AnchorRecNo = -1;
    SavedOnPopup = nullptr;
    m_verifyEnabled = false;
    m_verifyModes = {vmUnVerify};
    for (int i = 0; i < ActionList1->ActionCount(); ++i) {
        TAction* action = ActionList1->Actions(i);
        if (action->Hint().isEmpty())
            action->SetHint(action->Caption());
    }
}

TBaseListFrame::~TBaseListFrame() {
    // The grid goes with the frame's widgets; it must not call back into a half-destroyed frame.
    DBGridEh1->OnDblClick = nullptr;
    DBGridEh1->OnDrawColumnCell = nullptr;
    DBGridEh1->OnGetCellParams = nullptr;
    DBGridEh1->OnKeyDown = nullptr;
    DBGridEh1->OnTitleClick = nullptr;
    DBGridEh1->OnTitleBtnClick = nullptr;
    DBGridEh1->OnMouseDown = nullptr;
    DBGridEh1->SetDataSource(nullptr);
    DBGridEh1->SetPopupMenu(nullptr);
}

void TBaseListFrame::CreateImages() {
    ImageList = new TImageList(this);
    ImageList->setObjectName(QStringLiteral("ImageList"));
    ImageList->SetWidth(36);
    ImageList->SetHeight(34);
    // Pictures for the image indexes the actions and the owners' tool bars use.
    QStyle* style = QApplication::style();
    const std::pair<int, QStyle::StandardPixmap> pictures[] = {
        {0, QStyle::SP_TrashIcon},
        {1, QStyle::SP_DialogApplyButton},
        {2, QStyle::SP_DialogCancelButton},
        {3, QStyle::SP_DialogCloseButton},
        {8, QStyle::SP_FileDialogDetailedView},
        {9, QStyle::SP_DialogSaveButton},
        {15, QStyle::SP_FileIcon},
        {17, QStyle::SP_FileDialogContentsView},
        {19, QStyle::SP_DriveFDIcon},
        {20, QStyle::SP_BrowserReload},
    };
    for (const auto& [index, pixmap] : pictures)
        ImageList->SetIcon(index, style->standardIcon(pixmap));
}

TAction* TBaseListFrame::MakeAction(const char* name, const QString& caption, int image, TShortCut shortCut) {
    auto* action = new TAction(ActionList1);
    action->SetName(QString::fromLatin1(name));
    action->SetCaption(caption);
    action->SetImageIndex(image);
    action->SetShortCut(shortCut);
    return action;
}

void TBaseListFrame::CreateActions() {
    ActionList1 = new TActionList(this);
    ActionList1->SetName(QStringLiteral("ActionList1"));
    ActionList1->SetImages(ImageList);
    acAdd = MakeAction("acAdd", QStringLiteral("新建"), 15, ShortCut(VK_INSERT, {}));
    acOpen = MakeAction("acOpen", QStringLiteral("查看"), 17, ShortCut(VK_RETURN, {}));
    acEdit = MakeAction("acEdit", QStringLiteral("编辑"), 8, scNone);
    acDel = MakeAction("acDel", QStringLiteral("删除"), 0, ShortCut(VK_DELETE, {}));
    acUndo = MakeAction("acUndo", QStringLiteral("撤销"), 0, scNone);
    acVerify = MakeAction("acVerify", QStringLiteral("复核"), 1, scNone);
    acUnVerify = MakeAction("acUnVerify", QStringLiteral("取消复核"), 2, scNone);
    acRefresh = MakeAction("acRefresh", QStringLiteral("刷新"), 20, ShortCut(VK_F1 + 4, {}));
    acFind = MakeAction("acFind", QStringLiteral("查找"), 17, ShortCut('F', ssCtrl));
    acClose = MakeAction("acClose", QStringLiteral("关闭"), 3, scNone);
    acOpen->SetVisible(false);
    for (TAction* action : {acUndo, acVerify, acUnVerify}) {
        action->SetVisible(false);
        action->SetEnabled(false);
    }

    acAdd->OnExecute = [this](TObject* Sender) { acAddExecute(Sender); };
    acOpen->OnExecute = [this](TObject* Sender) { acOpenExecute(Sender); };
    acEdit->OnExecute = [this](TObject* Sender) { acEditExecute(Sender); };
    acDel->OnExecute = [this](TObject* Sender) { acDelExecute(Sender); };
    acUndo->OnExecute = [this](TObject* Sender) { acUndoExecute(Sender); };
    acVerify->OnExecute = [this](TObject* Sender) { acVerifyExecute(Sender); };
    acUnVerify->OnExecute = [this](TObject* Sender) { acUnVerifyExecute(Sender); };
    acRefresh->OnExecute = [this](TObject* Sender) { acRefreshExecute(Sender); };
    acClose->OnExecute = [this](TObject* Sender) { acCloseExecute(Sender); };
    for (TAction* action : {acOpen, acEdit, acDel})
        action->OnUpdate = [this](TObject* Sender) { acSelectUpdate(Sender); };
}

TMenuItem* TBaseListFrame::MakeMenuItem(const char* name, TAction* action, const QString& caption) {
    auto* item = new TMenuItem(this);
    item->SetName(QString::fromLatin1(name));
    if (action)
        item->SetAction(action);
    if (!caption.isEmpty())
        item->SetCaption(caption);
    PopupMenu1->Items()->Add(item);
    return item;
}

void TBaseListFrame::CreateMenu() {
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName(QStringLiteral("PopupMenu1"));
    PopupMenu1->SetImages(ImageList);
    const QString line = QStringLiteral("-");
    NacOpen = MakeMenuItem("NacOpen", acOpen);
    NacOpen->SetDefault(true);
    NacVerify = MakeMenuItem("NacVerify", acVerify);
    Nac_Sep1 = MakeMenuItem("Nac_Sep1", nullptr, line);
    Nac_Sep1->SetVisible(false);
    NacAdd = MakeMenuItem("NacAdd", acAdd);
    NacEdit = MakeMenuItem("NacEdit", acEdit);
    NacEdit->SetShortCut(ShortCut(VK_F1 + 1, {}));
    NacDel = MakeMenuItem("NacDel", acDel);
    NacUndo = MakeMenuItem("NacUndo", acUndo, QStringLiteral("撤回"));
    Nac_SepCheck = MakeMenuItem("Nac_SepCheck", nullptr, line);
    NacUnVerify = MakeMenuItem("NacUnVerify", acUnVerify);
    Nac_Sep2 = MakeMenuItem("Nac_Sep2", nullptr, line);
    NacRefresh = MakeMenuItem("NacRefresh", acRefresh);
    NacFind = MakeMenuItem("NacFind", acFind);
}

void TBaseListFrame::SetOnOpenNode(TEditNodeEvent value) {
    m_onOpenNode = std::move(value);
    if (!m_onOpenNode)
        return;
    acOpen->SetVisible(true);
    Nac_Sep1->SetVisible(true);
    NacOpen->SetDefault(true);
}

// ---- helpers ----------------------------------------------------------------------------------

TADODataSet* TBaseListFrame::DataSet() const {
    return dsData->DataSet();
}

bool TBaseListFrame::HasRows() const {
    TADODataSet* dataSet = DataSet();
    return dataSet && dataSet->Active() && !dataSet->IsEmpty();
}

void TBaseListFrame::ChangeFrozenCols(int delta) {
    const int frozen = DBGridEh1->FrozenCols();
    if (delta > 0 && frozen >= 0)
        DBGridEh1->SetFrozenCols(frozen + delta);
    else if (delta < 0 && frozen >= 1)
        DBGridEh1->SetFrozenCols(frozen + delta);
}

void TBaseListFrame::FreeColumn(const QString& FieldName) {
    if (TColumnEh* column = GetColumn(FieldName, false))
        column->Free();
}

// ---- columns ----------------------------------------------------------------------------------

TColumnEh* TBaseListFrame::GetColumn(const QString& FieldName, bool Create) {
    TDBGridColumnsEh* columns = DBGridEh1->Columns();
    for (int i = 0; i < columns->Count(); ++i)
        if (columns->Items(i)->FieldName().compare(FieldName, Qt::CaseInsensitive) == 0)
            return columns->Items(i);
    if (!Create)
        return nullptr;
    TColumnEh* column = columns->Add();
    column->SetFieldName(FieldName);
    column->Title()->SetAlignment(taCenter);
    return column;
}

void TBaseListFrame::SetColumnSpec(TColumnEh* Column, const QString& Spec) {
    if (!Column || Spec.isEmpty())
        return;
    const QString text = AsciiUpper(Spec);
    const QChar delimiter = text.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
    for (const QString& item : SplitDelimited(text, delimiter)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = item.left(equals);
        const QString value = item.mid(equals + 1).trimmed();
        if (value.isEmpty())
            continue;
        if (key == QLatin1String("WIDTH")) {
            bool ok = false;
            const int width = value.toInt(&ok);
            if (ok)
                Column->SetWidth(width);
        } else if (key == QLatin1String("TITLE")) {
            Column->Title()->SetCaption(value);
        } else if (key == QLatin1String("ALIGNMENT") || key == QLatin1String("ALIGN")) {
            if (value.contains(QLatin1String("LEFT")))
                Column->SetAlignment(taLeftJustify);
            else if (value.contains(QLatin1String("RIGHT")))
                Column->SetAlignment(taRightJustify);
            else if (value.contains(QLatin1String("CENTER")))
                Column->SetAlignment(taCenter);
        } else if (key == QLatin1String("WORDWRAP")) {
            if (const std::optional<bool> on = ReadBoolean(value))
                Column->SetWordWrap(*on);
        } else if (key == QLatin1String("CHECKBOX") || key == QLatin1String("CHECKBOXS")) {
            if (const std::optional<bool> on = ReadBoolean(value))
                Column->SetCheckboxes(*on);
        } else if (key == QLatin1String("AUTOWIDTH")) {
            if (const std::optional<bool> on = ReadBoolean(value))
                Column->SetAutoFitColWidth(*on);
        } else if (key == QLatin1String("INDEX")) {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (ok && index >= 0 && index < DBGridEh1->Columns()->Count())
                Column->SetIndex(index);
        }
    }
}

void TBaseListFrame::SetColumnCodes(TColumnEh* Column, const QString& Texts, const QString& Codes) {
    if (!Column)
        return;
    Column->PickList()->Assign(Texts.split(QLatin1Char(',')));
    Column->KeyList()->Assign(Codes.split(QLatin1Char(',')));
}

// ---- properties -------------------------------------------------------------------------------

void TBaseListFrame::SetSortEnabled(bool value) {
    if (value == m_sortEnabled)
        return;
    m_sortEnabled = value;
    DBGridEh1->SetTitleButtons(value);
    if (value)
        DBGridEh1->OnTitleBtnClick = TitleBtnHandler{this};
    else
        DBGridEh1->OnTitleBtnClick = nullptr;
}

void TBaseListFrame::SetbShowSerialNO(bool value) {
    if (value == m_showSerialNO)
        return;
    m_showSerialNO = value;
    AnchorRecNo = -1;
    if (value) {
        TColumnEh* column = GetColumn(kSerialField, true);
        SetColumnSpec(column, QStringLiteral("Width=30;Title=序号;Index=0"));
        column->SetMinWidth(30);
        column->SetMaxWidth(30);
        column->SetAlignment(taCenter);
        ChangeFrozenCols(1);
        DBGridEh1->SetOptions(DBGridEh1->Options() & ~TDBGridOptions(dgIndicator));
        DBGridEh1->SetTitleButtons(false);
        DBGridEh1->OnTitleBtnClick = nullptr;
    } else {
        FreeColumn(kSerialField);
        ChangeFrozenCols(-1);
    }
}

void TBaseListFrame::SetLookField(const QString& value) {
    if (value == m_lookField)
        return;
    QString text = value.trimmed();
    if (text.isEmpty()) {
        m_lookField.clear();
        return;
    }
    text.replace(QLatin1Char(','), QLatin1Char(';')).replace(QLatin1Char('|'), QLatin1Char(';'));
    if (text.startsWith(QLatin1Char(';')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    LookFields = SplitDelimited(text, QLatin1Char(';'));
    m_lookField = LookFields.join(QLatin1Char(';'));
}

void TBaseListFrame::SetMultiSelect(bool value) {
    if (value == MultiSelect())
        return;
    AnchorRecNo = -1;
    if (value) {
        Selects = std::make_unique<TVariantList>();
        const TColumnEh* serial = GetColumn(kSerialField, false);
        TColumnEh* column = GetColumn(kSelectField, true);
        SetColumnSpec(column, QStringLiteral("Width=30;Title=选择;Checkbox=true;Index=") +
                                  QString::number(serial ? serial->Index() + 1 : 0));
        column->OnGetCheckState = [this](TColumnEh*, qint64 Row) { return RowSelected(Row); };
        DBGridEh1->OnTitleClick = TitleClickHandler{this};
        DBGridEh1->OnMouseDown = MouseDownHandler{this};
        ChangeFrozenCols(1);
        if (const QVariant id = GetCurrentID(); !VarIsClear(id))
            Selects->Add(id);
    } else {
        Selects.reset();
        if (const TitleClickHandler* own = DBGridEh1->OnTitleClick.target<TitleClickHandler>();
            own && own->frame == this)
            DBGridEh1->OnTitleClick = nullptr;
        if (const MouseDownHandler* own = DBGridEh1->OnMouseDown.target<MouseDownHandler>();
            own && own->frame == this)
            DBGridEh1->OnMouseDown = nullptr;
        FreeColumn(kSelectField);
        ChangeFrozenCols(-1);
    }
    DBGridEh1->Invalidate();
}

void TBaseListFrame::SetVerifyEnabled(bool value) {
    value = value && !m_verifyModes.Empty();
    if (value == m_verifyEnabled)
        return;
    m_verifyEnabled = value;
    if (value) {
        int index = 0;
        if (const TColumnEh* select = MultiSelect() ? GetColumn(kSelectField, false) : nullptr)
            index = select->Index() + 1;
        else if (const TColumnEh* serial = m_showSerialNO ? GetColumn(kSerialField, false) : nullptr)
            index = serial->Index() + 1;
        TColumnEh* state = GetColumn(kStateField, true);
        SetColumnSpec(state,
                      QStringLiteral("Width=30;Title=状态;align=center;Index=") + QString::number(index));
        SetColumnCodes(state, QStringLiteral("未复核,复核,新增,修改,删除,作废"),
                       QStringLiteral("0,1,2,3,4,5"));
        TColumnEh* modifier = GetColumn(kModifierField, true);
        SetColumnSpec(modifier, QStringLiteral("Width=60;Title=修改人"));
        FillDictionary(QStringLiteral("用户列表"), modifier->KeyList(), modifier->PickList());
        TColumnEh* verifier = GetColumn(kVerifierField, true);
        SetColumnSpec(verifier, QStringLiteral("Width=60;Title=复核人"));
        FillDictionary(QStringLiteral("用户列表"), verifier->KeyList(), verifier->PickList());
        ChangeFrozenCols(1);
    } else {
        FreeColumn(kStateField);
        FreeColumn(kModifierField);
        FreeColumn(kVerifierField);
        ChangeFrozenCols(-1);
    }
    acVerify->SetVisible(value);
    acUndo->SetVisible(value && m_verifyModes.Contains(vmUndo));
    acUnVerify->SetVisible(value && m_verifyModes.Contains(vmUnVerify));
}

void TBaseListFrame::SetVerifyModes(TVerifyModes value) {
    if (!m_verifyEnabled || value == m_verifyModes)
        return;
    m_verifyModes = value;
    if (value.Empty()) {
        SetVerifyEnabled(false);
        return;
    }
    acUndo->SetVisible(value.Contains(vmUndo));
    acUnVerify->SetVisible(value.Contains(vmUnVerify));
}

void TBaseListFrame::SetColVisibility(bool value) {
    if (value == m_colVisibility)
        return;
    m_colVisibility = value;
    TPopupMenu* menu = DBGridEh1->PopupMenu();
    if (!menu)
        return;
    if (value) {
        if (const PopupHandler* own = menu->OnPopup.target<PopupHandler>(); !own || own->frame != this) {
            SavedOnPopup = menu->OnPopup;
            menu->OnPopup = PopupHandler{this};
        }
        return;
    }
    menu->OnPopup = SavedOnPopup;
    SavedOnPopup = nullptr;
    if (TMenuItem* show = menu->Items()->Find(kShowCaption)) {
        show->SetVisible(false);
        const int index = show->MenuIndex();
        if (index > 0 && menu->Items()->Items(index - 1)->IsLine())
            menu->Items()->Items(index - 1)->SetVisible(false);
    }
}

// ---- node identities --------------------------------------------------------------------------

bool TBaseListFrame::ComputeKeyFromRecordset() const {
    TADODataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active() || !dataSet->Recordset())
        return false;
    const data::Recordset& recordset = *dataSet->Recordset();
    const auto wideDecimal = [&](const TField* field) {
        return IsBcd(field) && recordset.field(field->RecordsetField()).scale > 4;
    };
    if (m_lookField.isEmpty())
        return dataSet->FieldCount() > 0 && wideDecimal(dataSet->Fields().first());
    for (const QString& name : LookFields) {
        const int index = recordset.fieldIndex(name);
        if (index >= 0 && recordset.field(index).hidden)
            return true;
        if (wideDecimal(dataSet->FindField(name)))
            return true;
    }
    return false;
}

bool TBaseListFrame::KeyFieldsPresent() const {
    TADODataSet* dataSet = DataSet();
    if (m_lookField.isEmpty() || LookFields.isEmpty() || !dataSet || !dataSet->Active())
        return false;
    for (const QString& name : LookFields)
        if (dataSet->Recordset()->fieldIndex(name) < 0)
            return false;
    return true;
}

std::vector<TBaseListFrame::KeyColumn> TBaseListFrame::KeyColumns() const {
    std::vector<KeyColumn> columns;
    TADODataSet* dataSet = DataSet();
    for (const QString& name : LookFields) {
        KeyColumn column;
        column.field = KeyFromRecordset ? nullptr : dataSet->FindField(name);
        if (!column.field)
            column.recordsetField = dataSet->Recordset()->fieldIndex(name);
        columns.push_back(column);
    }
    return columns;
}

QVariant TBaseListFrame::ReadKeyValue(const std::vector<KeyColumn>& columns,
                                      const std::function<QVariant(const KeyColumn&)>& read) const {
    if (columns.size() == 1)
        return read(columns.front());
    QVariantList values;
    values.reserve(qsizetype(columns.size()));
    for (const KeyColumn& column : columns)
        values << read(column);
    return values;
}

QVariant TBaseListFrame::KeyOfRow(qint64 bookmark, const std::vector<KeyColumn>& columns) const {
    const data::Recordset& recordset = *DataSet()->Recordset();
    return ReadKeyValue(columns, [&](const KeyColumn& column) {
        return column.field ? column.field->ValueOfRow(bookmark)
                            : recordset.valueAt(bookmark, column.recordsetField);
    });
}

QVariant TBaseListFrame::KeyAtPosition(qint64 position) const {
    TADODataSet* dataSet = DataSet();
    if (!KeyFieldsPresent() || position < 0 || position >= dataSet->RecordCount())
        return Null();
    return KeyOfRow(dataSet->RowAt(position), KeyColumns());
}

QVariant TBaseListFrame::CurrentIDFromClone() {
    TADODataSet* dataSet = DataSet();
    const std::shared_ptr<data::Recordset>& recordset = dataSet->Recordset();
    // The clone is kept while it shows the same rows in the same order.
    if (!m_keyClone || m_keyCloneSource.lock() != recordset || m_keyClone->Filter() != recordset->Filter() ||
        m_keyClone->Sort() != recordset->Sort() || m_keyClone->RecordCount() != recordset->RecordCount()) {
        m_keyClone = std::shared_ptr<data::Recordset>(recordset->Clone(true));
        m_keyCloneSource = recordset;
    }
    m_keyClone->SetAbsolutePosition(dataSet->RecNo());
    const data::Recordset& clone = *m_keyClone;
    return ReadKeyValue(KeyColumns(), [&](const KeyColumn& column) {
        return column.field ? column.field->Value() : clone.Fields(column.recordsetField);
    });
}

QVariant TBaseListFrame::GetCurrentID() {
    if (!HasRows() || !KeyFieldsPresent())
        return Null();
    if (KeyFromRecordset)
        return CurrentIDFromClone();
    const data::Recordset& recordset = *DataSet()->Recordset();
    const data::Bookmark row = DataSet()->CurrentRow();
    return ReadKeyValue(KeyColumns(), [&](const KeyColumn& column) {
        return column.field ? column.field->Value() : recordset.valueAt(row, column.recordsetField);
    });
}

bool TBaseListFrame::CanSelect(const QVariant& NodeID) {
    bool can = true;
    if (OnCanSelect)
        OnCanSelect(NodeID, can);
    return can;
}

// ---- loading ----------------------------------------------------------------------------------

void TBaseListFrame::RefreshData() {
    RefreshData(Null());
}

void TBaseListFrame::RefreshData(const QVariant& NodeID) {
    if (!OnRefresh)
        return;
    TADODataSet* dataSet = DataSet();
    const TLoadScope scope(dataSet);
    QVariant id = NodeID;
    qint64 fallback = -1;
    if (VarIsClear(id))
        id = GetCurrentID();
    else
        fallback = dataSet && dataSet->Active() ? dataSet->RecNo() : -1;

    if (m_sortEnabled && dataSet) {
        const QString sort = dataSet->Active() ? dataSet->Sort() : QString();
        OnRefresh(dataSet);
        if (dataSet && dataSet->Active() && !sort.isEmpty())
            dataSet->SetSort(sort);
    } else {
        OnRefresh(dataSet);
    }
    dsData->SetDataSet(dataSet);

    const bool active = dataSet && dataSet->Active();
    KeyFromRecordset = active && ComputeKeyFromRecordset();
    PruneSelection();
    if (!active)
        return;
    if (m_lookField.isEmpty()) {
        if (dataSet->FieldCount() > 0)
            SetLookField(dataSet->Fields().first()->FieldName());
    } else if (!VarIsClear(id) && !dataSet->IsEmpty() && KeyFieldsPresent()) {
        if (!dataSet->Locate(m_lookField, id, loCaseInsensitive) && fallback > 0)
            dataSet->SetRecNo(std::min(fallback, dataSet->RecordCount()));
    }
}

// ---- multi-selection --------------------------------------------------------------------------

bool TBaseListFrame::RowSelected(qint64 position) const {
    if (!Selects || Selects->Count() == 0)
        return false;
    const QVariant id = KeyAtPosition(position);
    return !VarIsClear(id) && Selects->IndexOf(id) >= 0;
}

void TBaseListFrame::ToggleCurrent() {
    const QVariant id = GetCurrentID();
    if (VarIsClear(id) || !CanSelect(id))
        return;
    if (const int index = Selects->IndexOf(id); index >= 0)
        Selects->Delete(index);
    else
        Selects->Add(id);
}

// Adds the allowed nodes of a span of rows to an empty selection; a row's identity names one row,
// so each is added once without looking it up first.
void TBaseListFrame::SelectRange(qint64 fromRecNo, qint64 toRecNo) {
    TADODataSet* dataSet = DataSet();
    if (!KeyFieldsPresent())
        return;
    // A read-only clone with the same filter and sort: the visible data set does not move.
    const std::unique_ptr<data::Recordset> walker = dataSet->Recordset()->Clone(true);
    const qint64 first = std::max<qint64>(1, std::min(fromRecNo, toRecNo));
    const qint64 last = std::min<qint64>(walker->RecordCount(), std::max(fromRecNo, toRecNo));
    const std::vector<KeyColumn> columns = KeyColumns();
    if (last >= first)
        Selects->Reserve(Selects->Count() + int(last - first + 1));
    for (qint64 recNo = first; recNo <= last; ++recNo) {
        const data::Bookmark row = walker->rowAt(recNo - 1);
        const QVariant id = KeyOfRow(row, columns);
        if (CanSelect(id))
            Selects->Add(id);
    }
}

void TBaseListFrame::PruneSelection() {
    if (!Selects)
        return;
    TADODataSet* dataSet = DataSet();
    if (!KeyFieldsPresent()) {
        Selects->Clear();
        return;
    }
    // Located in a data set of its own over a read-only clone, so the visible row stays.
    const auto clone = std::shared_ptr<data::Recordset>(dataSet->Recordset()->Clone(true));
    TADODataSet walker;
    walker.SetRecordset(clone);
    std::vector<QVariant> kept;
    for (int i = Selects->Count() - 1; i >= 0; --i) {
        const QVariant& id = Selects->Items(i);
        if (walker.Locate(m_lookField, id, loCaseInsensitive) && CanSelect(id))
            kept.push_back(id);
    }
    if (int(kept.size()) == Selects->Count())
        return;
    Selects->Clear();
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        Selects->Add(*it);
}

void TBaseListFrame::DBGridEh1MouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!Selects || !HasRows())
        return;
    const TGridCoord coord = DBGridEh1->MouseCoord(X, Y);
    if (coord.X < DBGridEh1->IndicatorOffset() || coord.Y < DBGridEh1->TitleOffset())
        return;
    const TColumnEh* column = DBGridEh1->ColumnAt(X);
    const bool onSelectColumn = column && column->FieldName() == kSelectField;
    const qint64 recNo = DataSet()->RecNo();
    const bool ctrlOnly = (Shift & ssCtrl) && !(Shift & (TShiftState(ssShift) | ssAlt));
    if (onSelectColumn || (Button == mbLeft && ctrlOnly)) {
        if (!onSelectColumn)
            AnchorRecNo = recNo;
        ToggleCurrent();
    } else if (Button == mbLeft && (Shift & ssShift)) {
        if (AnchorRecNo == -1) {
            AnchorRecNo = recNo;
            return;
        }
        Selects->Clear();
        SelectRange(AnchorRecNo, recNo);
    } else if (Button != mbLeft) {
        AnchorRecNo = -1;
        return;
    } else {
        AnchorRecNo = recNo;
        const QVariant id = GetCurrentID();
        if (!VarIsClear(id) && CanSelect(id)) {
            if (m_multiSelectEx) {
                ToggleCurrent();
            } else {
                Selects->Clear();
                Selects->Add(id);
            }
        }
    }
    DBGridEh1->Invalidate();
}

void TBaseListFrame::DBGridEh1TitleClick(TObject*, int, TColumnEh* Column) {
    if (!Selects || !Column || Column->FieldName() != kSelectField)
        return;
    AnchorRecNo = -1;
    if (Selects->Count() > 0)
        Selects->Clear();
    else if (HasRows())
        SelectRange(1, DataSet()->RecordCount());
    DBGridEh1->Invalidate();
}

// ---- actions ----------------------------------------------------------------------------------

QVariant TBaseListFrame::FirstSelectedOrCurrent() {
    if (Selects && Selects->Count() > 0)
        return Selects->Items(0);
    return GetCurrentID();
}

QVariant TBaseListFrame::FirstSelectedOnly() {
    if (Selects)
        return Selects->Count() > 0 ? Selects->Items(0) : Null();
    return GetCurrentID();
}

void TBaseListFrame::RunNodeEvent(const TEditNodeEvent& event, const QVariant& NodeID) {
    if (!event || VarIsClear(NodeID))
        return;
    if (event(NodeID))
        RefreshData(NodeID);
}

void TBaseListFrame::acAddExecute(TObject*) {
    if (!OnAddNode)
        return;
    QVariant id = Null();
    if (OnAddNode(id))
        RefreshData(id);
}

void TBaseListFrame::acOpenExecute(TObject*) {
    const QVariant id = FirstSelectedOrCurrent();
    if (m_onOpenNode && !VarIsClear(id))
        m_onOpenNode(id);
}

void TBaseListFrame::acEditExecute(TObject*) {
    RunNodeEvent(OnEditNode, FirstSelectedOrCurrent());
}
void TBaseListFrame::acDelExecute(TObject*) {
    RunNodeEvent(OnDelNode, FirstSelectedOnly());
}
void TBaseListFrame::acUndoExecute(TObject*) {
    RunNodeEvent(OnUndoNode, FirstSelectedOnly());
}
void TBaseListFrame::acVerifyExecute(TObject*) {
    RunNodeEvent(OnVerifyNode, FirstSelectedOnly());
}
void TBaseListFrame::acUnVerifyExecute(TObject*) {
    RunNodeEvent(OnUnVerifyNode, FirstSelectedOnly());
}
void TBaseListFrame::acRefreshExecute(TObject*) {
    RefreshData();
}

void TBaseListFrame::acCloseExecute(TObject*) {
    if (TForm* form = GetParentForm(this))
        form->Close();
}

bool TBaseListFrame::FindEnabled() const {
    return ListFrameFindEnabled(*this);
}
void TBaseListFrame::SetFindEnabled(bool value) {
    SetListFrameFindEnabled(*this, value);
}
void TBaseListFrame::acFindExecute(TObject*) {
    FindInListFrame(*this);
}
void TBaseListFrame::acFindUpdate(TObject*) {
    ListFrameFindUpdate(*this);
}

void TBaseListFrame::acSelectUpdate(TObject* Sender) {
    auto* action = qobject_cast<TAction*>(Sender);
    if (!action)
        return;
    action->SetEnabled(HasRows() && action->OnExecute && (!Selects || Selects->Count() > 0));
}

void TBaseListFrame::RunMenuItem(TMenuItem* item, TAction* fallback) {
    if (!item->Visible())
        return;
    if (TAction* action = item->Action())
        action->Execute();
    else if (item->OnClick)
        item->OnClick(item);
    else
        fallback->Execute();
}

void TBaseListFrame::GridListDblClick(TObject*) {
    const QPoint point = DBGridEh1->LastMousePos();
    const TGridCoord coord = DBGridEh1->MouseCoord(point.x(), point.y());
    if (coord.Y < DBGridEh1->TitleOffset() || DBGridEh1->DataRowAt(point.y()) < 0)
        return;
    RunMenuItem(NacEdit, acEdit);
    RunMenuItem(NacOpen, acOpen);
}

// ---- drawing ----------------------------------------------------------------------------------

void TBaseListFrame::DBGridEh1GetCellParams(TObject*, TColumnEh* Column, TFont* AFont, TColor& Background,
                                            TGridDrawState State, qint64 Row) {
    const bool selected = Selects ? RowSelected(Row) : (State & gdSelected) && HasRows();
    Background = AppearanceColor(gcGridRow, clWindow);
    if (selected) {
        Background = AppearanceColor(gcGridSelectedRow, 0xF0D9C0);
        if (Column && Column->FieldName().compare(kSerialField, Qt::CaseInsensitive) == 0)
            AFont->SetStyle(AFont->Style() | fsBold);
    } else if ((Row + 1) % 2 == 0) {
        Background = AppearanceColor(gcGridAlternateRow, 0xF7F3EE);
    }
    AFont->SetColor(clBlack);
    if (!m_verifyEnabled)
        return;
    TADODataSet* dataSet = DataSet();
    const TField* state = dataSet ? dataSet->FindField(kStateField) : nullptr;
    if (state && Row >= 0 && Row < dataSet->RecordCount() && state->ValueAt(Row).toInt() != 1)
        AFont->SetColor(AppearanceColor(gcUnverifiedFont, clRed));
}

void TBaseListFrame::DBGridEh1DrawColumnCell(TObject*, const QRect& Rect, int, TColumnEh* Column,
                                             TGridDrawState, qint64 Row) {
    TGridCanvasEh* canvas = DBGridEh1->Canvas();
    if (Column->GetColumnType() == ctCheckboxes) {
        canvas->FillRect(Rect);
        if (Column->FieldName() == kSelectField && Selects && OnCanSelect && !CanSelect(KeyAtPosition(Row))) {
            canvas->DrawCheckBox(Rect, false, false);
            return;
        }
        canvas->DrawCheckBox(Rect, Column->Checked(Row), true);
        return;
    }
    Column->GetColCellParams(Row, *CellParams);
    if (Column->FieldName().compare(kSerialField, Qt::CaseInsensitive) == 0)
        CellParams->Text = Row >= 0 ? QString::number(Row + 1) : QString();
    int flags =
        Column->WordWrap() ? (Qt::AlignTop | Qt::TextWordWrap) : (Qt::AlignVCenter | Qt::TextSingleLine);
    switch (CellParams->Alignment) {
    case taRightJustify:
        flags |= Qt::AlignRight;
        break;
    case taCenter:
        flags |= Qt::AlignHCenter;
        break;
    default:
        flags |= Qt::AlignLeft;
    }
    canvas->FillRect(Rect);
    canvas->TextRect(DBGridEh1->CellTextRect(Rect), CellParams->Text, flags);
}

// ---- sorting, menu, keys, front -----------------------------------------------------------------

void TBaseListFrame::DBGridEh1TitleBtnClick(TObject*, int, TColumnEh* Column) {
    if (!m_sortEnabled || !Column || !Column->Field())
        return;
    const QVariant id = GetCurrentID();
    SortByColumn(Column);
    if (!VarIsClear(id) && HasRows() && KeyFieldsPresent())
        DataSet()->Locate(m_lookField, id, loCaseInsensitive);
}

void TBaseListFrame::SortByColumn(TColumnEh* Column) {
    TADODataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active() || !Column->Field())
        return;
    bool ascending = true;
    TDBGridColumnsEh* columns = DBGridEh1->Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        TColumnEh* column = columns->Items(i);
        const TSortMarkerEh marker = column->Title()->SortMarker();
        if (marker == smNoneEh)
            continue;
        ascending = marker == smUpEh;
        if (column == Column)
            ascending = !ascending;
    }
    dataSet->SetSort(Column->FieldName() + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
    for (int i = 0; i < columns->Count(); ++i)
        columns->Items(i)->Title()->SetSortMarker(smNoneEh);
    Column->Title()->SetSortMarker(ascending ? smUpEh : smDownEh);
}

TMenuItem* TBaseListFrame::MenuItemByPath(const QString& APath, bool ACreate, TNotifyEvent AOnClick) {
    TMenuItem* current = PopupMenu1->Items();
    for (const QString& caption : APath.trimmed().split(QLatin1Char('|'))) {
        TMenuItem* child = current->Find(caption);
        if (!child) {
            if (!ACreate)
                return nullptr;
            child = new TMenuItem(this);
            child->SetCaption(caption);
            current->Add(child);
        }
        current = child;
    }
    current->OnClick = std::move(AOnClick);
    return current;
}

void TBaseListFrame::PopupMenu1Popup(TObject* Sender) {
    if (SavedOnPopup)
        SavedOnPopup(Sender);
    TMenuItem* show = MenuItemByPath(kShowCaption, true, nullptr);
    show->SetVisible(true);
    TMenuItem* root = show->Parent();
    const int index = show->MenuIndex();
    if (index > 0 && root->Items(index - 1)->IsLine()) {
        root->Items(index - 1)->SetVisible(true);
    } else {
        auto* line = new TMenuItem(this);
        line->SetCaption(QStringLiteral("-"));
        root->Insert(index, line);
    }
    // Entries of columns gone since the last opening stay hidden.
    for (int i = 0; i < show->Count(); ++i)
        show->Items(i)->SetVisible(false);
    TDBGridColumnsEh* columns = DBGridEh1->Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        TColumnEh* column = columns->Items(i);
        TMenuItem* item = MenuItemByPath(kShowCaption + QLatin1Char('|') + column->Title()->Caption(), true,
                                         [this](TObject* ItemSender) { ColMenuClick(ItemSender); });
        item->SetTag(i);
        item->SetChecked(column->Visible());
        item->SetVisible(true);
    }
}

void TBaseListFrame::ColMenuClick(TObject* Sender) {
    auto* item = qobject_cast<TMenuItem*>(Sender);
    TDBGridColumnsEh* columns = DBGridEh1->Columns();
    if (!item || item->Tag() < 0 || item->Tag() >= columns->Count())
        return;
    TColumnEh* column = columns->Items(item->Tag());
    if (!column->Visible()) {
        column->SetVisible(true);
        return;
    }
    int visible = 0;
    for (int i = 0; i < columns->Count(); ++i)
        visible += columns->Items(i)->Visible() ? 1 : 0;
    if (visible > 1)
        column->SetVisible(false);
}

void TBaseListFrame::DBGridEh1KeyDown(TObject*, Word& Key, TShiftState Shift) {
    if (Key != 'C' || !(Shift & ssCtrl))
        return;
    TADODataSet* dataSet = DataSet();
    if (!DBGridEh1->SelectedField() || !dataSet)
        return;
    const TColumnEh* column = DBGridEh1->Columns()->Items(DBGridEh1->SelectedIndex());
    Clipboard()->SetAsText(column->DisplayText(dataSet->RecNo() - 1));
}

void TBaseListFrame::SetZOrder(bool TopMost) {
    TFrame::SetZOrder(TopMost);
    if (!TopMost)
        return;
    if (CanFocus())
        SetFocus();
    TForm* form = GetParentForm(this);
    if (!form)
        return;
    for (int i = 1; i < form->ActionListCount(); ++i) {
        TActionList* list = form->ActionLists(i);
        if (list->Owner() == this)
            form->SetActionListIndex(list, 0);
    }
}
