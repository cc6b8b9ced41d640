// The main of GUI test programs: the Qt application and the shared application object the
// module's windows expect, then every test.
#include "Application.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication qt(argc, argv);
    TApplication application;
    return RUN_ALL_TESTS();
}
