/*
 * Checks that a panel's bevels take space from a child aligned to fill it, by comparing the
 * child's bounds for several bevel settings.
 */
#include "vcl/Panel.h"

#include "platform/controls/TestWindow.h"
#include "support/gui/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// edge is the expected inset on each side: the bevel width, counted once for each bevel that is
// not bvNone.
struct BevelCase {
    const char* what;
    TBevelCut outer;
    TBevelCut inner;
    int width;
    int edge;
};

TEST(PanelTest, BevelsNarrowTheAreaOfAlignedControls) {
    const BevelCase cases[] = {
        {"no bevel", bvNone, bvNone, 1, 0},
        {"raised outer bevel", bvRaised, bvNone, 1, 1},
        {"both bevels", bvRaised, bvLowered, 1, 2},
        {"both bevels two pixels wide", bvRaised, bvLowered, 2, 4},
        {"inner bevel only", bvNone, bvLowered, 3, 3},
    };
    for (const BevelCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestWindow window;
        auto* panel = window.Add<TPanel>(10, 200, 100);
        panel->SetBevelOuter(c.outer);
        panel->SetBevelInner(c.inner);
        panel->SetBevelWidth(c.width);
        auto* body = new TPanel(panel);
        body->SetAlign(alClient);
        // Two bevels of width 2 give an edge of 4, so the child starts at (4, 4) and measures 192
        // by 92.
        EXPECT_EQ(body->BoundsRect(), QRect(c.edge, c.edge, 200 - 2 * c.edge, 100 - 2 * c.edge));
    }
}

} // namespace
