/*
 * Runs a window that shows a category tree on one side and, for each leaf, a list frame that is
 * created the first time the leaf is selected. Selecting a leaf creates and wires its frame,
 * refreshes it, brings it to the front and binds the toolbar buttons to its actions. The frame
 * gets its filter through GetParamThunk, which packs the book, dates and verify flag into XML, and
 * changing a filter control refreshes the selected frame. Each action's enabled state comes from
 * its OnUpdate handler, and for edit, delete, verify, undo and copy that handler asks
 * FrameMultiSelectAction which selected records the user may act on. The constructor must set the
 * tree's node class before nodes are added, because the code casts every tree node to TYwlbNode.
 */
#include "yhckjx/qvYhckjxSet.h"

#include "base/Variants.h"
#include "common/qvPubUtils.h"
#include "controls/TqvComboBook.h"
#include "dataset/ADODataSet.h"
#include "dataset/DataSource.h"
#include "dataset/LocateIndex.h"
#include "dataset/LocateKey.h"
#include "frames/Base_ListFrame.h"
#include "qvacLib/Operator.h"
#include "qvacLib/TXMLOperator.h"
#include "recordset/Recordset.h"
#include "reports/TRepExportExcel.h"
#include "reports/TRepPrintAction.h"
#include "stdctrls/DateTimePicker.h"
#include "stdctrls/ToolBar.h"
#include "stdctrls/ToolButton.h"
#include "stdctrls/TreeView.h"
#include "ui_qvYhckjxSet.h"
#include "vcl/Action.h"
#include "vcl/ActionList.h"
#include "vcl/Application.h"
#include "vcl/Graphics.h"
#include "vcl/ImageList.h"
#include "vcl/Label.h"
#include "vcl/MenuItem.h"
#include "vcl/Panel.h"
#include "vcl/PopupMenu.h"

#include <QApplication>
#include <QHash>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QStyle>
#include <algorithm>
#include <bit>
#include <optional>
#include <vector>

namespace {

// Bits of a grant value, tested with &, so one number can carry several rights: 5 allows modify
// and verify but not delete.
constexpr int kModify = 1;
constexpr int kDelete = 2;
constexpr int kVerify = 4;

// The action a frame publishes under `name`, matched without regard to case; nullptr for none.
TAction* PublishedAction(const QObject* frame, const char* name) {
    // Walks the Qt properties, inherited ones included, so a frame offers an action simply by
    // declaring a property for it. The first name match ends the search, and a property that holds
    // something other than a TAction gives nullptr.
    const QMetaObject* meta = frame->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (qstricmp(property.name(), name) == 0)
            return qobject_cast<TAction*>(qvariant_cast<QObject*>(property.read(frame)));
    }
    return nullptr;
}

// Accepts a null frame, so callers can pass the result of FrameOfSelected straight in.
bool HasRows(const TBaseListFrame* frame) {
    const TADODataSet* dataSet = frame ? frame->dsData->DataSet() : nullptr;
    return dataSet && dataSet->Active() && !dataSet->IsEmpty();
}

// What the rights answer reads of one record.
struct RecordFields {
    // Column positions, looked up once per call rather than once per row. A negative position
    // means the view lacks that column, and the rules in FrameMultiSelectAction test for that
    // before reading a cell.
    int state = -1;
    int modifier = -1;
    int ztbh = -1;
    explicit RecordFields(const data::Recordset& rows)
        : state(rows.fieldIndex(u"state"))
        , modifier(rows.fieldIndex(u"VC_LLR"))
        , ztbh(rows.fieldIndex(u"L_ZTBH")) {}
};

