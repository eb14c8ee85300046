#include "display/StreamDecoder.h"

StreamDecoder::Decoded StreamDecoder::Decode(const PortMidiEvent& event)
{
    const int low = event.RawData0();
    if (low == 0xF0)
        inSysEx_ = true;
    else if (inSysEx_ && CutsSysExShort(low))
        inSysEx_ = false;

    Decoded out;
    if (!inSysEx_) {
        out.made.rows[0] = DataRow { event.When(), device_, RowKind::Message, static_cast<uint8_t>(event.Status()),
            static_cast<uint8_t>(event.Data1()), static_cast<uint8_t>(event.Data2()) };
        out.made.count = 1;
        return out;
    }
    out.sysEx = true;
    out.made = RowsForSysExEvent(static_cast<uint32_t>(event.event.message), event.When(), device_);
    if (out.made.ended)
        inSysEx_ = false;
    return out;
}

DataRow StreamDecoder::Overflow()
{
    inSysEx_ = false;
    return DataRow { 0, device_, RowKind::Overflow, 0, 0, 0 };
}
