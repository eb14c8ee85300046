#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test program runs in a throw-away HOME, data, config and runtime
// folder (no test ever touches the user's own files), under the offscreen
// platform unless one was asked for. `home` must outlive the tests.
void SetUpTestEnvironment(const QTemporaryDir& home);

// A test program's main(): the environment, one `Application` object, every test.
template <class Application>
int RunAllTests(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    SetUpTestEnvironment(home);
    Application app(argc, argv);
    return RUN_ALL_TESTS();
}
