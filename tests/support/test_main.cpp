// The application's test program starts here: one MonitorApplication in a
// throw-away environment.

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "app/MonitorApplication.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    SetUpTestEnvironment(home);
    MonitorApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
