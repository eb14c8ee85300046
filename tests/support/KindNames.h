#pragma once

// The kinds of message and the ways a SysEx stands, by name, for the tests'
// descriptions of what a parser or a sink was given.

#include "decode/MessageKind.h"

inline const char* KindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Channel: return "Channel";
    case MessageKind::SystemCommon: return "Common";
    case MessageKind::RealTime: return "RealTime";
    case MessageKind::SysEx: return "SysEx";
    case MessageKind::Stray: return "Stray";
    case MessageKind::Loss: return "Loss";
    }
    return "?";
}

inline const char* EndName(SysExEnd end)
{
    switch (end) {
    case SysExEnd::Arriving: return "arriving";
    case SysExEnd::Ended: return "ended";
    case SysExEnd::CutShort: return "cut short";
    case SysExEnd::Lost: return "lost";
    }
    return "?";
}
