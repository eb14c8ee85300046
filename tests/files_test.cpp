// What leaves the program as a file: rows as text, a SysEx as a .syx file,
// and files written whole or not at all.

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "capture/CapturedRows.h"
#include "capture/SysExDump.h"
#include "files/RowsText.h"
#include "files/SaveFile.h"
#include "files/SysExFile.h"

namespace {

TEST(RowsText, EveryRowIsWrittenAsShownInUtf8AndAProgressCanStopIt)
{
    CapturedRows rows;
    const uint32_t keys = rows.InternDevice("Këys, \"Pro\"");
    rows.Append(DataRow { 5000, keys, RowKind::Message, 0x90, 60, 100 });
    rows.Append(DataRow { 5001, keys, RowKind::SysExStart, 0xF0, 0, 0 });
    rows.Append(DataRow { 0, keys, RowKind::SysExEnd, 0, 0, 0 });
    rows.Publish();
    const auto written = [&](RowsFormat format) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_TRUE(WriteRows(rows, rows.Count(), out, format));
        return out.data();
    };
    EXPECT_EQ(written(RowsFormat::TabSeparated),
        QString("5000\tKëys, \"Pro\"\tNote On\t1\t60 (C 5)\t100\n5001\tKëys, \"Pro\"\tSysEx start byte:240\t\t\t\n\t\tSysEx end byte:247\t\t\t\n").toUtf8());
    EXPECT_EQ(written(RowsFormat::CommaSeparated),
        QString("5000,\"Këys, \"\"Pro\"\"\",Note On,1,60 (C 5),100\r\n5001,\"Këys, \"\"Pro\"\"\",SysEx start byte:240,,,\r\n,,SysEx end byte:247,,,\r\n").toUtf8());

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    int heard = -1;
    EXPECT_FALSE(WriteRows(rows, rows.Count(), out, RowsFormat::TabSeparated, [&](int count) { heard = count; return false; }));
    EXPECT_EQ(heard, 3);

    out.buffer().clear();
    out.seek(0);
    EXPECT_TRUE(WriteRows(rows, 1, out, RowsFormat::TabSeparated)) << "the rows shown when the save began";
    EXPECT_EQ(out.data().count('\n'), 1);
}

TEST(RowsText, TheFormatFollowsTheNamesExtension)
{
    EXPECT_EQ(FormatForFileName("rows.csv"), RowsFormat::CommaSeparated);
    EXPECT_EQ(FormatForFileName("ROWS.CSV"), RowsFormat::CommaSeparated);
    EXPECT_EQ(FormatForFileName("rows.txt"), RowsFormat::TabSeparated);
    EXPECT_EQ(FormatForFileName("rows.csv.txt"), RowsFormat::TabSeparated);
    EXPECT_EQ(FormatForFileName("csv"), RowsFormat::TabSeparated);
}

// A file is written beside its name and renamed onto it only when whole:
// whatever stops a save leaves the old file as it was and nothing beside it.
TEST(SaveFileWhole, AStoppedOrFailedSaveLeavesTheOldFileAndNothingBesideIt)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("dump.syx");
    SysExDump dump;
    dump.bytes = QByteArray::fromHex("F07E7F0601F7");
    EXPECT_EQ(SaveSysExFile(path, dump), QString());
    EXPECT_EQ(FileBytes(path), dump.bytes) << "a .syx is the dump's bytes, nothing more";

    EXPECT_EQ(SaveFileWhole(path, [](QIODevice& out) { out.write("half"); return false; }), kSaveStopped);
    EXPECT_EQ(FileBytes(path), dump.bytes) << "the old file is whole";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({ "dump.syx" }));

    const QString missing = QDir(folder.path()).filePath("no such folder/dump.syx");
    EXPECT_FALSE(SaveSysExFile(missing, dump).isEmpty()) << "the reason is said";
    EXPECT_FALSE(QFile::exists(missing));
}

} // namespace
