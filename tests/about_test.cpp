// The About window's icon file.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "about/AppIcon.h"

namespace {

// The icon is found beside the program in the build tree and in the data
// folder of an install, wherever the install prefix is; beside the program wins.
TEST(AppIconFile, IsFoundBesideTheProgramOrInTheInstalledDataFolder)
{
    QTemporaryDir prefix;
    const QDir root(prefix.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("bin")));
    const QString bin = root.filePath(QStringLiteral("bin"));
    EXPECT_EQ(IconPNG1File(bin), QString()) << "no icon anywhere";

    ASSERT_TRUE(root.mkpath(QStringLiteral("share/kestrapod")));
    const QString installed = root.filePath(QStringLiteral("share/kestrapod/IconPNG1.png"));
    ASSERT_TRUE(IconPNG1().save(installed, "PNG"));
    EXPECT_EQ(IconPNG1File(bin), QFileInfo(installed).absoluteFilePath());
    EXPECT_FALSE(QPixmap(IconPNG1File(bin)).isNull());

    const QString beside = root.filePath(QStringLiteral("bin/IconPNG1.png"));
    ASSERT_TRUE(QFile::copy(installed, beside));
    EXPECT_EQ(IconPNG1File(bin), QFileInfo(beside).absoluteFilePath());

    // A folder of that name is not the icon.
    ASSERT_TRUE(QFile::remove(beside));
    ASSERT_TRUE(root.mkpath(QStringLiteral("bin/IconPNG1.png")));
    EXPECT_EQ(IconPNG1File(bin), QFileInfo(installed).absoluteFilePath());
}

} // namespace
