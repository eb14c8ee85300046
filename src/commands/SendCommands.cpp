/*
 * Turns each choice made in the Send window into a list of timed messages and passes it, with a
 * pacing, to the monitor. Typed bytes, a file, a list row, an Identity Request and a Panic all end
 * in Start, which adds the send to sends_; a timer then runs Follow, which reports ended sends and
 * drops them until none is left. An output is known by its label, both for finding it among the
 * monitor's targets and for storing its pacing. Replies to an Identity Request take another path:
 * rows the monitor publishes are scanned from repliesFrom_ on until a single-shot timer closes the
 * wait.
 */
#include "commands/SendCommands.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <QWidget>

#include "capture/MidiMonitor.h"
#include "capture/StoredCapture.h"
#include "decode/DeviceRequests.h"
#include "decode/HexMessages.h"
#include "decode/MessageMeaning.h"
#include "display/DataListView.h"
#include "display/SendWindow.h"
#include "display/StoredPlace.h"
#include "files/OpenedFile.h"
#include "prefs/Options.h"

namespace {

// The step at which Follow looks at the sends under way; progress appears at the first look past
// kProgressAfterMs, so about this much late at worst.
constexpr int kFollowMs = 100;
// A send still going this long after it began shows its progress.
constexpr int kProgressAfterMs = 300;

// Every message gets the time 0, which leaves the spacing between them to the pacing.
std::vector<TimedMessage> Untimed(const std::vector<std::vector<uint8_t>>& messages)
{
    std::vector<TimedMessage> timed;
    timed.reserve(messages.size());
    for (const std::vector<uint8_t>& message : messages)
        timed.push_back({ message, 0 });
    return timed;
}

// Only a count of exactly 1 is singular: 0 gives "0 bytes", 1 gives "1 byte".
QString Bytes(uint64_t count)
{
    return QStringLiteral("%1 byte%2").arg(QLocale().toString(static_cast<qulonglong>(count)), count == 1 ? QString() : QStringLiteral("s"));
}

// What a reply means, one line, as the inspector decodes it (but for its
// first line, which says it is a SysEx and how long).
QString ReplyLine(std::span<const uint8_t> bytes)
{
    QStringList lines;
    for (const std::string& line : MessageMeaning(bytes))
        lines << QString::fromStdString(line);
    // Dropping the first line is harmless for a decoding of one line or none: the result is then
    // empty text.
    return lines.mid(1).join(QStringLiteral("; "));
}

} // namespace

