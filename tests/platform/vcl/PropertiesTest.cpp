/*
 * Checks reaching a control's properties by name: which names each kind publishes, and whether
 * setting one changes the Qt widget underneath. Controls are created on the fixture's form,
 * changed through SetPropValue or their font object, then read back by name and from Qt itself.
 * Further tests cover refused names and fonts inherited from a parent.
 */
#include "support/gui/QtPrinters.h"
#include "vcl/Button.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/Frame.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"
#include "vcl/TypInfo.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

class PropertiesTest : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<TForm>(); }
    std::unique_ptr<TForm> form;
};

// The flags are filled by position, so the columns of the table must keep this order of control
// kinds.
struct Published {
    const char* property;
    bool edit, panel, label, button, frame;
};

} // namespace

// What each kind of control publishes decides what the form-wide services touch by name.
TEST_F(PropertiesTest, EachKindPublishesItsOwnProperties) {
    auto* edit = new TEdit(form.get());
    auto* panel = new TPanel(form.get());
    auto* label = new TLabel(form.get());
    auto* button = new TButton(form.get());
    auto* frame = new TFrame(form.get());
    // For example, a label has no TabStop or TabOrder, a button has no Color, and ReadOnly belongs
    // to the edit alone.
    const Published table[] = {
        {"ReadOnly", true, false, false, false, false}, {"Color", true, true, true, false, true},
        {"Font", true, true, true, true, true},         {"Enabled", true, true, true, true, true},
        {"TabStop", true, true, false, true, true},     {"TabOrder", true, true, false, true, true},
        {"Hint", true, true, true, true, true},         {"Caption", false, true, true, true, false},
        {"Align", true, true, true, true, true},        {"Name", true, true, true, true, true},
    };
    for (const Published& row : table) {
        SCOPED_TRACE(row.property);
        EXPECT_EQ(IsPublishedProp(edit, row.property), row.edit);
        EXPECT_EQ(IsPublishedProp(panel, row.property), row.panel);
        EXPECT_EQ(IsPublishedProp(label, row.property), row.label);
        EXPECT_EQ(IsPublishedProp(button, row.property), row.button);
        EXPECT_EQ(IsPublishedProp(frame, row.property), row.frame);
    }
}

TEST_F(PropertiesTest, PropertiesSetByNameActOnTheWidget) {
    auto* edit = new TEdit(form.get());
    SetPropValue(edit, "ReadOnly", true);
    EXPECT_TRUE(edit->isReadOnly());
    // The three bytes are equal, so the check does not depend on whether red or blue comes first
    // in the number.
    SetPropValue(edit, "Color", 0xF0F0F0);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(GetPropValue(edit, "Color").toInt(), 0xF0F0F0);
    // A system colour keeps its symbolic value when read, while the palette receives the colour it
    // stands for in the application.
    SetPropValue(edit, "Color", clWindow);
    EXPECT_EQ(GetPropValue(edit, "Color").toInt(), clWindow) << "system colours read back as set";
    EXPECT_EQ(edit->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));

    // The font is an object in its own right; changes made through it must still reach the edit's
    // palette and Qt font.
    auto* font = qobject_cast<TFont*>(GetObjectProp(edit, "Font"));
    ASSERT_NE(font, nullptr);
    SetPropValue(font, "Color", clRed);
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::red));
    font->SetStyle(fsBold);
    EXPECT_TRUE(edit->font().bold());

    SetPropValue(edit, "Enabled", false);
    EXPECT_FALSE(edit->isEnabled());
    SetPropValue(edit, "TabStop", false);
    EXPECT_FALSE(edit->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(edit->focusPolicy() & Qt::ClickFocus) << "a click still focuses it";
    // Only the part before the bar becomes the tooltip.
    SetPropValue(edit, "Hint", QStringLiteral("短|长说明"));
    EXPECT_EQ(edit->toolTip(), QStringLiteral("短"));
    SetPropValue(edit, "Align", QVariant::fromValue(alClient));
    EXPECT_EQ(edit->Align(), alClient);
    EXPECT_EQ(GetPropValue(edit, "Align").value<Vcl::TAlign>(), alClient);
}

TEST_F(PropertiesTest, UnknownOrReadOnlyPropertiesRaise) {
    auto* label = new TLabel(form.get());
    EXPECT_THROW(SetPropValue(label, "ReadOnly", true), EPropertyError);
    EXPECT_THROW(GetPropValue(label, "NoSuchThing"), EPropertyError);
    // Qt's own setProperty would quietly add a dynamic property for an undeclared name, so the
    // test makes sure none was left behind.
    EXPECT_FALSE(label->dynamicPropertyNames().contains("ReadOnly")) << "no dynamic property is made";
}

TEST_F(PropertiesTest, FontFollowsTheParentUntilSet) {
    auto* panel = new TPanel(form.get());
    auto* label = new TLabel(panel);
    panel->Font()->SetHeight(-12);
    EXPECT_EQ(label->Font()->Height(), -12) << "inherited";
    label->Font()->SetHeight(-20);
    // The label already has its own height of -20, so the panel's change to -14 must not reach it.
    // The negative height is a size in pixels, hence 20 in Qt.
    panel->Font()->SetHeight(-14);
    EXPECT_EQ(label->Font()->Height(), -20) << "its own once set";
    EXPECT_EQ(label->font().pixelSize(), 20);
}
