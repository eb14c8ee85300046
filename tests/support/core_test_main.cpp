// The test programs of the layers below the widgets start here: one
// QCoreApplication in a throw-away environment.

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "TestEnvironment.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    SetUpTestEnvironment(home);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
