// The device scan: when it rebuilds the device set, and what a rebuild leaves
// in the device list, the stream and name arrays and the timers.

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QListWidget>
#include <alsa/asoundlib.h>
#include <thread>
#include <QTest>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestWindow.h"
#include "app/MonitorApplication.h"
#include "display/DataListModel.h"
#include "midi/InputEventQueue.h"
#include "midi/KernelInputQueue.h"
#include "midi/MidiInputThread.h"
#include "midi/SetupWatcher.h"
#include "midi/QueuedInputStream.h"
#include "midi/SequencerClientsFile.h"
#include "standin.h"

namespace {

// The device scan of a monitor alone, or of the main window's monitor where
// a test needs the window (its title, options and set-up watcher).
class DeviceScanTest : public testing::Test {
protected:
    void SetUp() override { standin::Reset(); }
    void TearDown() override
    {
        Stop();
        EXPECT_EQ(standin::InvalidStreamCalls(), 0) << "a dead stream was used";
        standin::Reset();
    }

    void Start(const QString& description)
    {
        ownMonitor = StartMonitor(description);
        Watch(*ownMonitor);
    }
    void StartWindow(const QString& description)
    {
        window = StartProgram(description);
        Watch(window->Monitor());
    }
    void Stop()
    {
        ownMonitor.reset();
        EndProgram(window);
        monitor = nullptr;
    }
    void Tick() { monitor->ScanTimer().Fire(); }
    void SetWindowsInputCount(int64_t count)
    {
        Fakes().countInputDevices = [count] { return count; };
    }

