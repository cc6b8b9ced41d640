/*
 * Shows the rows of a data set in a grid and offers add, edit, delete, verify, refresh, find and
 * column-hiding actions on them. The work on a record is left to events that receive the row's
 * key; when such an event reports success, the frame reloads through RefreshData and finds its row
 * again. The grid, the key reader m_keys and the actions share one data source, dsData, whose set
 * may be null or closed, so most paths ask hasRows first. Multi-selection exists only while
 * m_selects is set, and a null m_selects means that the current row is the selection.
 */
#include "frames/Base_ListFrame.h"

#include "base/Variants.h"
#include "dataset/ADODataSet.h"
#include "dataset/DataSource.h"
#include "dataset/Field.h"
#include "ehlib/ColCellParamsEh.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "frames/BaseListFrame_Select.h"
#include "frames/ColumnMenu.h"
#include "frames/ListActions.h"
#include "frames/ListCells.h"
#include "frames/ListColumns.h"
#include "frames/LoadScope.h"
#include "frames/NodeKeys.h"
#include "frames/NodeSelection.h"
#include "frames/TitleSort.h"
#include "ui_Base_ListFrame.h"
#include "vcl/Action.h"
#include "vcl/ActionList.h"
#include "vcl/Classes.h"
#include "vcl/Clipboard.h"
#include "vcl/Form.h"
#include "vcl/KeyCodes.h"
#include "vcl/MenuItem.h"
#include "vcl/PopupMenu.h"

#include <algorithm>
#include <utility>

namespace {

// A handler the frame puts on its grid, menu or actions, recognisable when detaching it.
template <auto Method> struct TFrameHandler {
    // A named type instead of a lambda, because the stored handler is later looked up by its type.
    // The method is part of that type and the frame is held as a plain pointer, so the frame has
    // to unhook such a handler from whatever could outlive it or call it late.
    TBaseListFrame* frame;
    template <class... Args> void operator()(Args&&... args) const {
        (frame->*Method)(std::forward<Args>(args)...);
    }
    // The handler is this frame's own.
    template <class Event> static bool Owns(const Event& event, const TBaseListFrame* frame) {
        // target() yields null for an empty event or one holding another callable, so a handler
        // that someone else has put there is not taken for ours. The frame pointer is compared as
        // well, since two frames use the same handler type.
        const TFrameHandler* own = event.template target<TFrameHandler>();
        return own && own->frame == frame;
    }
};
using TTitleBtnHandler = TFrameHandler<&TBaseListFrame::DBGridEh1TitleBtnClick>;
using TTitleClickHandler = TFrameHandler<&TBaseListFrame::DBGridEh1TitleClick>;
using TMouseDownHandler = TFrameHandler<&TBaseListFrame::DBGridEh1MouseDown>;
using TPopupHandler = TFrameHandler<&TBaseListFrame::PopupMenu1Popup>;

} // namespace

// ---- creation ---------------------------------------------------------------------------------

