/*
 * Checks that a dialog gets its skin when the shared block is mapped and the host's skin routine
 * can be found, and is otherwise left unchanged without a message.
 */
#include "qvYhckjx/DialogSkin.h"

#include "qvYhckjx/GlobalMemory.h"
#include "support/host/TestHost.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

class DialogSkinTest : public ::testing::Test {
protected:
    // The block is held outside the fixture and would stay mapped for the next test.
    ~DialogSkinTest() override { CloseGlobalMemory(); }
    TestHost host;
    QWidget form;
};

TEST_F(DialogSkinTest, SkinsWithTheHostRoutineAndZeroWhenTheBlockIsMapped) {
    OpenGlobalMemory(TestHost::FreshApplicationHandle());
    // Preset to 99 so that a 0 afterwards proves the routine ran.
    form.setProperty("skinnedWith", 99);
    ApplyDialogSkin(&form);
    EXPECT_EQ(form.property("skinnedWith"), QVariant(0));
}

TEST_F(DialogSkinTest, LeavesTheDialogAloneWithoutTheBlockOrTheRoutine) {
    ApplyDialogSkin(&form); // no block
    EXPECT_FALSE(form.property("skinnedWith").isValid());

    OpenGlobalMemory(TestHost::FreshApplicationHandle());
    host.SetLibraryFolder(TestHost::BareLibraries()); // no qvSkin
    ApplyDialogSkin(&form);
    EXPECT_FALSE(form.property("skinnedWith").isValid());
    EXPECT_TRUE(host.Messages().isEmpty());
}

} // namespace
