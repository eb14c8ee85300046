#pragma once

#include <QObject>

#include "capture/RowFinder.h"

class DataListView;
class FindWindow;
class Capture;
class QAction;
class QWidget;

// "Find…" (Ctrl+F) opens the Find window; typing finds the first match from
// the chosen row on; Enter and F3 go to the next match, Shift+Enter and
// Shift+F3 to the previous one, wrapping round. Each goes to its row as a
// user choosing it would: chosen, in sight, and the list held there. The
// window says "3 of 41" or "not found".
class FindCommands : public QObject {
    Q_OBJECT
public:
    FindCommands(QWidget& window, Capture& capture, DataListView& dataList);

    QAction* FindItem() const { return findItem_; }
    QAction* NextItem() const { return nextItem_; }
    QAction* PreviousItem() const { return previousItem_; }
    FindWindow& Window() const { return *window_; }

    void Find(const QString& text);
    void Next();
    void Previous();

private:
    // The matches brought up to date with what the list shows.
    void CatchUp();
    void GoTo(std::optional<int> row);

    Capture& capture_;
    DataListView& dataList_;
    FindWindow* window_ = nullptr;
    bool placed_ = false; // the window was placed before it was first shown
    QAction* findItem_ = nullptr;
    QAction* nextItem_ = nullptr;
    QAction* previousItem_ = nullptr;
    RowFinder finder_;
};