TBaseListFrame::TBaseListFrame(QObject* AOwner)
    : TFrame(AOwner)
    , m_ui(std::make_unique<Ui::TBaseListFrame>())
    , m_cellParams(std::make_unique<TColCellParamsEh>()) {
    m_ui->setupUi(this);
    DBGridEh1 = m_ui->DBGridEh1;
    Font()->SetName(QStringLiteral("宋体"));
    Font()->SetHeight(-13);
    Font()->SetCharset(134); // GB2312
    // The frame takes the focus for its grid.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(DBGridEh1);

    // The order of these steps matters: m_keys is built on dsData, the actions and the menu take
    // ImageList, and the menu items are bound to the actions.
    dsData = new TDataSource(this);
    dsData->setObjectName(QStringLiteral("dsData"));
    m_keys = std::make_unique<TNodeKeys>(*dsData);
    ImageList = makeListImages(this);
    createActions();
    createMenu();
    // createActions leaves acFind without an OnExecute, which counts as disabled; this call
    // attaches the handler.
    SetFindEnabled(true);

    DBGridEh1->SetDataSource(dsData);
    DBGridEh1->SetOptions(TDBGridOptions(dgTitles) | dgIndicator | dgColumnResize | dgColLines | dgRowLines |
                          dgTabs | dgConfirmDelete | dgCancelOnExit);
    DBGridEh1->SetOptionsEh(TDBGridEhOptions(dghFixed3D) | dghHighlightFocus | dghClearSelection |
                            dghRowHighlight);
    DBGridEh1->SetPopupMenu(PopupMenu1);
    // Only the permanent handlers are bound here. OnTitleBtnClick comes with SetSortEnabled,
    // OnTitleClick and OnMouseDown with SetMultiSelect.
    DBGridEh1->OnDblClick = TFrameHandler<&TBaseListFrame::GridListDblClick>{this};
    DBGridEh1->OnDrawColumnCell = TFrameHandler<&TBaseListFrame::DBGridEh1DrawColumnCell>{this};
    DBGridEh1->OnGetCellParams = TFrameHandler<&TBaseListFrame::DBGridEh1GetCellParams>{this};
    DBGridEh1->OnKeyDown = TFrameHandler<&TBaseListFrame::DBGridEh1KeyDown>{this};

    captionsAsHints(*ActionList1);
}

// The unique_ptr members (m_keys, m_selects, m_cellParams) are destroyed before the base class
// deletes the child widgets, so a late paint or key event in the grid would reach them after their
// end. A new handler bound to the grid needs its line here too.
TBaseListFrame::~TBaseListFrame() {
    // The grid goes with the frame's widgets; it must not call back into a half-destroyed frame.
    DBGridEh1->OnDblClick = nullptr;
    DBGridEh1->OnDrawColumnCell = nullptr;
    DBGridEh1->OnGetCellParams = nullptr;
    DBGridEh1->OnKeyDown = nullptr;
    DBGridEh1->OnTitleClick = nullptr;
    DBGridEh1->OnTitleBtnClick = nullptr;
    DBGridEh1->OnMouseDown = nullptr;
    // The data source and the menu are children of the frame like the grid, so the grid lets go of
    // both before the children are deleted one after the other.
    DBGridEh1->SetDataSource(nullptr);
    DBGridEh1->SetPopupMenu(nullptr);
}

void TBaseListFrame::createActions() {
    ActionList1 = new TActionList(this);
    ActionList1->SetName(QStringLiteral("ActionList1"));
    ActionList1->SetImages(ImageList);
    acAdd = makeListAction(*ActionList1, "acAdd", QStringLiteral("新建"), 15, ShortCut(VK_INSERT, {}));
    acOpen = makeListAction(*ActionList1, "acOpen", QStringLiteral("查看"), 17, ShortCut(VK_RETURN, {}));
    acEdit = makeListAction(*ActionList1, "acEdit", QStringLiteral("编辑"), 8, scNone);
    acDel = makeListAction(*ActionList1, "acDel", QStringLiteral("删除"), 0, ShortCut(VK_DELETE, {}));
    acUndo = makeListAction(*ActionList1, "acUndo", QStringLiteral("撤销"), 0, scNone);
    acVerify = makeListAction(*ActionList1, "acVerify", QStringLiteral("复核"), 1, scNone);
    acUnVerify = makeListAction(*ActionList1, "acUnVerify", QStringLiteral("取消复核"), 2, scNone);
    // Function keys have consecutive codes, so VK_F1 + 4 is F5.
    acRefresh =
        makeListAction(*ActionList1, "acRefresh", QStringLiteral("刷新"), 20, ShortCut(VK_F1 + 4, {}));
    acFind = makeListAction(*ActionList1, "acFind", QStringLiteral("查找"), 17, ShortCut('F', ssCtrl));
    acClose = makeListAction(*ActionList1, "acClose", QStringLiteral("关闭"), 3, scNone);
    // Stays hidden until SetOnOpenNode receives a handler.
    acOpen->SetVisible(false);
    // SetVerifyEnabled and SetVerifyModes decide later which of these three are shown.
    for (TAction* action : {acUndo, acVerify, acUnVerify}) {
        action->SetVisible(false);
        action->SetEnabled(false);
    }

    acAdd->OnExecute = TFrameHandler<&TBaseListFrame::acAddExecute>{this};
    acOpen->OnExecute = TFrameHandler<&TBaseListFrame::acOpenExecute>{this};
    acEdit->OnExecute = TFrameHandler<&TBaseListFrame::acEditExecute>{this};
    acDel->OnExecute = TFrameHandler<&TBaseListFrame::acDelExecute>{this};
    acUndo->OnExecute = TFrameHandler<&TBaseListFrame::acUndoExecute>{this};
    acVerify->OnExecute = TFrameHandler<&TBaseListFrame::acVerifyExecute>{this};
    acUnVerify->OnExecute = TFrameHandler<&TBaseListFrame::acUnVerifyExecute>{this};
    acRefresh->OnExecute = TFrameHandler<&TBaseListFrame::acRefreshExecute>{this};
    acClose->OnExecute = TFrameHandler<&TBaseListFrame::acCloseExecute>{this};
    // These three need a row to work on, so acSelectUpdate sets their enabled state from the rows
    // and the selection.
    for (TAction* action : {acOpen, acEdit, acDel})
        action->OnUpdate = TFrameHandler<&TBaseListFrame::acSelectUpdate>{this};
}

