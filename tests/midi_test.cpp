// The device scan: when it rebuilds the device set, and what a rebuild leaves
// in the device list, the stream and name arrays and the timers.

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestWindow.h"
#include "app/Module1.h"
#include "midi/WindowsMidiMBS.h"
#include "standin.h"

namespace {

class DeviceScanTest : public testing::Test {
protected:
    void SetUp() override { standin::Reset(); }
    void TearDown() override
    {
        EndProgram(window);
        EXPECT_EQ(standin::InvalidStreamCalls(), 0) << "a dead stream was used";
        standin::Reset();
    }

    void Start(const QString& description) { window = StartProgram(description); }
    void Tick() { window->Timer2_Check_New_Devices().Fire(); }
    void SetWindowsInputCount(int64_t count)
    {
        WindowsMidiMBS::SetCountSource([count] { return count; });
    }

    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < window->Listbox1_MIDI_Input_Devices()->count(); ++row)
            rows << window->Listbox1_MIDI_Input_Devices()->item(row)->text();
        return rows;
    }

    // Three inputs between two outputs, in device-number order.
    static void PlugFiveDevices()
    {
        standin::AddOutput("Out 1");
        standin::AddInput("In A");
        standin::AddInput("In B");
        standin::AddOutput("Out 2");
        standin::AddInput("In C");
    }

    LogCapture log;
    std::unique_ptr<Window1> window;
};

TEST_F(DeviceScanTest, MacFirstTickOpensOneStreamPerInputInDeviceOrder)
{
    PlugFiveDevices();
    Start(kMacDescription);
    log.Clear();
    Tick();
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B", "In C" }));
    EXPECT_EQ(window->ARRAY_MIDI_Device_Name, QStringList({ "In A", "In B", "In C" }));
    ASSERT_EQ(window->ARRAY_MIDI_Stream.size(), 3u);
    EXPECT_EQ(standin::OpenStreamCount(), 3);
    EXPECT_FALSE(Module1::MacMIDIListChange);
    EXPECT_EQ(log.Lines(), QStringList({ "mac device list changed" }));

    // Stream k belongs to name k.
    standin::Send("In B", { 0x90, 0x3C, 0x64 });
    PortMidiEventMBS event;
    EXPECT_EQ(window->ARRAY_MIDI_Stream[0].Poll(), 0);
    ASSERT_EQ(window->ARRAY_MIDI_Stream[1].Read(event), 1);
    EXPECT_EQ(event.Status(), 0x90);
}

TEST_F(DeviceScanTest, MacTickWithoutAPendingChangeDoesNothing)
{
    PlugFiveDevices();
    Start(kMacDescription);
    Tick();
    const int initialisations = standin::InitializeCount();
    standin::AddInput("In D");
    log.Clear();
    Tick();
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B", "In C" }));
    EXPECT_EQ(standin::InitializeCount(), initialisations);
    EXPECT_TRUE(log.Lines().isEmpty());

    Module1::MacMIDIListChange = true;
    Tick();
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B", "In C", "In D" }));
    EXPECT_FALSE(Module1::MacMIDIListChange);
}

TEST_F(DeviceScanTest, RebuildsReplaceRowsAndStreamsInsteadOfAddingToThem)
{
    PlugFiveDevices();
    Start(kMacDescription);
    for (int rebuild = 0; rebuild < 5; ++rebuild) {
        Module1::MacMIDIListChange = true;
        Tick();
    }
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B", "In C" }));
    EXPECT_EQ(window->ARRAY_MIDI_Stream.size(), 3u);
    EXPECT_EQ(window->ARRAY_MIDI_Device_Name.size(), 3);
    EXPECT_EQ(standin::OpenStreamCount(), 3) << "every old stream was closed";
}

TEST_F(DeviceScanTest, MacDeviceThatFailsToOpenIsShownNotAvailableAndKeepsItsPlace)
{
    PlugFiveDevices();
    standin::SetOpenFails("In B", true);
    Start(kMacDescription);
    Tick();
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B (Not Available)", "In C" }));
    EXPECT_EQ(window->ARRAY_MIDI_Device_Name, QStringList({ "In A", "In B", "In C" }));
    ASSERT_EQ(window->ARRAY_MIDI_Stream.size(), 3u);
    EXPECT_LT(window->ARRAY_MIDI_Stream[1].Poll(), 0) << "an unopened stream reports an error, never data";
    EXPECT_EQ(standin::OpenStreamCount(), 2);
    EXPECT_EQ(log.Lines().filter("OpenInput").size(), 0);
}

