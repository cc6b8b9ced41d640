// The host's services over the service, its settings file and the appearance block it publishes.
#include "services/HostServices.h"

#include "app/AppHostServices.h"
#include "app/AppearanceBlock.h"
#include "app/HostSettings.h"
#include "app/InProcessConnection.h"
#include "base/SharedMemory.h"
#include "host/HostTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

namespace host::test {
namespace {

// The maker has 3, the checker 4 and the third operator both together, 3 | 4 = 7. Form and fund
// grants give the same number, while a fund account set outside the operator's grants gives 0.
TEST(HostServicesTest, RightsPerFormAndFundFollowTheSignedInOperator) {
    for (const auto& [operatorId, rights] : {std::pair{kMaker, 3}, {kChecker, 4}, {kAllRights, 7}}) {
        SignedInServices signedIn(operatorId);
        // Fetched after the sign-in of each pass, so that the answers belong to the operator of
        // that pass.
        IHostServices& services = HostServices();
        EXPECT_EQ(services.CurrentUserID(), operatorId);
        EXPECT_EQ(services.FormGrant(0), rights) << operatorId;
        EXPECT_EQ(services.BookGrant(2), rights) << operatorId;
        EXPECT_EQ(services.BookGrant(42), 0) << "a fund account set not granted";
    }
}

TEST(HostServicesTest, BusinessMethodsRunAsTheOperatorAndReportFailures) {
    SignedInServices signedIn(kMaker);
    QVariant result;
    QString error;
    EXPECT_EQ(
        HostServices().RunBussinessMethod(QStringLiteral("get_publicseq_YHCKJX"), QString(), result, error),
        0);
    EXPECT_TRUE(result.toString().contains(QStringLiteral("nextid"))) << result.toString().toStdString();
    // The maker may not verify, so the call gives -2 and a message naming the fund account set.
    EXPECT_EQ(HostServices().RunBussinessMethod(QStringLiteral("Verify_YHCKJX_Item"),
                                                QStringLiteral(R"(<Params bh="2" ztbh="1"/>)"), result,
                                                error),
              -2);
    EXPECT_EQ(error, "您没有账套1的复核权限");
    // `result` still held the sequence number from the first call; a failed call has to clear it.
    EXPECT_FALSE(result.isValid());
    EXPECT_EQ(HostServices().Dictionary(QStringLiteral("用户列表")).value(1).text, "李强");
    EXPECT_EQ(HostServices().DatabaseDate(), QDateTime(QDate(2024, 4, 1), QTime(10, 0)));
}

TEST(HostServicesTest, NothingRunsBeforeTheSignIn) {
    DemoDatabase database;
    QString error;
    const auto connection = InProcessConnection::open(database.file(), &error);
    ASSERT_TRUE(connection);
    // The connection opens without an operator, so the refusal comes from the call itself, as a
    // negative code with a message.
    const CallReply reply = connection->call(QStringLiteral("GetFunds_YHCKJX"), QString());
    EXPECT_LT(reply.code, 0);
    EXPECT_EQ(reply.error, "尚未登录，请先登录");
    const CallReply wrong = connection->signIn(kMaker, QStringLiteral("not-the-password"));
    EXPECT_EQ(wrong.code, -2);
    // A failed sign-in leaves the operator at 0, the same as before it.
    EXPECT_EQ(connection->operatorId(), 0);
    EXPECT_EQ(connection->demoSignIns().size(), 3);
}

TEST(HostServicesTest, SettingsFileColoursReachTheAppearanceBlock) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("yhckjx-host.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Covers lenient and bad input: a lower-case key with spaces around it and a trailing "; red"
    // still reads as 255, while text and a negative number each fall back to the default.
    file.write("[sysinfo]\nAccountDateStep=-1\n[APPEARANCE]\n gridrowcolor = 255 ; red\n"
               "GridSelectedRowColor=not a number\nUnverifiedFontColor=-5\n");
    // Closing writes out the buffered text; without it the settings could be read from an empty
    // file.
    file.close();
    // The suffix is added to the full program path, so the file sits beside the program.
    EXPECT_EQ(HostSettings::fileFor(QStringLiteral("/opt/yhckjx/bin/yhckjx-host")),
              "/opt/yhckjx/bin/yhckjx-host.ini");

    const HostSettings settings = HostSettings::read(ini);
    EXPECT_EQ(settings.gridRow, 255u);
    EXPECT_EQ(settings.gridSelectedRow, HostSettings().gridSelectedRow); // a bad value keeps the default
    EXPECT_EQ(settings.unverifiedFont, HostSettings().unverifiedFont);

    // Derived from the process id to keep parallel runs apart: process 123456 gives 700000 + 23456
    // = 723456, and the block is then looked up as GlobalMemoryVariantOf723456.
    const int handle = 700000 + static_cast<int>(QCoreApplication::applicationPid() % 100000);
    AppearanceBlock block;
    QString error;
    ASSERT_TRUE(block.publish(handle, settings, &error)) << error.toStdString();
    // Opened by name, as a separate reader would, while `block` stays in scope and keeps its side
    // open.
    SharedMemory reader(QStringLiteral("GlobalMemoryVariantOf%1").arg(handle));
    ASSERT_TRUE(reader.Open());
    ASSERT_TRUE(reader.Map(AppearanceBlock::kSize));
    const auto* bytes = static_cast<const std::uint8_t*>(reader.Data());
    // Puts four bytes together, lowest first, so FF 00 00 00 gives 255 whatever the machine's byte
    // order or the offset's alignment. Each byte is widened before shifting, as a shift by 24
    // could overflow a signed int.
    const auto color = [bytes](int offset) {
        return std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
               std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24;
    };
    // Colours take four bytes each at fixed offsets, which readers depend on. 255 comes from the
    // file; 268 and 308 hold the defaults kept for the two bad values.
    EXPECT_EQ(color(256), 255u);
    EXPECT_EQ(color(260), settings.gridAlternateRow);
    EXPECT_EQ(color(268), settings.gridSelectedRow);
    EXPECT_EQ(color(308), settings.unverifiedFont);
}

} // namespace
} // namespace host::test
