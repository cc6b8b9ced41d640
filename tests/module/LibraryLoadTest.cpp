/*
 * Loads and unloads the real module library and watches from outside how the shared block and the
 * library come and go with it. BlockExists and Loaded probe the state without changing it, and
 * TModuleLibrary objects hold the library for their lifetime. The block's name depends on the
 * application handle, so the fixture sets a fresh one before a test looks for the block.
 */
#include "base/SharedMemory.h"
#include "services/ModuleLibrary.h"
#include "support/gui/QtPrinters.h"
#include "support/host/TestHost.h"
#include "vcl/Application.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kModule = QStringLiteral(YHCKJX_MODULE_FILE);

QString BlockName() {
    return QStringLiteral("GlobalMemoryVariantOf%1").arg(Application->Handle());
}

// The probe is itself a holder while open; it must be gone on return, or it would keep alive the
// block whose removal the tests check.
bool BlockExists() {
    SharedMemory block(BlockName());
    return block.Open();
}

bool Loaded(const QString& file) {
    // RTLD_NOLOAD returns a handle only if the library is already resident, but still adds a
    // reference. The dlclose below gives it back; without it the probe would pin the module.
    void* handle = ::dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

class LibraryLoadTest : public ::testing::Test {
protected:
    LibraryLoadTest() { Application->SetHandle(TestHost::FreshApplicationHandle()); }
};

TEST_F(LibraryLoadTest, LoadOpensTheBlockAndUnloadClosesIt) {
    ASSERT_FALSE(BlockExists());
    {
        TModuleLibrary module(kModule);
        EXPECT_TRUE(BlockExists());
        // Declared after the module, so it is destroyed first and the module is the last to let go
        // of the block.
        SharedMemory block(BlockName());
        ASSERT_TRUE(block.Open() && block.Map());
        EXPECT_EQ(block.Size(), 352u);
    }
    EXPECT_FALSE(Loaded(kModule));
    EXPECT_FALSE(BlockExists()); // the module was its last holder
}

TEST_F(LibraryLoadTest, ModulesOfOneHostShareTheBlockUntilTheLastGoes) {
    // A second copy of the library is a second module of the same host instance.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The loader tells libraries apart by file, so a copy is loaded as a separate module, while
    // loading the original path again merely adds a reference.
    const QString copy = folder.filePath(QStringLiteral("libqvYhckjxCopy.so"));
    ASSERT_TRUE(QFile::copy(kModule, copy));

    auto first = std::make_unique<TModuleLibrary>(kModule);
    auto second = std::make_unique<TModuleLibrary>(copy);
    auto again =
        std::make_unique<TModuleLibrary>(kModule); // loaded once more: its start finds the block held
    // Drops one of two references to the original, so it stays loaded until `first` goes as well.
    again.reset();
    EXPECT_TRUE(Loaded(kModule));
    first.reset();
    EXPECT_FALSE(Loaded(kModule));
    EXPECT_TRUE(BlockExists()); // the copy still holds the block the first module made
    second.reset();
    EXPECT_FALSE(BlockExists());
}

TEST_F(LibraryLoadTest, TheHostsBlockOutlivesTheModule) {
    // The host holds the block before the module loads, so unloading the module must not remove
    // it; closing this object does.
    SharedMemory hostBlock(BlockName());
    ASSERT_TRUE(hostBlock.Create(352) && hostBlock.Map());
    { TModuleLibrary module(kModule); }
    EXPECT_TRUE(BlockExists());
    hostBlock.Close();
    EXPECT_FALSE(BlockExists());
}

TEST_F(LibraryLoadTest, ALoadFailsWithTheSystemErrorWhenTheBlockCannotBeHad) {
    // A folder in the way of the name: the block can be neither opened nor created, even as root.
    const QString inTheWay = QStringLiteral("/dev/shm/") + BlockName();
    if (!QDir().mkpath(inTheWay))
        GTEST_SKIP() << "cannot make " << inTheWay.toStdString();
    // Supplies the system's own error text for the blocked name, which the load error must repeat
    // after the module's path.
    SharedMemory probe(BlockName());
    ASSERT_FALSE(probe.OpenOrCreate(352));
    try {
        TModuleLibrary module(kModule);
        ADD_FAILURE() << "the load succeeded";
    } catch (const EModuleLoadError& error) {
        const QString message = QString::fromLocal8Bit(error.what());
        EXPECT_TRUE(message.startsWith(kModule)) << message.toStdString();
        EXPECT_TRUE(message.contains(BlockName())) << message.toStdString();
        EXPECT_TRUE(message.contains(probe.LastErrorText())) << message.toStdString();
    }
    EXPECT_FALSE(Loaded(kModule));
    QDir().rmdir(inTheWay);
}

TEST_F(LibraryLoadTest, AFileThatIsNoLibraryFailsToLoadWithTheLoadersReason) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("libnothing.so"));
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library");
    // Closing flushes the text to disk, so the loader meets a file with contents that are not a
    // library.
    text.close();
    // The braces matter: with parentheses the statement would declare a variable named file
    // instead of constructing a library from it.
    EXPECT_THROW(TModuleLibrary{file}, EModuleLoadError);
}

} // namespace
