/*
 * Exercises named shared memory blocks through several SharedMemory objects, within one process
 * and across a fork. Work goes in two steps: opening or creating attaches an object to a name, and
 * Map then makes the bytes reachable through Data and Size. The tests follow a block from creation
 * to the close of its last holder, and check that failures report errno values.
 */
#include "base/SharedMemory.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The process id keeps test programs running side by side from sharing names. The fork test builds
// its name before forking, so parent and child agree on it.
QString UniqueName(const char* tag) {
    return QStringLiteral("YhckjxShmTest_%1_%2").arg(QLatin1String(tag)).arg(::getpid());
}

// The block must be mapped before this is called.
void Fill(SharedMemory& block, unsigned char value) {
    std::memset(block.Data(), value, block.Size());
}

unsigned char ByteAt(const SharedMemory& block, std::size_t offset) {
    return static_cast<const unsigned char*>(block.Data())[offset];
}

} // namespace

TEST(SharedMemory, OpenExistingSeesTheBytesOfTheCreator) {
    const QString name = UniqueName("same");
    SharedMemory creator(name);
    ASSERT_TRUE(creator.OpenOrCreate(352)) << creator.LastErrorText().toStdString();
    EXPECT_TRUE(creator.Created());
    ASSERT_TRUE(creator.Map());
    EXPECT_EQ(creator.Size(), 352u);
    EXPECT_EQ(ByteAt(creator, 256), 0) << "a new block starts zeroed";
    static_cast<unsigned char*>(creator.Data())[256] = 0x5A;

    SharedMemory second(name);
    ASSERT_TRUE(second.OpenOrCreate(352));
    EXPECT_FALSE(second.Created());
    ASSERT_TRUE(second.Map());
    EXPECT_EQ(second.Size(), 352u);
    EXPECT_EQ(ByteAt(second, 256), 0x5A);
    // Written through the second object and read through the first; the earlier check at 256 went
    // the other way.
    static_cast<unsigned char*>(second.Data())[308] = 0x11;
    EXPECT_EQ(ByteAt(creator, 308), 0x11) << "both views are one block";
}

TEST(SharedMemory, BlockLivesWhileAnyHolderHasItOpen) {
    const QString name = UniqueName("life");
    auto first = std::make_unique<SharedMemory>(name);
    ASSERT_TRUE(first->Create(64));
    ASSERT_TRUE(first->Map());
    Fill(*first, 7);

    // This holder opens the block but does not map it; being open is enough to keep the block
    // alive.
    SharedMemory second(name);
    ASSERT_TRUE(second.Open());
    first.reset(); // the creator goes away first

    SharedMemory third(name);
    ASSERT_TRUE(third.Open()) << "a remaining holder keeps the name";
    ASSERT_TRUE(third.Map());
    // Offset 63 is the last of the 64 bytes filled with 7, so the content outlived its creator in
    // full.
    EXPECT_EQ(ByteAt(third, 63), 7);

    second.Close();
    third.Close();
    SharedMemory after(name);
    EXPECT_FALSE(after.Open()) << "the last close removes the block";
    EXPECT_EQ(after.LastError(), ENOENT);
}

TEST(SharedMemory, AnotherProcessSharesTheBlockAndItsCloseKeepsOurs) {
    const QString name = UniqueName("fork");
    SharedMemory parent(name);
    ASSERT_TRUE(parent.Create(16));
    ASSERT_TRUE(parent.Map());

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child attaches by name with an object of its own instead of using the inherited
        // mapping. It reports through its exit code, as a failed expectation here would not reach
        // the parent's results.
        SharedMemory block(name);
        const bool ok = block.Open() && block.Map() && block.Size() == 16;
        if (ok)
            static_cast<unsigned char*>(block.Data())[3] = 0xC3;
        // Closed by hand because _exit runs no destructors. For the same reason the inherited
        // parent object is not destroyed in the child.
        block.Close();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ByteAt(parent, 3), 0xC3);

    SharedMemory again(name);
    EXPECT_TRUE(again.Open()) << "the other process's close must not remove a block still held here";
}

TEST(SharedMemory, MapGrowsABlockSmallerThanAsked) {
    const QString name = UniqueName("grow");
    SharedMemory empty(name);
    ASSERT_TRUE(empty.Create(0));
    EXPECT_FALSE(empty.Map()) << "nothing to map in an empty block";
    EXPECT_EQ(empty.LastError(), EINVAL);

    SharedMemory opener(name);
    ASSERT_TRUE(opener.Open());
    // The requested size extends the empty block to 352 bytes. The first object, whose Map failed
    // above, can then map it without being reopened.
    ASSERT_TRUE(opener.Map(352));
    EXPECT_EQ(opener.Size(), 352u);
    ASSERT_TRUE(empty.Map());
    EXPECT_EQ(empty.Size(), 352u) << "the creator now sees the grown block";
}

// The create flag picks the call under test, and error is the errno value it must leave.
struct FailureCase {
    const char* what;
    QString name;
    bool create;
    int error;
};

TEST(SharedMemory, FailuresReportTheSystemError) {
    const QString taken = UniqueName("taken");
    SharedMemory holder(taken);
    ASSERT_TRUE(holder.Create(8));

    const FailureCase cases[] = {
        {"open of a missing block", UniqueName("missing"), false, ENOENT},
        {"create of a taken name", taken, true, EEXIST},
        {"a name with an inner slash", QStringLiteral("no/such"), false, EINVAL},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        SharedMemory block(c.name);
        EXPECT_FALSE(c.create ? block.Create(8) : block.Open());
        EXPECT_FALSE(block.IsOpen());
        EXPECT_EQ(block.LastError(), c.error);
        EXPECT_EQ(block.LastErrorText(), QString::fromUtf8(std::strerror(c.error)));
    }

    // The name exists, but this object was not opened, so mapping fails for want of a descriptor.
    SharedMemory closed(taken);
    EXPECT_FALSE(closed.Map());
    EXPECT_EQ(closed.LastError(), EBADF);
}

TEST(SharedMemory, SuccessClearsThePreviousError) {
    const QString name = UniqueName("clear");
    SharedMemory block(name);
    // This failure puts an error in place, so that the success below has something to clear.
    EXPECT_FALSE(block.Open());
    EXPECT_FALSE(block.LastErrorText().isEmpty());
    ASSERT_TRUE(block.OpenOrCreate(8));
    EXPECT_EQ(block.LastError(), 0);
    EXPECT_TRUE(block.LastErrorText().isEmpty());
}