void TBaseListFrame::createMenu() {
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName(QStringLiteral("PopupMenu1"));
    PopupMenu1->SetImages(ImageList);
    const QString line = QStringLiteral("-");
    NacOpen = makeListMenuItem(*PopupMenu1, this, "NacOpen", acOpen);
    NacOpen->SetDefault(true);
    NacVerify = makeListMenuItem(*PopupMenu1, this, "NacVerify", acVerify);
    Nac_Sep1 = makeListMenuItem(*PopupMenu1, this, "Nac_Sep1", nullptr, line);
    Nac_Sep1->SetVisible(false);
    NacAdd = makeListMenuItem(*PopupMenu1, this, "NacAdd", acAdd);
    NacEdit = makeListMenuItem(*PopupMenu1, this, "NacEdit", acEdit);
    // F2 sits on the menu item, as acEdit itself is created without a shortcut.
    NacEdit->SetShortCut(ShortCut(VK_F1 + 1, {}));
    NacDel = makeListMenuItem(*PopupMenu1, this, "NacDel", acDel);
    NacUndo = makeListMenuItem(*PopupMenu1, this, "NacUndo", acUndo, QStringLiteral("撤回"));
    Nac_SepCheck = makeListMenuItem(*PopupMenu1, this, "Nac_SepCheck", nullptr, line);
    NacUnVerify = makeListMenuItem(*PopupMenu1, this, "NacUnVerify", acUnVerify);
    Nac_Sep2 = makeListMenuItem(*PopupMenu1, this, "Nac_Sep2", nullptr, line);
    NacRefresh = makeListMenuItem(*PopupMenu1, this, "NacRefresh", acRefresh);
    NacFind = makeListMenuItem(*PopupMenu1, this, "NacFind", acFind);
}

// Attaching a handler is what brings the open action and its separator into view; createActions
// and createMenu start with both hidden. An empty handler is stored and nothing else changes.
void TBaseListFrame::SetOnOpenNode(TEditNodeEvent value) {
    m_onOpenNode = std::move(value);
    if (!m_onOpenNode)
        return;
    acOpen->SetVisible(true);
    Nac_Sep1->SetVisible(true);
    NacOpen->SetDefault(true);
}

// ---- helpers ----------------------------------------------------------------------------------

TADODataSet* TBaseListFrame::dataSet() const {
    return dsData->DataSet();
}

// The common gate before using the current row. The order of the tests matters: the set may be
// missing, and it is asked for emptiness only when it is open.
bool TBaseListFrame::hasRows() const {
    TADODataSet* set = dataSet();
    return set && set->Active() && !set->IsEmpty();
}