    // The device list as the last rebuild gave it to be shown.
    QStringList Rows() const { return shownDevices; }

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
    MidiMonitor* monitor = nullptr;
    std::unique_ptr<MidiMonitor> ownMonitor;
    std::unique_ptr<MainWindow> window;
    QStringList shownDevices;

private:
    void Watch(MidiMonitor& watched)
    {
        monitor = &watched;
        QObject::connect(monitor, &MidiMonitor::DeviceListChanged, monitor, [this](const QStringList& shown) { shownDevices = shown; });
    }
};

TEST_F(DeviceScanTest, MacFirstTickOpensOneStreamPerInputInDeviceOrder)
{
    PlugFiveDevices();
    Start(kMacDescription);
    log.Clear();
    Tick();
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B", "In C" }));
    EXPECT_EQ(monitor->DeviceNames(), QStringList({ "In A", "In B", "In C" }));
    ASSERT_EQ(monitor->Streams().size(), 3u);
    EXPECT_EQ(standin::OpenStreamCount(), 3);
    EXPECT_FALSE(monitor->RebuildPending());
    EXPECT_EQ(log.Lines(), QStringList({ "mac device list changed" }));

    // Stream k belongs to name k.
    standin::Send("In B", { 0x90, 0x3C, 0x64 });
    monitor->Input().PollOnce();
    EXPECT_EQ(monitor->Streams()[0].Poll(), 0);
    EXPECT_EQ(monitor->Streams()[1].Poll(), 1);
    monitor->DisplayTick();
    ASSERT_EQ(monitor->Rows().rowCount(), 1);
    EXPECT_EQ(monitor->Rows().Text(0, 1), "In B");
    EXPECT_EQ(monitor->Rows().Text(0, 2), "Note On");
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

    monitor->SetupChanged();
    Tick();
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B", "In C", "In D" }));
    EXPECT_FALSE(monitor->RebuildPending());
}

TEST_F(DeviceScanTest, RebuildsReplaceRowsAndStreamsInsteadOfAddingToThem)
{
    PlugFiveDevices();
    Start(kMacDescription);
    for (int rebuild = 0; rebuild < 5; ++rebuild) {
        monitor->SetupChanged();
        Tick();
    }
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B", "In C" }));
    EXPECT_EQ(monitor->Streams().size(), 3u);
    EXPECT_EQ(monitor->DeviceNames().size(), 3);
    EXPECT_EQ(standin::OpenStreamCount(), 3) << "every old stream was closed";
}

TEST_F(DeviceScanTest, MacDeviceThatFailsToOpenIsShownNotAvailableAndKeepsItsPlace)
{
    PlugFiveDevices();
    standin::SetOpenFails("In B", true);
    Start(kMacDescription);
    Tick();
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B (Not Available)", "In C" }));
    EXPECT_EQ(monitor->DeviceNames(), QStringList({ "In A", "In B", "In C" }));
    ASSERT_EQ(monitor->Streams().size(), 3u);
    EXPECT_LT(monitor->Streams()[1].Poll(), 0) << "an unopened stream reports an error, never data";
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
    EXPECT_EQ(monitor->DeviceNames(), QStringList({ "In A", "In C" }));
    EXPECT_EQ(monitor->Streams().size(), 2u);
    EXPECT_EQ(standin::OpenStreamCount(), 2);
    EXPECT_EQ(monitor->LastWindowsDevice(), 2);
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
    EXPECT_EQ(monitor->LastWindowsDevice(), 3);
}

TEST_F(DeviceScanTest, WindowsWithoutAnyInputBuildsAnEmptyListOnce)
{
    SetWindowsInputCount(0);
    Start(kWindowsDescription);
    log.Clear();
    Tick();
    EXPECT_EQ(log.Lines(), QStringList({ "MIDI_Devices: -1" }));
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_TRUE(monitor->Streams().empty());
    EXPECT_EQ(monitor->DisplayTimer().runMode(), Timer::RunMode::Repeating);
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
    standin::OnInitialize([&] { modesDuringRebuild.push_back(monitor->DisplayTimer().runMode()); });
    monitor->DisplayTimer().setRunMode(Timer::RunMode::Repeating);
    Tick();
    standin::OnInitialize(nullptr);
    EXPECT_EQ(modesDuringRebuild, std::vector<Timer::RunMode> { Timer::RunMode::Off });
    EXPECT_EQ(monitor->DisplayTimer().runMode(), Timer::RunMode::Repeating);
}

TEST_F(DeviceScanTest, EveryTickSetsTheScanPeriodToOneSecond)
{
    for (const QString& description : { kMacDescription, kWindowsDescription }) {
        Start(description);
        Tick(); // the first scan's rebuild; the next finds no change under either flavour
        monitor->ScanTimer().setPeriod(20);
        Tick();
        EXPECT_EQ(monitor->ScanTimer().period(), 1000);
        Stop();
    }
}

TEST_F(DeviceScanTest, TheFirstScanRunsByItselfShortlyAfterTheMonitorIsCreated)
{
    standin::AddInput("In A");
    Start(kMacDescription);
    EXPECT_EQ(monitor->DisplayTimer().runMode(), Timer::RunMode::Off);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Rows() == QStringList({ "In A" }); }, 2000));
    EXPECT_EQ(monitor->DisplayTimer().runMode(), Timer::RunMode::Repeating);
    EXPECT_EQ(monitor->ScanTimer().period(), 1000);
}

TEST_F(DeviceScanTest, TheWindowListsDeviceNamesAsPlainText)
{
    standin::AddInput("<b>Bold</b> & \"Co\"");
    standin::AddInput("In B");
    StartWindow(kMacDescription);
    Tick();
    QStringList listed;
    for (int row = 0; row < window->DeviceList()->count(); ++row)
        listed << window->DeviceList()->item(row)->text();
    EXPECT_EQ(listed, QStringList({ "<b>Bold</b> & \"Co\"", "In B" }));
    EXPECT_EQ(listed, Rows());
}

// Activity, release and the set-up watcher belong to the main window.
class DeviceChangeTest : public DeviceScanTest {
protected:
    void Start(const QString& description) { StartWindow(description); }
    MonitorApplication& Application() const { return *static_cast<MonitorApplication*>(qApp); }
    // Under "windows" with the release option on, as its first run leaves it.
    void StartWindowsWithRelease(std::initializer_list<const char*> inputs)
    {
        for (const char* name : inputs)
            standin::AddInput(name);
        plugged = static_cast<int>(inputs.size());
        Fakes().countInputDevices = [this] { return plugged; };
        Start(kWindowsDescription);
        ASSERT_TRUE(window->Options().ReleaseDevicesEnabled());
        Tick();
    }
    int plugged = 0;
};

TEST_F(DeviceChangeTest, UnderMacTheOpeningWindowRegistersTheSetupClient)
{
    Start(kMacDescription);
    ASSERT_NE(window->Watcher(), nullptr);
    Stop();
    Start(kWindowsDescription);
    EXPECT_EQ(window->Watcher(), nullptr);
}

