#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/MainWindow.h"

// Flag values as the application's Open handler fixes them from these descriptions.
inline const QString kMacDescription = QStringLiteral("macOS 14.2.1 (23C71)");
inline const QString kWindowsDescription = QStringLiteral("Windows 10.0.19045 (19045)");

// Starts a test from the state of a fresh process: a new menu
// bar, a new empty folder for the preferences (as data folder and as working
// directory); then opens the application with the description's flag and
// opens a main window, as start-up does.
std::unique_ptr<MainWindow> StartProgram(const QString& versionDescription,
    MidiInputThread::Polling polling = MidiInputThread::Polling::OwnThread);
// A monitor alone, as the window of a program opened with that description
// would hold it, counting Windows inputs through Fakes().
std::unique_ptr<MidiMonitor> StartMonitor(const QString& versionDescription,
    MidiInputThread::Polling polling = MidiInputThread::Polling::OwnThread);
// Ends the program and starts it again on the same files, as a second run.
void RestartProgram(std::unique_ptr<MainWindow>& window, const QString& versionDescription);
// The folder StartProgram made for this run's files.
QString RunFolder();
// A file's whole contents; empty when it cannot be read.
QByteArray FileBytes(const QString& path);

// A display tick once the input thread has queued everything the devices sent
// before this call.
void RunDisplayTick(MidiMonitor& monitor);
void RunDisplayTick(MainWindow& window);

// The platform as the tests play it, read by every window StartProgram makes:
// the Windows input-device count and whether the space bar is down (none:
// the last press or release seen counts). EndProgram puts both back.
struct FakePlatform {
    std::function<int64_t()> countInputDevices;
    std::function<bool()> spaceDown;
};
FakePlatform& Fakes();

// Undoes StartProgram's global changes.
void EndProgram(std::unique_ptr<MainWindow>& window);
