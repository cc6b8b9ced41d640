/*
 * Checks the layout of aligned and anchored panels by comparing their final rectangles with
 * computed ones. The fixture supplies a form with a 200 x 100 client area, and AddPanel puts
 * children into it from designed bounds and an alignment. One test runs a table of arrangements;
 * the others change the size or visibility of a parent or child and expect a new layout without
 * asking for one.
 */
#include "support/gui/QtPrinters.h"
#include "vcl/Form.h"
#include "vcl/Panel.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The designed rectangle is only a starting point: a top bar keeps its height of 20, while its x,
// y and width give way to the form's.
struct Child {
    TAlign align;
    QRect designed;
    bool visible = true;
};

// Entries of expected match children by index, in creation order rather than in the order they
// stack.
struct AlignCase {
    const char* what;
    std::vector<Child> children;
    std::vector<QRect> expected;
};

class AlignTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>();
        form->SetClientWidth(200);
        form->SetClientHeight(100);
    }

    // The bounds are set before the alignment, so the panel has its designed place and size when
    // aligning begins. The bevel is removed so that edges do not enter the arithmetic.
    TPanel* AddPanel(TAlign align, const QRect& bounds, bool visible = true) {
        auto* panel = new TPanel(form.get());
        panel->SetBevelOuter(bvNone);
        panel->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        panel->SetVisible(visible);
        panel->SetAlign(align);
        return panel;
    }

    std::unique_ptr<TForm> form;
};

} // namespace

TEST_F(AlignTest, ChildrenTakeTheirPlacesInTheClientArea) {
    const AlignCase cases[] = {
        {"top, bottom and client",
         {{alTop, {5, 5, 50, 20}}, {alBottom, {0, 0, 10, 30}}, {alClient, {9, 9, 9, 9}}},
         {{0, 0, 200, 20}, {0, 70, 200, 30}, {0, 20, 200, 50}}},
        {"tops stack by their top, not their order",
         {{alTop, {0, 40, 10, 10}}, {alTop, {0, 0, 10, 15}}},
         {{0, 15, 200, 10}, {0, 0, 200, 15}}},
        {"left and right share the height the bars leave",
         {{alLeft, {0, 0, 30, 5}}, {alTop, {0, 0, 5, 10}}, {alRight, {0, 0, 40, 5}}, {alClient, {}}},
         {{0, 10, 30, 90}, {0, 0, 200, 10}, {160, 10, 40, 90}, {30, 10, 130, 90}}},
        {"bottoms stack upwards by their bottom edge",
         {{alBottom, {0, 90, 10, 10}}, {alBottom, {0, 50, 10, 20}}},
         {{0, 90, 200, 10}, {0, 70, 200, 20}}},
        {"a hidden control takes no room",
         {{alTop, {0, 0, 10, 25}, false}, {alClient, {}}},
         {{0, 0, 200, 25}, {0, 0, 200, 100}}},
        {"a bar taller than the room left is cut to it",
         {{alTop, {0, 0, 10, 80}}, {alBottom, {0, 0, 10, 50}}},
         {{0, 0, 200, 80}, {0, 80, 200, 20}}},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the form, so panels of the previous case cannot take room in this one.
        SetUp();
        std::vector<TPanel*> panels;
        for (const Child& child : c.children)
            panels.push_back(AddPanel(child.align, child.designed, child.visible));
        for (std::size_t i = 0; i < panels.size(); ++i) {
            // A hidden child's rectangle is not compared; its effect shows in its siblings, as
            // when the client panel gets the full height of 100.
            if (c.children[i].visible) {
                EXPECT_EQ(panels[i]->BoundsRect(), c.expected[i]) << "child " << i;
            }
        }
    }
}

TEST_F(AlignTest, ResizingTheParentOrAChildLaysOutAgain) {
    TPanel* top = AddPanel(alTop, {0, 0, 10, 20});
    TPanel* client = AddPanel(alClient, {});
    form->SetClientWidth(300);
    EXPECT_EQ(client->BoundsRect(), QRect(0, 20, 300, 80));
    top->SetHeight(50);
    EXPECT_EQ(client->BoundsRect(), QRect(0, 50, 300, 50));
    top->Hide();
    EXPECT_EQ(client->BoundsRect(), QRect(0, 0, 300, 100));

    // A shown window resized by the window system.
    top->Show();
    form->Show();
    // Goes through QWidget rather than the form's own setters. Of the height of 60, the top bar
    // keeps 50 and the client panel gets 10.
    form->resize(120, 60);
    EXPECT_EQ(top->BoundsRect(), QRect(0, 0, 120, 50));
    EXPECT_EQ(client->BoundsRect(), QRect(0, 50, 120, 10));
}

TEST_F(AlignTest, NestedPanelsAlignInsideTheirBevel) {
    TPanel* outer = AddPanel(alClient, {});
    outer->SetBevelOuter(bvRaised);
    auto* inner = new TPanel(outer);
    inner->SetHeight(10);
    inner->SetAlign(alBottom);
    // The bevel width is read from the panel, so the expected values do not depend on a fixed edge
    // size.
    const int edge = outer->contentsRect().left();
    ASSERT_GT(edge, 0) << "a raised bevel has an edge";
    EXPECT_EQ(inner->BoundsRect(), QRect(edge, 100 - edge - 10, 200 - 2 * edge, 10));
    form->SetClientHeight(60);
    EXPECT_EQ(inner->Top(), 60 - edge - 10);
}

TEST_F(AlignTest, AnchorsKeepDistancesToTheirEdges) {
    TPanel* foot = AddPanel(alBottom, {0, 0, 200, 40});
    auto* ok = new TPanel(foot);
    ok->SetBounds(110, 8, 80, 25);
    // Anchored right but not left, the button moves: its right gap is 200 - 190 = 10, so at width
    // 260 it starts at 260 - 10 - 80 = 170.
    ok->SetAnchors(TAnchors(akTop) | akRight);
    auto* stretched = new TPanel(foot);
    stretched->SetBounds(10, 8, 50, 25);
    // Anchored on both sides, it grows instead: the gaps of 10 and 140 stay, leaving 260 - 150 =
    // 110.
    stretched->SetAnchors(TAnchors(akLeft) | akRight | akTop);

    form->SetClientWidth(260);
    EXPECT_EQ(ok->BoundsRect(), QRect(170, 8, 80, 25));
    EXPECT_EQ(stretched->BoundsRect(), QRect(10, 8, 110, 25));
    form->SetClientWidth(200);
    EXPECT_EQ(ok->BoundsRect(), QRect(110, 8, 80, 25)) << "shrinking back restores the design";
}
