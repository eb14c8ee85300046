#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "commands/SpaceKeyPlatform.h"
#include "commands/SpaceKeyState.h"
#include "core/Timer.h"

class Options;
class QWidget;

// The space bar's two commands: a press empties the data list ("Space
// Clear"), holding it for a second quits ("Space Longpress Exit"), each while
// its option is on. A key
// press notices the space bar going down, the long-press timer decides
// whether it became a long press, and the release poll asks the keyboard
// every 20 ms until the space bar is up again.
class SpaceBarCommands : public QObject {
    Q_OBJECT
public:
    // `clear` empties the data list, `quit` ends the program; `askPlatform`
    // tells whether the space bar is still down.
    SpaceBarCommands(const Options& options, std::function<void()> clear, std::function<void()> quit,
        SpaceKeyState::PlatformQuery askPlatform = AskPlatformIfSpaceIsDown, QObject* parent = nullptr);

    // Sees every key of `window` before its widgets do, and keeps
    // `clearButton`, when it has the focus, from emptying the list a second
    // time at the release while "Space Clear" is on.
    void Watch(QWidget* window, QWidget* clearButton);

    // Whether a press empties the list ("Space Clear" is on).
    bool ClearsOnPress() const;
    // Whether the space bar is down, from its press until the release poll finds it up.
    bool SpaceIsDown() const { return spaceDown_; }

    // The long-press timer ("Timer3_Space_Longpress") and the release poll ("Timer4_KEYUP").
    Timer& LongPressTimer() { return *longPressTimer_; }
    Timer& ReleasePollTimer() { return *releasePollTimer_; }

    // A key went down or up; `text` is what it types, `autoRepeat` whether
    // it is a held key repeating. Returns false for every key: the widgets'
    // own handling goes on.
    bool OnKeyDown(const QString& text, bool autoRepeat = false);
    void OnKeyUp(const QString& text);
    void OnLongPressTimer();
    void OnReleasePoll();

private:
    const Options& options_;
    std::function<void()> clear_;
    std::function<void()> quit_;
    SpaceKeyState spaceKey_;
    Timer* longPressTimer_ = nullptr;
    Timer* releasePollTimer_ = nullptr;
    bool spaceDown_ = false;
};
