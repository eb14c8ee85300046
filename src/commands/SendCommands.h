#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "capture/SendTarget.h"
#include "midi/OutputSchedule.h"

class DataListView;
class MidiMonitor;
class OutputSend;
class Options;
class QTimer;
class QWidget;
class SendWindow;

// "Send…" (Ctrl+T): the Send window and what it does. A person chooses an
// output and sends what they typed, an Identity Request (the replies that
// come from any device within two seconds are listed), a .syx or .mid file,
// the chosen row's message, or a Panic. SysEx is paced as the output's
// pacing says (stored by output, with the output last used); a long send
// shows its progress and can be cancelled. What goes out is captured as
// sent. Nothing is sent but what a person asks for, and an output that
// cannot be opened or written says why while the inputs go on being read.
class SendCommands : public QObject {
    Q_OBJECT
public:
    // `chooseFile`: which file "Send File…" sends (none: the platform's open
    // dialog). Its window is one of `window`'s; the commands are the owner's
    // to delete, before `options`.
    using ChooseFile = std::function<QString(QWidget* over)>;
    SendCommands(QWidget& window, MidiMonitor& monitor, Options& options, ChooseFile chooseFile = {});
    ~SendCommands() override;

    SendWindow& Window() const { return *window_; }
    // Shows the window; "Send Chosen Row" sends what is chosen in `list`.
    void Open(const DataListView& list);

    void SendTyped();
    void SendIdentityRequest();
    // Sends a .syx (paced) or a .mid (at its own times); false where it could not be read (said in the window).
    bool SendFile(const QString& path);
    void SendChosenRow();
    void Panic();
    void Cancel();

    // How long replies to an Identity Request are waited for, and the timer that ends the wait.
    static constexpr int kReplyWindowMs = 2000;
    QTimer& ReplyWindow() const { return *replyWindow_; }
    // The pacing an output has until it is given one.
    static constexpr OutputPacing kDefaultPacing {};

private:
    std::optional<SendTarget> Chosen() const;
    OutputPacing PacingOf(const SendTarget& target) const;
    void ShowOutputs();
    void ShowMeaning(const QString& typed);
    void ShowPacing(const QString& label);
    void StorePacing(int pauseMs, int bytesPerSecond);
    // Sends to the chosen output; `what` says it in the window ("the typed bytes").
    void Start(std::vector<TimedMessage> messages, const QString& what, OutputPacing pacing);
    void Follow();
    void ListReplies();
    void EndReplies();

    QWidget& anchor_;
    MidiMonitor& monitor_;
    Options& options_;
    ChooseFile chooseFile_;
    SendWindow* window_ = nullptr;
    QPointer<const DataListView> list_;
    bool placed_ = false;
    // The sends under way, in the order asked: whom to, what, since when.
    struct Sending {
        std::shared_ptr<const OutputSend> send;
        SendTarget to;
        QString what;
        QElapsedTimer began;
    };
    std::vector<Sending> sends_;
    QTimer* follow_ = nullptr;
    // The Identity Request's replies: looked for among the messages from `repliesFrom_` on.
    QTimer* replyWindow_ = nullptr;
    int repliesFrom_ = -1; // -1: not listening
    int32_t askedAt_ = 0;
    std::vector<int> replyIds_;
};
