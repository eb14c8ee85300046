// Every test program starts here: the offscreen platform, a throw-away HOME
// and data folder (no test ever touches the user's own files), one MonitorApplication.

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/MonitorApplication.h"
#include "TestWindow.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    QDir(home.path()).mkdir(QStringLiteral("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (home.path() + QStringLiteral("/runtime")).toUtf8());
    MonitorApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
