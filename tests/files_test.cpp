// What leaves the program as a file: rows as text, a SysEx as a .syx file,
// and files written whole or not at all.

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "TestMessages.h"
#include "capture/CapturedRows.h"
#include "capture/RowView.h"
#include "capture/SysExDump.h"
#include "files/RowsText.h"
#include "files/SaveFile.h"
#include "files/SaveNames.h"
#include "files/SysExFile.h"

namespace {

// Two messages make three rows, because the SysEx shows as a start row and an end row. The end row
// has no time or device of its own, so those cells are written empty.
TEST(RowsText, EveryRowIsWrittenAsShownInUtf8AndAProgressCanStopIt)
{
    CapturedRows rows;
    RowView shown(rows);
    // The name holds a non-ASCII letter, a comma and quotes, so one string exercises both the
    // UTF-8 encoding and the CSV quoting.
    const uint32_t keys = rows.InternDevice("Këys, \"Pro\"");
    rows.Append(MessageOf(5000, keys, { 0x90, 60, 100 }));
    rows.Append(MessageOf(5001, keys, { 0xF0, 0xF7 }));
    rows.Publish();
    const auto written = [&](RowsFormat format) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_TRUE(WriteRows(shown, shown.Count(), out, RowsLayout { format, {} }));
        return out.data();
    };
    // Tab-separated text has no heading line, ends lines with LF and leaves the quotes alone.
    // Empty cells keep their tabs, so each line has five.
    EXPECT_EQ(written(RowsFormat::TabSeparated),
        QString("5000\tKëys, \"Pro\"\tNote On\t1\t60 (C 5)\t100\n5001\tKëys, \"Pro\"\tSysEx start byte:240\t\t\t\n\t\tSysEx end byte:247\t\t\t\n").toUtf8());
    // CSV adds a heading and ends lines with CRLF. The comma or quotes put the name in quotes,
    // with each inner quote doubled.
    EXPECT_EQ(written(RowsFormat::CommaSeparated),
        QString("When,Device,Event,Chan,Data 1,Data 2\r\n"
                "5000,\"Këys, \"\"Pro\"\"\",Note On,1,60 (C 5),100\r\n5001,\"Këys, \"\"Pro\"\"\",SysEx start byte:240,,,\r\n,,SysEx end byte:247,,,\r\n").toUtf8());

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // No row count can be -1, so a 3 below proves the callback ran.
    int heard = -1;
    EXPECT_FALSE(WriteRows(shown, shown.Count(), out, {}, [&](int count) { heard = count; return false; }));
    EXPECT_EQ(heard, 3);

    // Clearing the bytes does not move the buffer's write position. Without the seek, the next
    // write could start beyond the now empty data.
    out.buffer().clear();
    out.seek(0);
    EXPECT_TRUE(WriteRows(shown, 1, out, {})) << "the rows shown when the save began";
    EXPECT_EQ(out.data().count('\n'), 1);
}

TEST(RowsText, EachLineCanBeginWithItsTimeOfDayWhereTheRowHasATime)
{
    CapturedRows rows;
    RowView shown(rows);
    const uint32_t keys = rows.InternDevice("Keys");
    rows.Append(MessageOf(5000, keys, { 0x90, 60, 100 }));
    rows.Append(MessageOf(90'001, keys, { 0xF0, 0xF7 }));
    rows.Publish();
    // Begun at 2026-12-17 23:59:00.000 UTC, when the program's clock said 1000, an hour east of UTC.
    const CaptureClock started { QDateTime(QDate(2026, 12, 17), QTime(23, 59), QTimeZone(0)).toMSecsSinceEpoch(), 1000, 60 };
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteRows(shown, shown.Count(), out, { RowsFormat::CommaSeparated, started }));
    // 5000 is 4000 ms after the clock's 1000, so 23:59:04 UTC, which an hour east is 00:59:04 the
    // next day. 90001 is 89.001 s after it, giving 01:00:29.001. The end row's time of day stays
    // empty, as its When is.
    EXPECT_EQ(out.data(),
        QByteArray("Time of day,When,Device,Event,Chan,Data 1,Data 2\r\n"
                   "2026-12-18 00:59:04.000,5000,Keys,Note On,1,60 (C 5),100\r\n"
                   "2026-12-18 01:00:29.001,90001,Keys,SysEx start byte:240,,,\r\n"
                   ",,,SysEx end byte:247,,,\r\n"));
}

TEST(RowsText, TheFormatFollowsTheNamesExtension)
{
    EXPECT_EQ(FormatForFileName("rows.csv"), RowsFormat::CommaSeparated);
    EXPECT_EQ(FormatForFileName("ROWS.CSV"), RowsFormat::CommaSeparated);
    EXPECT_EQ(FormatForFileName("rows.txt"), RowsFormat::TabSeparated);
    // Only the last extension counts.
    EXPECT_EQ(FormatForFileName("rows.csv.txt"), RowsFormat::TabSeparated);
    // A bare name without a dot has no extension, even when it spells one.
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
    // An empty string means the save succeeded; otherwise it holds the reason.
    EXPECT_EQ(SaveSysExFile(path, dump), QString());
    EXPECT_EQ(FileBytes(path), dump.bytes) << "a .syx is the dump's bytes, nothing more";

    EXPECT_EQ(SaveFileWhole(path, [](QIODevice& out) { out.write("half"); return false; }), kSaveStopped);
    EXPECT_EQ(FileBytes(path), dump.bytes) << "the old file is whole";
    // Hidden files are listed too, so a leftover temporary file with a dot name would also fail
    // this.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({ "dump.syx" }));

    const QString missing = QDir(folder.path()).filePath("no such folder/dump.syx");
    EXPECT_FALSE(SaveSysExFile(missing, dump).isEmpty()) << "the reason is said";
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(SaveNames, ANameSaysWhatAndWhenAndGetsTheFiltersExtensionWhereItHasNone)
{
    // Seconds are dropped, not rounded: 14:05:59 gives 14.05.
    EXPECT_EQ(SuggestedFileName("MIDI rows", QDateTime(QDate(2026, 12, 17), QTime(14, 5, 59)), "txt"), "MIDI rows 2026-12-17 14.05.txt");
    EXPECT_EQ(SuggestedFileName("SysEx", QDateTime(QDate(2027, 1, 2), QTime(9, 0)), "syx"), "SysEx 2027-01-02 09.00.syx");
    struct Case { const char* path; const char* filter; const char* expected; };
    for (const Case& c : {
             // An extension already there wins over the filter's, a dot in a folder name is not
             // one, and an empty path stays empty instead of becoming ".csv".
             Case { "/tmp/rows", "CSV (*.csv)", "/tmp/rows.csv" },
             Case { "/tmp/rows", "Text, tab-separated (*.txt)", "/tmp/rows.txt" },
             Case { "/tmp/rows.log", "CSV (*.csv)", "/tmp/rows.log" },
             Case { "/tmp/rows", "All files (*)", "/tmp/rows" },
             Case { "/tmp/my.folder/rows", "SysEx (*.syx)", "/tmp/my.folder/rows.syx" },
             Case { "", "CSV (*.csv)", "" },
         })
        EXPECT_EQ(WithFilterExtension(c.path, c.filter), QString(c.expected)) << c.path << " " << c.filter;
}

} // namespace