// Null means that multi-selection is off, which differs from an empty list, where it is on with
// nothing checked. The pointer leads into m_selects, so fetch it again after SetMultiSelect.
const TVariantList* TBaseListFrame::SelectedNodes() const {
    return m_selects ? &m_selects->nodes() : nullptr;
}

// ---- columns ----------------------------------------------------------------------------------

TColumnEh* TBaseListFrame::GetColumn(const QString& FieldName, bool Create) {
    return gridColumn(*DBGridEh1, FieldName, Create);
}

void TBaseListFrame::SetColumnSpec(TColumnEh* Column, const QString& Spec) {
    // A null column is ignored, so the result of a column lookup can be passed on untested; an
    // empty spec leaves the column as it is.
    if (Column && !Spec.isEmpty())
        applyColumnSpec(*DBGridEh1, *Column, Spec);
}

void TBaseListFrame::SetColumnCodes(TColumnEh* Column, const QString& Texts, const QString& Codes) {
    if (Column)
        setColumnCodes(*Column, Texts, Codes);
}

// ---- properties -------------------------------------------------------------------------------

void TBaseListFrame::SetSortEnabled(bool value) {
    if (value == m_sortEnabled)
        return;
    // Only the title buttons and their handler change here. The order the set is sorted in stays;
    // with the flag off, RefreshData merely stops carrying it over a load.
    m_sortEnabled = value;
    DBGridEh1->SetTitleButtons(value);
    if (value)
        DBGridEh1->OnTitleBtnClick = TTitleBtnHandler{this};
    else
        DBGridEh1->OnTitleBtnClick = nullptr;
}

void TBaseListFrame::SetbShowSerialNO(bool value) {
    if (value == m_showSerialNO)
        return;
    m_showSerialNO = value;
    if (m_selects)
        m_selects->dropAnchor();
    if (value)
        addSerialColumn(*DBGridEh1);
    else
        removeSpecialColumn(*DBGridEh1, kSerialField);
}

void TBaseListFrame::SetLookField(const QString& value) {
    if (value == m_lookField)
        return;
    // An empty text: rows have no identity until the next load names the first field as key.
    m_keys->setFields(TNodeKeys::parseLookField(value));
    // Keeps the parsed fields joined by semicolons, not the text as given, so the property can
    // read back in a different spelling from the one assigned.
    m_lookField = m_keys->fields().join(QLatin1Char(';'));
}

void TBaseListFrame::SetMultiSelect(bool value) {
    if (value == MultiSelect())
        return;
    if (value) {
        m_selects =
            std::make_unique<TNodeSelection>(*m_keys, [this](const QVariant& id) { return canSelect(id); });
        // A refused row shows unchecked, selected or not.
        addSelectColumn(*DBGridEh1)->OnGetCheckState = [this](TColumnEh*, qint64 Row) {
            return m_selects->rowSelected(Row) && rowAllowed(Row);
        };
        DBGridEh1->OnTitleClick = TTitleClickHandler{this};
        DBGridEh1->OnMouseDown = TMouseDownHandler{this};
        // The current row starts out selected; without a current key the selection starts empty.
        if (const QVariant id = GetCurrentID(); !VarIsClear(id))
            m_selects->add(id);
    } else {
        m_selects.reset();
        // A descendant or host may have bound its own handler since, so only the frame's own one
        // is removed.
        if (TTitleClickHandler::Owns(DBGridEh1->OnTitleClick, this))
            DBGridEh1->OnTitleClick = nullptr;
        if (TMouseDownHandler::Owns(DBGridEh1->OnMouseDown, this))
            DBGridEh1->OnMouseDown = nullptr;
        removeSpecialColumn(*DBGridEh1, kSelectField);
    }
    DBGridEh1->Invalidate();
}

