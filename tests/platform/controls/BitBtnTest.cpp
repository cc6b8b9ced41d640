/*
 * Checks how bitmap buttons end a modal dialog and how they cut a glyph strip into pictures.
 * ShowModal blocks, so a test first registers its clicks and keys with the modal driver, which
 * plays them while the dialog is up; the returned modal result is then compared.
 */
#include "stdctrls/BitBtn.h"

#include "support/gui/QtPrinters.h"
#include "support/gui/TestModalDriver.h"
#include "vcl/Edit.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A dialog with an edit, OK (Default) and Cancel (Cancel), both bitmap buttons.
struct Dialog {
    Dialog()
        : form(TForm::Create<TForm>()) {
        form->SetClientWidth(300);
        form->SetClientHeight(100);
        edit = new TEdit(form.get());
        edit->SetBounds(10, 10, 200, 24);
        ok = new TBitBtn(form.get());
        ok->SetCaption(QStringLiteral("确定"));
        ok->SetBounds(110, 60, 85, 25);
        ok->SetModalResult(mrOk);
        ok->SetDefault(true);
        cancel = new TBitBtn(form.get());
        cancel->SetCaption(QStringLiteral("取消"));
        cancel->SetBounds(205, 60, 85, 25);
        cancel->SetModalResult(mrCancel);
        cancel->SetCancel(true);
    }
    // Owns the form; the edit and buttons are created on it and go with it, so the raw pointers
    // below are valid only as long as it lives.
    std::unique_ptr<TForm> form;
    TEdit* edit;
    TBitBtn* ok;
    TBitBtn* cancel;
};

struct ModalCase {
    const char* what;
    std::function<void(Dialog&)> act;
    TModalResult expected;
};

// Esc and Enter are sent to the edit, not to a button, so they reach mrCancel and mrOk only
// through the Cancel and Default flags.
TEST(BitBtnTest, ModalResultDefaultAndCancelEndTheDialog) {
    const ModalCase cases[] = {
        {"OK clicked", [](Dialog& d) { QTest::mouseClick(d.ok, Qt::LeftButton); }, mrOk},
        {"Cancel clicked", [](Dialog& d) { QTest::mouseClick(d.cancel, Qt::LeftButton); }, mrCancel},
        {"Esc in the edit", [](Dialog& d) { QTest::keyClick(d.edit, Qt::Key_Escape); }, mrCancel},
        {"Enter in the edit", [](Dialog& d) { QTest::keyClick(d.edit, Qt::Key_Return); }, mrOk},
        {"Space on the focused Cancel",
         [](Dialog& d) {
             d.cancel->setFocus();
             QTest::keyClick(d.cancel, Qt::Key_Space);
         },
         mrCancel},
    };
    for (const ModalCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestModalDriver driver;
        Dialog dialog;
        driver.Expect(QStringLiteral("TForm"), [&](TForm&) { c.act(dialog); });
        EXPECT_EQ(dialog.form->ShowModal(), c.expected);
        EXPECT_FALSE(dialog.form->isVisible());
    }
}

TEST(BitBtnTest, AClickHandlerCanKeepTheDialogOpen) {
    TestModalDriver driver;
    Dialog dialog;
    int clicks = 0;
    dialog.ok->OnClick = [&](TObject*) {
        // Resetting works because the button hands its result to the form before OnClick runs; set
        // afterwards, mrOk would overwrite mrNone and close the dialog on the first click. The
        // second click leaves the result alone.
        if (++clicks == 1)
            dialog.form->SetModalResult(mrNone);
    };
    driver.Expect(QStringLiteral("TForm"), [&](TForm&) {
        QTest::mouseClick(dialog.ok, Qt::LeftButton);
        EXPECT_TRUE(dialog.form->isVisible()) << "refused by the handler";
        QTest::mouseClick(dialog.ok, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.form->ShowModal(), mrOk);
    EXPECT_EQ(clicks, 2);
}

TEST(BitBtnTest, ATwoStateGlyphGivesTheNormalAndDisabledPicturesWithoutTheTransparentColour) {
    // Two 16x16 pictures side by side. The format has no alpha channel, so transparency found
    // later must come from the button.
    QImage glyph(32, 16, QImage::Format_RGB32);
    glyph.fill(Qt::magenta); // bottom-left colour: transparent
    // The temporary painter ends with its statement, which frees the image for the next one; two
    // painters cannot be active on one image.
    QPainter(&glyph).fillRect(4, 4, 8, 8, Qt::blue);
    // x 20 is 4 within the second picture (20 - 16), so pixel (8, 8) lies inside the square in
    // both.
    QPainter(&glyph).fillRect(20, 4, 8, 8, Qt::gray);
    TBitBtn button;
    button.SetNumGlyphs(2);
    button.SetGlyphBitmap(QPixmap::fromImage(glyph));
    EXPECT_EQ(button.iconSize(), QSize(16, 16));
    const QImage normal = button.icon().pixmap(16, 16, QIcon::Normal).toImage();
    const QImage disabled = button.icon().pixmap(16, 16, QIcon::Disabled).toImage();
    EXPECT_EQ(normal.pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(disabled.pixelColor(8, 8), QColor(Qt::gray));
    EXPECT_EQ(normal.pixelColor(0, 0).alpha(), 0);
}

} // namespace
