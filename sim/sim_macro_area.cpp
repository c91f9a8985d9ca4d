/*
 * Decodes one slot of the macro area as the simulated keyboard reads it. The slot table at the
 * start holds 4-byte entries whose first two bytes are a little-endian body offset. Each body
 * starts with a little-endian event count, and its 4-byte events begin 8 bytes in. DecodeMacroSlot
 * checks the offset and count against the area, reports each fault as text and still decodes what
 * fits. DescribeMacroSlot turns the result into one line.
 */
#include "sim/sim_macro_area.h"

#include <cstdio>

#include "sim/sim_key_press.h"

namespace {

// Bodies can only start after the slot table: 100 slots of 4 bytes put the first possible body at
// byte 400.
constexpr size_t kBodiesStart = 4 * kSimMacroSlots;

std::string Hex2Upper(int v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", v & 0xFF);
    return buf;
}

std::string MouseButton(int bit)
{
    switch (bit) {
    case 0x01: return "left";
    case 0x04: return "middle";
    case 0x02: return "right";
    default: return "button " + Hex2Upper(bit);
    }
}

std::string Entry(const uint8_t* e)
{
    switch (e[3]) {
    case 0xB0: return "down " + Hex2Upper(e[2]) + " " + SimUsageName(e[2]);
    case 0x30: return "up " + Hex2Upper(e[2]) + " " + SimUsageName(e[2]);
    case 0x90: return "mouse-down " + MouseButton(e[2]);
    case 0x10: return "mouse-up " + MouseButton(e[2]);
    // The delay is little-endian in the first two bytes, so FA 00 00 50 gives "delay 250".
    case 0x50: return "delay " + std::to_string(e[0] | e[1] << 8);
    default: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "unknown %02x %02x %02x %02x", e[0], e[1], e[2], e[3]);
        return buf;
    }
    }
}

}  // namespace

SimMacroSlot DecodeMacroSlot(const std::vector<uint8_t>& area, int slot, std::vector<std::string>& errors)
{
    SimMacroSlot out;
    // A slot number out of range, or an area too short to hold the whole table, gives an absent
    // slot and records no error.
    if (slot < 0 || slot >= kSimMacroSlots || area.size() < kBodiesStart) return out;
    const uint8_t* s = area.data() + 4 * slot;
    if (s[0] == 0xFF && s[1] == 0xFF && s[2] == 0xFF && s[3] == 0xFF) {
        out.kind = SimMacroSlot::Kind::kEmpty;
        return out;
    }
    const size_t offset = size_t(s[0] | s[1] << 8);
    if (offset == 0) return out;  // no macro in this slot
    const std::string where = "macro slot " + std::to_string(slot) + ": ";
    // The body needs its 8 header bytes inside the area, and it must not point back into the slot
    // table.
    if (offset < kBodiesStart || offset + 8 > area.size()) {
        errors.push_back(where + "body offset " + std::to_string(offset) + " outside the macro area");
        return out;
    }
    const size_t count = size_t(area[offset] | area[offset + 1] << 8);
    // This counts the whole 4-byte events after the header. For an area of 420 bytes and offset
    // 400, (420 - 400 - 8) / 4 = 3, so a count of 5 decodes only 3 events and records an error.
    size_t available = (area.size() - offset - 8) / 4;
    if (count > available)
        errors.push_back(where + std::to_string(count) + " entries, only " + std::to_string(available) +
                         " inside the macro area");
    else
        available = count;
    out.kind = SimMacroSlot::Kind::kEvents;
    for (size_t i = 0; i < available; ++i) out.events.push_back(Entry(area.data() + offset + 8 + 4 * i));
    return out;
}

std::string DescribeMacroSlot(int slot, const SimMacroSlot& decoded)
{
    const std::string head = "slot " + std::to_string(slot);
    switch (decoded.kind) {
    case SimMacroSlot::Kind::kAbsent: return head + " absent";
    case SimMacroSlot::Kind::kEmpty: return head + " empty";
    case SimMacroSlot::Kind::kEvents: break;
    }
    std::string line = head + ":";
    for (size_t i = 0; i < decoded.events.size(); ++i) line += (i ? ", " : " ") + decoded.events[i];
    return line;
}
