// The test programs of the widget layers below the application start here:
// one QApplication in a throw-away environment.

#include <QApplication>
#include <gtest/gtest.h>

#include "TestEnvironment.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    SetUpTestEnvironment(home);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
