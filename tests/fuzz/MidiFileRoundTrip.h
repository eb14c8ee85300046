#pragma once

class StoredCapture;

// What opens as a capture from a file, saved as a MIDI file (MidiFileWriter)
// and opened again, holds the same messages as far as a MIDI file can hold
// them: device by device, each channel message and each complete SysEx with
// its time (what LeftOutOfMidiFile counts, the file leaves out); the file
// opened again holds nothing a MIDI file leaves out, and each of its tracks
// is named as the device was told apart. Fails the target where not.
void CheckSavedAsMidiFileAndOpenedAgain(StoredCapture& capture, const char* target);
