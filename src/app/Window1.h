#pragma once

#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "core/PlatformFlavour.h"
#include "core/Timer.h"
#include "display/SysExPacing.h"
#include "midi/MidiInputThread.h"
#include "midi/PortMidiMBS.h"
#include "midi/QueuedInputStream.h"

class DataListModel;
class DataListView;
class MyMidiClientMBS;
struct DataRow;
class QAction;
class QGroupBox;
class QListWidget;
class QMenu;
class QPainter;
class QPushButton;

// The main window: the MIDI input devices at the top, the received messages
// below, four timers that drive the program. One window per run, reached
// through Shared().
class Window1 : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kContentWidth = 600;
    static constexpr int kContentHeight = 537;

    explicit Window1(PlatformFlavour flavour, MidiInputThread::Polling polling = MidiInputThread::Polling::OwnThread);
    ~Window1() override;

    // The shared window: the first request creates it, runs its Open handler and shows it.
    static Window1& Shared();
    // The window that exists now, or nullptr.
    static Window1* Instance();

    // The input streams of the last device scan and their devices' names, index by index.
    std::vector<QueuedInputStream> ARRAY_MIDI_Stream;
    QStringList ARRAY_MIDI_Device_Name;
    // The set-up change client, under "mac" only.
    std::unique_ptr<MyMidiClientMBS> client;
    bool Key_Space = false;
    bool Space_Clear_Enable = false;
    bool Space_Longpress_Exit_Enable = false;

    PlatformFlavour Flavour() const { return flavour_; }

    // Every PortMidi call goes through it.
    MidiInputThread& Input() { return *input_; }

    // Controls, by name.
    Timer& Timer1_Display_MIDI_Input_Data() { return *timer1_; }
    Timer& Timer2_Check_New_Devices() { return *timer2_; }
    Timer& Timer3_Space_Longpress() { return *timer3_; }
    Timer& Timer4_KEYUP() { return *timer4_; }
    QGroupBox* GroupBox1InputDevices() const { return groupBox1_; }
    QListWidget* Listbox1_MIDI_Input_Devices() const { return listbox1_; }
    QGroupBox* GroupBox2MIDIData() const { return groupBox2_; }
    QPushButton* PushButton1_Clear_MIDI() const { return pushButton1_; }
    DataListView* Listbox2_MIDI_Data() const { return listbox2_; }
    DataListModel& DataList() const { return *dataList_; }
    // The area the controls are placed in (the window without its menu bar).
    QWidget* Content() const { return centralWidget(); }

    // Menu items, by name.
    QMenu* HelpMenu() const;
    QAction* About() const;
    QMenu* Settings() const;
    QAction* Release_Devices() const;
    QAction* Space_Longpress_Exit() const;
    QAction* Space_Clear() const;
    QMenu* FileMenu() const;
    QAction* FileQuit() const;

    // Handlers.
    void Event_Open();
    void Timer1_Display_MIDI_Input_Data_Action();
    void Timer2_Check_New_Devices_Action();
    void PushButton1_Clear_MIDI_Action();
    // Before a cell's text is drawn: its tag picks the colour. Returns false so
    // that the list draws the text.
    bool Listbox2_MIDI_Data_CellTextPaint(QPainter& g, int row, int column);

    // Rows of the data list for one event read from stream k.
    void Display_Channel_Message(const PortMidiEventMBS& event, size_t k);
    // Returns true when an F7 in the event ended the stream's SysEx.
    bool Display_SysEx_Event(const PortMidiEventMBS& event, size_t k);
    void Pace_SysEx_Event();
    // The SysEx repaint counters, and the flavour they pace for.
    SysExPacing& Pacing() { return pacing_; }

    // Window events.
    void Event_Moved();
    // Returns false for every key: the toolkit's own handling goes on.
    bool Event_KeyDown(const QString& key);
    void Event_KeyUp(const QString& key);
    void Timer3_Space_Longpress_Action();
    void Timer4_KEYUP_Action();

    // Menu commands; each returns true (handled). They are named after their
    // menu items' handlers, leading underscore included, so the names stay.
    bool _About_Action();                // NOLINT(bugprone-reserved-identifier)
    bool _Space_Clear_Action();          // NOLINT(bugprone-reserved-identifier)
    bool _Space_Longpress_Exit_Action(); // NOLINT(bugprone-reserved-identifier)
    bool _Release_Devices_Action();      // NOLINT(bugprone-reserved-identifier)

    // A new device set: every SysEx in progress ends, names are interned afresh.
    void ForgetStreamStates() { streamStates_.clear(); }
    // Whether stream k is inside a SysEx (kept across ticks, per stream).
    bool InSysEx(size_t k) const { return k < streamStates_.size() && streamStates_[k].SysEx_Mode; }

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    void CreateControls();
    void AddMenuHandlers();
    void AddListMenu();
    void WatchKeys();
    void OpenSetupClient();
    void LayoutStep();
    void RestoreStoredOptionsAndPlacement();
    void RebuildDeviceSet();
    // Shows what the streams of the current device set still hold.
    void ShowQueuedInput();

    // What the display keeps per input stream, index by index with the arrays.
    struct StreamDisplayState {
        bool SysEx_Mode = false;
        std::optional<uint32_t> device; // the stream's interned device name
    };
    StreamDisplayState& StreamState(size_t k);
    void AppendDataRow(const DataRow& row);
    void ShowOverflow(size_t k);
    // Tells the view about the rows appended so far and scrolls as they asked.
    void PublishDataRows();
    void RepaintNow();

    const PlatformFlavour flavour_;
    std::unique_ptr<MidiInputThread> input_;
    std::vector<StreamDisplayState> streamStates_;
    SysExPacing pacing_;
    PortMidiEventMBS event_;  // the tick's event, replaced by each read
    int pendingScrollRow_ = -1;
    QPoint lastPosition_; // where the window was placed or last moved to

    Timer* timer1_ = nullptr;
    Timer* timer2_ = nullptr;
    Timer* timer3_ = nullptr;
    Timer* timer4_ = nullptr;
    QGroupBox* groupBox1_ = nullptr;
    QListWidget* listbox1_ = nullptr;
    QGroupBox* groupBox2_ = nullptr;
    QPushButton* pushButton1_ = nullptr;
    DataListView* listbox2_ = nullptr;
    DataListModel* dataList_ = nullptr;
};
