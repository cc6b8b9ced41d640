/*
 * Adapts Qt's tree widget to nodes of type TTreeNode and to handlers that can refuse a change. A
 * move of the current node is put to OnChanging before it happens, by a selection model that the
 * constructor installs; collapsing and expanding are put to their handlers after Qt has done them
 * and are reverted on refusal. TTreeNodes creates and walks the nodes for the view. Items are cast
 * to TTreeNode unchecked, so nothing else may be put in the tree.
 */
#include "TreeView.h"

#include "ImageList.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>

namespace {

// Refuses a move of the current node that the tree's OnChanging refuses, and every selection of
// another node than the one allowed to become current.
class TTreeSelectionModel : public QItemSelectionModel {
public:
    TTreeSelectionModel(TTreeView* tree, QAbstractItemModel* model)
        : QItemSelectionModel(model, tree)
        , tree_(tree) {}

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        // An invalid index, which clears the current node, is not put to the handler, nor is the
        // node that is already current.
        if (index.isValid() && index != currentIndex() &&
            !tree_->CanChange(static_cast<TTreeNode*>(tree_->itemFromIndex(index))))
            return;
        // Set before the base call, because that call selects the new index through select()
        // below, which tests allowed_.
        allowed_ = index;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override {
        // After a refused click on B with A current, the view still asks to select B; allowed_ is
        // A, so that is dropped. Clearing a selection passes.
        if ((command & Select) && !selection.isEmpty() && !selection.contains(allowed_))
            return;
        QItemSelectionModel::select(selection, command);
    }
    using QItemSelectionModel::select;

private:
    TTreeView* tree_;
    QPersistentModelIndex allowed_;
};

} // namespace

TTreeNodes::TTreeNodes(TTreeView* Owner)
    : owner_(Owner) {}

int TTreeNodes::Count() const {
    int count = 0;
    for (TTreeNode* node = GetFirstNode(); node; node = node->GetNext())
        ++count;
    return count;
}

TTreeNode* TTreeNodes::Item(int Index) const {
    // Walks from the first node on every call, so a loop over all indexes takes quadratic time. An
    // index past the end gives null.
    TTreeNode* node = GetFirstNode();
    for (int i = 0; node && i < Index; ++i)
        node = node->GetNext();
    // A negative index skips the loop and leaves the first node, hence the test.
    return Index >= 0 ? node : nullptr;
}

TTreeNode* TTreeNodes::GetFirstNode() const {
    return owner_->topLevelItemCount() > 0 ? static_cast<TTreeNode*>(owner_->topLevelItem(0)) : nullptr;
}

TTreeNode* TTreeNodes::NewNode() const { return owner_->OnCreateNodeClass ? owner_->OnCreateNodeClass() : new TTreeNode; }

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const QString& S) {
    // The new node becomes the last child of Sibling's parent, not Sibling's neighbour.
    return AddNode(NewNode(), Sibling ? Sibling->Parent() : nullptr, S);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const QString& S) { return AddNode(NewNode(), Parent, S); }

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
        owner_->insertTopLevelItem(0, node);
    node->UpdateImage();
    return node;
}

TTreeNode* TTreeNodes::AddNode(TTreeNode* Node, TTreeNode* Parent, const QString& S) {
    Node->SetText(S);
    if (Parent)
        Parent->addChild(Node);
    else
        owner_->addTopLevelItem(Node);
    Node->UpdateImage();
    return Node;
}

void TTreeNodes::Clear() { owner_->clear(); }

void TTreeNodes::BeginUpdate() {
    // Calls nest: only the outermost pair turns painting off and on again.
    if (updates_++ == 0)
        owner_->setUpdatesEnabled(false);
}

void TTreeNodes::EndUpdate() {
    // An extra EndUpdate is ignored, so the count does not go below 0.
    if (updates_ > 0 && --updates_ == 0)
        owner_->setUpdatesEnabled(true);
}

TTreeView::TTreeView(QObject* AOwner)
    : QTreeWidget(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clWindow)
    , nodes_(std::make_unique<TTreeNodes>(this)) {
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionModel(new TTreeSelectionModel(this, model()));
    SetReadOnly(false);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) { SelectionMoved(current, previous); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { Collapsed(item); });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { Expanded(item); });
}

TTreeView::~TTreeView() {
    // Clearing here can still emit signals to this object; the flag keeps OnChanging and OnChange
    // from running during it.
    destroying_ = true;
    clear();
}

TTreeNode* TTreeView::Selected() const { return static_cast<TTreeNode*>(currentItem()); }

void TTreeView::SetSelected(TTreeNode* Node) {
    // A given node goes through the selection model, so OnChanging may refuse it and leave
    // Selected() as it was.
    if (Node)
        setCurrentItem(Node);
    else
        setCurrentItem(nullptr);
}

TImageList* TTreeView::Images() const { return images_; }

void TTreeView::SetImages(TImageList* Value) {
    images_ = Value;
    for (TTreeNode* node = nodes_->GetFirstNode(); node; node = node->GetNext())
        node->UpdateImage();
}

void TTreeView::SetReadOnly(bool Value) {
    readOnly_ = Value;
    setEditTriggers(Value ? QAbstractItemView::NoEditTriggers
                          : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

void TTreeView::FullExpand() {
    // An expansion is reported to Expanded, so OnExpanding can keep single nodes closed.
    for (TTreeNode* node = nodes_->GetFirstNode(); node; node = node->GetNext())
        node->setExpanded(true);
}

void TTreeView::FullCollapse() {
    for (TTreeNode* node = nodes_->GetFirstNode(); node; node = node->GetNext())
        node->setExpanded(false);
}

bool TTreeView::CanChange(TTreeNode* Node) {
    bool allow = true;
    if (OnChanging && !destroying_)
        OnChanging(this, Node, allow);
    return allow;
}

void TTreeView::SelectionMoved(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    if (auto* node = static_cast<TTreeNode*>(previous))
        node->UpdateImage();
    auto* node = static_cast<TTreeNode*>(current);
    if (!node || destroying_)
        return;
    node->UpdateImage();
    if (OnChange)
        OnChange(this, node);
}

// Qt reports a collapse or expansion once it happened; a refused one is undone at once.
void TTreeView::Collapsed(QTreeWidgetItem* item) {
    if (reverting_ || !OnCollapsing)
        return;
    bool allow = true;
    OnCollapsing(this, static_cast<TTreeNode*>(item), allow);
    if (allow)
        return;
    // setExpanded emits itemExpanded at once; without the flag, undoing the collapse would ask
    // OnExpanding about it.
    reverting_ = true;
    item->setExpanded(true);
    reverting_ = false;
}

void TTreeView::Expanded(QTreeWidgetItem* item) {
    if (reverting_ || !OnExpanding)
        return;
    bool allow = true;
    OnExpanding(this, static_cast<TTreeNode*>(item), allow);
    if (allow)
        return;
    reverting_ = true;
    item->setExpanded(false);
    reverting_ = false;
}

void TTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt handles the click first, so the handler sees the selection and expansion it leaves. A
    // double click on empty space runs the handler too.
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(this);
}
