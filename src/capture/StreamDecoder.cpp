#include "capture/StreamDecoder.h"

#include "decode/MessageNames.h"

StreamDecoder::Decoded StreamDecoder::Decode(const InputEntry& entry)
{
    const uint8_t low = entry.Byte(0);
    if (low == 0xF0)
        inSysEx_ = true;
    else if (inSysEx_ && MessageNames::CutsSysExShort(low))
        inSysEx_ = false;

    Decoded out;
    if (!inSysEx_) {
        out.made.rows[0] = DataRow { entry.timestamp, device_, RowKind::Message, low, entry.Byte(1), entry.Byte(2) };
        out.made.count = 1;
        return out;
    }
    out.sysEx = true;
    out.made = RowsForSysExEvent(entry.message, entry.timestamp, device_);
    if (out.made.ended)
        inSysEx_ = false;
    return out;
}

DataRow StreamDecoder::Overflow(LossCause cause)
{
    inSysEx_ = false;
    return DataRow { 0, device_, RowKind::Overflow, 0, static_cast<uint8_t>(cause), 0 };
}
