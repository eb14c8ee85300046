#pragma once

// The program's own accessible interfaces, for the widgets a screen reader
// would otherwise read wrongly: the data list (DataListAccessible), the
// About window's links (LinkLabelAccessible) and the menu bar
// (MenuBarAccessible). Installed once, before any window is made.
void InstallAccessibleInterfaces();