TEST_F(DeviceScanTest, WindowsFirstTickLogsEachOpenAndListsFailuresWithoutStreams)
{
    PlugFiveDevices();
    standin::SetOpenFails("In B", true);
    SetWindowsInputCount(3);
    Start(kWindowsDescription);
    log.Clear();
    Tick();
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B (Not Available)", "In C" }));
    EXPECT_EQ(window->ARRAY_MIDI_Device_Name, QStringList({ "In A", "In C" }));
    EXPECT_EQ(window->ARRAY_MIDI_Stream.size(), 2u);
    EXPECT_EQ(standin::OpenStreamCount(), 2);
    EXPECT_EQ(Module1::Windows_MIDI_Devices_Old, 2);
    EXPECT_EQ(log.Lines(),
        QStringList({ "MIDI_Devices: 2", "1, OpenInput return: 0", "new name: In A", "2, OpenInput return: -10000",
            "4, OpenInput return: 0", "new name: In C" }));
}

TEST_F(DeviceScanTest, WindowsRebuildsOnlyWhenTheInputCountChanges)
{
    PlugFiveDevices();
    SetWindowsInputCount(3);
    Start(kWindowsDescription);
    Tick();
    const int initialisations = standin::InitializeCount();
    log.Clear();
    standin::Unplug("In A");
    standin::AddInput("In Z"); // another device, same count: not noticed
    Tick();
    EXPECT_EQ(log.Lines(), QStringList({ "MIDI_Devices: 2" }));
    EXPECT_EQ(standin::InitializeCount(), initialisations);
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B", "In C" }));

    SetWindowsInputCount(4);
    standin::AddInput("In Y");
    Tick();
    EXPECT_EQ(Rows(), QStringList({ "In B", "In C", "In Z", "In Y" }));
    EXPECT_EQ(Module1::Windows_MIDI_Devices_Old, 3);
}

TEST_F(DeviceScanTest, WindowsWithoutAnyInputBuildsAnEmptyListOnce)
{
    SetWindowsInputCount(0);
    Start(kWindowsDescription);
    log.Clear();
    Tick();
    EXPECT_EQ(log.Lines(), QStringList({ "MIDI_Devices: -1" }));
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_TRUE(window->ARRAY_MIDI_Stream.empty());
    EXPECT_EQ(window->Timer1_Display_MIDI_Input_Data().runMode(), Timer::RunMode::Repeating);
    const int initialisations = standin::InitializeCount();
    Tick();
    EXPECT_EQ(log.Lines(), QStringList({ "MIDI_Devices: -1", "MIDI_Devices: -1" }));
    EXPECT_EQ(standin::InitializeCount(), initialisations);
}

TEST_F(DeviceScanTest, TheDisplayTimerIsOffDuringARebuildAndRepeatingAfterIt)
{
    PlugFiveDevices();
    Start(kMacDescription);
    std::vector<Timer::RunMode> modesDuringRebuild;
    standin::OnInitialize([&] { modesDuringRebuild.push_back(window->Timer1_Display_MIDI_Input_Data().runMode()); });
    window->Timer1_Display_MIDI_Input_Data().setRunMode(Timer::RunMode::Repeating);
    Tick();
    standin::OnInitialize(nullptr);
    EXPECT_EQ(modesDuringRebuild, std::vector<Timer::RunMode> { Timer::RunMode::Off });
    EXPECT_EQ(window->Timer1_Display_MIDI_Input_Data().runMode(), Timer::RunMode::Repeating);
}

TEST_F(DeviceScanTest, EveryTickSetsTheScanPeriodToOneSecond)
{
    for (const QString& description : { kMacDescription, kWindowsDescription }) {
        Start(description);
        Module1::MacMIDIListChange = false;
        Module1::Windows_MIDI_Devices_Old = -1; // no rebuild under either flag
        window->Timer2_Check_New_Devices().setPeriod(20);
        Tick();
        EXPECT_EQ(window->Timer2_Check_New_Devices().period(), 1000);
        EndProgram(window);
    }
}

TEST_F(DeviceScanTest, TheFirstScanRunsByItselfShortlyAfterTheWindowIsCreated)
{
    standin::AddInput("In A");
    Start(kMacDescription);
    EXPECT_EQ(window->Timer1_Display_MIDI_Input_Data().runMode(), Timer::RunMode::Off);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Rows() == QStringList({ "In A" }); }, 2000));
    EXPECT_EQ(window->Timer1_Display_MIDI_Input_Data().runMode(), Timer::RunMode::Repeating);
    EXPECT_EQ(window->Timer2_Check_New_Devices().period(), 1000);
}

TEST_F(DeviceScanTest, RowsShowDeviceNamesAsPlainText)
{
    standin::AddInput("<b>Bold</b> & \"Co\"");
    Start(kMacDescription);
    Tick();
    EXPECT_EQ(Rows(), QStringList({ "<b>Bold</b> & \"Co\"" }));
}

} // namespace
