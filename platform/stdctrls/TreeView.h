#pragma once

#include "stdctrls/TreeNode.h"
#include "vcl/WinControl.h"

#include <QPointer>
#include <QTreeWidget>
#include <functional>
#include <memory>

class TImageList;
class TTreeView;

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVCollapsingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;

// The nodes of a tree view. New nodes are of the tree's node class (OnCreateNodeClass, a factory;
// TTreeNode by default) or given ready-made (AddNode) when a program has a node class of its own.
class TTreeNodes {
public:
    explicit TTreeNodes(TTreeView* Owner);

    int Count() const;
    // By absolute position, in display order.
    TTreeNode* Item(int Index) const;
    TTreeNode* GetFirstNode() const;

    // A sibling after the last child of Sibling's parent (top level for nullptr).
    TTreeNode* Add(TTreeNode* Sibling, const QString& S);
    TTreeNode* AddChild(TTreeNode* Parent, const QString& S);
    TTreeNode* AddChildObject(TTreeNode* Parent, const QString& S, void* Data);
    TTreeNode* AddChildFirst(TTreeNode* Parent, const QString& S);
    // Takes Node (of any node class) as the last child of Parent (top level for nullptr).
    TTreeNode* AddNode(TTreeNode* Node, TTreeNode* Parent, const QString& S);
    void Delete(TTreeNode* Node) { delete Node; }
    void Clear();

    // Suspend repainting while nodes are added.
    void BeginUpdate();
    void EndUpdate();

private:
    TTreeNode* NewNode() const;

    TTreeView* m_owner;
    int m_updates = 0;
};

// A tree of nodes with pictures. Selecting another node asks OnChanging first (which may refuse),
// then runs OnChange; collapsing and expanding ask OnCollapsing and OnExpanding. Clicks, keys and
// the program (SetSelected) all go through these rules. ReadOnly: captions cannot be edited.
class TTreeView : public QTreeWidget, public TWinControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool ShowRoot READ ShowRoot WRITE SetShowRoot)
    Q_PROPERTY(bool ShowLines READ ShowLines WRITE SetShowLines)
    Q_PROPERTY(bool HideSelection READ HideSelection WRITE SetHideSelection)
    Q_PROPERTY(int Indent READ Indent WRITE SetIndent)

public:
    explicit TTreeView(QObject* AOwner = nullptr);
    ~TTreeView() override;

    TTreeNodes* Items() const { return m_nodes.get(); }
    TTreeNode* Selected() const;
    void SetSelected(TTreeNode* Node);
    TImageList* Images() const;
    void SetImages(TImageList* Value);

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool Value);
    bool ShowRoot() const { return rootIsDecorated(); }
    void SetShowRoot(bool Value) { setRootIsDecorated(Value); }
    // Kept for form descriptions; the style draws the branches it draws.
    bool ShowLines() const { return m_showLines; }
    void SetShowLines(bool Value) { m_showLines = Value; }
    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool Value) { m_hideSelection = Value; }
    int Indent() const { return indentation(); }
    void SetIndent(int Value) { setIndentation(Value); }

    void FullExpand();
    void FullCollapse();

    std::function<TTreeNode*()> OnCreateNodeClass;
    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandingEvent OnExpanding;
    TNotifyEvent OnDblClick;

    // Asks OnChanging about moving the selection to Node.
    bool CanChange(TTreeNode* Node);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyboardSearch(const QString& search) override;

private:
    friend class TTreeNodes;
    void SelectionMoved(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void Collapsed(QTreeWidgetItem* item);
    void Expanded(QTreeWidgetItem* item);
    bool OnBranch(const QPoint& position, const QModelIndex& index) const;
    // Asks OnChanging and remembers an approved node, so that the move is not asked twice.
    bool Approve(TTreeNode* Node);

    std::unique_ptr<TTreeNodes> m_nodes;
    QPointer<TImageList> m_images;
    bool m_readOnly = false;
    bool m_showLines = true;
    bool m_hideSelection = true;
    bool m_reverting = false;
    bool m_destroying = false;
    QTreeWidgetItem* m_approved = nullptr;
};
