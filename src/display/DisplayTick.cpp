// The display tick: the action of the main window's Timer1_Display_MIDI_Input_Data.
// It drains what the input thread queued for every stream, in index order, one
// event at a time, and turns each event into rows of the data list. It never
// sleeps and never touches the device scan's timer: whatever is queued is read
// and the tick returns to the event loop, and the scan keeps its own period
// whatever arrives (both run on this thread, so a rebuild never falls in the
// middle of reading a stream).

#include <QPainter>
#include <algorithm>

#include "core/DebugLog.h"
#include "app/Module1.h"
#include "app/Window1.h"
#include "display/DataListModel.h"
#include "display/DataListView.h"
#include "display/DataRow.h"
#include "display/MidiLogLine.h"
#include "display/SysExRows.h"

void Window1::Timer1_Display_MIDI_Input_Data_Action()
{
    pacing_ = SysExPacing { pacing_.flavour }; // fresh counters each tick
    for (size_t k = 0; k < ARRAY_MIDI_Stream.size(); ++k) {
        while (ARRAY_MIDI_Stream[k].Poll() == 1) {
            const int read = ARRAY_MIDI_Stream[k].Read(event_);
            if (read == pmBufferOverflow) {
                ShowOverflow(k);
                continue;
            }
            if (read != 1)
                break; // a stream that says it has data but gives none is left for the next tick

            DebugLog(MidiLogLine(event_));

            bool& inSysEx = StreamState(k).SysEx_Mode;
            const int low = event_.RawData0();
            if (low == 240)
                inSysEx = true;
            else if (inSysEx && CutsSysExShort(low))
                inSysEx = false; // the SysEx lost its F7; this event is a message of its own

            if (inSysEx) {
                Pace_SysEx_Event();
                if (Display_SysEx_Event(event_, k))
                    break; // the rest of this stream waits for the next tick
            } else {
                Display_Channel_Message(event_, k);
            }
        }
    }
    PublishDataRows();
}

void Window1::ShowQueuedInput()
{
    const auto anyQueued = [this] {
        return std::any_of(ARRAY_MIDI_Stream.begin(), ARRAY_MIDI_Stream.end(),
            [](const QueuedInputStream& stream) { return stream.Poll() == 1; });
    };
    // Each tick reads at least one event of a stream that has one.
    while (anyQueued())
        Timer1_Display_MIDI_Input_Data_Action();
}

Window1::StreamDisplayState& Window1::StreamState(size_t k)
{
    if (streamStates_.size() <= k)
        streamStates_.resize(k + 1);
    StreamDisplayState& state = streamStates_[k];
    if (!state.device)
        state.device = dataList_->InternDevice(ARRAY_MIDI_Device_Name.at(static_cast<qsizetype>(k)));
    return state;
}

void Window1::AppendDataRow(const DataRow& row)
{
    const int index = dataList_->AppendRow(row);
    if (ScrollsIntoView(row))
        pendingScrollRow_ = index;
}

void Window1::Display_Channel_Message(const PortMidiEventMBS& event, size_t k)
{
    AppendDataRow(DataRow { event.When(), *StreamState(k).device, RowKind::Message,
        static_cast<uint8_t>(event.Status()), static_cast<uint8_t>(event.Data1()), static_cast<uint8_t>(event.Data2()) });
}

bool Window1::Display_SysEx_Event(const PortMidiEventMBS& event, size_t k)
{
    StreamDisplayState& state = StreamState(k);
    const SysExEventRows made = RowsForSysExEvent(static_cast<uint32_t>(event.event.message), event.When(), *state.device);
    for (int i = 0; i < made.count; ++i)
        AppendDataRow(made.rows[static_cast<size_t>(i)]);
    if (made.ended) {
        state.SysEx_Mode = false;
        pacing_.Delay_Count = 0;
    }
    return made.ended;
}

void Window1::Pace_SysEx_Event()
{
    switch (pacing_.Pace()) {
    case SysExPacing::Repaint::None:
        return;
    case SysExPacing::Repaint::First:
        RepaintNow();
        DebugLog(QStringLiteral("1st refresh"));
        return;
    case SysExPacing::Repaint::Further:
        RepaintNow();
        DebugLog(QStringLiteral("2nd+ refresh"));
        return;
    }
}

void Window1::ShowOverflow(size_t k)
{
    // Messages from this device were lost: say so in the list and the log,
    // and drop any SysEx the lost data was part of.
    StreamDisplayState& state = StreamState(k);
    state.SysEx_Mode = false;
    AppendDataRow(DataRow { 0, *state.device, RowKind::Overflow, 0, 0, 0 });
    DebugLog(QStringLiteral("Buffer overflow: ") + ARRAY_MIDI_Device_Name.at(static_cast<qsizetype>(k)));
}

void Window1::PublishDataRows()
{
    dataList_->Publish();
    if (pendingScrollRow_ >= 0)
        listbox2_->SetScrollPosition(pendingScrollRow_);
    pendingScrollRow_ = -1;
}

void Window1::RepaintNow()
{
    PublishDataRows();
    repaint();
}

bool Window1::Listbox2_MIDI_Data_CellTextPaint(QPainter& g, int row, int column)
{
    if (const auto colour = TagColour(dataList_->Tag(row, column)))
        g.setPen(*colour);
    return false;
}

void Window1::PushButton1_Clear_MIDI_Action()
{
    dataList_->RemoveAllRows();
    pendingScrollRow_ = -1;
}
