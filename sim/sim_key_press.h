#pragma once
// What the simulated keyboard does when a key is pressed: the key's entry
// in the key map of the layer decides (read by the simulator's own code,
// not the program's builders).
#include <array>
#include <cstdint>
#include <string>

// One line: "key A + Ctrl", "mouse 01 01", "consumer 0x00cd", "play macro 2
// mode 1 count 3", "disabled", "combination 0xe1 0x04 0x00", "own function" (all
// zeros), "action 44" (05 02 v, which the keyboard reports instead), or
// "unknown 09 00 00 00".
std::string DescribeKeyEntry(const std::array<uint8_t, 4>& entry);

// The name of a HID keyboard usage for the common keys and the modifiers
// ("A", "F1", "LeftShift"); "0x.." otherwise.
std::string SimUsageName(int usage);