// These commands have no QObject parent, so their owner deletes them. That must happen while the
// Send window, which belongs to `window`, still exists, because the destructor reads its geometry.
SendCommands::SendCommands(QWidget& window, MidiMonitor& monitor, Options& options, ChooseFile chooseFile)
    : QObject(nullptr)
    , anchor_(window)
    , monitor_(monitor)
    , options_(options)
    , chooseFile_(std::move(chooseFile))
{
    window_ = new SendWindow(&window);
    follow_ = new QTimer(this);
    follow_->setInterval(kFollowMs);
    connect(follow_, &QTimer::timeout, this, &SendCommands::Follow);
    replyWindow_ = new QTimer(this);
    replyWindow_->setSingleShot(true);
    connect(replyWindow_, &QTimer::timeout, this, &SendCommands::EndReplies);

    connect(window_, &SendWindow::SendChosen, this, &SendCommands::SendTyped);
    connect(window_, &SendWindow::IdentityRequestChosen, this, &SendCommands::SendIdentityRequest);
    connect(window_, &SendWindow::SendFileChosen, this, [this] {
        const QString path = chooseFile_ ? chooseFile_(window_)
                                         : QFileDialog::getOpenFileName(window_, QStringLiteral("Send File"), QString(),
                                             QStringLiteral("SysEx and MIDI files (*.syx *.mid *.midi *.smf);;All files (*)"));
        // An empty path is a dialog that was cancelled; the status already shown stays.
        if (!path.isEmpty())
            SendFile(path);
    });
    connect(window_, &SendWindow::SendRowChosen, this, &SendCommands::SendChosenRow);
    connect(window_, &SendWindow::PanicChosen, this, &SendCommands::Panic);
    connect(window_, &SendWindow::CancelChosen, this, &SendCommands::Cancel);
    connect(window_, &SendWindow::BytesEdited, this, &SendCommands::ShowMeaning);
    connect(window_, &SendWindow::OutputChosen, this, &SendCommands::ShowPacing);
    connect(window_, &SendWindow::PacingEdited, this, &SendCommands::StorePacing);
    connect(window_, &SendWindow::Hidden, this, [this] { options_.StoreSendWindowGeometry(window_->geometry()); });
    connect(&monitor_, &MidiMonitor::DeviceListChanged, this, &SendCommands::ShowOutputs);
    // New rows are scanned only while an Identity Request is waiting; otherwise they cost no more
    // than this test.
    connect(&monitor_.Rows(), &CapturedRows::Published, this, [this] {
        if (repliesFrom_ >= 0)
            ListReplies();
    });
    // Clearing the list makes the stored message ids meaningless, so the ids are dropped and a
    // scan in progress starts over at 0. When nobody is listening, repliesFrom_ stays -1: setting
    // it to 0 regardless would start a wait that no timer ends.
    connect(&monitor_.Rows(), &CapturedRows::Cleared, this, [this] {
        if (repliesFrom_ >= 0)
            repliesFrom_ = 0;
        replyIds_.clear();
    });
    // The signal tells only of later changes, so the outputs present now are filled in here.
    ShowOutputs();
}

SendCommands::~SendCommands()
{
    // A window that was never opened was never placed either; storing its geometry would overwrite
    // the place kept from an earlier run.
    if (placed_)
        options_.StoreSendWindowGeometry(window_->geometry());
}

void SendCommands::Open(const DataListView& list)
{
    list_ = &list;
    // Only the first opening restores the stored place; later ones leave the window where the user
    // moved it.
    if (!placed_)
        PlaceAddedWindow(*window_, options_.SendWindowGeometry(), anchor_);
    placed_ = true;
    window_->show();
    window_->raise();
    window_->activateWindow();
    window_->Bytes()->setFocus();
}

void SendCommands::ShowOutputs()
{
    QStringList labels;
    for (const SendTarget& target : monitor_.SendTargets())
        labels << target.Label();
    // A choice already made in the window outlasts a change of devices; the stored output counts
    // only while the window has none, as at the start.
    const QString chosen = window_->ChosenOutput().isEmpty() ? options_.SendTo() : window_->ChosenOutput();
    window_->ShowOutputs(labels, chosen);
    if (labels.isEmpty())
        window_->ShowStatus(QStringLiteral("There is no output to send to."));
}

// Looks the window's label up among the targets of this moment, so an output that has been
// unplugged gives nothing, and the callers then send nothing. If two targets share a label, the
// first is taken.
std::optional<SendTarget> SendCommands::Chosen() const
{
    const QString label = window_->ChosenOutput();
    for (const SendTarget& target : monitor_.SendTargets())
        if (target.Label() == label)
            return target;
    return std::nullopt;
}

OutputPacing SendCommands::PacingOf(const SendTarget& target) const
{
    const std::optional<Options::Pacing> stored = options_.SendPacing(target.Label());
    return stored ? OutputPacing { stored->pauseMs, stored->bytesPerSecond } : kDefaultPacing;
}

void SendCommands::ShowPacing(const QString& label)
{
    for (const SendTarget& target : monitor_.SendTargets())
        if (target.Label() == label) {
            const OutputPacing pacing = PacingOf(target);
            window_->ShowPacing(pacing.pauseMs, pacing.bytesPerSecond);
        }
}

