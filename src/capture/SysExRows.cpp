#include "capture/SysExRows.h"

#include "decode/MessageNames.h"

SysExEventRows RowsForSysExEvent(uint32_t message, int32_t when, uint32_t device)
{
    SysExEventRows out;
    for (int position = 0; position < 4; ++position) {
        const auto byte = static_cast<uint8_t>(message >> (8 * position));
        DataRow& row = out.rows[static_cast<size_t>(out.count++)];
        row.device = device; // shown only on the start row; a saved dump finds its bytes by it
        if (byte == 0xF7) {
            row.kind = RowKind::SysExEnd;
            out.ended = true;
            break;
        }
        if (MessageNames::IsRealTime(byte)) {
            row = DataRow { when, device, RowKind::Message, byte, 0, 0 };
        } else if (position == 0 && byte == 0xF0) {
            row = DataRow { when, device, RowKind::SysExStart, byte, 0, 0 };
        } else {
            row.kind = RowKind::SysExByte;
            row.data1 = byte;
        }
    }
    return out;
}