TEST_F(DeviceChangeTest, ABurstOfSetupChangesGivesOneRebuild)
{
    standin::AddInput("In A");
    Start(kMacDescription);
    Tick();
    const int initialisations = standin::InitializeCount();
    log.Clear();
    standin::AddInput("In B");
    for (int i = 0; i < 3; ++i)
        window->Watcher()->SetupChanged();
    EXPECT_TRUE(monitor->RebuildPending());
    EXPECT_EQ(log.Lines(), QStringList({ "MacSetupChanged", "MacSetupChanged", "MacSetupChanged" }));
    Tick();
    Tick();
    EXPECT_EQ(standin::InitializeCount(), initialisations + 1);
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B" }));
}

// A device plugged in while a clock runs is listed within about a second: the
// display ticks that show the clock never hold the scan back.
TEST_F(DeviceChangeTest, AChangeUnderSteadyInputIsRebuiltWithinAboutASecond)
{
    standin::AddInput("Clock");
    Start(kMacDescription);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == QStringList({ "Clock" }); }, 2000));
    QTimer clock;
    clock.setInterval(10);
    QObject::connect(&clock, &QTimer::timeout, [] { standin::Send("Clock", { 0xF8 }); });
    clock.start();
    QTest::qWait(1200); // steady input for longer than a scan period
    const int clockRowsBefore = monitor->Rows().rowCount();
    EXPECT_GT(clockRowsBefore, 50);

    standin::AddInput("New Keys");
    window->Watcher()->SetupChanged();
    QElapsedTimer waited;
    waited.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Rows() == QStringList({ "Clock", "New Keys" }); }, 3000));
    EXPECT_LE(waited.elapsed(), 1500);
    QTest::qWait(200);
    EXPECT_GT(monitor->Rows().rowCount(), clockRowsBefore + 10) << "the clock goes on after the rebuild";
}

TEST_F(DeviceChangeTest, ReleaseGivesTheDevicesBackAndReacquiringRestoresEachOnce)
{
    StartWindowsWithRelease({ "In A", "In B" });
    ASSERT_EQ(standin::OpenStreamCount(), 2);

    Application().OnDeactivated();
    EXPECT_EQ(window->windowTitle(), "Orvelle MIDI Monitor (Inactive)");
    EXPECT_EQ(monitor->DisplayTimer().runMode(), Timer::RunMode::Off);
    EXPECT_EQ(monitor->ScanTimer().runMode(), Timer::RunMode::Off);
    EXPECT_EQ(standin::OpenStreamCount(), 0) << "free for other programs";
    EXPECT_EQ(monitor->LastWindowsDevice(), -2);
    EXPECT_TRUE(monitor->RebuildPending());
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B" })) << "the list keeps its rows until the next scan";

    Application().OnActivated();
    EXPECT_EQ(window->windowTitle(), "Orvelle MIDI Monitor");
    EXPECT_EQ(monitor->ScanTimer().runMode(), Timer::RunMode::Repeating);
    EXPECT_EQ(monitor->ScanTimer().period(), 20);
    Tick();
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B" }));
    EXPECT_EQ(standin::OpenStreamCount(), 2);
    EXPECT_EQ(monitor->DisplayTimer().runMode(), Timer::RunMode::Repeating);
    EXPECT_EQ(monitor->ScanTimer().period(), 1000);
}

TEST_F(DeviceChangeTest, AnActivateWithoutAReleaseRebuildsOnlyIfTheCountChanged)
{
    StartWindowsWithRelease({ "In A" });
    const int initialisations = standin::InitializeCount();
    Application().OnActivated();
    EXPECT_EQ(monitor->ScanTimer().period(), 20);
    Tick();
    EXPECT_EQ(standin::InitializeCount(), initialisations);
    standin::AddInput("In B");
    plugged = 2;
    Application().OnActivated();
    Tick();
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B" }));
}