// The new pacing is read by PacingOf when the next send starts; a send already under way keeps the
// one it was given.
void SendCommands::StorePacing(int pauseMs, int bytesPerSecond)
{
    if (const std::optional<SendTarget> target = Chosen())
        options_.SetSendPacing(target->Label(), { pauseMs, bytesPerSecond });
}

// Uses the same parser as SendTyped, so the meaning shown is that of the messages that would go
// out. Text that yields no message and no error empties the display.
void SendCommands::ShowMeaning(const QString& typed)
{
    const HexMessages parsed = ParseHexMessages(typed.toStdString());
    if (!parsed.error.empty()) {
        window_->ShowMeaning(QStringLiteral("Not sendable: ") + QString::fromStdString(parsed.error) + QLatin1Char('.'));
        return;
    }
    QStringList meanings;
    for (const std::vector<uint8_t>& message : parsed.messages) {
        QStringList lines;
        for (const std::string& line : MessageMeaning(message))
            lines << QString::fromStdString(line);
        meanings << lines.join(QLatin1Char('\n'));
    }
    window_->ShowMeaning(meanings.join(QStringLiteral("\n\n")));
}

void SendCommands::SendTyped()
{
    const HexMessages parsed = ParseHexMessages(window_->Bytes()->text().toStdString());
    ShowMeaning(window_->Bytes()->text());
    // One error holds back the whole text, even if messages before it could be read.
    if (!parsed.error.empty()) {
        window_->ShowStatus(QStringLiteral("Not sent: ") + QString::fromStdString(parsed.error) + QLatin1Char('.'));
        return;
    }
    if (parsed.messages.empty()) {
        window_->ShowStatus(QStringLiteral("Type the bytes to send, in hex: F0 7E 7F 06 01 F7."));
        return;
    }
    if (const std::optional<SendTarget> target = Chosen())
        Start(Untimed(parsed.messages), QStringLiteral("the typed bytes"), PacingOf(*target));
}

void SendCommands::SendIdentityRequest()
{
    const std::optional<SendTarget> target = Chosen();
    if (!target)
        return;
    // The scan start and the time are noted before the request goes out, so that even an immediate
    // reply lies within the range. With 120 messages logged, the scan begins at id 120.
    repliesFrom_ = monitor_.Rows().Messages().Count();
    askedAt_ = monitor_.TimeNow();
    replyIds_.clear();
    window_->ShowReplies({ QStringLiteral("waiting for replies…") });
    Start(Untimed({ DeviceRequests::IdentityRequest() }), QStringLiteral("an Identity Request"), PacingOf(*target));
    // Starting a timer that is already running restarts it, so a second request gets the full
    // wait, with the earlier replies dropped above.
    replyWindow_->start(kReplyWindowMs);
}

void SendCommands::ListReplies()
{
    const MessageLog& messages = monitor_.Rows().Messages();
    const int count = messages.Count();
    // Keeps the range valid should the log hold fewer messages than when the scan start was noted.
    const int from = std::min(repliesFrom_, count);
    // A reply still arriving is looked at again once it is whole.
    int firstUnended = -1;
    messages.ForEach(from, count, [&](int id, const Message& message) {
        // The request itself is logged as sent, so testing the direction keeps it from being
        // considered.
        if (message.direction != Direction::Received || !message.IsSysEx())
            return;
        if (message.end == SysExEnd::Arriving) {
            if (firstUnended < 0)
                firstUnended = id;
            return;
        }
        // The message's own time decides, not the moment of this scan: for a request at 5000, a
        // reply stamped 7000 still counts and one stamped 7001 does not.
        if (message.when <= askedAt_ + kReplyWindowMs && DeviceRequests::IsIdentityReply(message.bytes))
            replyIds_.push_back(id);
    });
    repliesFrom_ = firstUnended >= 0 ? firstUnended : count;
    QStringList replies;
    for (const int id : replyIds_) {
        const Message message = messages.At(id);
        const std::vector<uint8_t> bytes(message.bytes.begin(), message.bytes.end());
        replies << monitor_.Rows().DeviceLabel(message.device) + QStringLiteral(": ") + ReplyLine(bytes);
    }
    // With nothing found so far, the "waiting for replies…" text is left standing; EndReplies
    // replaces it if that remains so.
    if (!replies.isEmpty())
        window_->ShowReplies(replies);
}

