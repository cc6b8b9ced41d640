#pragma once

#include <QString>
#include <QTreeWidgetItem>
#include <QVariant>

class TTreeView;

// A node of a tree view. Programs derive their own node classes from it (fields of their own) and
// add them with TTreeNodes::AddChildObject / AddNode; the tree owns and frees its nodes.
class TTreeNode : public QTreeWidgetItem {
public:
    TTreeNode();
    ~TTreeNode() override;

    TTreeView* TreeView() const;
    QString Text() const { return text(0); }
    void SetText(const QString& Value) { setText(0, Value); }
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int Value);
    // The picture shown while the node is selected.
    int SelectedIndex() const { return m_selectedIndex; }
    void SetSelectedIndex(int Value);
    void* Data() const { return m_data; }
    void SetData(void* Value) { m_data = Value; }

    TTreeNode* Parent() const { return static_cast<TTreeNode*>(parent()); }
    int Count() const { return childCount(); }
    TTreeNode* Item(int Index) const { return static_cast<TTreeNode*>(child(Index)); }
    bool HasChildren() const { return childCount() > 0; }
    TTreeNode* GetFirstChild() const { return Count() > 0 ? Item(0) : nullptr; }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    // The node after this one in display order, children first; nullptr after the last.
    TTreeNode* GetNext() const;
    // Depth from 0 for top-level nodes.
    int Level() const;
    // Position among its siblings.
    int Index() const;
    // Position in the whole tree, in display order.
    int AbsoluteIndex() const;

    bool Expanded() const { return isExpanded(); }
    void Expand(bool Recurse);
    void Collapse(bool Recurse);
    bool Selected() const;
    void SetSelected(bool Value);
    void Delete() { delete this; }

    // Shows the picture for the node's state (selected or not) from the tree's image list.
    void UpdateImage();

private:
    int m_imageIndex = -1;
    int m_selectedIndex = -1;
    void* m_data = nullptr;
};
