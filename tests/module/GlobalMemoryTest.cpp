/*
 * Tests the shared memory block through which the host passes its colours to the module. The
 * block's name derives from the application handle, so a fresh handle gives a test its own block.
 * The tests play the host with a SharedMemory object of the same name and compare what the
 * module's functions read, covering a block made by the host, one made by the module, and one that
 * cannot be had.
 */
#include "qvYhckjx/GlobalMemory.h"

#include "base/SharedMemory.h"
#include "support/host/TestHost.h"

#include <QDir>
#include <cstring>
#include <gtest/gtest.h>
#include <system_error>

namespace {

qintptr FreshHandle() {
    return TestHost::FreshApplicationHandle();
}

void WriteColor(SharedMemory& block, std::size_t offset, std::uint32_t value) {
    std::memcpy(static_cast<char*>(block.Data()) + offset, &value, sizeof value); // little-endian machine
}

class GlobalMemoryTest : public ::testing::Test {
protected:
    // The mapping outlives a single test, and opening does nothing while a block is held, so a
    // leftover one would make the next test read the wrong block.
    ~GlobalMemoryTest() override { CloseGlobalMemory(); }
};

TEST_F(GlobalMemoryTest, NamedAfterTheApplicationHandle) {
    EXPECT_EQ(GlobalMemoryName(7340032), QStringLiteral("GlobalMemoryVariantOf7340032"));
}

TEST_F(GlobalMemoryTest, OpensTheHostsBlockAndReadsItsColours) {
    const qintptr handle = FreshHandle();
    SharedMemory hostBlock(GlobalMemoryName(handle));
    // Created before the module opens it, so the module attaches to this block instead of making
    // its own.
    ASSERT_TRUE(hostBlock.Create(kGlobalMemorySize) && hostBlock.Map());
    WriteColor(hostBlock, 256, 0x00112233);
    WriteColor(hostBlock, 260, 0x00445566);
    WriteColor(hostBlock, 268, 0x00778899);
    WriteColor(hostBlock, 308, 0x000000FF);

    EXPECT_FALSE(GlobalMemoryMapped());
    // Without a mapping the reader gives an empty optional, not a default colour.
    EXPECT_FALSE(ReadGlobalColor(gcGridRow));
    OpenGlobalMemory(handle);
    ASSERT_TRUE(GlobalMemoryMapped());
    EXPECT_EQ(ReadGlobalColor(gcGridRow), 0x00112233u);
    EXPECT_EQ(ReadGlobalColor(gcGridAlternateRow), 0x00445566u);
    EXPECT_EQ(ReadGlobalColor(gcGridSelectedRow), 0x00778899u);
    EXPECT_EQ(ReadGlobalColor(gcUnverifiedFont), 0x000000FFu);

    WriteColor(hostBlock, 256, 0x00ABCDEF); // the host changes its appearance: the module sees it
    EXPECT_EQ(ReadGlobalColor(gcGridRow), 0x00ABCDEFu);

    OpenGlobalMemory(FreshHandle()); // a block is held: nothing is done
    EXPECT_EQ(ReadGlobalColor(gcGridRow), 0x00ABCDEFu);

    CloseGlobalMemory();
    EXPECT_FALSE(ReadGlobalColor(gcGridRow));
    OpenGlobalMemory(handle); // opened again, it is the same block
    EXPECT_EQ(ReadGlobalColor(gcGridRow), 0x00ABCDEFu);
}

TEST_F(GlobalMemoryTest, CreatesTheBlockWithReadableColoursWhenTheHostHasNone) {
    const qintptr handle = FreshHandle();
    OpenGlobalMemory(handle);
    ASSERT_TRUE(GlobalMemoryMapped());
    // Dereferencing relies on the ASSERT above: the optional is filled while the block is mapped.
    const std::uint32_t row = *ReadGlobalColor(gcGridRow);
    const std::uint32_t font = *ReadGlobalColor(gcUnverifiedFont);
    EXPECT_NE(row, font);
    EXPECT_NE(row, *ReadGlobalColor(gcGridSelectedRow));

    SharedMemory hostBlock(GlobalMemoryName(handle));
    ASSERT_TRUE(hostBlock.Open() && hostBlock.Map());
    EXPECT_EQ(hostBlock.Size(), kGlobalMemorySize);
    // Must close before the module does; as a remaining holder, this object would keep the block
    // alive and the check that it is gone would fail.
    hostBlock.Close();

    CloseGlobalMemory(); // the last holder: the block goes
    SharedMemory gone(GlobalMemoryName(handle));
    EXPECT_FALSE(gone.Open());
    EXPECT_EQ(gone.LastError(), ENOENT);
}

TEST_F(GlobalMemoryTest, ABlockThatCannotBeHadRaisesTheSystemError) {
    const qintptr handle = FreshHandle();
    // A folder in the way of the name: neither opening nor creating can succeed, even as root.
    const QString inTheWay = QStringLiteral("/dev/shm/") + GlobalMemoryName(handle);
    if (!QDir().mkpath(inTheWay))
        GTEST_SKIP() << "cannot make " << inTheWay.toStdString();
    // Fails on the same name just as the module will, and so supplies the expected error code and
    // text without fixing them here.
    SharedMemory probe(GlobalMemoryName(handle));
    ASSERT_FALSE(probe.OpenOrCreate(kGlobalMemorySize));
    try {
        OpenGlobalMemory(handle);
        ADD_FAILURE() << "no exception";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), probe.LastError());
        const QString message = QString::fromLocal8Bit(error.what());
        EXPECT_TRUE(message.contains(GlobalMemoryName(handle))) << error.what();
        EXPECT_TRUE(message.contains(probe.LastErrorText())) << error.what();
    }
    EXPECT_FALSE(GlobalMemoryMapped());
    // The folder lies outside the test's own storage and would remain after the process ends.
    QDir().rmdir(inTheWay);
}

} // namespace