void SendCommands::EndReplies()
{
    // One last scan comes before listening stops, to take in what was logged since the last
    // published rows. A SysEx still arriving now is not listed.
    ListReplies();
    repliesFrom_ = -1;
    if (replyIds_.empty())
        window_->ShowReplies({ QStringLiteral("no reply") });
}

bool SendCommands::SendFile(const QString& path)
{
    const std::optional<SendTarget> target = Chosen();
    if (!target)
        return false;
    const OpenedCapture opened = OpenFileAsCapture(path);
    const QString name = QFileInfo(path).fileName();
    if (!opened.capture) {
        window_->ShowStatus(QStringLiteral("Not sent: ") + opened.error);
        return false;
    }
    // A known start time is what tells a capture from the other files opened the same way.
    if (opened.capture->Started()) {
        window_->ShowStatus(QStringLiteral("Not sent: %1 is a capture; a .syx or a .mid file is sent.").arg(name));
        return false;
    }
    // A .syx a message after another, paced; a .mid at its own times, with no pause between its SysEx.
    const MessageLog& messages = opened.capture->Rows().Messages();
    std::vector<TimedMessage> timed;
    int leftOut = 0;
    std::optional<int32_t> first;
    bool onlySysEx = true;
    messages.ForEach(0, messages.Count(), [&](int, const Message& message) {
        if (message.kind == MessageKind::Loss || message.kind == MessageKind::Stray || !message.Complete()) {
            ++leftOut;
            return;
        }
        // Times count from the first message kept, so silence before it is not waited out:
        // messages at 500, 750 and 1200 go at 0, 250 and 700.
        if (!first)
            first = message.when;
        onlySysEx = onlySysEx && message.IsSysEx();
        timed.push_back({ std::vector<uint8_t>(message.bytes.begin(), message.bytes.end()), message.when - *first });
    });
    if (timed.empty()) {
        window_->ShowStatus(QStringLiteral("Not sent: %1 holds no message to send.").arg(name));
        return false;
    }
    OutputPacing pacing = PacingOf(*target);
    const bool timedFile = std::any_of(timed.begin(), timed.end(), [](const TimedMessage& message) { return message.atMs > 0; });
    // A file with times, or with anything besides SysEx, loses the pause but keeps its bytes per
    // second. The other branch is reached only by pure SysEx with no time above 0; any time below
    // 0 is levelled to 0 there, and the pause alone separates the messages.
    if (timedFile || !onlySysEx)
        pacing.pauseMs = 0;
    else
        for (TimedMessage& message : timed)
            message.atMs = 0;
    Start(std::move(timed), leftOut > 0 ? QStringLiteral("%1 (%2 left out: not whole messages)").arg(name).arg(leftOut) : name, pacing);
    // True means the file was read and passed to Start; whether it reached the output is told
    // later by Follow.
    return true;
}

