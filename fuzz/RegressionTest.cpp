#include "harness/Finding.h"
#include "harness/Harnesses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

// Every input that ever made a harness fail, kept under fuzz/regressions/<harness>/, runs through
// the same harness here, so that a fault once fixed stays fixed; so do the seeds, which the fuzzer
// starts from and which must pass. A broken invariant throws instead of aborting, so that one
// input's failure names the file and the others still run.

namespace {

struct Finding : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void throwFinding(const std::string& what) {
    throw Finding(what);
}

class FuzzRegressions : public testing::TestWithParam<fuzz::Harness> {
protected:
    void SetUp() override { fuzz::setFailureHandler(&throwFinding); }
    void TearDown() override { fuzz::setFailureHandler(nullptr); }
};

// Runs every file of fuzz/<folder>/<harness>/ through the harness.
void runFolder(const fuzz::Harness& harness, const char* folderName) {
    const QDir folder(QStringLiteral(YHCKJX_FUZZ_DIR "/%1/%2")
                          .arg(QLatin1String(folderName), QString::fromUtf8(harness.name)));
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        try {
            harness.run(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
        } catch (const Finding& finding) {
            ADD_FAILURE() << finding.what();
        }
    }
}

TEST_P(FuzzRegressions, EveryInputThatFailedOncePasses) {
    runFolder(GetParam(), "regressions");
}

TEST_P(FuzzRegressions, EverySeedPasses) {
    runFolder(GetParam(), "seeds");
}

INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzRegressions,
                         testing::ValuesIn(fuzz::harnesses().begin(), fuzz::harnesses().end()),
                         [](const testing::TestParamInfo<fuzz::Harness>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