TEST_F(DeviceChangeTest, ASysExCutByAReleaseDoesNotGoOnInTheNewStreams)
{
    StartWindowsWithRelease({ "Synth" });
    standin::SetSequencerHoldsSysEx(false); // the SysEx reaches PortMidi in the pieces sent
    standin::Send("Synth", { 0xF0, 0x01, 0x02, 0x03 });
    RunDisplayTick(*window);
    ASSERT_TRUE(monitor->InSysEx(0));
    Application().OnDeactivated();
    Application().OnActivated();
    Tick();
    standin::Send("Synth", { 0xF7 }); // a stray end byte: a message of its own now
    RunDisplayTick(*window);
    DataListModel& list = monitor->Rows();
    const int last = list.rowCount() - 1;
    EXPECT_EQ(list.Text(last, 1), "Synth");
    EXPECT_EQ(list.Text(last, 2), "SysEx end byte:247");
    EXPECT_EQ(list.Text(last, 3), "--");
}

TEST_F(DeviceChangeTest, AThousandReleaseCyclesWithDevicesComingAndGoing)
{
    StartWindowsWithRelease({ "Keys 0", "Keys 1" });
    std::vector<std::string> inputs { "Keys 0", "Keys 1" };
    for (int cycle = 0; cycle < 1000; ++cycle) {
        Application().OnDeactivated();
        if (cycle % 3 == 0) {
            inputs.push_back("Keys " + std::to_string(cycle + 2));
            standin::AddInput(inputs.back());
        } else if (cycle % 3 == 1 && inputs.size() > 1) {
            standin::Unplug(inputs.front());
            inputs.erase(inputs.begin());
        }
        plugged = static_cast<int>(inputs.size());
        Application().OnActivated();
        Tick();
        standin::Send(inputs.back(), { 0x90, 0x3C, 0x64 });
        RunDisplayTick(*window);
        ASSERT_EQ(standin::OpenStreamCount(), plugged) << "cycle " << cycle;
        ASSERT_EQ(monitor->Streams().size(), static_cast<size_t>(plugged));
        ASSERT_EQ(standin::InvalidStreamCalls(), 0) << "cycle " << cycle;
    }
    EXPECT_EQ(monitor->Rows().rowCount(), 1000);
}

// On the kernel's sequencer (the real-stack VM has one): the program running,
// its devices scanned, the set-up client registered.
class SequencerTest : public DeviceChangeTest {
protected:
    void SetUp() override
    {
        DeviceChangeTest::SetUp();
        if (!QFile::exists(QStringLiteral("/dev/snd/seq")))
            GTEST_SKIP() << "no ALSA sequencer here (/dev/snd/seq is missing)";
        Start(kMacDescription);
        ASSERT_TRUE(window->Watcher()->IsRegistered());
        Tick();
        log.Clear();
    }
};

