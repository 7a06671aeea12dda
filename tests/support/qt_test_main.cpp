// The main of the Qt test suites: the program's own application object on
// the offscreen platform (unless the caller chose one), then the tests.
#include <gtest/gtest.h>

#include "app/appshell.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    brenvik::TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
