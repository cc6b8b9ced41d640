/*
 * Puts an approval step in front of Qt's selection, expansion and collapse. Keys, clicks, caption
 * search and SetSelected ask OnChanging through Approve before the move; m_approved carries the
 * answer to SelectionMoved, which then does not ask again. Moves that arrive there without
 * approval are asked about late and reversed if refused, as are expansions and collapses.
 * m_reverting mutes the signals that such a reversal causes, and m_destroying silences the
 * selection events during teardown. TTreeNodes creates and inserts nodes and shares m_approved
 * with the view.
 */
#include "stdctrls/TreeView.h"

#include "vcl/ImageList.h"
#include "vcl/SafeCall.h"

#include <QHeaderView>
#include <QMouseEvent>

TTreeNodes::TTreeNodes(TTreeView* Owner)
    : m_owner(Owner) {}

// Walks the whole tree on each call, as Item walks up to its index; a loop over both gets slow on
// large trees, while GetNext takes single steps.
int TTreeNodes::Count() const {
    int count = 0;
    for (TTreeNode* node = GetFirstNode(); node; node = node->GetNext())
        ++count;
    return count;
}

TTreeNode* TTreeNodes::Item(int Index) const {
    TTreeNode* node = GetFirstNode();
    // An index past the end runs the walk out to nullptr; a negative one skips the loop and is
    // turned away at the return.
    for (int i = 0; node && i < Index; ++i)
        node = node->GetNext();
    return Index >= 0 ? node : nullptr;
}

TTreeNode* TTreeNodes::GetFirstNode() const {
    return m_owner->topLevelItemCount() > 0 ? static_cast<TTreeNode*>(m_owner->topLevelItem(0)) : nullptr;
}

TTreeNode* TTreeNodes::NewNode() const {
    return m_owner->OnCreateNodeClass ? m_owner->OnCreateNodeClass() : new TTreeNode;
}

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const QString& S) {
    // Only Sibling's parent matters: the new node goes last under it, not next to Sibling.
    return AddNode(NewNode(), Sibling ? Sibling->Parent() : nullptr, S);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const QString& S) {
    return AddNode(NewNode(), Parent, S);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const QString& S, void* Data) {
    TTreeNode* node = AddChild(Parent, S);
    node->SetData(Data);
    return node;
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const QString& S) {
    TTreeNode* node = NewNode();
    node->SetText(S);
    if (Parent)
        Parent->insertChild(0, node);
    else
        m_owner->insertTopLevelItem(0, node);
    // UpdateImage finds the image list through the tree, so it has to follow the insertion.
    node->UpdateImage();
    return node;
}

TTreeNode* TTreeNodes::AddNode(TTreeNode* Node, TTreeNode* Parent, const QString& S) {
    Node->SetText(S);
    if (Parent)
        Parent->addChild(Node);
    else
        m_owner->addTopLevelItem(Node);
    Node->UpdateImage();
    return Node;
}

void TTreeNodes::Clear() {
    // The approval is compared by address. It is dropped before the nodes are freed, so a later
    // node at the same address cannot pass as already approved.
    m_owner->m_approved = nullptr;
    m_owner->clear();
}

void TTreeNodes::BeginUpdate() {
    // Calls nest: after two BeginUpdate calls only the second EndUpdate turns painting back on,
    // and a surplus EndUpdate does nothing.
    if (m_updates++ == 0)
        m_owner->setUpdatesEnabled(false);
}

void TTreeNodes::EndUpdate() {
    if (m_updates > 0 && --m_updates == 0)
        m_owner->setUpdatesEnabled(true);
}

TTreeView::TTreeView(QObject* AOwner)
    : QTreeWidget(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clWindow)
    , m_nodes(std::make_unique<TTreeNodes>(this)) {
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    SetReadOnly(false);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                SafeCall(this, [&] { SelectionMoved(current, previous); });
            });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { SafeCall(this, [&] { Collapsed(item); }); });
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { SafeCall(this, [&] { Expanded(item); }); });
}

TTreeView::~TTreeView() {
    // Set before clear, since removing nodes can move the current item; the handlers are then
    // neither asked nor told. Clearing here frees the nodes while the view's members still exist.
    m_destroying = true;
    clear();
}

TTreeNode* TTreeView::Selected() const {
    return static_cast<TTreeNode*>(currentItem());
}

void TTreeView::SetSelected(TTreeNode* Node) {
    // Clearing the selection with nullptr and selecting the current node again do not ask
    // OnChanging.
    if (Node != currentItem() && Node && !Approve(Node))
        return;
    setCurrentItem(Node);
}

TImageList* TTreeView::Images() const {
    return m_images;
}

void TTreeView::SetImages(TImageList* Value) {
    m_images = Value;
    for (TTreeNode* node = m_nodes->GetFirstNode(); node; node = node->GetNext())
        node->UpdateImage();
}

