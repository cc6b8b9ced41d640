/*
 * Checks that the controls expose the properties that other code looks up by name at run time. A
 * table lists each control with a function that creates it and the properties it should have. One
 * loop then tests for presence and absence alike, and writes and reads back ReadOnly and Color
 * where they are expected. As the lookup is by string, renaming a property would still compile,
 * and a check like this is what notices it.
 */
#include "rxlib/ComboEdit.h"
#include "rxlib/CurrencyEdit.h"
#include "stdctrls/Bevel.h"
#include "stdctrls/BitBtn.h"
#include "stdctrls/CheckBox.h"
#include "stdctrls/ComboBox.h"
#include "stdctrls/DateTimePicker.h"
#include "stdctrls/GroupBox.h"
#include "stdctrls/Image.h"
#include "stdctrls/Memo.h"
#include "stdctrls/RadioButton.h"
#include "stdctrls/RichEdit.h"
#include "stdctrls/SpeedButton.h"
#include "stdctrls/ToolBar.h"
#include "stdctrls/TreeView.h"
#include "support/gui/QtPrinters.h"
#include "vcl/Graphics.h"
#include "vcl/TypInfo.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One row: a label for failure messages, a function that creates the control, and whether
// ReadOnly, Color and TabStop are expected in turn.
struct PublishCase {
    const char* control;
    // Holding a function instead of an object means a control exists only while its own row is
    // being tested.
    std::function<QObject*()> make;
    bool readOnly;
    bool color;
    bool windowed;
};

// What the base dialog's services find by name: ReadOnly where the control has one, Color where it
// paints a background of its own, TabStop on windowed controls; Enabled, Hint and Font everywhere.
TEST(PublishedPropertiesTest, EachControlPublishesWhatTheDialogServicesLookUp) {
    // The three flags vary independently: a TBitBtn is windowed but has no Color, a TComboBox has
    // Color but no ReadOnly, and a TSpeedButton has none of the three. A new control needs its own
    // row here to be covered.
    const PublishCase cases[] = {
        {"TCurrencyEdit", [] { return new TCurrencyEdit; }, true, true, true},
        {"TComboEdit", [] { return new TComboEdit; }, true, true, true},
        {"TMemo", [] { return new TMemo; }, true, true, true},
        {"TRichEdit", [] { return new TRichEdit; }, true, true, true},
        {"TDateTimePicker", [] { return new TDateTimePicker; }, true, true, true},
        {"TTreeView", [] { return new TTreeView; }, true, true, true},
        {"TComboBox", [] { return new TComboBox; }, false, true, true},
        {"TCheckBox", [] { return new TCheckBox; }, false, true, true},
        {"TRadioButton", [] { return new TRadioButton; }, false, true, true},
        {"TGroupBox", [] { return new TGroupBox; }, false, true, true},
        {"TBitBtn", [] { return new TBitBtn; }, false, false, true},
        {"TToolBar", [] { return new TToolBar; }, false, true, true},
        {"TSpeedButton", [] { return new TSpeedButton; }, false, false, false},
        {"TImage", [] { return new TImage; }, false, false, false},
        {"TBevel", [] { return new TBevel; }, false, false, false},
    };
    for (const PublishCase& c : cases) {
        SCOPED_TRACE(c.control);
        // The controls are created without a parent, so the pointer is their only owner and
        // deletes them at the end of the row.
        std::unique_ptr<QObject> control(c.make());
        // Comparing with the flag also fails when a control publishes a property it is not
        // expected to have.
        EXPECT_EQ(IsPublishedProp(control.get(), "ReadOnly"), c.readOnly);
        EXPECT_EQ(IsPublishedProp(control.get(), "Color"), c.color);
        EXPECT_EQ(IsPublishedProp(control.get(), "TabStop"), c.windowed);
        EXPECT_TRUE(IsPublishedProp(control.get(), "Enabled"));
        EXPECT_TRUE(IsPublishedProp(control.get(), "Hint"));
        if (c.readOnly) {
            // Being found by name is not enough: the property must also accept a value and give it
            // back.
            SetPropValue(control.get(), "ReadOnly", true);
            EXPECT_TRUE(GetPropValue(control.get(), "ReadOnly").toBool());
        }
        if (c.color) {
            // The cast passes the number as a TColor, the type of the colour constants used with
            // these controls. The value must come back unchanged when read as an integer.
            SetPropValue(control.get(), "Color", static_cast<TColor>(0xF0F0F0));
            EXPECT_EQ(GetPropValue(control.get(), "Color").toInt(), 0xF0F0F0);
        }
    }
}

} // namespace