void SendCommands::SendChosenRow()
{
    const int row = list_ ? list_->SelectedRow() : -1;
    RowView& view = monitor_.View();
    // The selection is checked against the view's present count, since the row is used as an index
    // just below.
    if (row < 0 || row >= view.Count()) {
        window_->ShowStatus(QStringLiteral("Not sent: choose a row in the list first."));
        return;
    }
    // A row leads to the message it belongs to, so choosing any row of a long SysEx sends all of
    // it.
    const Message message = monitor_.Rows().Messages().At(view.Row(row).message);
    if (message.kind == MessageKind::Loss) {
        window_->ShowStatus(QStringLiteral("Not sent: a Buffer Overflow row is no message."));
        return;
    }
    if (message.kind == MessageKind::Stray || !message.Complete()) {
        window_->ShowStatus(QStringLiteral("Not sent: the chosen row's message is not whole (cut short, still arriving, or bytes that make no message)."));
        return;
    }
    if (const std::optional<SendTarget> target = Chosen())
        Start(Untimed({ std::vector<uint8_t>(message.bytes.begin(), message.bytes.end()) }), QStringLiteral("the chosen row's message"),
            PacingOf(*target));
}

void SendCommands::Panic()
{
    const std::optional<SendTarget> target = Chosen();
    if (!target)
        return;
    // Whatever is still going to it stops first (a SysEx begun ends with its F7).
    for (const Sending& sending : sends_)
        if (sending.to == *target)
            monitor_.CancelSend(sending.send);
    // Sends to other outputs go on. The cancelled ones stay in sends_ until Follow has reported
    // them.
    Start(Untimed(DeviceRequests::Panic(monitor_.NotesHeld(*target))), QStringLiteral("a Panic"), PacingOf(*target));
}

void SendCommands::Cancel()
{
    for (const Sending& sending : sends_)
        monitor_.CancelSend(sending.send);
    // Reports at once those that have already ended; any still winding down are picked up by the
    // timer.
    Follow();
}

void SendCommands::Start(std::vector<TimedMessage> messages, const QString& what, OutputPacing pacing)
{
    const std::optional<SendTarget> target = Chosen();
    if (!target)
        return;
    // The output is remembered when a send is asked for, whether or not it then succeeds.
    options_.SetSendTo(target->Label());
    Sending sending { monitor_.Send(*target, std::move(messages), pacing), *target, what, {} };
    // The clock must run before Follow reads it, because elapsed() on a QElapsedTimer never
    // started has no meaning.
    sending.began.start();
    sends_.push_back(std::move(sending));
    window_->ShowStatus(QStringLiteral("Sending %1 to %2…").arg(what, target->Label()));
    follow_->start();
    // A send that failed straight away replaces the "Sending" text now, not a timer step later.
    Follow();
}

void SendCommands::Follow()
{
    // Each send that ended says how, in the order they were asked; one still going shows its progress.
    for (const Sending& sending : sends_) {
        const OutputSend& send = *sending.send;
        const QString to = sending.to.Label();
        switch (send.Now()) {
        case OutputSend::State::Sending: break;
        case OutputSend::State::Done:
            window_->ShowStatus(QStringLiteral("Sent %1 to %2: %3.").arg(sending.what, to, Bytes(send.TotalBytes())));
            break;
        case OutputSend::State::Cancelled:
            window_->ShowStatus(QStringLiteral("Cancelled: %1 of %2 of %3 went to %4 (a SysEx begun was ended with F7).")
                                    .arg(Bytes(send.BytesWritten()), Bytes(send.TotalBytes()), sending.what, to));
            break;
        case OutputSend::State::Failed: window_->ShowStatus(QStringLiteral("Not sent: %1.").arg(send.Error())); break;
        }
    }
    std::erase_if(sends_, [](const Sending& sending) { return sending.send->Now() != OutputSend::State::Sending; });
    // The timer rests while nothing is under way; the next Start sets it going again.
    if (sends_.empty()) {
        follow_->stop();
        window_->HideProgress();
        return;
    }
    // With several sends under way, the progress shown is that of the one asked first. A send over
    // within 250 ms never shows any, as it has left the list before the 300 ms are reached.
    const Sending& going = sends_.front();
    if (going.began.elapsed() >= kProgressAfterMs)
        window_->ShowProgress(static_cast<qint64>(going.send->BytesWritten()), static_cast<qint64>(going.send->TotalBytes()));
}