void TBaseListFrame::SetVerifyEnabled(bool value) {
    // Verification cannot be on without at least one mode: a request for true with an empty mode
    // set is treated as false, and does nothing if it is already off.
    value = value && !m_verifyModes.Empty();
    if (value == m_verifyEnabled)
        return;
    m_verifyEnabled = value;
    if (value)
        addVerifyColumns(*DBGridEh1);
    else
        removeVerifyColumns(*DBGridEh1);
    acVerify->SetVisible(value);
    // acVerify follows the flag alone, while undo and un-verify also need their mode in the set.
    acUndo->SetVisible(value && m_verifyModes.Contains(vmUndo));
    acUnVerify->SetVisible(value && m_verifyModes.Contains(vmUnVerify));
}

void TBaseListFrame::SetVerifyModes(TVerifyModes value) {
    if (!m_verifyEnabled || value == m_verifyModes)
        return;
    m_verifyModes = value;
    if (value.Empty()) {
        // The flag is still on here, so this call takes the verify columns out and hides all three
        // actions.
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
        // Saving the frame's own handler as the previous one would make PopupMenu1Popup call
        // itself without end.
        if (!TPopupHandler::Owns(menu->OnPopup, this)) {
            m_savedOnPopup = menu->OnPopup;
            menu->OnPopup = TPopupHandler{this};
        }
        return;
    }
    // Puts back the handler found at switch-on, which may be empty, then hides the column entries
    // that earlier popups have added.
    menu->OnPopup = m_savedOnPopup;
    m_savedOnPopup = nullptr;
    hideColumnEntries(*menu->Items());
}

// ---- node identities and loading --------------------------------------------------------------

QVariant TBaseListFrame::GetCurrentID() {
    return m_keys->current();
}

// The answer starts as true, so a row is selectable when no handler is attached or when the
// handler leaves the flag alone.
bool TBaseListFrame::canSelect(const QVariant& NodeID) {
    bool can = true;
    if (OnCanSelect)
        OnCanSelect(NodeID, can);
    return can;
}

// Takes a row position counted from 0. Without a handler the key is not even read, which matters
// because this runs for each check box painted.
bool TBaseListFrame::rowAllowed(qint64 position) {
    return !OnCanSelect || canSelect(m_keys->atPosition(position));
}

void TBaseListFrame::RefreshData() {
    RefreshData(Null());
}

// Reloads through OnRefresh and returns to a row. A null NodeID means the row that is current now;
// a given one is the row just added or changed, and the old position then serves as a substitute
// if it is gone. Both have to be read before OnRefresh, as the load can move or replace the rows.
void TBaseListFrame::RefreshData(const QVariant& NodeID) {
    if (!OnRefresh)
        return;
    TADODataSet* set = dataSet();
    const TLoadScope scope(set);
    QVariant id = NodeID;
    qint64 fallback = -1;
    if (VarIsClear(id))
        id = GetCurrentID();
    else
        fallback = set && set->Active() ? set->RecNo() : -1;

    if (m_sortEnabled && set) {
        // A load can lose the sort order, so it is read before and set again after. This must
        // precede relocate, whose fallback position was counted in the sorted order.
        const QString sort = set->Active() ? set->Sort() : QString();
        OnRefresh(set);
        if (set && set->Active() && !sort.isEmpty())
            set->SetSort(sort);
    } else {
        OnRefresh(set);
    }
    dsData->SetDataSet(set);

    // The selection works through m_keys, so the keys learn of the load before the selection is
    // pruned.
    m_keys->loaded();
    if (m_selects)
        m_selects->prune();
    if (!set || !set->Active())
        return;
    // With no key field named yet, the first field becomes the key and the position is left where
    // the load put it; later loads take the other branch.
    if (m_lookField.isEmpty()) {
        if (set->FieldCount() > 0)
            SetLookField(set->Fields().first()->FieldName());
    } else {
        relocate(id, fallback);
    }
}

