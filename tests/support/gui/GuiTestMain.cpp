// The main of GUI test programs: the Qt application and the shared application object the
// module's windows expect, then every test.
#include "vcl/Application.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // GUI tests never need a display; this also covers CTest's listing of the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    TApplication application;
    return RUN_ALL_TESTS();
}
