/*
 * Covers the life of a form: creation, placement, modal running, closing, MDI nesting and
 * destruction. Modal tests mostly register a step with TestModalDriver before calling ShowModal;
 * the step then acts as the user on the open dialog, and ShowModal returns the resulting
 * ModalResult. Closing passes through OnCloseQuery and OnClose, either of which can refuse.
 * Application and Screen are shared by the tests, so a test that changes them puts them back
 * before it ends.
 */
#include "vcl/Form.h"

#include "support/gui/QtPrinters.h"
#include "support/gui/TestModalDriver.h"
#include "support/gui/WaitFor.h"
#include "vcl/Application.h"
#include "vcl/Button.h"
#include "vcl/Edit.h"
#include "vcl/Screen.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A dialog as the module's dialogs are: an edit, OK (ModalResult mrOk, Default) and Cancel.
class TTestDialog : public TForm {
public:
    // The controls get this as parent and so live as long as the dialog. Default and Cancel let
    // Enter and Esc work from the edit, while ModalResult is what a click hands to ShowModal.
    explicit TTestDialog(QObject* AOwner = nullptr)
        : TForm(AOwner)
        , edit(new TEdit(this))
        , ok(new TButton(this))
        , cancel(new TButton(this)) {
        SetCaption(QStringLiteral("TestDialog"));
        SetClientWidth(300);
        SetClientHeight(120);
        edit->SetBounds(10, 10, 200, 24);
        ok->SetCaption(QStringLiteral("确定"));
        ok->SetBounds(120, 80, 80, 25);
        ok->SetModalResult(mrOk);
        ok->SetDefault(true);
        cancel->SetCaption(QStringLiteral("取消"));
        cancel->SetBounds(210, 80, 80, 25);
        cancel->SetModalResult(mrCancel);
        cancel->SetCancel(true);
    }
    TEdit* edit;
    TButton* ok;
    TButton* cancel;
};

void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Reports whether the widget went away, so a caller can assert it instead of hanging on a window
// that stays open.
bool WaitUntilHidden(QWidget* widget) {
    return WaitFor([widget] { return !widget->isVisible(); });
}

class FormTest : public ::testing::Test {};

// The action is run while the dialog is modal; expected is what ShowModal must return afterwards.
struct ModalCase {
    const char* what;
    std::function<void(TTestDialog&)> act;
    TModalResult expected;
};

} // namespace

TEST_F(FormTest, ShowModalUnderADriverReturnsWhatTheOperatorChose) {
    const ModalCase cases[] = {
        {"OK clicked", [](TTestDialog& d) { Click(d.ok); }, mrOk},
        {"Cancel clicked", [](TTestDialog& d) { Click(d.cancel); }, mrCancel},
        {"Esc in the edit presses Cancel", [](TTestDialog& d) { QTest::keyClick(d.edit, Qt::Key_Escape); },
         mrCancel},
        {"Enter in the edit presses the default button",
         [](TTestDialog& d) { QTest::keyClick(d.edit, Qt::Key_Return); }, mrOk},
        {"Close while modal cancels", [](TTestDialog& d) { d.Close(); }, mrCancel},
        {"the window closed by the system cancels", [](TTestDialog& d) { d.close(); }, mrCancel},
        {"a result set by the program", [](TTestDialog& d) { d.SetModalResult(mrRetry); }, mrRetry},
        {"nothing done leaves no result", [](TTestDialog&) {}, mrNone},
    };
    // Driver and dialog are new for each case, so neither a result nor a pending step carries
    // over.
    for (const ModalCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestModalDriver driver;
        TTestDialog dialog;
        int shown = 0;
        dialog.OnShow = [&](TObject*) { ++shown; };
        // Registered before ShowModal, because the call does not return until the dialog is
        // finished.
        driver.Expect<TForm>([&](TForm& form) {
            EXPECT_EQ(&form, &dialog);
            EXPECT_EQ(shown, 1) << "OnShow ran before the driver";
            c.act(dialog);
        });
        EXPECT_EQ(dialog.ShowModal(), c.expected);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.Modal());
        // Zero shows that the step really ran; without this check the case expecting mrNone could
        // pass with no step run at all.
        EXPECT_EQ(driver.Pending(), 0);
    }
}

