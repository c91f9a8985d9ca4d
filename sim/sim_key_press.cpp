/*
 * Turns a four-byte key-map entry into one readable line. The first byte picks the kind of entry,
 * and the other bytes are printed as usage names, modifier names or hex. SimUsageName handles
 * letters, digits, F1..F12 and the eight modifiers by arithmetic on HID usage ranges, and falls
 * back to a hex form. Modifiers spells out a bit mask.
 */
#include "sim/sim_key_press.h"

#include <cstdio>

namespace {

std::string Hex2(int v)
{
    char buf[8];
    // Masking with 0xFF keeps the text to two digits for negative or wide values, so -1 gives
    // "ff".
    std::snprintf(buf, sizeof buf, "%02x", v & 0xFF);
    return buf;
}

}  // namespace

std::string SimUsageName(int usage)
{
    // Letters are contiguous from usage 0x04, so 0x06 gives 'A' + 2 = "C", and 0x1D gives "Z".
    if (usage >= 0x04 && usage <= 0x1D) return std::string(1, char('A' + usage - 0x04));
    if (usage >= 0x1E && usage <= 0x26) return std::string(1, char('1' + usage - 0x1E));
    if (usage == 0x27) return "0";
    // 0x3A..0x45 are F1..F12, for example 0x3A - 0x39 = 1 gives "F1".
    if (usage >= 0x3A && usage <= 0x45) return "F" + std::to_string(usage - 0x39);
    switch (usage) {
    case 0x28: return "Enter";
    case 0x29: return "Esc";
    case 0x2A: return "Backspace";
    case 0x2B: return "Tab";
    case 0x2C: return "Space";
    case 0xE0: return "LeftCtrl";
    case 0xE1: return "LeftShift";
    case 0xE2: return "LeftAlt";
    case 0xE3: return "LeftGui";
    case 0xE4: return "RightCtrl";
    case 0xE5: return "RightShift";
    case 0xE6: return "RightAlt";
    case 0xE7: return "RightGui";
    default: return "0x" + Hex2(usage);
    }
}

namespace {

std::string Modifiers(int bits)
{
    // Bit i of the mask names names[i]. Set bits are appended in ascending order, each after " +
    // ", so 0x03 gives " + Ctrl + Shift" and 0 gives an empty string.
    static const char* names[8] = {"Ctrl", "Shift", "Alt", "Win", "RCtrl", "RShift", "RAlt", "RWin"};
    std::string out;
    for (int i = 0; i < 8; ++i)
        if (bits & (1 << i)) out += std::string(" + ") + names[i];
    return out;
}

}  // namespace

std::string DescribeKeyEntry(const std::array<uint8_t, 4>& e)
{
    // The all-zero entry is tested before the switch, because type 0 would otherwise fall through
    // to the "unknown" form.
    if (e[0] == 0 && e[1] == 0 && e[2] == 0 && e[3] == 0) return "own function";
    switch (e[0]) {
    case 0x01: return "mouse " + Hex2(e[1]) + " " + Hex2(e[2]);
    case 0x02:
        // With usage 0 only the modifiers are described, so 02 02 00 00 gives "modifiers + Shift"
        // and 02 00 00 00 gives "modifiers none".
        if (e[2] == 0) return "modifiers" + (e[1] ? Modifiers(e[1]) : std::string(" none"));
        return "key " + SimUsageName(e[2]) + Modifiers(e[1]);
    // The consumer usage is little-endian, so byte 2 is printed before byte 1: 03 cd 00 00 gives
    // "consumer 0x00cd".
    case 0x03: return "consumer 0x" + Hex2(e[2]) + Hex2(e[1]);
    case 0x05:
        // Any other second byte of a type 5 entry breaks out to the "unknown" form below.
        if (e[1] == 0x03) return "disabled";
        if (e[1] == 0x02) return "action " + std::to_string(e[2]);
        break;
    case 0x06:
        return "play macro " + std::to_string(e[1]) + " mode " + std::to_string(e[2]) + " count " + std::to_string(e[3]);
    case 0x07: return "combination 0x" + Hex2(e[1]) + " 0x" + Hex2(e[2]) + " 0x" + Hex2(e[3]);
    default: break;
    }
    return "unknown " + Hex2(e[0]) + " " + Hex2(e[1]) + " " + Hex2(e[2]) + " " + Hex2(e[3]);
}
