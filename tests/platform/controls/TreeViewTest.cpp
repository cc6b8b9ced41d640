/*
 * Checks selection, collapsing, node pictures and node order of a tree view whose nodes are of a
 * class derived from TTreeNode. The fixture builds one group with two leaves and installs handlers
 * that allow only leaves to be selected and refuse each collapse. Accepted selections are logged
 * by ID in changes, so a test can compare the whole history and see that refused attempts left no
 * trace. Clicks and keys need the shown window that SetUp ends with.
 */
#include "stdctrls/TreeView.h"

#include "platform/controls/TestWindow.h"
#include "support/gui/QtPrinters.h"
#include "vcl/ImageList.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A node class of a program's own, as the category tree of the settings window has.
struct TCategoryNode : TTreeNode {
    int ID = 0;
    // Read by the OnChanging handler: true lets the node be selected, false refuses it.
    bool Leaf = false;
};

class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree = window.Add<TTreeView>(10, 200, 200);
        images = new TImageList(window.Form());
        // The order fixes the image indexes: red 0, green 1, blue 2, yellow 3.
        for (const Qt::GlobalColor colour : {Qt::red, Qt::green, Qt::blue, Qt::yellow}) {
            QPixmap pixmap(16, 16);
            pixmap.fill(colour);
            images->Add(QIcon(pixmap));
        }
        tree->SetImages(images);
        group = Add(nullptr, QStringLiteral("组"), 0, false);
        first = Add(group, QStringLiteral("银行存款计息"), 1, true);
        second = Add(group, QStringLiteral("其他"), 2, true);
        // Both leaves must be visible, since ClickOn takes its point from the node's rectangle on
        // screen.
        tree->FullExpand();
        // Only leaves can be selected; collapsing is never allowed.
        tree->OnChanging = [](TObject*, TTreeNode* node, bool& allow) {
            // The cast is unchecked, so it holds only for nodes made as TCategoryNode, as Add
            // makes them.
            allow = static_cast<TCategoryNode*>(node)->Leaf;
        };
        tree->OnCollapsing = [](TObject*, TTreeNode*, bool& allow) { allow = false; };
        tree->OnChange = [this](TObject*, TTreeNode* node) {
            changes << static_cast<TCategoryNode*>(node)->ID;
        };
        ASSERT_TRUE(window.Show());
    }

    TCategoryNode* Add(TTreeNode* parent, const QString& text, int id, bool leaf) {
        auto* node = new TCategoryNode;
        node->ID = id;
        node->Leaf = leaf;
        // A leaf changes from picture 2 to 3 when selected, while a group node uses 1 for both
        // states.
        node->SetImageIndex(leaf ? 2 : 1);
        node->SetSelectedIndex(leaf ? 3 : 1);
        tree->Items()->AddNode(node, parent, text);
        return node;
    }

    // The click goes to the viewport because visualItemRect gives viewport coordinates, and that
    // is where an item view takes its mouse events.
    void ClickOn(TTreeNode* node) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualItemRect(node).center());
    }

    TestWindow window;
    TTreeView* tree = nullptr;
    TImageList* images = nullptr;
    TCategoryNode* group = nullptr;
    TCategoryNode* first = nullptr;
    TCategoryNode* second = nullptr;
    QList<int> changes;
};

TEST_F(TreeViewTest, ChangingRefusesGroupNodesForClicksKeysAndTheProgram) {
    ASSERT_TRUE(TestWindow::Focus(tree));
    EXPECT_EQ(tree->Selected(), nullptr) << "taking the focus does not select the group node";
    tree->SetSelected(first);
    EXPECT_EQ(tree->Selected(), first);
    EXPECT_EQ(changes, QList<int>{1});
    ClickOn(group);
    EXPECT_EQ(tree->Selected(), first) << "a click on a group node";
    EXPECT_TRUE(first->isSelected());
    EXPECT_FALSE(group->isSelected());
    QTest::keyClick(tree, Qt::Key_Up);
    EXPECT_EQ(tree->Selected(), first) << "Up onto the group node";
    // No node text begins with z, so the keyboard search has nothing to move to and the selection
    // must stay.
    QTest::keyClicks(tree, QStringLiteral("z"));
    QTest::keyClick(tree, Qt::Key_Home);
    EXPECT_EQ(tree->Selected(), first) << "Home onto the group node";
    tree->SetSelected(group);
    EXPECT_EQ(tree->Selected(), first) << "the program is refused too";
    // Down reaches second only if the refused moves left the keyboard position on first too; from
    // the group node it would land on first.
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->Selected(), second);
    ClickOn(first);
    EXPECT_EQ(tree->Selected(), first);
    // One entry for each accepted change: 1 from the program, 2 from Down, 1 from the click.
    EXPECT_EQ(changes, (QList<int>{1, 2, 1}));
}

TEST_F(TreeViewTest, CollapsingCanBeRefused) {
    ASSERT_TRUE(TestWindow::Focus(tree));
    tree->SetSelected(first);
    QTest::keyClick(tree, Qt::Key_Left); // to the parent: refused, stays on the leaf
    QTest::keyClick(tree, Qt::Key_Left);
    // A collapse asked for by the program passes through OnCollapsing as well, not only one made
    // with keys.
    group->Collapse(false);
    EXPECT_TRUE(group->Expanded());
    // Without a handler the same call succeeds, so it was the handler that refused before.
    tree->OnCollapsing = nullptr;
    group->Collapse(false);
    EXPECT_FALSE(group->Expanded());
}

TEST_F(TreeViewTest, NodesShowTheirPictureAndTheSelectedOneWhileSelected) {
    // The pictures are filled with one colour, so a single pixel tells which image the node shows.
    const auto colourOf = [](TTreeNode* node) {
        return node->icon(0).pixmap(16, 16).toImage().pixelColor(4, 4);
    };
    EXPECT_EQ(colourOf(first), QColor(Qt::blue));
    tree->SetSelected(first);
    EXPECT_EQ(colourOf(first), QColor(Qt::yellow));
    // Moving the selection has to change two nodes: first goes back to image 2, blue, and second
    // takes image 3, yellow.
    tree->SetSelected(second);
    EXPECT_EQ(colourOf(first), QColor(Qt::blue));
    EXPECT_EQ(colourOf(second), QColor(Qt::yellow));
}

TEST_F(TreeViewTest, NodesWalkInDisplayOrder) {
    // The new node hangs below second, so the display order is group 0, first 1, second 2, made 3,
    // and its level is 2 with the group at 0.
    TTreeNode* made = tree->Items()->AddChild(second, QStringLiteral("深"));
    EXPECT_EQ(made->Level(), 2);
    EXPECT_EQ(tree->Items()->Count(), 4);
    EXPECT_EQ(tree->Items()->Item(3), made);
    EXPECT_EQ(made->AbsoluteIndex(), 3);
    EXPECT_EQ(first->GetNextSibling(), second);
    // GetNext goes down into children before it looks for siblings, and gives null after the last
    // node.
    EXPECT_EQ(second->GetNext(), made);
    EXPECT_EQ(made->GetNext(), nullptr);
    // From here on Items() gets its new nodes from this factory; the dynamic_cast proves that Add
    // used it.
    tree->OnCreateNodeClass = [] { return new TCategoryNode; };
    EXPECT_NE(dynamic_cast<TCategoryNode*>(tree->Items()->Add(group, QStringLiteral("新"))), nullptr);
    tree->Items()->Clear();
    EXPECT_EQ(tree->Items()->Count(), 0);
}

} // namespace