// The row of the view that holds each identity (the first in view order, compared as a data set's
// Locate compares), found in one pass over the rows that probes a hash of the identities: a
// million rows and a hundred thousand identities cost one read of each row, with no index over
// every row and without moving the record set's cursor. An identity that no row holds gets none.
std::vector<std::optional<data::Bookmark>>
LocateEach(const data::Recordset& rows, const QStringList& keyFields, const TVariantList& identities) {
    // One slot per identity, in the same order as the identities, so the caller can pair them by
    // index. The early returns below leave every slot empty, which means "not found".
    std::vector<std::optional<data::Bookmark>> found(std::size_t(identities.Count()));
    std::vector<data::LocateColumn> columns;
    for (const QString& name : keyFields) {
        const int field = rows.fieldIndex(name);
        if (field < 0)
            return found;
        // LocateColumn objects are shared by both sides: the identity values become keys through
        // them, and the rows are hashed through them, so the two hashes can be compared.
        columns.emplace_back(rows, field, false, false);
    }
    if (columns.empty())
        return found;
    // The identities' hashes in a flat chained table: most rows hold no selected identity and fail
    // on one probe of the heads.
    struct Wanted {
        std::uint64_t hash;
        std::size_t identity;
        std::int32_t next;
    };
    std::vector<std::vector<data::LocateKey>> keys(found.size());
    std::vector<Wanted> wanted;
    wanted.reserve(found.size());
    // Sizes the head array to a power of two above twice the number of identities, so that &
    // replaces a division. For 3 identities, 3 * 2 + 1 = 7 rounds up to 8 heads and the mask is 7;
    // for none it is 1 head and mask 0.
    const std::uint64_t mask = std::bit_ceil(std::uint64_t(found.size()) * 2 + 1) - 1;
    std::vector<std::int32_t> heads(mask + 1, -1);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const QVariant& identity = identities[int(i)];
        // With one key field the identity is the plain value; with several it is an array holding
        // one value per field, in the order of keyFields. An identity with the wrong number of
        // values is skipped and stays not found.
        const QVariantList values = columns.size() == 1 ? QVariantList{identity} : identity.toList();
        if (values.size() != qsizetype(columns.size()))
            continue;
        std::uint64_t hash = 0;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            keys[i].emplace_back(columns[c], values[qsizetype(c)]);
            hash = data::LocateIndex::combine(hash, keys[i].back().hash());
        }
        // An identity whose key reports impossible() is kept out of the table. It is then not
        // counted in `left` either, so it cannot force the scan to run to the last row.
        if (std::any_of(keys[i].begin(), keys[i].end(),
                        [](const data::LocateKey& key) { return key.impossible(); }))
            continue;
        // Pushes the entry on the front of its chain: it takes over the old head as `next`, and
        // the head becomes its own index. An identity selected twice gets two entries, and both
        // are filled by the same row.
        std::int32_t& head = heads[hash & mask];
        wanted.push_back({hash, i, head});
        head = std::int32_t(wanted.size() - 1);
    }
    std::size_t left = wanted.size();
    // Stops as soon as every entry has its row, so a selection near the top of a large view does
    // not read the rest.
    for (std::int64_t position = 0; position < rows.RecordCount() && left > 0; ++position) {
        const data::Bookmark row = rows.rowAt(position);
        std::uint64_t hash = 0;
        for (const data::LocateColumn& column : columns)
            hash = data::LocateIndex::combine(hash, column.cellHash(rows, row));
        for (std::int32_t w = heads[hash & mask]; w >= 0; w = wanted[std::size_t(w)].next) {
            const Wanted& candidate = wanted[std::size_t(w)];
            // The full hash is compared first because different hashes can share a chain, and
            // matchesAll then compares the real values because different values can share a hash.
            // Testing `found` keeps the first row in view order when a later row matches too.
            if (candidate.hash == hash && !found[candidate.identity] &&
                data::matchesAll(keys[candidate.identity], rows, row)) {
                found[candidate.identity] = row;
                --left;
            }
        }
    }
    return found;
}

} // namespace

