// Two devices with one name (two identical keyboards): the data list's Device
// cell shows the name both have, and everything that shows devices side by
// side tells them apart as "Twin" and "Twin 2", in the order the system lists
// them: the filter, the inspector, a saved MIDI file's tracks, the capture's
// file.

#include <QCheckBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "RowTexts.h"
#include "WindowFixtures.h"
#include "app/FileOpener.h"
#include "app/FileWindow.h"
#include "capture/Capture.h"
#include "capture/RowDetails.h"
#include "capture/StoredCapture.h"
#include "commands/FilterCommands.h"
#include "commands/SaveCommands.h"
#include "display/FilterWindow.h"
#include "files/OpenedFile.h"

namespace {

class TwinsTest : public WindowDisplayTickTest {
protected:
    void SetUp() override
    {
        WindowDisplayTickTest::SetUp();
        StartWindow({ "Twin", "Pads", "Twin" });
        Send("Twin#1", { 0x90, 0x3C, 0x64 });
        Send("Twin#2", { 0x90, 0x3E, 0x64 });
        Send("Pads", { 0x99, 0x24, 0x7F });
        Tick();
        ASSERT_EQ(List().Count(), 3);
    }
    // Each row's Device cell, and the device its inspector names.
    static QStringList Devices(Capture& capture)
    {
        QStringList devices;
        for (int row = 0; row < capture.View().Count(); ++row)
            devices << capture.View().Text(row, 1) + QStringLiteral(" / ")
                    + DetailsOfRow(capture.Rows(), capture.Live(), capture.View().CapturedIndex(row)).device;
        return devices;
    }
    QStringList LiveDevices() const { return Devices(*monitor); }

    QTemporaryDir folder;
};

TEST_F(TwinsTest, TheDeviceCellShowsTheNameAndTheInspectorTellsThemApart)
{
    // The tick reads the devices in the order they are listed.
    EXPECT_EQ(LiveDevices(), QStringList({ "Twin / Twin", "Pads / Pads", "Twin / Twin 2" }));
    EXPECT_EQ(Row(2), QStringList({ Row(2)[0], "Twin", "Note On", "1", "62 (D 5)", "100" })) << "the designed row, unchanged";
}

TEST_F(TwinsTest, EachHasABoxOfItsOwnInTheFilter)
{
    window->FilterWindow().ShowWindow();
    FilterWindow& filter = window->FilterWindow().Window();
    QCheckBox* second = filter.DeviceBox("Twin 2");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(filter.DeviceBox("Twin"), nullptr);
    second->click();
    EXPECT_EQ(LiveDevices(), QStringList({ "Twin / Twin", "Pads / Pads" })) << "only the second is hidden";
    EXPECT_EQ(window->Filter().Filter().hiddenDevices, QStringList({ "Twin 2" }));
}

TEST_F(TwinsTest, ASavedMidiFileHasATrackForEachAndOpensWithBothApart)
{
    const QString path = folder.filePath("twins.mid");
    ASSERT_EQ(window->Saving().SaveMidiFileTo(path), "");
    const OpenedCapture opened = OpenFileAsCapture(path);
    ASSERT_TRUE(opened.capture) << opened.error.toStdString();
    // A track a device, named as the filter names it.
    EXPECT_EQ(Devices(*opened.capture), QStringList({ "Twin / Twin", "Pads / Pads", "Twin 2 / Twin 2" }));
}

TEST_F(TwinsTest, TheCapturesFileKeepsThemApart)
{
    const OpenedCapture opened = OpenFileAsCapture(window->CaptureFileNow());
    ASSERT_TRUE(opened.capture) << opened.error.toStdString();
    EXPECT_EQ(Devices(*opened.capture), LiveDevices());
}

// Tracks of one name in a file from elsewhere are two devices, not one.
TEST(TwinTracks, TwoTracksOfOneNameAreTwoDevices)
{
    const QByteArray file = QByteArray("MThd\0\0\0\x06\0\x01\0\x02\0\x60", 14)
        + QByteArray("MTrk\0\0\0\x10\0\xFF\x03\x04Twin\0\x90\x3C\x64\0\xFF\x2F\0", 24)
        + QByteArray("MTrk\0\0\0\x10\0\xFF\x03\x04Twin\0\x90\x3E\x64\0\xFF\x2F\0", 24);
    const OpenedCapture opened = CaptureFromFileBytes(file, QStringLiteral("twins.mid"));
    ASSERT_TRUE(opened.capture) << opened.error.toStdString();
    const CapturedRows& rows = opened.capture->Rows();
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_NE(rows.Row(0).device, rows.Row(1).device);
    EXPECT_EQ(rows.DeviceLabel(rows.Row(0).device) + "," + rows.DeviceLabel(rows.Row(1).device), "Twin,Twin 2");
    EXPECT_EQ(rows.Text(1, 1), "Twin");
}

} // namespace
