#pragma once

#include <QObject>
#include <functional>

#include "commands/FilterOptions.h"

class DataListView;
class FilterWindow;
class Capture;
class QAction;
class QWidget;
struct ViewFilter;

// "Filter…" (Ctrl+L) opens the Filter window over the data list's filter, and
// "Reset Filter" shows everything again. A change applies at once; the row
// that was chosen stays chosen when it is still shown.
class FilterCommands : public QObject {
    Q_OBJECT
public:
    FilterCommands(QWidget& window, Capture& capture, DataListView& dataList, FilterOptions& filter);

    QAction* FilterItem() const { return filterItem_; }
    QAction* ResetItem() const { return resetItem_; }
    FilterWindow& Window() const { return *window_; }
    void ShowWindow();
    // The menu's "Hide" switches, keeping the chosen row chosen where they can.
    void SetHidden(FilterOptions::Kind kind, bool hidden);

private:
    // Applies `filter`, keeping the chosen row chosen where it can.
    void Choose(const ViewFilter& filter);
    void Reset();
    // Runs `change` and chooses the row that was chosen again, when it is still shown.
    void KeepingTheChosenRow(const std::function<void()>& change);
    void RefreshWindow();

    Capture& capture_;
    DataListView& dataList_;
    FilterOptions& filter_;
    FilterWindow* window_ = nullptr;
    bool placed_ = false; // the window was placed before it was first shown
    QAction* filterItem_ = nullptr;
    QAction* resetItem_ = nullptr;
    int devicesShown_ = -1;
};
