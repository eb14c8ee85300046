#pragma once

#include <cstdint>
#include <portmidi.h>

// Turns the bytes a MIDI device sends into PortMidi messages, the way PortMidi
// does on input: running status; SysEx packed 4 bytes per message, earliest
// byte lowest; a real-time byte during SysEx embedded in the SysEx word; a
// real-time byte outside SysEx a message of its own; a non-real-time status
// byte ending a SysEx in progress; active sensing dropped while filtered.
class MidiByteParser {
public:
    void SetFilters(int32_t filters) { filters_ = filters; }
    // As PortMidi does with the ALSA sequencer's events: a message that comes
    // while a SysEx is in progress (the sequencer passed on its first pieces)
    // ends the SysEx and is itself dropped.
    void SetDropsMessageCuttingSysEx(bool drops) { dropsCutter_ = drops; }

    // Feeds one byte; calls deliver(PmMessage) for each message it completes.
    template <class Deliver>
    void Feed(uint8_t byte, Deliver&& deliver);

    // Ends a SysEx in progress without emitting its pending bytes; the rest of
    // it, up to the next status byte, is dropped too (after an overflow the
    // remainder of a SysEx is not a new message).
    void DropSysEx()
    {
        discarding_ = inSysEx_;
        inSysEx_ = false;
        sysExWord_ = 0;
        sysExCount_ = 0;
    }
    bool InSysEx() const { return inSysEx_; }

private:
    static int DataBytesFor(uint8_t status);

    template <class Deliver>
    void FlushSysExWord(Deliver& deliver)
    {
        if (sysExCount_ > 0)
            deliver(static_cast<PmMessage>(sysExWord_));
        sysExWord_ = 0;
        sysExCount_ = 0;
    }
    template <class Deliver>
    void AddSysExByte(uint8_t byte, Deliver& deliver)
    {
        sysExWord_ |= static_cast<uint32_t>(byte) << (8 * sysExCount_);
        if (++sysExCount_ == 4)
            FlushSysExWord(deliver);
    }

    int32_t filters_ = PM_FILT_ACTIVE;
    bool inSysEx_ = false;
    bool discarding_ = false; // dropping the rest of a SysEx cut by an overflow
    bool dropsCutter_ = false;
    bool droppingMessage_ = false; // the message that cut a SysEx short
    uint32_t sysExWord_ = 0;
    int sysExCount_ = 0;
    uint8_t status_ = 0;     // running status, 0 when none
    int needed_ = 0;         // data bytes the current status takes
    int have_ = 0;           // data bytes collected so far
    uint8_t data_[2] = {0, 0};
};

template <class Deliver>
void MidiByteParser::Feed(uint8_t byte, Deliver&& deliver)
{
    if (byte >= 0xF8) { // real-time
        if (byte == 0xFE && (filters_ & PM_FILT_ACTIVE))
            return;
        if (inSysEx_)
            AddSysExByte(byte, deliver);
        else
            deliver(static_cast<PmMessage>(byte));
        return;
    }
    if (discarding_) {
        if (byte == 0xF7 || !(byte & 0x80))
            return;
        discarding_ = false;
    }
    if (byte == 0xF0) {
        FlushSysExWord(deliver);
        inSysEx_ = true;
        status_ = 0;
        AddSysExByte(byte, deliver);
        return;
    }
    if (byte == 0xF7) {
        if (inSysEx_) {
            AddSysExByte(byte, deliver);
            FlushSysExWord(deliver);
            inSysEx_ = false;
        } else {
            deliver(static_cast<PmMessage>(byte));
        }
        return;
    }
    if (byte & 0x80) { // any other status byte ends a SysEx that had no F7
        droppingMessage_ = false;
        if (inSysEx_) {
            FlushSysExWord(deliver);
            inSysEx_ = false;
            droppingMessage_ = dropsCutter_;
        }
        status_ = byte;
        needed_ = DataBytesFor(byte);
        have_ = 0;
        if (needed_ == 0) {
            if (!droppingMessage_)
                deliver(static_cast<PmMessage>(byte));
            droppingMessage_ = false;
            status_ = 0;
        }
        return;
    }
    // A data byte.
    if (inSysEx_) {
        AddSysExByte(byte, deliver);
        return;
    }
    if (status_ == 0)
        return; // no status to belong to
    data_[have_++] = byte;
    if (have_ < needed_)
        return;
    if (!droppingMessage_)
        deliver(Pm_Message(status_, data_[0], needed_ == 2 ? data_[1] : 0));
    droppingMessage_ = false;
    have_ = 0;
    if (status_ >= 0xF0)
        status_ = 0; // system common messages set no running status
}
