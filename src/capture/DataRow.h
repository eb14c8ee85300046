#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// One row of the data list as it is shown: what arrived, when, from which
// device (an index into the interned device names), the bytes that matter,
// and the message it shows. Rows are not stored: each is made from its
// message when asked (CapturedRows), and its texts and colours from it when a
// cell is drawn or read.
enum class RowKind : uint8_t {
    Message,     // one MIDI message, decoded by its status byte
    SysExStart,  // the F0 that starts a SysEx
    SysExByte,   // one data byte of a SysEx (in data1)
    SysExEnd,    // the F7 that ends it
    Overflow,    // the device's input queue overflowed: messages were lost (data1: the LossCause)
};

struct DataRow {
    int32_t when = 0;    // milliseconds of the program's clock
    uint32_t device = 0; // interned device name
    RowKind kind = RowKind::Message;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    int message = -1; // the message it shows, by its number in the capture
    bool sent = false; // the program sent it to a device (its Device cell says "To …")
};

inline constexpr int kDataListColumns = 6;

// The text of a note number: "60 (C 5)"; sharps only, octave 0 at note 0.
QString NoteText(int note);

// The text of one cell; the device name comes from the caller.
QString CellText(const DataRow& row, int column, const QString& deviceName);
// The columns' headings, word for word: the list's header, what screen
// readers name the columns by, and a CSV file's first line.
const QStringList& ColumnHeadings();

// Every text the "Event" column (column 2) can show.
QStringList EventColumnTexts();
// Every text the "Data 1" column (column 4) can show: note names and numbers.
QStringList DataOneColumnTexts();

// The colour keys of the data list: note on, note off, control change and
// program change; every other cell is drawn in the list's own text colour.
enum class CellColour : uint8_t { Default, LightGreen, DarkGreen, Blue, Red };
CellColour ColourOf(const DataRow& row, int column);

// Whether appending the row scrolls the list to it (system messages do not).
bool ScrollsIntoView(const DataRow& row);
