#pragma once

// Fixtures for the tests that drive a MidiMonitor alone, with devices from
// the stand-in PortMidi; the application's tests derive from them where they
// need the main window around the monitor.

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <vector>

#include "LogCapture.h"
#include "TestMonitor.h"
#include "standin.h"

// A monitor with devices from the stand-in, ticked by hand.
class DisplayTickTest : public testing::Test {
protected:
    void SetUp() override
    {
        standin::Reset();
        standin::SetTime(5000);
    }
    void TearDown() override
    {
        ownMonitor.reset();
        EXPECT_EQ(standin::InvalidStreamCalls(), 0);
        standin::Reset();
    }

    void Start(std::initializer_list<const char*> inputs, const QString& description = kMacDescription,
        PortMidiThread::Polling polling = PortMidiThread::Polling::OwnThread)
    {
        for (const char* name : inputs)
            standin::AddInput(name);
        ownMonitor = StartMonitor(description, polling);
        monitor = ownMonitor.get();
        monitor->ScanTimer().Fire(); // the first scan opens the streams
        log.Clear();
    }
    void Tick() { RunDisplayTick(*monitor); }
    void Send(const char* device, std::vector<uint8_t> bytes) { ASSERT_TRUE(standin::Send(device, bytes)); }

    // What the list shows.
    RowView& List() const { return monitor->View(); }
    QStringList Row(int row) const
    {
        QStringList cells;
        for (int column = 0; column < kDataListColumns; ++column)
            cells << List().Text(row, column);
        return cells;
    }
    // Column 2 of every row, the quickest way to read what the list shows.
    QStringList Events() const
    {
        QStringList events;
        for (int row = 0; row < List().Count(); ++row)
            events << List().Text(row, 2);
        return events;
    }

    LogCapture log;
    MidiMonitor* monitor = nullptr;
    std::unique_ptr<MidiMonitor> ownMonitor;
};

// The device scan of a monitor alone.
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
    virtual void Stop()
    {
        ownMonitor.reset();
        Fakes() = {};
        monitor = nullptr;
    }
    void Tick() { monitor->ScanTimer().Fire(); }
    void SetWindowsInputCount(int64_t count)
    {
        Fakes().countInputDevices = [count] { return count; };
    }

    // The device list as the last rebuild gave it to be shown.
    QStringList Rows() const { return shownDevices; }
    // The names of the devices the monitor reads, in order.
    QStringList DeviceNames() const
    {
        QStringList names;
        for (const InputDevice& device : monitor->Devices())
            names << device.Name();
        return names;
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

    void Watch(MidiMonitor& watched)
    {
        monitor = &watched;
        QObject::connect(monitor, &MidiMonitor::DeviceListChanged, monitor, [this](const QStringList& shown) { shownDevices = shown; });
    }

    LogCapture log;
    MidiMonitor* monitor = nullptr;
    std::unique_ptr<MidiMonitor> ownMonitor;
    QStringList shownDevices;
};
