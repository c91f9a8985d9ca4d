/*
 * Builds the model of a simulated keyboard from catalogue entries and its layout file.
 * SimModelFromModes copies the layout's colour kind, screen, lit keys, effect limits and firmware
 * release. It then gives each mode entry a connection whose HID interfaces follow from the MI_xx
 * number in its hid_interface text. SimModelFromCatalogue first gathers the layout name and mode
 * entries of one device type. FindKey and Connection are linear searches that return pointers into
 * the model, valid only while the model lives.
 */
#include "sim/sim_model.h"

#include <QRegularExpression>

namespace {

// Builds one interface description from its parts; callers pass number -1 for Bluetooth and
// collection 0 for an interface that stands alone.
SimInterfaceDesc Interface(SimInterfaceKind kind, int number, int collection, uint16_t page, uint16_t usage,
                      HidReportLengths lengths)
{
    SimInterfaceDesc s;
    s.kind = kind;
    s.number = number;
    s.collection = collection;
    s.usagePage = page;
    s.usage = usage;
    s.lengths = lengths;
    return s;
}

// Report lengths (input, output, feature), report id byte included.
const HidReportLengths kKeyboardLengths{9, 2, 0};
const HidReportLengths kConsumerLengths{3, 0, 0};
const HidReportLengths kNotifyLengths{65, 0, 0};
const HidReportLengths kCommandLengths{0, 0, 65};
const HidReportLengths kReceiverLengths{33, 33, 0};
const HidReportLengths kScreenLengths{4097, 4097, 0};

// The key centres of the lit keys, scaled to the keys' extent. A layout
// whose keys all sit in one line or column gets 0.5 across that axis; one
// whose keys have no rects at all names no places.
std::vector<SimLightPlace> LightPlacesOf(const LayoutFile& layout)
{
    std::vector<SimLightPlace> places;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    // first lets the first lit key set all four bounds, so the centres need not be positive.
    bool first = true;
    for (const LayoutKey& key : layout.keys) {
        // Only keys with both a light index and a key index count, the same filter
        // SimModelFromModes uses for light positions.
        if (key.lightIndex <= 0 || key.keyIndex <= 0) continue;
        const double x = (double(key.rect.left) + double(key.rect.right)) / 2;
        const double y = (double(key.rect.top) + double(key.rect.bottom)) / 2;
        if (first || x < minX) minX = x;
        if (first || x > maxX) maxX = x;
        if (first || y < minY) minY = y;
        if (first || y > maxY) maxY = y;
        first = false;
    }
    // Both spans are zero only when every lit key shares one centre or no key is lit, and then no
    // places are given.
    if (maxX <= minX && maxY <= minY) return places;
    for (const LayoutKey& key : layout.keys) {
        if (key.lightIndex <= 0 || key.keyIndex <= 0) continue;
        const double x = (double(key.rect.left) + double(key.rect.right)) / 2;
        const double y = (double(key.rect.top) + double(key.rect.bottom)) / 2;
        SimLightPlace p;
        p.position = key.lightIndex;
        // A centre is scaled over the span of the lit keys: with minX 10 and maxX 110, a centre at
        // 60 gives x = 0.5.
        p.x = maxX > minX ? float((x - minX) / (maxX - minX)) : 0.5f;
        p.y = maxY > minY ? float((y - minY) / (maxY - minY)) : 0.5f;
        places.push_back(p);
    }
    return places;
}

}  // namespace

