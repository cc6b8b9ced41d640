#include "platform/vcl/VclTestApp.h"

#include <memory>

namespace {

int argc = 1;
char name[] = "vcl-tests";
char* argv[] = {name, nullptr};
std::unique_ptr<QApplication> qt;
std::unique_ptr<TApplication> application;

// Qt must go before the program's exit handlers run, while its platform is still there.
class QtEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        application.reset();
        qt.reset();
    }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

TApplication& TestApplication() {
    if (!qt)
        qt = std::make_unique<QApplication>(argc, argv);
    if (!application)
        application = std::make_unique<TApplication>();
    return *application;
}