TEST_F(SequencerTest, TheAlsaSequencerAnnouncesANewPort)
{
    snd_seq_t* other = nullptr;
    ASSERT_GE(snd_seq_open(&other, "default", SND_SEQ_OPEN_OUTPUT, 0), 0);
    snd_seq_set_client_name(other, "kestrapod test port");
    ASSERT_GE(snd_seq_create_simple_port(other, "out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                  SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return monitor->RebuildPending(); }, 2000));
    EXPECT_GE(log.Count("MacSetupChanged"), 1);
    snd_seq_close(other);
}

// PortMidi's own client comes and goes at every re-initialisation, and opens a
// port for every stream; none of it is a device change.
TEST_F(SequencerTest, ClientsWithoutReadablePortsAreNoSetupChange)
{
    for (int round = 0; round < 3; ++round) {
        snd_seq_t* other = nullptr;
        ASSERT_GE(snd_seq_open(&other, "default", SND_SEQ_OPEN_DUPLEX, 0), 0);
        ASSERT_GE(snd_seq_create_simple_port(other, "in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE | SND_SEQ_PORT_CAP_READ,
                      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION), 0);
        QTest::qWait(100);
        snd_seq_close(other);
        QTest::qWait(100);
    }
    EXPECT_FALSE(monitor->RebuildPending());
    EXPECT_EQ(log.Count("MacSetupChanged"), 0);
}

// As the kernel (6.1) wrote it in the VM after a burst of 2,000 notes.
TEST(SequencerClientsFile, TheInputPoolFailuresOfOneClient)
{
    const std::string file = "Client info\n  cur  clients : 6\n\n"
        "Client   0 : \"System\" [Kernel Legacy]\n  Port   0 : \"Timer\" (Rwe-)\n"
        "Client 128 : \"test\" [User Legacy]\n  Port   0 : \"test\" (-w--)\n    Connected From: 0:1\n"
        "  Input pool :\n    Pool size          : 200\n    Cells in use       : 0\n"
        "    Peak cells in use  : 10\n    Alloc success      : 11\n    Alloc failures     : 3\n"
        "Client 130 : \"Client-130\" [User Legacy]\n  Port   1 : \"port-1\" (rwe-)\n"
        "  Output pool :\n    Pool size          : 500\n    Alloc failures     : 7\n"
        "  Input pool :\n    Pool size          : 200\n    Cells in use       : 0\n"
        "    Peak cells in use  : 200\n    Alloc success      : 602\n    Alloc failures     : 1600\n";
    EXPECT_EQ(InputPoolFailures(file, 130), 1600) << "the input pool's, not the output pool's";
    EXPECT_EQ(InputPoolFailures(file, 128), 3);
    EXPECT_EQ(InputPoolFailures(file, 0), -1) << "a kernel client has no input pool";
    EXPECT_EQ(InputPoolFailures(file, 13), -1);
    EXPECT_EQ(InputPoolFailures(file, 30), -1) << "not a part of another client's number";
}

// On the kernel's sequencer: the queue of a client opened for input and
// output on this thread (as PortMidi opens its own) grows to 2,000 events and
// then holds a burst that 200 could not; clients opened one way, or on another
// thread, are left alone.
TEST(AlsaKernelInputQueue, GrowsTheDuplexClientOfThisThreadAndHoldsABurst)
{
    if (!QFile::exists(QStringLiteral("/dev/snd/seq")))
        GTEST_SKIP() << "no ALSA sequencer here (/dev/snd/seq is missing)";
    const auto inputQueueSize = [](snd_seq_t* seq) {
        snd_seq_client_pool_t* pool = nullptr;
        snd_seq_client_pool_alloca(&pool);
        return snd_seq_get_client_pool(seq, pool) < 0 ? -1 : static_cast<int>(snd_seq_client_pool_get_input_pool(pool));
    };
    snd_seq_t* duplex = nullptr;
    snd_seq_t* inputOnly = nullptr;
    snd_seq_t* otherThread = nullptr;
    snd_seq_t* sender = nullptr;
    ASSERT_GE(snd_seq_open(&duplex, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK), 0);
    ASSERT_GE(snd_seq_open(&inputOnly, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK), 0);
    std::thread([&] { snd_seq_open(&otherThread, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK); }).join();
    ASSERT_NE(otherThread, nullptr);
    ASSERT_GE(snd_seq_open(&sender, "default", SND_SEQ_OPEN_OUTPUT, 0), 0);
    const int defaultSize = inputQueueSize(duplex);

    MakePlatformKernelInputQueue()->Enlarge();
    EXPECT_EQ(inputQueueSize(duplex), 2000) << "it was " << defaultSize;
    EXPECT_EQ(inputQueueSize(inputOnly), defaultSize);
    EXPECT_EQ(inputQueueSize(otherThread), defaultSize);

    // 1,500 notes sent at once, with nothing read meanwhile, all arrive.
    const int in = snd_seq_create_simple_port(duplex, "in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE, SND_SEQ_PORT_TYPE_APPLICATION);
    const int out = snd_seq_create_simple_port(sender, "out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ, SND_SEQ_PORT_TYPE_APPLICATION);
    ASSERT_GE(snd_seq_connect_to(sender, out, snd_seq_client_id(duplex), in), 0);
    constexpr int kBurst = 1500;
    for (int k = 0; k < kBurst; ++k) {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        snd_seq_ev_set_noteon(&event, 0, 60, 1 + k % 127);
        snd_seq_ev_set_source(&event, out);
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        ASSERT_GE(snd_seq_event_output_direct(sender, &event), 0) << "note " << k << " did not fit";
    }
    int received = 0;
    snd_seq_event_t* event = nullptr;
    int result = 0;
    while ((result = snd_seq_event_input(duplex, &event)) >= 0)
        received += event && event->type == SND_SEQ_EVENT_NOTEON ? 1 : 0;
    EXPECT_EQ(result, -EAGAIN) << "the sequencer reports an overflow (-ENOSPC is " << -ENOSPC << ")";
    EXPECT_EQ(received, kBurst);

    for (snd_seq_t* seq : { duplex, inputOnly, otherThread, sender })
        snd_seq_close(seq);
}

// The kernel's queue as a test shapes it: it drops events as soon as a stream
// is open, as when a device sends into it before the input thread's first read.
class KernelQueueDroppingOnceOpen : public KernelInputQueue {
public:
    explicit KernelQueueDroppingOnceOpen(int& enlarged) : enlarged_(enlarged) {}
    void Enlarge() override
    {
        EXPECT_EQ(standin::OpenStreamCount(), 0) << "grown after a stream opened";
        ++enlarged_;
    }
    int64_t DroppedEvents() override { return standin::OpenStreamCount() > 0 ? 5 : 0; }

private:
    int& enlarged_;
};

TEST(MidiInputThreadKernelQueue, IsGrownAtEveryStartAndADropBeforeTheFirstReadIsShown)
{
    standin::Reset();
    standin::AddInput("In A");
    int enlarged = 0;
    MidiInputThread input(MidiInputThread::Polling::ByCaller, std::make_unique<KernelQueueDroppingOnceOpen>(enlarged));
    for (int start = 1; start <= 2; ++start) {
        const std::vector<OpenedInput> inputs = input.Rebuild(256);
        EXPECT_EQ(enlarged, start);
        ASSERT_EQ(inputs.size(), 1u);
        // The drop count is read every 100 ms while all is quiet.
        QueuedInputStream stream(inputs.front().queue);
        QElapsedTimer waited;
        waited.start();
        while (stream.Poll() == 0 && waited.elapsed() < 1000) {
            input.PollOnce();
            QTest::qSleep(5);
        }
        PortMidiEvent event;
        EXPECT_EQ(stream.Read(event), pmBufferOverflow) << "start " << start;
    }
}

// The input thread's queue: events in order, and a loss mark where the queue
// was full (in place of what was dropped) or where PortMidi or the kernel lost
// messages. Each step pushes (E: an event numbered from 1, L: a loss) or pops
// one entry (P); what the pops give is compared, in order.
TEST(InputEventQueue, LossMarksStandWhereMessagesWereLost)
{
    struct Case {
        const char* steps;
        const char* popped; // a digit per event, L per loss mark, - for nothing
    };
    for (const Case& c : {
             Case { "EEPP", "12" },
             Case { "EEEEEEPPPPP", "1234-" },        // full: 5 and 6 are dropped, the mark waits for room
             Case { "EEEEEEPPEPPPP", "12" "34L7" },  // room again: the mark, then the next event
             Case { "ELEPPP", "1L3" },               // a loss between two events stays between them
             Case { "EEEELLPPEPPPP", "12" "34L7" },  // two losses while full: one mark
         }) {
        InputEventQueue queue(4);
        std::string popped;
        int number = 0;
        for (const char* step = c.steps; *step; ++step) {
            if (*step == 'E') {
                ++number;
                queue.PushEvent(static_cast<uint32_t>(number), number);
            } else if (*step == 'L') {
                ++number;
                queue.PushLoss();
            } else {
                const auto entry = queue.Pop();
                popped += !entry ? '-' : entry->lost ? 'L' : static_cast<char>('0' + entry->message);
            }
        }
        EXPECT_EQ(popped, c.popped) << c.steps;
    }
}

TEST(InputEventQueue, TheDisplayReadsALossMarkAsPortMidisOverflow)
{
    auto queue = std::make_shared<InputEventQueue>(8);
    QueuedInputStream stream(queue);
    queue->PushEvent(0x643C90, 7);
    queue->PushLoss();
    PortMidiEvent event;
    EXPECT_EQ(stream.Poll(), 1);
    ASSERT_EQ(stream.Read(event), 1);
    EXPECT_EQ(event.Status(), 0x90);
    EXPECT_EQ(event.When(), 7);
    EXPECT_EQ(stream.Read(event), pmBufferOverflow);
    EXPECT_EQ(stream.Poll(), 0);
    EXPECT_EQ(stream.Read(event), 0);
    EXPECT_LT(QueuedInputStream().Poll(), 0) << "a stream that did not open";
}

} // namespace
