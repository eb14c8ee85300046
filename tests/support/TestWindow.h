#pragma once

#include <QString>
#include <memory>

#include "TestFiles.h"
#include "TestMonitor.h"
#include "app/MainWindow.h"

// Starts a test from the state of a fresh process: a new menu
// bar, a new empty folder for the preferences (as data folder and as working
// directory); then opens the application with the description's flag and
// opens a main window, as start-up does. The window reads the platform
// through Fakes().
std::unique_ptr<MainWindow> StartProgram(const QString& versionDescription,
    PortMidiThread::Polling polling = PortMidiThread::Polling::OwnThread);
// Ends the program and starts it again on the same files, as a second run.
void RestartProgram(std::unique_ptr<MainWindow>& window, const QString& versionDescription);
// The folder StartProgram made for this run's files.
QString RunFolder();

void RunDisplayTick(MainWindow& window);

// Undoes StartProgram's global changes.
void EndProgram(std::unique_ptr<MainWindow>& window);