TEST_F(FormTest, AHandlerThatResetsTheResultKeepsTheDialogOpen) {
    TestModalDriver driver;
    TTestDialog dialog;
    int attempts = 0;
    // The handler has the last word: its mrNone must win over the button's own mrOk on the first
    // click, while the second click leaves mrOk alone.
    dialog.ok->OnClick = [&](TObject*) {
        if (++attempts == 1)
            dialog.SetModalResult(mrNone); // the check failed: stay open
    };
    driver.Expect<TForm>([&](TForm&) {
        Click(dialog.ok);
        // Gives a wrongly started close the chance to happen before visibility is checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog.isVisible());
        Click(dialog.ok);
        EXPECT_TRUE(WaitUntilHidden(&dialog));
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(attempts, 2);
}

// Refusal is tried at both gates in turn. The first Cancel stops at the query and the second
// passes it but stops at caNone. Only the click on OK gets through, so the result is mrOk and
// nothing is left of the two cancelled attempts.
TEST_F(FormTest, CloseQueryAndOnCloseMayRefuseToClose) {
    TestModalDriver driver;
    TTestDialog dialog;
    bool allow = false;
    TCloseAction closeAction = caNone;
    dialog.OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = allow; };
    dialog.OnClose = [&](TObject*, TCloseAction& Action) { Action = closeAction; };
    driver.Expect<TForm>([&](TForm&) {
        Click(dialog.cancel);
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog.isVisible()) << "close query refused";
        // A refused close must also clear the result; a leftover mrCancel would count as a
        // decision already made.
        EXPECT_EQ(dialog.ModalResult(), mrNone);
        allow = true;
        Click(dialog.cancel);
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog.isVisible()) << "OnClose said caNone";
        closeAction = caHide;
        Click(dialog.ok);
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
}

TEST_F(FormTest, ADialogOpenedFromADialogComesThroughTheDriverNested) {
    TestModalDriver driver;
    TTestDialog outer;
    TModalResult innerResult = mrNone;
    std::vector<QString> order;
    // Typing one character fires this inside keyClicks, so the inner dialog runs to its end before
    // the outer step continues.
    outer.edit->OnChange = [&](TObject*) {
        TTestDialog inner(&outer);
        inner.SetCaption(QStringLiteral("Inner"));
        innerResult = inner.ShowModal();
        order.push_back(QStringLiteral("inner returned"));
    };
    driver.Expect<TForm>([&](TForm&) {
        order.push_back(QStringLiteral("outer"));
        QTest::keyClicks(outer.edit, QStringLiteral("x"));
        EXPECT_TRUE(outer.isVisible()) << "the outer dialog stays while the inner one ran";
        Click(outer.ok);
    });
    // Steps are used up in the order the dialogs open: the first serves outer, this one serves the
    // dialog opened while that step is still running.
    driver.Expect<TForm>([&](TForm& form) {
        order.push_back(form.Caption());
        // The cast holds because the second dialog to open is the TTestDialog made in OnChange.
        Click(static_cast<TTestDialog&>(form).cancel);
    });
    EXPECT_EQ(outer.ShowModal(), mrOk);
    EXPECT_EQ(innerResult, mrCancel);
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("outer"), QStringLiteral("Inner"),
                                           QStringLiteral("inner returned")}));
}

TEST_F(FormTest, WithoutADriverShowModalRunsItsOwnLoop) {
    TTestDialog dialog;
    // A zero timer fires only once events are processed, so it is queued first and runs inside the
    // loop that ShowModal starts.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
        Click(dialog.ok);
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_FALSE(dialog.isVisible());

    // The second run must start afresh: the mrOk of the first would otherwise end it at once or be
    // returned in place of mrCancel.
    QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
    EXPECT_EQ(dialog.ShowModal(), mrCancel) << "a dialog can be shown again";
}