// The caller guarantees an open data set already assigned to dsData, as it is dereferenced
// untested. The position stays untouched when there is no key to look for, no row, or the key
// fields are not present.
void TBaseListFrame::relocate(const QVariant& NodeID, qint64 fallback) {
    TADODataSet& set = *dataSet();
    if (VarIsClear(NodeID) || set.IsEmpty() || !m_keys->present())
        return;
    // Positions count from 1 and -1 stands for no fallback. After deleting row 5 of 5 the key is
    // not found, the fallback is 5 and the count 4, so min gives row 4, the new last one; deleting
    // row 2 leaves the cursor on the row that moved up to 2.
    if (!m_keys->locate(set, NodeID) && fallback > 0)
        set.SetRecNo(std::min(fallback, set.RecordCount()));
}

// ---- multi-selection --------------------------------------------------------------------------

void TBaseListFrame::DBGridEh1MouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!m_selects || !hasRows())
        return;
    const TGridCoord coord = DBGridEh1->MouseCoord(X, Y);
    // Clicks on the indicator column or in the title do not touch the selection.
    if (coord.X < DBGridEh1->IndicatorOffset() || coord.Y < DBGridEh1->TitleOffset())
        return;
    using TClick = TNodeSelection::TClick;
    const TColumnEh* column = DBGridEh1->ColumnAt(X);
    // Ctrl counts only without Shift and Alt: Ctrl+Shift with the left button becomes a Shift
    // click, and Ctrl+Alt a Plain one. The check box column is tested first and wins over button
    // and modifier keys.
    const bool ctrlOnly = (Shift & ssCtrl) && !(Shift & (TShiftState(ssShift) | ssAlt));
    TClick click = TClick::Plain;
    if (column && column->FieldName() == kSelectField)
        click = TClick::CheckBox;
    else if (Button == mbLeft && ctrlOnly)
        click = TClick::Ctrl;
    else if (Button == mbLeft && (Shift & ssShift))
        click = TClick::Shift;
    else if (Button != mbLeft)
        click = TClick::OtherButton;
    // Passes the set's current row, not the row in coord, so it relies on the grid having moved to
    // the clicked row before this event.
    if (m_selects->click(click, dataSet()->RecNo(), GetCurrentID(), m_multiSelectEx))
        DBGridEh1->Invalidate();
}

void TBaseListFrame::DBGridEh1TitleClick(TObject*, int, TColumnEh* Column) {
    if (!m_selects || !Column || Column->FieldName() != kSelectField)
        return;
    // The set is asked for its count only when it is open; otherwise 0 rows are passed.
    m_selects->clickTitle(hasRows() ? dataSet()->RecordCount() : 0);
    DBGridEh1->Invalidate();
}

// ---- actions ----------------------------------------------------------------------------------

QVariant TBaseListFrame::firstSelectedOrCurrent() {
    // For open and edit, which fall back to the current row when nothing is checked.
    if (m_selects && m_selects->count() > 0)
        return m_selects->nodes().Items(0);
    return GetCurrentID();
}

// For delete, undo, verify and un-verify. With multi-selection on there is no fallback: nothing
// checked gives Null, and runNodeEvent then does nothing, so an unchecked current row is never
// deleted by accident.
QVariant TBaseListFrame::firstSelectedOnly() {
    if (m_selects)
        return m_selects->count() > 0 ? m_selects->nodes().Items(0) : Null();
    return GetCurrentID();
}

// The event returns true when the list has to be reloaded. The same key goes to RefreshData, so an
// edited row is found again, while a deleted one leads to the fallback position.
void TBaseListFrame::runNodeEvent(const TEditNodeEvent& event, const QVariant& NodeID) {
    if (!event || VarIsClear(NodeID))
        return;
    if (event(NodeID))
        RefreshData(NodeID);
}

void TBaseListFrame::acAddExecute(TObject*) {
    if (!OnAddNode)
        return;
    QVariant id = Null();
    // If id is still null after the handler, the refresh stays on the row that was current.
    if (OnAddNode(id))
        RefreshData(id);
}

// Unlike the other node actions, opening does not reload the list afterwards.
void TBaseListFrame::acOpenExecute(TObject*) {
    const QVariant id = firstSelectedOrCurrent();
    if (m_onOpenNode && !VarIsClear(id))
        m_onOpenNode(id);
}