const char* SimInterfaceKindName(SimInterfaceKind kind)
{
    switch (kind) {
    case SimInterfaceKind::kKeyboard: return "keyboard";
    case SimInterfaceKind::kConsumer: return "consumer";
    case SimInterfaceKind::kNotify: return "notify";
    case SimInterfaceKind::kCommand: return "command";
    case SimInterfaceKind::kReceiver: return "receiver";
    case SimInterfaceKind::kScreen: return "screen";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

const SimConnectionDesc* SimModel::Connection(int mode) const
{
    // Returns the first connection with this mode, or null when the keyboard has none.
    for (const SimConnectionDesc& c : connections)
        if (c.mode == mode) return &c;
    return nullptr;
}

int InterfaceNumberOf(const CString& hidInterface)
{
    // The pattern is static, so it is compiled once. It is case-insensitive and reads two hex
    // digits, so "...&mi_0a" gives 10 and "...&MI_02" gives 2.
    static const QRegularExpression mi(u"MI_([0-9A-F]{2})"_qs, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = mi.match(hidInterface);
    if (!m.hasMatch()) return -1;
    return m.captured(1).toInt(nullptr, 16);
}

SimModel SimModelFromCatalogue(const Catalogue& catalogue, int deviceType, const LayoutFile& layout)
{
    CString name;
    // The first keyboard entry of the device type names the layout; when there is none, the name
    // stays empty.
    for (const DeviceEntry& k : catalogue.keyboards)
        if (k.deviceType == deviceType) {
            name = k.deviceInfo;
            break;
        }
    std::vector<const DeviceEntry*> modes;
    for (const DeviceEntry& m : catalogue.modes)
        if (m.deviceType == deviceType) modes.push_back(&m);
    return SimModelFromModes(deviceType, name, modes, layout);
}

SimModel SimModelFromModes(int deviceType, const CString& layoutName, const std::vector<const DeviceEntry*>& modes,
                           const LayoutFile& layout)
{
    SimModel model;
    model.deviceType = deviceType;
    model.name = layoutName;
    model.rgb = layout.IsRgb();
    // A screen counts only when the layout flags it and gives it a positive width and height.
    model.hasScreen = layout.hasScreen && layout.screen.width > 0 && layout.screen.height > 0;
    model.screen = layout.screen;
    for (const LayoutKey& key : layout.keys) {
        // Both lists take an entry under the same condition, so they follow layout order and have
        // the same length.
        if (key.lightIndex > 0 && key.keyIndex > 0) model.lightPositions.push_back(key.lightIndex);
        // Placed in the key map as the program places it.
        if (key.keyIndex > 0 && key.lightIndex > 0) model.keys.push_back({key.code, key.keyIndex, key.name});
    }
    model.lightPlaces = LightPlacesOf(layout);
    if (layout.light.brightnessMax > 0) model.brightnessMax = layout.light.brightnessMax;
    if (layout.light.speedMax > 0) model.speedMax = layout.light.speedMax;
    // The firmware the layout offers, written as hexadecimal digits (106 -> 0x0106).
    bool ok = false;
    // A version that is not a number, or is out of range, keeps the default release. The 9999
    // limit keeps the re-read hex value within 0x9999, which fits in 16 bits.
    const int version = layout.firmware.version.toInt(&ok);
    if (ok && version > 0 && version <= 9999) model.release = uint16_t(QString::number(version).toUInt(nullptr, 16));

    for (const DeviceEntry* entry : modes) {
        const DeviceEntry& m = *entry;
        SimConnectionDesc c;
        c.mode = m.mode;
        c.vendorId = uint16_t(m.vendorId);
        c.productId = uint16_t(m.productId);
        c.productName = m.name;
        const int command = InterfaceNumberOf(m.hidInterface);
        // A Bluetooth entry, or one without an interface number, gets a keyboard collection and a
        // command collection on one unnumbered interface, as collections 1 and 2.
        if (m.mode == 1 || command < 0) {
            c.interfaces.push_back(Interface(SimInterfaceKind::kKeyboard, -1, 1, 0x01, 0x06, kKeyboardLengths));
            c.interfaces.push_back(Interface(SimInterfaceKind::kCommand, -1, 2, 0xFF00, 0x01, kCommandLengths));
        } else {
            // Only the interfaces whose numbers lie below the command number are added: MI_01
            // gives just the keyboard at 0 before the command interface at 1.
            if (command >= 1)
                c.interfaces.push_back(Interface(SimInterfaceKind::kKeyboard, 0, 0, 0x01, 0x06, kKeyboardLengths));
            if (command >= 2) {
                c.interfaces.push_back(Interface(SimInterfaceKind::kConsumer, 1, 1, 0x0C, 0x01, kConsumerLengths));
                c.interfaces.push_back(Interface(SimInterfaceKind::kNotify, 1, 2, 0xFFFF, 0x01, kNotifyLengths));
            }
            // The screen is offered only over cable, for a layout with a screen, when the command
            // number is at least 3. It sits at command - 1, so MI_03 puts it at 2, past the
            // interfaces at 0 and 1.
            if (m.mode == 0 && model.hasScreen && command >= 3)
                c.interfaces.push_back(Interface(SimInterfaceKind::kScreen, command - 1, 0, 0xFF00, 0x02, kScreenLengths));
            // A receiver entry gets the 33-byte receiver interface at the command number instead
            // of the command interface.
            if (m.mode == 2)
                c.interfaces.push_back(Interface(SimInterfaceKind::kReceiver, command, 0, 0xFF00, 0x01, kReceiverLengths));
            else
                c.interfaces.push_back(Interface(SimInterfaceKind::kCommand, command, 0, 0xFF00, 0x01, kCommandLengths));
        }
        // Connections follow the order of the mode entries.
        model.connections.push_back(std::move(c));
    }
    return model;
}

const SimKey* SimModel::FindKey(int code) const
{
    for (const SimKey& k : keys)
        if (k.code == code) return &k;
    return nullptr;
}

const SimKey* SimModel::FindKey(const CString& name) const
{
    // Names are compared without regard to case, and the first match wins.
    for (const SimKey& k : keys)
        if (k.name.compare(name, Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}
