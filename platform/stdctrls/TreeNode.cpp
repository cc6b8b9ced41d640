/*
 * Implements a tree node's navigation, pictures and selection on top of Qt's item. GetNext is the
 * basis for walks over the whole tree: the positions and counts computed here and in the view step
 * through it rather than use a stored index. Selection lives in the view as its current item, so a
 * node asks the view whether it is selected and hands changes back to it. The casts to TTreeNode
 * are unchecked, so the items in the tree must all be TTreeNode objects.
 */
#include "stdctrls/TreeNode.h"

#include "stdctrls/TreeView.h"
#include "vcl/ImageList.h"

TTreeNode::TTreeNode() {
    // Qt items are not editable by default; without this flag the view's edit triggers would have
    // no effect.
    setFlags(flags() | Qt::ItemIsEditable);
}

TTreeNode::~TTreeNode() = default;

TTreeView* TTreeNode::TreeView() const {
    return dynamic_cast<TTreeView*>(treeWidget());
}

void TTreeNode::SetImageIndex(int Value) {
    m_imageIndex = Value;
    UpdateImage();
}

void TTreeNode::SetSelectedIndex(int Value) {
    m_selectedIndex = Value;
    UpdateImage();
}

void TTreeNode::UpdateImage() {
    TTreeView* tree = TreeView();
    TImageList* images = tree ? tree->Images() : nullptr;
    // There is no fallback from one index to the other: with SelectedIndex at -1 the picture
    // disappears while the node is selected.
    const int index = Selected() ? m_selectedIndex : m_imageIndex;
    setIcon(0, images && index >= 0 ? images->Icon(index) : QIcon());
}

TTreeNode* TTreeNode::GetNextSibling() const {
    const QTreeWidgetItem* p = parent();
    // Outside a tree and without a parent, Index is -1 and next becomes 0; the null tree below
    // then gives nullptr.
    const int next = Index() + 1;
    if (p)
        return next < p->childCount() ? static_cast<TTreeNode*>(p->child(next)) : nullptr;
    QTreeWidget* tree = treeWidget();
    return tree && next < tree->topLevelItemCount() ? static_cast<TTreeNode*>(tree->topLevelItem(next))
                                                    : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    const int previous = Index() - 1;
    if (previous < 0)
        return nullptr;
    if (const QTreeWidgetItem* p = parent())
        return static_cast<TTreeNode*>(p->child(previous));
    QTreeWidget* tree = treeWidget();
    return tree ? static_cast<TTreeNode*>(tree->topLevelItem(previous)) : nullptr;
}

TTreeNode* TTreeNode::GetNext() const {
    if (HasChildren())
        return GetFirstChild();
    // Without children, the walk climbs until an ancestor has a next sibling. For A with the
    // single child A1, followed by B, A1 has no sibling, so A is tried and B returned. Collapsed
    // nodes are entered like open ones.
    for (const TTreeNode* node = this; node; node = node->Parent())
        if (TTreeNode* sibling = node->GetNextSibling())
            return sibling;
    return nullptr;
}

int TTreeNode::Level() const {
    int level = 0;
    for (const QTreeWidgetItem* p = parent(); p; p = p->parent())
        ++level;
    return level;
}

int TTreeNode::Index() const {
    if (const QTreeWidgetItem* p = parent())
        return p->indexOfChild(const_cast<TTreeNode*>(this));
    QTreeWidget* tree = treeWidget();
    return tree ? tree->indexOfTopLevelItem(const_cast<TTreeNode*>(this)) : -1;
}

int TTreeNode::AbsoluteIndex() const {
    TTreeView* tree = TreeView();
    int index = 0;
    // Counts steps from the first node, so the cost grows with the node's position.
    for (TTreeNode* node = tree ? tree->Items()->GetFirstNode() : nullptr; node;
         node = node->GetNext(), ++index)
        if (node == this)
            return index;
    return -1;
}

void TTreeNode::Expand(bool Recurse) {
    // If the view's OnExpanding refuses, only this node is closed again; the recursion still
    // visits its children.
    setExpanded(true);
    if (Recurse)
        for (int i = 0; i < Count(); ++i)
            Item(i)->Expand(true);
}

void TTreeNode::Collapse(bool Recurse) {
    setExpanded(false);
    if (Recurse)
        for (int i = 0; i < Count(); ++i)
            Item(i)->Collapse(true);
}

bool TTreeNode::Selected() const {
    const TTreeView* tree = TreeView();
    return tree && tree->Selected() == this;
}

void TTreeNode::SetSelected(bool Value) {
    TTreeView* tree = TreeView();
    if (!tree)
        return;
    // Deselecting acts only when this node is the selected one, so it cannot clear another node's
    // selection.
    if (Value)
        tree->SetSelected(this);
    else if (Selected())
        tree->SetSelected(nullptr);
}