void TBaseListFrame::acEditExecute(TObject*) {
    runNodeEvent(OnEditNode, firstSelectedOrCurrent());
}
void TBaseListFrame::acDelExecute(TObject*) {
    runNodeEvent(OnDelNode, firstSelectedOnly());
}
void TBaseListFrame::acUndoExecute(TObject*) {
    runNodeEvent(OnUndoNode, firstSelectedOnly());
}
void TBaseListFrame::acVerifyExecute(TObject*) {
    runNodeEvent(OnVerifyNode, firstSelectedOnly());
}
void TBaseListFrame::acUnVerifyExecute(TObject*) {
    runNodeEvent(OnUnVerifyNode, firstSelectedOnly());
}
void TBaseListFrame::acRefreshExecute(TObject*) {
    RefreshData();
}

void TBaseListFrame::acCloseExecute(TObject*) {
    if (TForm* form = GetParentForm(this))
        form->Close();
}

// There is no separate flag: the presence of acFind's OnExecute is the state. A handler of a
// descendant's own therefore counts as enabled, and SetFindEnabled(true) leaves it in place.
bool TBaseListFrame::FindEnabled() const {
    return bool(acFind->OnExecute);
}

void TBaseListFrame::SetFindEnabled(bool value) {
    if (value == FindEnabled())
        return;
    if (!value) {
        acFind->OnExecute = nullptr;
        acFind->SetEnabled(false);
        return;
    }
    acFind->OnExecute = TFrameHandler<&TBaseListFrame::acFindExecute>{this};
    acFind->OnUpdate = [this](TObject* Sender) { acFindUpdate(Sender); };
}

void TBaseListFrame::acFindExecute(TObject*) {
    if (hasRows())
        filterListRows(*DBGridEh1, *dataSet(), this);
}

void TBaseListFrame::acFindUpdate(TObject*) {
    // FindEnabled is asked too because switching find off removes only OnExecute; this update
    // handler stays attached and would otherwise enable the action again as soon as there are
    // rows.
    acFind->SetEnabled(hasRows() && FindEnabled());
}

void TBaseListFrame::acSelectUpdate(TObject* Sender) {
    auto* action = qobject_cast<TAction*>(Sender);
    if (!action)
        return;
    // With multi-selection on, a current row is not enough: at least one row has to be checked.
    action->SetEnabled(hasRows() && action->OnExecute && (!m_selects || m_selects->count() > 0));
}

// Runs what the menu item stands for: its action, else its own click handler, else the fallback. A
// hidden item runs nothing, so hiding it also takes it off the double click.
void TBaseListFrame::runMenuItem(TMenuItem* item, TAction* fallback) {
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
    // Double clicks in the title or below the last row are not meant for a record.
    if (coord.Y < DBGridEh1->TitleOffset() || DBGridEh1->DataRowAt(point.y()) < 0)
        return;
    runMenuItem(NacEdit, acEdit);
    runMenuItem(NacOpen, acOpen);
}

// ---- drawing ----------------------------------------------------------------------------------

void TBaseListFrame::DBGridEh1GetCellParams(TObject*, TColumnEh* Column, TFont* AFont, TColor& Background,
                                            TGridDrawState State, qint64 Row) {
    // With multi-selection the checked rows are the ones highlighted, and the grid's own selected
    // state is ignored.
    const bool selected = m_selects ? m_selects->rowSelected(Row) : (State & gdSelected) && hasRows();
    if (selected && Column && showsField(*Column, kSerialField))
        AFont->SetStyle(AFont->Style() | fsBold);
    TADODataSet* set = dataSet();
    const TField* state = m_verifyEnabled && set ? set->FindField(kStateField) : nullptr;
    // Row counts from 0, so valid rows end at RecordCount() - 1. Any state other than 1 is
    // unverified; an empty value converts to 0 and so counts as unverified too. Without the state
    // field no row does.
    const bool unverified = state && Row >= 0 && Row < set->RecordCount() && state->ValueAt(Row).toInt() != 1;
    listCellColours(selected, unverified, Row, *AFont, Background);
}

