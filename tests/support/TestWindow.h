#pragma once

#include <QString>
#include <memory>

#include "app/Window1.h"

// Flag values as the application's Open handler fixes them from these descriptions.
inline const QString kMacDescription = QStringLiteral("macOS 14.2.1 (23C71)");
inline const QString kWindowsDescription = QStringLiteral("Windows 10.0.19045 (19045)");

// Starts a test from the state of a fresh process: initial globals, a new menu
// bar, an empty stand-in PortMidi; then opens the application with the
// description's flag and opens a main window, as start-up does.
std::unique_ptr<Window1> StartProgram(const QString& versionDescription);

// Undoes StartProgram's global changes.
void EndProgram(std::unique_ptr<Window1>& window);