TEST_F(FormTest, ShowModalRefusesAFormThatIsShownAlready) {
    TTestDialog dialog;
    dialog.Show();
    EXPECT_THROW(dialog.ShowModal(), EInvalidOperation);
}

namespace {

// Records the label as seen by OnCreate, which shows whether the handler ran after the constructor
// had set it.
class TCreatedForm : public TForm {
public:
    explicit TCreatedForm(QObject* AOwner)
        : TForm(AOwner) {
        label = QStringLiteral("set by the constructor");
        OnCreate = [this](TObject*) { seen.push_back(label); };
    }
    QString label;
    std::vector<QString> seen;
};

} // namespace

// Create runs OnCreate once the constructor has finished, and showing the form later must not run
// it again. A form constructed directly has its OnCreate put off until the first Show, hence zero
// entries and then one.
TEST_F(FormTest, OnCreateRunsOnceAfterTheWholeConstructor) {
    std::unique_ptr<TCreatedForm> created(TForm::Create<TCreatedForm>(nullptr));
    EXPECT_EQ(created->seen, std::vector<QString>{QStringLiteral("set by the constructor")});
    created->Show();
    EXPECT_EQ(created->seen.size(), 1u);

    TCreatedForm plain(nullptr);
    EXPECT_TRUE(plain.seen.empty());
    plain.Show();
    EXPECT_EQ(plain.seen.size(), 1u) << "a form made with new creates when first shown";
}

// Frame geometry is compared, so the title bar and borders count towards the centre.
TEST_F(FormTest, PositionCentresOnTheScreenOrTheOwner) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    TForm owner;
    owner.SetBounds(100, 50, 400, 300);
    owner.Show();

    struct PositionCase {
        TPosition position;
        QRect area;
    } cases[] = {{poScreenCenter, screen}, {poOwnerFormCenter, owner.frameGeometry()}};
    for (const PositionCase& c : cases) {
        TTestDialog dialog(&owner);
        dialog.SetPosition(c.position);
        dialog.Show();
        EXPECT_EQ(dialog.frameGeometry().center(), c.area.center()) << static_cast<int>(c.position);
    }
    TTestDialog unowned;
    unowned.SetPosition(poOwnerFormCenter);
    unowned.Show();
    EXPECT_EQ(unowned.frameGeometry().center(), screen.center()) << "no owner form: the screen";
}

TEST_F(FormTest, ClientSizeAndCaption) {
    TTestDialog dialog;
    EXPECT_EQ(dialog.ClientWidth(), 300);
    EXPECT_EQ(dialog.ClientHeight(), 120);
    EXPECT_EQ(dialog.size(), QSize(300, 120));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("TestDialog"));
    dialog.SetBorderStyle(bsDialog);
    dialog.Show();
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "a dialog border does not size";
    // The fixed size binds the user, not the program: equal minimum and maximum must give way to a
    // new client width.
    dialog.SetClientWidth(350);
    EXPECT_EQ(dialog.ClientWidth(), 350);
}

TEST_F(FormTest, CloseFollowsTheCloseAction) {
    TForm form;
    form.Show();
    form.Close();
    EXPECT_FALSE(form.isVisible()) << "hidden by default";

    form.Show();
    form.OnClose = [](TObject*, TCloseAction& Action) { Action = caNone; };
    form.Close();
    EXPECT_TRUE(form.isVisible());

    QPointer<TForm> freed = new TForm;
    freed->OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };
    freed->Show();
    freed->Close();
    // caFree deletes the form later rather than inside Close. No event loop is running here, so
    // the deferred deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(freed.isNull());
}