void TBaseListFrame::DBGridEh1DrawColumnCell(TObject*, const QRect& Rect, int, TColumnEh* Column,
                                             TGridDrawState, qint64 Row) {
    if (Column->GetColumnType() == ctCheckboxes) {
        TGridCanvasEh* canvas = DBGridEh1->Canvas();
        canvas->FillRect(Rect);
        // A row refused by OnCanSelect is drawn unchecked even if its key is in the selection.
        const bool refused = Column->FieldName() == kSelectField && m_selects && !rowAllowed(Row);
        canvas->DrawCheckBox(Rect, !refused && Column->Checked(Row), !refused);
        return;
    }
    // m_cellParams is one object reused for each text cell. It has to be filled before the serial
    // text is set, or the number would be overwritten.
    Column->GetColCellParams(Row, *m_cellParams);
    // The serial number comes from the position, not from a field: row 0 shows 1, and it is
    // renumbered by itself after sorting. A negative row shows nothing.
    if (showsField(*Column, kSerialField))
        m_cellParams->Text = Row >= 0 ? QString::number(Row + 1) : QString();
    drawListTextCell(*DBGridEh1, Rect, *m_cellParams, Column->WordWrap());
}

// ---- sorting, menu, keys, front ---------------------------------------------------------------

void TBaseListFrame::DBGridEh1TitleBtnClick(TObject*, int, TColumnEh* Column) {
    if (!m_sortEnabled || !Column || !Column->Field())
        return;
    TADODataSet* set = dataSet();
    if (!set || !set->Active())
        return;
    // The key is taken before sorting, since the cursor may then stand on another record; locating
    // it afterwards keeps the user on the same one.
    const QVariant id = GetCurrentID();
    sortByTitle(*set, *DBGridEh1->Columns(), *Column);
    if (hasRows())
        m_keys->locate(*set, id);
}

TMenuItem* TBaseListFrame::MenuItemByPath(const QString& APath, bool ACreate, TNotifyEvent AOnClick) {
    return menuItemByPath(*PopupMenu1->Items(), this, APath, ACreate, std::move(AOnClick));
}

void TBaseListFrame::PopupMenu1Popup(TObject* Sender) {
    // The handler that was there before runs first, so the column entries are built on the menu as
    // it has left it.
    if (m_savedOnPopup)
        m_savedOnPopup(Sender);
    showColumnEntries(*PopupMenu1->Items(), this, *DBGridEh1, [this](TObject* Item) { ColMenuClick(Item); });
}

void TBaseListFrame::ColMenuClick(TObject* Sender) {
    if (auto* item = qobject_cast<TMenuItem*>(Sender))
        toggleColumnVisible(*DBGridEh1, item->Tag());
}

void TBaseListFrame::DBGridEh1KeyDown(TObject*, Word& Key, TShiftState Shift) {
    // Letter keys arrive as the code of the capital letter, so this matches Ctrl+C with or without
    // Shift.
    if (Key != 'C' || !(Shift & ssCtrl))
        return;
    TADODataSet* set = dataSet();
    if (!DBGridEh1->SelectedField() || !set)
        return;
    const TColumnEh* column = DBGridEh1->Columns()->Items(DBGridEh1->SelectedIndex());
    // RecNo counts from 1 and grid rows from 0: record 3 is row 2. The text is copied as
    // displayed, not as the raw field value.
    Clipboard()->SetAsText(column->DisplayText(set->RecNo() - 1));
}

void TBaseListFrame::SetZOrder(bool TopMost) {
    TFrame::SetZOrder(TopMost);
    if (!TopMost)
        return;
    if (CanFocus())
        SetFocus();
    // List frames on the same form carry the same shortcuts, such as F5 and Ctrl+F, so the frame
    // brought to the front has its action lists put first.
    if (TForm* form = GetParentForm(this))
        putActionListsFirst(*form, this);
}
