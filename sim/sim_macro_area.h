#pragma once
// The simulated keyboard's reading of its macro area, with its own code:
// 100 slots of 4 bytes (offset of the body, FF FF FF FF for a macro
// without events), bodies of an entry count, 6 bytes, and 4-byte entries
// (key down B0, key up 30, mouse down 90, mouse up 10, pause 50).
#include <cstdint>
#include <string>
#include <vector>

struct SimMacroSlot {
    enum class Kind { kAbsent, kEmpty, kEvents };
    Kind kind = Kind::kAbsent;
    // "down 0x04 A", "up 0xE1 LeftShift", "mouse-down left", "delay 250".
    std::vector<std::string> events;
};

constexpr int kSimMacroSlots = 100;

// Slot `slot` of an area as last written (empty: never written). Offsets
// and counts that leave the area are described in `errors`, and what lies
// inside is still decoded.
SimMacroSlot DecodeMacroSlot(const std::vector<uint8_t>& area, int slot, std::vector<std::string>& errors);
// "slot N absent", "slot N empty" or "slot N: event, event, ...".
std::string DescribeMacroSlot(int slot, const SimMacroSlot& decoded);