TEST_F(FormTest, MdiChildrenLiveInTheMainForm) {
    TApplication& application = *Application;
    auto main = std::make_unique<TForm>();
    main->SetFormStyle(fsMDIForm);
    main->SetClientWidth(600);
    main->SetClientHeight(400);
    // ActiveMDIChild is asked of the application below, so the application has to know which form
    // holds the children.
    application.SetMainForm(main.get());
    main->Show();

    auto* first = new TForm(main.get());
    first->SetFormStyle(fsMDIChild);
    first->SetCaption(QStringLiteral("first"));
    first->Show();
    auto* second = new TForm(main.get());
    second->SetFormStyle(fsMDIChild);
    second->Show();
    EXPECT_EQ(main->MDIChildCount(), 2);
    EXPECT_EQ(main->MDIChildren(0), first);
    // Qt wraps the child in a sub window of the MDI area; that wrapper is its parent widget but
    // does not count as a parent control.
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(first->parentWidget()), nullptr);
    EXPECT_EQ(first->Parent(), nullptr) << "an MDI child has no parent control";

    main->ClientArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    EXPECT_EQ(application.ActiveMDIChild(), first);
    EXPECT_EQ(main->ClientArea()->geometry(), main->ClientRect()) << "the client area fills the form";

    // Destroying the main form must also clear the application's pointer to it, or later tests
    // would see a dangling one.
    main.reset();
    EXPECT_EQ(application.MainForm(), nullptr);
}

TEST_F(FormTest, AnOwnerFreesTheFormsItOwns) {
    auto owner = std::make_unique<TForm>();
    // Allocated without a matching delete: the owner frees it, and the QPointer shows when.
    QPointer<TForm> owned = new TForm(owner.get());
    EXPECT_EQ(owned->Owner(), owner.get());
    EXPECT_EQ(owner->ComponentCount(), 1);
    owner.reset();
    EXPECT_TRUE(owned.isNull());
}

// The cursor, the modal flag and the visibility must come back both after a normal return and
// after an exception from OnShow.
TEST_F(FormTest, ShowModalRestoresItsStateOnEveryPath) {
    Screen->SetCursor(crHourGlass);
    {
        TestModalDriver driver;
        TTestDialog dialog;
        driver.Expect<TForm>([&](TForm&) {
            EXPECT_EQ(Screen->Cursor(), crDefault)
                << "the caller's wait cursor is lifted while the dialog runs";
            Click(dialog.ok);
        });
        EXPECT_EQ(dialog.ShowModal(), mrOk);
        EXPECT_EQ(Screen->Cursor(), crHourGlass);

        dialog.OnShow = [](TObject*) { throw EInvalidOperation(QStringLiteral("failed to show")); };
        // No step is registered for this run, as OnShow throws before the driver would be asked
        // for one. The exception reaches the caller of ShowModal.
        EXPECT_THROW(dialog.ShowModal(), EInvalidOperation);
        EXPECT_FALSE(dialog.Modal());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(Screen->Cursor(), crHourGlass);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    Screen->SetCursor(crDefault);
    // Qt stacks override cursors, so null here proves that the runs above left no extra entry
    // behind.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FormTest, ExceptionsOfEventHandlersGoToTheApplication) {
    TApplication& application = *Application;
    std::vector<QString> reported;
    // Catches what the three handlers below throw, whether it is the library's own exception type
    // or a std::runtime_error.
    application.OnException = [&](TObject*, const QString& Message) { reported.push_back(Message); };
    TTestDialog dialog;
    dialog.Show();
    dialog.ok->OnClick = [](TObject*) { throw EInvalidOperation(QStringLiteral("click failed")); };
    dialog.edit->OnKeyDown = [](TObject*, Word&, TShiftState) { throw std::runtime_error("key failed"); };
    // Posting only queues the message. It is delivered by ProcessMessages further down, when the
    // handler set on the next line is in place, which also makes it the last one reported.
    PostMessage(dialog.Handle(), WM_USER, 0, 0);
    dialog.SetMessageHandler(WM_USER, [](TMessage&) { throw std::runtime_error("message failed"); });

    Click(dialog.ok);
    QTest::keyClick(dialog.edit, Qt::Key_A);
    Application->ProcessMessages();
    EXPECT_EQ(reported, (std::vector<QString>{"click failed", "key failed", "message failed"}));
    EXPECT_EQ(dialog.edit->text(), QString()) << "the key whose handler failed goes no further";
    // The handler refers to a local vector, while the application lives on after this test.
    application.OnException = nullptr;
}