// Copies the layout's widgets into the form's own pointers, then builds what the layout does not
// hold: images, copy menu and event handlers. FormCreate and FormShow are only assigned here and
// do their work later, when the form raises those events.
TFrmYhckjxSet::TFrmYhckjxSet(QObject* AOwner)
    : TForm(AOwner)
    , ui(std::make_unique<Ui::TFrmYhckjxSet>()) {
    ui->setupUi(this);
    ToolBar1 = ui->ToolBar1;
    BtnOpen = ui->BtnOpen;
    btn1 = ui->btn1;
    btnAdd = ui->btnAdd;
    btnEdit = ui->btnEdit;
    btnCopy = ui->btnCopy;
    btnDel = ui->btnDel;
    btn2 = ui->btn2;
    btnVerify = ui->btnVerify;
    btnUndo = ui->btnUndo;
    btn3 = ui->btn3;
    btnRefresh = ui->btnRefresh;
    btn5 = ui->btn5;
    btnExcel = ui->btnExcel;
    btnPrint = ui->btnPrint;
    btn4 = ui->btn4;
    btnClose = ui->btnClose;
    Panel2 = ui->Panel2;
    lblZTBH = ui->lblZTBH;
    cbztbh = ui->cbztbh;
    lbl1 = ui->lbl1;
    dtpBeginDate = ui->dtpBeginDate;
    Label2 = ui->Label2;
    dtpEndDate = ui->dtpEndDate;
    Panel1 = ui->Panel1;
    Panel3 = ui->Panel3;
    Label1 = ui->Label1;
    tvYwlb = ui->tvYwlb;
    tbHint = ui->tbHint;
    Label6 = ui->Label6;
    Label7 = ui->Label7;
    Label9 = ui->Label9;
    Label10 = ui->Label10;
    Label12 = ui->Label12;
    Font()->SetName(QStringLiteral("宋体"));
    Font()->SetHeight(-13);
    // Button styles are set here, not in the layout: a platform enum put into a QVariant here
    // would make this library the home of the enum's type record, the platform library loaded with
    // it would bind to that record, and a second module of the host would keep this one loaded.
    for (TToolButton* separator : {btn1, btn2, btn3, btn5, btn4})
        separator->SetStyle(tbsSeparator);
    btnCopy->SetStyle(tbsDropDown);

    ImageList = new TImageList(this);
    ImageList->SetName(QStringLiteral("ImageList"));
    // The indexes of the list frame's actions (its image list), so that a button bound to an
    // action shows its picture; copy and undo have pictures of their own.
    QStyle* style = QApplication::style();
    const struct {
        TToolButton* button;
        int index;
        QStyle::StandardPixmap pixmap;
    } pictures[] = {{BtnOpen, 17, QStyle::SP_FileDialogContentsView},
                    {btnAdd, 15, QStyle::SP_FileIcon},
                    {btnEdit, 8, QStyle::SP_FileDialogDetailedView},
                    {btnCopy, 5, QStyle::SP_FileLinkIcon},
                    {btnDel, 0, QStyle::SP_TrashIcon},
                    {btnVerify, 1, QStyle::SP_DialogApplyButton},
                    {btnUndo, 6, QStyle::SP_ArrowBack},
                    {btnRefresh, 20, QStyle::SP_BrowserReload},
                    {btnExcel, 9, QStyle::SP_DialogSaveButton},
                    {btnPrint, 19, QStyle::SP_DriveFDIcon},
                    {btnClose, 3, QStyle::SP_DialogCloseButton}};
    // The button takes the same index under which its picture is stored. WireFrame later copies
    // the copy, undo, export and print indexes from the buttons to the frame's actions, so this
    // must run before any frame is wired.
    for (const auto& picture : pictures) {
        ImageList->SetIcon(picture.index, style->standardIcon(picture.pixmap));
        picture.button->SetImageIndex(picture.index);
    }
    ToolBar1->SetImages(ImageList);
    ilTreeView = new TImageList(this);
    ilTreeView->SetName(QStringLiteral("ilTreeView"));
    ilTreeView->SetIcon(1, style->standardIcon(QStyle::SP_DirIcon));
    ilTreeView->SetIcon(2, style->standardIcon(QStyle::SP_FileIcon));
    ilTreeView->SetIcon(3, style->standardIcon(QStyle::SP_FileDialogContentsView));
    tvYwlb->SetImages(ilTreeView);
    // Must be set before the first AddChild: folders and leaves alike are cast to TYwlbNode, and a
    // plain node would make those casts invalid.
    tvYwlb->OnCreateNodeClass = [] { return new TYwlbNode; };
    tvYwlb->OnChange = [this](TObject* Sender, TTreeNode* Node) { tvYwlbChange(Sender, Node); };
    tvYwlb->OnChanging = [this](TObject* Sender, TTreeNode* Node, bool& Allow) {
        tvYwlbChanging(Sender, Node, Allow);
    };
    tvYwlb->OnCollapsing = [this](TObject* Sender, TTreeNode* Node, bool& Allow) {
        tvYwlbCollapsing(Sender, Node, Allow);
    };
    Label6->SetColor(clRed);
    Label9->SetColor(clBlack);

    pmCopy = new TPopupMenu(this);
    pmCopy->SetName(QStringLiteral("pmCopy"));
    // Has no action of its own yet; BindButtons attaches the frame's copy-to action and hangs the
    // menu on the copy button only when the frame has one.
    NacCopyTo = new TMenuItem(this);
    NacCopyTo->SetName(QStringLiteral("NacCopyTo"));
    NacCopyTo->SetCaption(QStringLiteral("复制到账套&"));
    pmCopy->Items()->Add(NacCopyTo);

    cbztbh->OnChange = [this](TObject* Sender) { FilterChange(Sender); };
    dtpBeginDate->OnChange = [this](TObject* Sender) { FilterChange(Sender); };
    dtpEndDate->OnChange = [this](TObject* Sender) { FilterChange(Sender); };
    SetMessageHandler(WM_SELECTFUND, [this](TMessage& Message) { WMSelectFund(Message); });
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

TFrmYhckjxSet::~TFrmYhckjxSet() {
    // These handlers capture `this`. They are detached first so that a selection change raised
    // while the tree is being torn down does not call back into a form that is partly destroyed.
    tvYwlb->OnChange = nullptr;
    tvYwlb->OnChanging = nullptr;
}

// ---- creation and showing --------------------------------------------------------------------------

void TFrmYhckjxSet::FormCreate(TObject*) {
    QString value;
    GetSysParam(0, QStringLiteral("JCSZ_YHCKJXSZSFFH"), QStringLiteral("3"), value);
    bool isNumber = false;
    const int parameter = value.trimmed().toInt(&isNumber);
    // Text that is not a number falls back to 3, the same as the default passed above. In the
    // verify rule 1 requires the modifier column, 2 also requires a modifier other than the
    // current user, and any other number adds no check on the modifier.
    m_verifyParam = isNumber ? parameter : 3;
    Panel3->SetHeight(ToolBar1->Height() - 2);
    btnVerify->SetVisible(IsVerifyEnabled());
    btnUndo->SetVisible(IsVerifyEnabled());
    tbHint->SetVisible(IsVerifyEnabled());
    Label12->SetVisible(IsVerifyEnabled() && m_verifyParam == 2);
    const QDate accountDate = GetAccountDate();
    dtpBeginDate->SetDate(accountDate);
    dtpEndDate->SetDate(accountDate);

    actReportPrint = new TRepPrintAction(this);
    actReportPrint->SetName(QStringLiteral("actReportPrint"));
    actReportPrint->SetCaption(QStringLiteral("打印"));
    actReportPrint->SetHint(QStringLiteral("打印|打印预览"));
    actReportPrint->SetImageIndex(19);
    actReportPrint->SetPreview(true);
    // Default binding, working on the source that tvYwlbChange sets. BindButtons replaces it when
    // the frame publishes its own print action, and the same holds for export below.
    btnPrint->SetAction(actReportPrint);
    actExportExcel = new TRepExportExcel(this);
    actExportExcel->SetName(QStringLiteral("actExportExcel"));
    actExportExcel->SetCaption(QStringLiteral("导出"));
    actExportExcel->SetHint(QStringLiteral("导出|导出到Excel文件"));
    actExportExcel->SetImageIndex(9);
    actExportExcel->SetAskFileName(true);
    actExportExcel->SetShowTitle(true);
    btnExcel->SetAction(actExportExcel);
}

void TFrmYhckjxSet::FormShow(TObject*) {
    Panel1->SetVisible(false);
    BuildYwlbTree();
}

void TFrmYhckjxSet::BuildYwlbTree() {
    // Frames made for the nodes before stay with the new nodes of the same category, so that
    // showing the window again does not stack a second list over the first.
    QHash<int, QPointer<TFrame>> frames;
    for (int i = 0; i < tvYwlb->Items()->Count(); ++i)
        if (auto* node = static_cast<TYwlbNode*>(tvYwlb->Items()->Item(i)); node->Frame)
            frames.insert(node->ID, node->Frame);
    TTreeNodes* nodes = tvYwlb->Items();
    nodes->BeginUpdate();
    nodes->Clear();
    // Clear has removed the node this pointed to; AddYwlb sets it again to the first leaf it adds.
    m_firstLeaf = nullptr;
    AddYwlb(QString(), QStringLiteral("银行存款计息"), 1, SHOW_YHCKJXSZ);
    // Frames go back to their leaves before SetSelected below, since tvYwlbChange creates a frame
    // for any leaf whose Frame is null. A category without an earlier frame gets a null pointer
    // from value() and is created on first selection.
    for (int i = 0; i < nodes->Count(); ++i)
        if (auto* node = static_cast<TYwlbNode*>(nodes->Item(i)); node->Creator)
            node->Frame = frames.value(node->ID);
    tvYwlb->FullExpand();
    nodes->EndUpdate();
    // Selecting the leaf is what brings up the first list, through tvYwlbChange.
    if (m_firstLeaf)
        tvYwlb->SetSelected(m_firstLeaf);
}

// Adds a leaf under the folders named in APath, separated by "|", and reuses folders that exist.
// With path "A|B" and only A present, A is reused, B is created under it and the leaf goes into B.
// An empty path puts the leaf at the top level; without a creator nothing is added and the result
// is nullptr.
TYwlbNode* TFrmYhckjxSet::AddYwlb(const QString& APath, const QString& ACaption, int AID,
                                  TYwlbCreator ACreator) {
    if (!ACreator)
        return nullptr;
    TTreeNodes* nodes = tvYwlb->Items();
    TTreeNode* parent = nullptr;
    const QString path = APath.trimmed();
    // The empty path is handled apart because splitting an empty string yields one empty segment,
    // which would create a folder without a name.
    for (const QString& segment : path.isEmpty() ? QStringList() : path.split(u'|')) {
        TTreeNode* found = nullptr;
        const int count = parent ? parent->Count() : nodes->Count();
        for (int i = count - 1; i >= 0 && !found; --i) {
            TTreeNode* node = parent ? parent->Item(i) : nodes->Item(i);
            // At the top level the loop runs over all nodes of the tree, so nodes that have a
            // parent must be filtered out; otherwise a deeper folder with the same text would be
            // taken.
            if ((parent || !node->Parent()) && node->Text() == segment)
                found = node;
        }
        if (!found) {
            found = nodes->AddChild(parent, segment);
            found->SetImageIndex(1);
            found->SetSelectedIndex(1);
        }
        parent = found;
    }
    auto* leaf = static_cast<TYwlbNode*>(nodes->AddChild(parent, ACaption));
    leaf->SetImageIndex(2);
    leaf->SetSelectedIndex(3);
    leaf->ID = AID;
    leaf->Creator = ACreator;
    if (!m_firstLeaf)
        m_firstLeaf = leaf;
    return leaf;
}

// ---- the tree -----------------------------------------------------------------------------------------

void TFrmYhckjxSet::tvYwlbChanging(TObject*, TTreeNode* Node, bool& AllowChange) {
    const auto* node = static_cast<TYwlbNode*>(Node);
    // Folders have neither creator nor frame, so they cannot be selected; only leaves can.
    AllowChange = node && (node->Creator || node->Frame);
}

void TFrmYhckjxSet::tvYwlbCollapsing(TObject*, TTreeNode*, bool& AllowCollapse) {
    // Keeps the tree fully expanded, as BuildYwlbTree leaves it.
    AllowCollapse = false;
}

void TFrmYhckjxSet::tvYwlbChange(TObject*, TTreeNode* Node) {
    if (Destroying() || !Node)
        return;
    auto* node = static_cast<TYwlbNode*>(Node);
    // The creator runs once per leaf, and the frame is wired right then, so handlers are in place
    // before the first refresh. The frame receives the thunk and this form as its data pointer,
    // through which it can ask for the current filter.
    if (!node->Frame && node->Creator) {
        node->Frame = node->Creator(this, node->ID, &TFrmYhckjxSet::GetParamThunk, this);
        if (auto* frame = qobject_cast<TBaseListFrame*>(node->Frame.data()))
            WireFrame(frame);
    }
    Application->ProcessMessages();
    // Checked again after ProcessMessages, because handled messages may have destroyed the frame,
    // and also because the creator may have returned none.
    if (!node->Frame)
        return;
    auto* frame = qobject_cast<TBaseListFrame*>(node->Frame.data());
    if (frame)
        frame->RefreshData();
    node->Frame->BringToFront();
    actReportPrint->SetSource(node->Frame);
    actReportPrint->SetTitle(node->Text());
    actExportExcel->SetSource(node->Frame);
    actExportExcel->SetTitle(node->Text());
    if (frame)
        BindButtons(frame);
}

// Connects a new frame's actions to the rights checks of this form. It is called once per frame,
// while BindButtons runs on each selection because the toolbar is shared by all frames.
void TFrmYhckjxSet::WireFrame(TBaseListFrame* frame) {
    frame->acOpen->OnUpdate = [this](TObject* Sender) { acOpenUpdate(Sender); };
    frame->acAdd->OnUpdate = [this](TObject* Sender) { acAddUpdate(Sender); };
    frame->acEdit->OnUpdate = [this](TObject* Sender) { acEditUpdate(Sender); };
    frame->acDel->OnUpdate = [this](TObject* Sender) { acDelUpdate(Sender); };
    // Must come before the VerifyEnabled test below, which decides whether the verify and undo
    // actions are wired.
    frame->SetVerifyEnabled(IsVerifyEnabled());
    frame->MultiSelectAction = [this](TObject* Sender, QVariant& ASelects, const QString& act) {
        FrameMultiSelectAction(Sender, ASelects, act);
    };
    if (frame->VerifyEnabled()) {
        frame->SetVerifyModes({vmUndo});
        frame->acVerify->OnUpdate = [this](TObject* Sender) { acVerifyUpdate(Sender); };
        frame->acUndo->OnUpdate = [this](TObject* Sender) { acUndoUpdate(Sender); };
        frame->acUndo->SetImageIndex(btnUndo->ImageIndex());
    }
    const auto copyUpdate = [this](TObject* Sender) { acCopyUpdate(Sender); };
    // The copy, export and print actions are optional: a frame without such a property is simply
    // left without them.
    if (TAction* copy = PublishedAction(frame, "acCopy")) {
        copy->OnUpdate = copyUpdate;
        copy->SetImageIndex(btnCopy->ImageIndex());
    }
    if (TAction* copyTo = PublishedAction(frame, "acCopyTo"))
        copyTo->OnUpdate = copyUpdate;
    const auto exportUpdate = [this](TObject* Sender) { acExportUpdate(Sender); };
    if (TAction* excel = PublishedAction(frame, "acExcel")) {
        excel->OnUpdate = exportUpdate;
        excel->SetImageIndex(btnExcel->ImageIndex());
    }
    if (TAction* print = PublishedAction(frame, "acPrint")) {
        print->OnUpdate = exportUpdate;
        print->SetImageIndex(btnPrint->ImageIndex());
    }
}

void TFrmYhckjxSet::BindButtons(TBaseListFrame* frame) {
    BtnOpen->SetAction(frame->acOpen);
    btnAdd->SetAction(frame->acAdd);
    btnEdit->SetAction(frame->acEdit);
    btnDel->SetAction(frame->acDel);
    btnRefresh->SetAction(frame->acRefresh);
    btnClose->SetAction(frame->acClose);
    if (frame->VerifyEnabled()) {
        btnVerify->SetAction(frame->acVerify);
        btnUndo->SetAction(frame->acUndo);
    }
    TAction* copy = PublishedAction(frame, "acCopy");
    // Hidden rather than disabled when the frame has no copy action. The drop-down arrow is
    // decided separately below by the copy-to action, and both branches set style and menu so
    // nothing remains from the frame shown before.
    btnCopy->SetVisible(copy != nullptr);
    if (copy)
        btnCopy->SetAction(copy);
    if (TAction* copyTo = PublishedAction(frame, "acCopyto")) {
        btnCopy->SetDropdownMenu(pmCopy);
        btnCopy->SetStyle(tbsDropDown);
        NacCopyTo->SetAction(copyTo);
    } else {
        btnCopy->SetDropdownMenu(nullptr);
        btnCopy->SetStyle(tbsButton);
    }
    if (TAction* excel = PublishedAction(frame, "acExcel"))
        btnExcel->SetAction(excel);
    if (TAction* print = PublishedAction(frame, "acPrint"))
        btnPrint->SetAction(print);
    // The separator follows the verify button, so no stray gap remains when verification is off.
    btn3->SetVisible(btnVerify->Visible());
}

TBaseListFrame* TFrmYhckjxSet::SelectedFrame() const {
    const auto* node = static_cast<TYwlbNode*>(tvYwlb->Selected());
    return node ? qobject_cast<TBaseListFrame*>(node->Frame.data()) : nullptr;
}

// ---- filter and message ----------------------------------------------------------------------------

bool TFrmYhckjxSet::GetParamThunk(void* AData, QString& AParam) {
    // Plain function for the creator's callback; AData must be the form pointer that tvYwlbChange
    // passed along with it.
    return static_cast<TFrmYhckjxSet*>(AData)->GetParam(AParam);
}

bool TFrmYhckjxSet::GetParam(QString& AParam) {
    // An empty parameter gets a root element to carry the attributes. A filled one keeps its
    // content, and only the attributes set below are written into it. Dates go out without
    // separators, so 5 March 2024 becomes 20240305.
    if (AParam.isEmpty())
        AParam = QStringLiteral("<param/>");
    TXMLOperator document(AParam);
    document.SetAttribute(QStringLiteral("ztbh"), cbztbh->Value());
    document.SetAttribute(QStringLiteral("begindate"),
                          dtpBeginDate->Date().toString(QStringLiteral("yyyyMMdd")));
    document.SetAttribute(QStringLiteral("enddate"), dtpEndDate->Date().toString(QStringLiteral("yyyyMMdd")));
    document.SetAttribute(QStringLiteral("verify"), IsVerifyEnabled() ? 1 : 0);
    AParam = document.XML();
    return true;
}

void TFrmYhckjxSet::FilterChange(TObject*) {
    // Only the visible list is refreshed; the others pick up the new filter when their leaf is
    // selected, because tvYwlbChange refreshes on every selection.
    if (TBaseListFrame* frame = SelectedFrame())
        frame->RefreshData();
}

void TFrmYhckjxSet::WMSelectFund(TMessage& Message) {
    if (Message.WParam == 9999)
        cbztbh->SetValue(QString::number(Message.LParam));
}

int TFrmYhckjxSet::QueryInterface(const QUuid& IID, void** Obj) {
    static constexpr QUuid kUnknown{0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00,
                                    0x00,       0x00,   0x00,   0x00, 0x46};
    // The cast is needed because Obj is untyped: the caller reads it as an interface pointer, so
    // it must hold the address of the interface part and not that of the form. No reference is
    // counted here.
    if (IID == IYwlbForm::IID || IID == kUnknown) {
        *Obj = static_cast<IYwlbForm*>(this);
        return 0;
    }
    *Obj = nullptr;
    return int(0x80004002); // E_NOINTERFACE
}

// ---- rights ------------------------------------------------------------------------------------------

void TFrmYhckjxSet::FrameMultiSelectAction(TObject* Sender, QVariant& ASelects, const QString& actText) {
    ASelects = Null();
    const QString act = actText.toLower();
    auto* frame = qobject_cast<TBaseListFrame*>(Sender);
    if (!frame || frame != SelectedFrame())
        return;
    if (!frame->VerifyEnabled() && (act == u"undo" || act == u"verify"))
        return;
    if (!HasRows(frame) || (frame->MultiSelect() && frame->SelectedNodes()->Count() == 0))
        return;

    TADODataSet* dataSet = frame->dsData->DataSet();
    const RecordFields fields(*dataSet->Recordset());
    const bool verifyOn = frame->VerifyEnabled();
    const bool multi = frame->MultiSelect();
    const QString user = QString::number(CurrentUserID());
    // Without a book column no row can name its book, so one right for the whole form applies to
    // every row.
    const int formGrant = fields.ztbh < 0 ? GetFormGrantFunc(reinterpret_cast<qintptr>(Handle())) : 0;
    // Remembers the grant per book for this call, so a large selection within a few books asks
    // cbztbh only once for each book.
    QHash<int, int> bookGrants;
    const auto permits = [&](const data::Recordset& rows, data::Bookmark row) {
        int rights = formGrant;
        if (fields.ztbh >= 0) {
            const int ztbh = rows.valueAt(row, fields.ztbh).toInt();
            auto grant = bookGrants.constFind(ztbh);
            if (grant == bookGrants.constEnd())
                grant = bookGrants.insert(ztbh, cbztbh->GetBookGrant(ztbh));
            rights = *grant;
        }
        const bool hasState = fields.state >= 0;
        // A missing column and a null cell both give -1. With verification on, -1 rules out delete
        // and copy, while edit, undo and verify also test hasState and so treat a null cell
        // differently from a missing column.
        const int state =
            hasState && !rows.isNull(row, fields.state) ? rows.valueAt(row, fields.state).toInt() : -1;
        const bool hasModifier = fields.modifier >= 0;
        const QString modifier = hasModifier ? VarToStr(rows.valueAt(row, fields.modifier)) : QString();
        if (act == u"edit")
            return (rights & kModify) && (!verifyOn || (hasState && state != 4 && state != 5));
        if (act == u"delete")
            return (rights & kDelete) && (!verifyOn || state == 1);
        // Undo is limited to the user recorded in the row's modifier column. State 5 is refused in
        // a single-select frame but accepted in a multi-select one.
        if (act == u"undo")
            return (rights & kModify) && hasState && state != 1 && hasModifier && modifier == user &&
                   (multi || state != 5);
        if (act == u"verify") {
            if (!(rights & kVerify) || !hasState || state == 1 || state == 5)
                return false;
            if (m_verifyParam == 1)
                return hasModifier;
            if (m_verifyParam == 2)
                return hasModifier && modifier != user;
            return true;
        }
        if (act == u"copy")
            return !verifyOn || state == 1 || state == 2 || state == 3;
        return false;
    };

    // A single-select frame has no node list, so its current row is judged and the answer holds
    // one identity.
    if (!multi) {
        if (permits(*dataSet->Recordset(), dataSet->CurrentRow()))
            ASelects = VarArrayOf({1, frame->GetCurrentID()});
        return;
    }
    const data::Recordset& rows = *dataSet->Recordset();
    const TVariantList& selected = *frame->SelectedNodes();
    // LookField may separate its names by ";", "," or "|", so "A;B" gives two key columns. The
    // identities in the selection must then hold their values in that order.
    const auto located = LocateEach(
        rows, frame->LookField().split(QRegularExpression(QStringLiteral("[;,|]")), Qt::SkipEmptyParts),
        selected);
    QVariantList answer;
    answer.reserve(selected.Count() + 1);
    answer << 0;
    // Identities that no longer have a row in the view are dropped along with the forbidden ones;
    // the rest keep their selection order.
    for (int i = 0; i < selected.Count(); ++i)
        if (located[std::size_t(i)] && permits(rows, *located[std::size_t(i)]))
            answer << selected[i];
    const int permitted = int(answer.size()) - 1;
    if (permitted == 0)
        return;
    answer[0] = permitted;
    // Pads the array to the size of the selection plus one. With 5 selected and 3 permitted it has
    // 6 elements: 3, the three identities and two empty ones, so readers must rely on [0] and not
    // on the length.
    while (answer.size() < selected.Count() + 1)
        answer << QVariant();
    ASelects = QVariant(answer);
}

// ---- enabling ----------------------------------------------------------------------------------------

TBaseListFrame* TFrmYhckjxSet::FrameOfSelected(TObject* action) const {
    TBaseListFrame* frame = SelectedFrame();
    const auto* a = qobject_cast<TAction*>(action);
    return frame && a && a->ActionList() == frame->ActionList1 ? frame : nullptr;
}

int TFrmYhckjxSet::SelectionGrant() const {
    return cbztbh->Grant();
}

// Runs the same rights check that the action itself is given, so buttons and execution agree.
// `count` is optional and is left untouched when the answer is false.
bool TFrmYhckjxSet::RightsAnswerIsSome(TObject* action, const QString& act, int* count) {
    TBaseListFrame* frame = FrameOfSelected(action);
    if (!frame)
        return false;
    QVariant answer = Null();
    FrameMultiSelectAction(frame, answer, act);
    if (VarIsNull(answer))
        return false;
    if (count)
        *count = answer.toList().value(0).toInt();
    return true;
}

void TFrmYhckjxSet::acOpenUpdate(TObject* Sender) {
    TBaseListFrame* frame = FrameOfSelected(Sender);
    // Opening needs no right, only one definite record: the current row in a single-select frame,
    // or exactly one selected node in a multi-select frame.
    static_cast<TAction*>(Sender)->SetEnabled(
        frame && HasRows(frame) && (!frame->MultiSelect() || frame->SelectedNodes()->Count() == 1));
}

void TFrmYhckjxSet::acAddUpdate(TObject* Sender) {
    const int grant = SelectionGrant();
    // The sign is tested apart from the bit because a negative number can have the bit set: -1 & 1
    // is 1.
    static_cast<TAction*>(Sender)->SetEnabled(FrameOfSelected(Sender) && grant >= 0 && (grant & kModify));
}

void TFrmYhckjxSet::acEditUpdate(TObject* Sender) {
    int count = 0;
    // The count is of permitted records, not selected ones: three selected rows of which one may
    // be edited still enable the action.
    static_cast<TAction*>(Sender)->SetEnabled(RightsAnswerIsSome(Sender, QStringLiteral("edit"), &count) &&
                                              count == 1);
}

void TFrmYhckjxSet::acDelUpdate(TObject* Sender) {
    static_cast<TAction*>(Sender)->SetEnabled(RightsAnswerIsSome(Sender, QStringLiteral("delete")));
}

void TFrmYhckjxSet::acVerifyUpdate(TObject* Sender) {
    static_cast<TAction*>(Sender)->SetEnabled(RightsAnswerIsSome(Sender, QStringLiteral("verify")));
}

void TFrmYhckjxSet::acUndoUpdate(TObject* Sender) {
    static_cast<TAction*>(Sender)->SetEnabled(RightsAnswerIsSome(Sender, QStringLiteral("undo")));
}

void TFrmYhckjxSet::acCopyUpdate(TObject* Sender) {
    const int grant = SelectionGrant();
    // Copying creates a new record, so besides copyable source rows it needs the modify right on
    // the book chosen in the filter, the same condition as for adding.
    static_cast<TAction*>(Sender)->SetEnabled(RightsAnswerIsSome(Sender, QStringLiteral("copy")) &&
                                              grant >= 0 && (grant & kModify));
}

void TFrmYhckjxSet::acExportUpdate(TObject* Sender) {
    auto* action = static_cast<TAction*>(Sender);
    // Also requires an execute handler, so an action that the frame publishes without one stays
    // disabled.
    action->SetEnabled(HasRows(FrameOfSelected(Sender)) && action->OnExecute != nullptr);
}