void TTreeView::SetReadOnly(bool Value) {
    m_readOnly = Value;
    // This replaces Qt's default triggers, so a double click does not start editing a caption.
    setEditTriggers(Value ? QAbstractItemView::NoEditTriggers
                          : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

void TTreeView::FullExpand() {
    // The walk does not depend on what is open, so nodes below a refused expansion are still
    // reached.
    for (TTreeNode* node = m_nodes->GetFirstNode(); node; node = node->GetNext())
        node->setExpanded(true);
}

void TTreeView::FullCollapse() {
    for (TTreeNode* node = m_nodes->GetFirstNode(); node; node = node->GetNext())
        node->setExpanded(false);
}

bool TTreeView::CanChange(TTreeNode* Node) {
    bool allow = true;
    if (OnChanging && !m_destroying)
        OnChanging(this, Node, allow);
    return allow;
}

bool TTreeView::Approve(TTreeNode* Node) {
    // A refusal also erases an earlier approval, so at most one node is approved at a time.
    m_approved = CanChange(Node) ? Node : nullptr;
    return m_approved == Node;
}

void TTreeView::SelectionMoved(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    if (m_reverting)
        return;
    auto* node = static_cast<TTreeNode*>(current);
    // Qt moves the current node by itself too (the first node on taking the focus): those moves
    // ask OnChanging here and are undone when refused.
    if (node && node != m_approved && !m_destroying && !CanChange(node)) {
        // Going back emits currentItemChanged again; the flag makes that nested call return at
        // once, without asking or running OnChange.
        m_reverting = true;
        setCurrentItem(previous);
        m_reverting = false;
        return;
    }
    // An approval serves one move; coming back to the same node later asks again.
    m_approved = nullptr;
    // The current item has already changed, so the old node now counts as unselected and returns
    // to its ImageIndex picture.
    if (auto* old = static_cast<TTreeNode*>(previous))
        old->UpdateImage();
    // When the selection becomes empty, OnChange does not run.
    if (!node || m_destroying)
        return;
    node->UpdateImage();
    if (OnChange)
        OnChange(this, node);
}

// Qt reports a collapse or expansion once it happened; a refused one is undone at once.
void TTreeView::Collapsed(QTreeWidgetItem* item) {
    if (m_reverting || !OnCollapsing)
        return;
    bool allow = true;
    OnCollapsing(this, static_cast<TTreeNode*>(item), allow);
    if (allow)
        return;
    // Reopening the node emits itemExpanded; without the flag, Expanded would put the program's
    // own reversal to OnExpanding.
    m_reverting = true;
    item->setExpanded(true);
    m_reverting = false;
}

void TTreeView::Expanded(QTreeWidgetItem* item) {
    if (m_reverting || !OnExpanding)
        return;
    bool allow = true;
    OnExpanding(this, static_cast<TTreeNode*>(item), allow);
    if (allow)
        return;
    m_reverting = true;
    item->setExpanded(false);
    m_reverting = false;
}

// Every way the operator moves the selection asks OnChanging first: the arrow and page keys
// (moveCursor), clicks on another node, and typing the start of a caption.
QModelIndex TTreeView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex target = QTreeWidget::moveCursor(cursorAction, modifiers);
    if (!target.isValid() || target == currentIndex())
        return target;
    // Becomes true only once Approve has returned true; otherwise the current index is handed back
    // and the selection stays put.
    bool allowed = false;
    SafeCall(this, [&] { allowed = Approve(static_cast<TTreeNode*>(itemFromIndex(target))); });
    return allowed ? target : currentIndex();
}

void TTreeView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex target = indexAt(event->position().toPoint());
    bool allowed = true;
    // Clicks on empty space, on the current node or on the expand mark go to Qt without a
    // question, as they are not requests to select another node.
    if (target.isValid() && target != currentIndex() && !OnBranch(event->position().toPoint(), target)) {
        allowed = false;
        SafeCall(this, [&] { allowed = Approve(static_cast<TTreeNode*>(itemFromIndex(target))); });
    }
    if (!allowed) {
        // Qt's handler is skipped because it would make the target current; the view still takes
        // the focus.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

// A click on the expand mark left of a node only expands or collapses it.
bool TTreeView::OnBranch(const QPoint& position, const QModelIndex& index) const {
    const QRect row = visualRect(index);
    // With a row starting at x = 40 and an indentation of 20, x from 20 to 39 counts as the mark;
    // 19 and 40 do not.
    return position.x() < row.left() && position.x() >= row.left() - indentation();
}

void TTreeView::keyboardSearch(const QString& search) {
    // Starting after the selected node lets a repeated letter step through the matches. The search
    // runs to the end without wrapping; it begins at the top only when nothing or the last node is
    // selected.
    TTreeNode* start = Selected() ? Selected()->GetNext() : nullptr;
    for (TTreeNode* node = start ? start : m_nodes->GetFirstNode(); node; node = node->GetNext())
        if (node->Text().startsWith(search, Qt::CaseInsensitive)) {
            SafeCall(this, [&] { SetSelected(node); });
            // The first match ends the search even if OnChanging refuses it.
            return;
        }
}

void TTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt's own handling comes first, so OnDblClick sees its result. The position is not checked: a
    // double click on empty space runs the handler too.
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && OnDblClick)
        SafeCall(this, [this] { OnDblClick(this); });
}
