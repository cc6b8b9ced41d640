/*
 * Covers the bookkeeping between components and their owners: who owns what, which names are
 * allowed, and what happens on destruction. The fixture nests a frame in a panel in a form, so the
 * visual parent and the owner of a component can differ. Later tests delete parts of that tree and
 * look at the owner's component list, or at whether handlers still run.
 */
#include "support/gui/QtPrinters.h"
#include "vcl/ActionList.h"
#include "vcl/Application.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/Frame.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>();
        panel = new TPanel(form.get());
        frame = new TFrame(panel);
    }
    std::unique_ptr<TForm> form;
    TPanel* panel = nullptr;
    TFrame* frame = nullptr;
};

} // namespace

// The constructor argument becomes the parent of a control, while the owner is the nearest form or
// frame from there upwards. An edit given the panel thus has the panel as parent but the form as
// owner.
TEST_F(ComponentTest, OwnerIsTheFormOrFrameADesignerWouldGive) {
    auto* inPanel = new TEdit(panel);
    auto* inFrame = new TLabel(frame);
    auto* list = new TActionList(frame);
    auto* onApplication = new TEdit(Application);
    struct OwnerCase {
        const char* what;
        TComponent* component;
        TComponent* owner;
        QWidget* parent;
    } cases[] = {
        {"edit in a panel of the form", inPanel, form.get(), panel},
        {"frame placed in a panel", frame, form.get(), panel},
        {"label in the frame", inFrame, frame, frame},
        {"action list of the frame", list, frame, nullptr},
        {"control owned by the application", onApplication, Application, nullptr},
    };
    for (const OwnerCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.component->Owner(), c.owner);
        // Components that are not controls have no widget, so only their owner is compared.
        if (auto* control = dynamic_cast<TControl*>(c.component)) {
            EXPECT_EQ(control->Widget()->parentWidget(), c.parent);
        }
    }
    EXPECT_EQ(inPanel->Parent(), panel);
    EXPECT_EQ(inFrame->Parent(), frame);
    EXPECT_FALSE(onApplication->isVisible()) << "a control without parent is no window";
    delete onApplication;
}

TEST_F(ComponentTest, NamesAreUniqueAmongAnOwnersComponents) {
    auto* first = new TEdit(form.get());
    auto* second = new TEdit(panel);
    first->SetName(QStringLiteral("edtZh"));
    EXPECT_THROW(second->SetName(QStringLiteral("EDTZH")), EComponentError) << "names ignore case";
    // The refused name must leave the old one, here still empty, in place.
    EXPECT_EQ(second->Name(), QString());
    EXPECT_EQ(form->FindComponent(QStringLiteral("edtzh")), first);
    EXPECT_EQ(form->findChild<TEdit*>(QStringLiteral("edtZh")), first) << "Qt finds it by its name too";

    auto* otherFrame = new TFrame(panel);
    // Empty names are exempt from the uniqueness rule, so two siblings may both have one.
    frame->SetName(QString());
    otherFrame->SetName(QString());
    EXPECT_EQ(frame->Owner(), otherFrame->Owner()) << "unnamed frames share an owner";
    auto* inOther = new TEdit(otherFrame);
    inOther->SetName(QStringLiteral("edtZh"));
    EXPECT_EQ(inOther->Name(), QStringLiteral("edtZh")) << "another owner, another namespace";
}

TEST_F(ComponentTest, FreeingAComponentTakesItOutOfItsOwner) {
    auto* edit = new TEdit(panel);
    // Counted after the edit was added, so the edit, being the newest, sits at count - 1.
    const int count = form->ComponentCount();
    EXPECT_EQ(form->Components(count - 1), edit);
    EXPECT_EQ(edit->ComponentIndex(), count - 1);
    delete edit;
    EXPECT_EQ(form->ComponentCount(), count - 1);

    // A QPointer turns null when its object is deleted; a plain pointer could not show that the
    // edit is gone.
    QPointer<TEdit> inFrame = new TEdit(frame);
    delete panel; // the frame goes with its parent, and what the frame owns with it
    EXPECT_TRUE(inFrame.isNull());
    EXPECT_EQ(form->ComponentCount(), 0);
}

namespace {

// A component that, going away, changes another control of the same owner.
class TTouchOnDestroy : public QObject, public TComponent {
public:
    // QObject is the first base, so it is already constructed when TComponent receives this.
    TTouchOnDestroy(QObject* AOwner, TEdit* edit)
        : QObject(AOwner)
        , TComponent(this, AOwner)
        , m_edit(edit) {}
    // Writes to the edit, which therefore has to exist still when this component is destroyed.
    ~TTouchOnDestroy() override { m_edit->setText(QStringLiteral("changed while the form goes")); }

private:
    TEdit* m_edit;
};

} // namespace

TEST_F(ComponentTest, EventsOfAFormBeingDestroyedDoNotRun) {
    auto* edit = new TEdit(form.get());
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    new TTouchOnDestroy(form.get(), edit);
    // Proves that the handler works on a living form; otherwise the unchanged count after the
    // reset would mean nothing.
    edit->setText(QStringLiteral("typed"));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(edit->Destroying());
    form.reset();
    EXPECT_EQ(changes, 1) << "the handler may belong to the half-destroyed form";
}
