/*
 * Verifies that a form built by generated setupUi code behaves like one built by hand. The
 * constructor lets setupUi create the controls on the form, and the test then reads their
 * properties through ui, looks them up by name and resizes the form.
 */
#include "support/gui/QtPrinters.h"
#include "ui_DesignedForm.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"

#include <gtest/gtest.h>

namespace {

// A form laid out in Qt Designer with our controls promoted, as every form of the module is.
class TDesignedForm : public TForm {
public:
    TDesignedForm() { ui.setupUi(this); }
    Ui::TDesignedForm ui;
};

} // namespace

TEST(DesignedForm, ADesignerFormKeepsItsNamesPropertiesAndLayout) {
    TDesignedForm form;
    EXPECT_EQ(form.Caption(), QStringLiteral("设计的窗体"));
    EXPECT_EQ(form.ClientWidth(), 300);
    EXPECT_EQ(form.ui.PanelHead->Align(), alTop);
    EXPECT_EQ(form.ui.PanelHead->BoundsRect(), QRect(0, 0, 300, 25)) << "aligned across the form";
    EXPECT_EQ(form.ui.PanelHead->BevelOuter(), bvNone);
    EXPECT_EQ(form.ui.LabelDesc->Caption(), QStringLiteral("维护存款利率信息"));
    EXPECT_TRUE(form.ui.edtZh->ReadOnly());
    EXPECT_EQ(form.ui.edtZh->Hint(), QStringLiteral("存款账号"));

    // Lookup by name depends on setupUi giving the controls both their object names and a parent
    // inside the form.
    EXPECT_EQ(form.FindComponent(QStringLiteral("edtZh")), form.ui.edtZh)
        << "the form owns what is designed in it";
    EXPECT_EQ(form.FindComponent(QStringLiteral("LabelDesc")), form.ui.LabelDesc);
    EXPECT_EQ(form.ui.LabelDesc->Owner(), &form);

    // Alignment must stay active after loading, not just be applied once at the designed width of
    // 300.
    form.SetClientWidth(420);
    EXPECT_EQ(form.ui.PanelHead->Width(), 420);
}
