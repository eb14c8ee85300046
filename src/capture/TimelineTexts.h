#pragma once

#include <QString>
#include <cstdint>

#include "capture/HeldNotes.h"

class CapturedRows;
class LiveState;

// The texts a timeline and its statistics show.
namespace TimelineTexts {

// A time of the capture's clock: "83.456 s", "1:23.456", "1:02:03.456".
QString Time(double ms);
// A length of time: "12 ms", "1.266 s", "2 min 3.4 s".
QString Span(double ms);
// A message as a line a screen reader says: what the inspector says of it
// first, its device and when it came ("Note On, channel 1; Note: 60 (C 5);
// Velocity: 100; from Keys at 1.234 s").
QString Message(const CapturedRows& rows, const LiveState& live, int id);
// A stuck note and why, as a few words: "60 (C 5), held 12.300 s", "… held
// after a Stop", "… held after All Notes Off".
QString StuckNote(StuckReason reason, const NoteSpan& note, int32_t now);

} // namespace TimelineTexts
