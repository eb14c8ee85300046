#pragma once

#include <string_view>

// The names MIDI 1.0's table of Control Change messages gives controllers
// 0..127, channel mode messages 120..127 included.
namespace ControllerNames {

// "Bank Select", "Modulation Wheel" … "Poly Mode On"; a controller 32..63 is
// the LSB of controller 0..31 ("Bank Select LSB"); "Undefined" where the table
// assigns nothing; "" outside 0..127.
std::string_view Name(int controller);

// Controllers 0..31 carry the MSB of a 14-bit value whose LSB is controller + 32.
constexpr bool IsMsbOfPair(int controller) { return controller >= 0 && controller < 32; }
constexpr bool IsLsbOfPair(int controller) { return controller >= 32 && controller < 64; }

// 120..127 are channel mode messages, not controllers.
constexpr bool IsChannelMode(int controller) { return controller >= 120 && controller <= 127; }

// All Sound Off (120), All Notes Off (123), and the mode messages after it
// (Omni Off, Omni On, Mono, Poly), which MIDI 1.0 says end every note too.
constexpr bool EndsEveryNote(int controller) { return controller == 120 || (controller >= 123 && controller <= 127); }

// The controllers that choose and set registered and non-registered parameters.
inline constexpr int kDataEntryMsb = 6;
inline constexpr int kDataEntryLsb = 38;
inline constexpr int kDataIncrement = 96;
inline constexpr int kDataDecrement = 97;
inline constexpr int kNrpnLsb = 98;
inline constexpr int kNrpnMsb = 99;
inline constexpr int kRpnLsb = 100;
inline constexpr int kRpnMsb = 101;

// Channel mode messages that stop what sounds: every controller to its
// default (the sustain pedal up among them), and every note off.
inline constexpr int kResetAllControllers = 121;
inline constexpr int kAllNotesOff = 123;

// Switch controllers 64..69: 0..63 is off, 64..127 on.
constexpr bool IsSwitch(int controller) { return controller >= 64 && controller <= 69; }

} // namespace ControllerNames
