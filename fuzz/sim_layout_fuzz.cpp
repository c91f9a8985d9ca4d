// libFuzzer target for layout files: the input is a layout's text. It goes
// through the layout reader, the key tables, the simulated keyboard modelled
// from it (cable and receiver) and every command builder that takes the
// layout's positions (key maps, light mode, user light, colour read-back,
// live frame, screen upload), run against the simulator on a manual clock.
// Checks that the reader hands on only values in the ranges the tables and
// the builders compute with, and that the simulator records no error for
// what the builders make of them (the two decode the reports apart, so a
// disagreement is a fault of one); memory errors are the sanitizers' part.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QString>

#include "device/data_file_limits.h"
#include "device/key_tables.h"
#include "device/layout_file.h"
#include "link/device_commands.h"
#include "link/hid_device_manager.h"
#include "link/link_clock.h"
#include "sim/sim_backend.h"
#include "sim/sim_model.h"
#include "xml/xml_document.h"

namespace {

void Fail(int line)
{
    std::fprintf(stderr, "sim_layout_fuzz: check failed at line %d\n", line);
    std::abort();
}
#define Check(ok) ((ok) ? void() : Fail(__LINE__))

constexpr int kType = 101;

DeviceEntry Mode(int mode, unsigned pid, const char* iface)
{
    DeviceEntry e;
    e.deviceType = kType;
    e.deviceInfo = u"fuzz"_qs;
    e.mode = mode;
    e.vendorId = 0x3A7E;
    e.productId = pid;
    e.name = u"Fuzz"_qs;
    e.hidInterface = QString::fromLatin1(iface);
    return e;
}

Catalogue FuzzCatalogue()
{
    Catalogue c;
    DeviceEntry k;
    k.name = u"Fuzz"_qs;
    k.deviceType = kType;
    k.deviceInfo = u"fuzz"_qs;
    c.keyboards.push_back(k);
    c.modes.push_back(Mode(0, 0x0101, "VID_3A7E&PID_0101&MI_03"));
    c.modes.push_back(Mode(2, 0x2101, "VID_3A7E&PID_2101&MI_02"));
    return c;
}

void CheckLayoutValues(const LayoutFile& l)
{
    Check(l.keys.size() <= size_t(kMaxLayoutKeys));
    for (const LayoutKey& k : l.keys) {
        Check(k.code >= 0 && k.code <= 0xFF);
        Check(k.keyIndex >= 0 && k.keyIndex <= kMaxKeyPosition);
        Check(k.lightIndex >= 0 && k.lightIndex <= kMaxSingleLightPosition);
        Check(k.name.size() <= kMaxAttributeLength);
    }
    Check(l.screen.maxFrames >= 0 && l.screen.maxFrames <= 255);
    Check(l.commandDelay >= 0 && l.commandDelay <= 1000);
}

// Every key gets an assignment (a plain key of its own code) and a colour
// made from its code, so every position of the layout is written.
void RunCommands(HidDeviceManager& manager, SimBackend& sim, int keyboard, int mode, const LayoutFile& layout,
                 const KeyTables& tables)
{
    const CommandContext c{manager, mode, layout, tables};
    std::vector<KeyAssignment> keys;
    std::map<int, uint32_t> colours;
    std::vector<LiveKeyColour> live;
    for (const LayoutKey& k : layout.keys) {
        keys.push_back(KeyAssignment{k.code, 1, k.code, 0, 0});
        colours[k.code] = 0x00102030u + uint32_t(k.code);
        live.push_back(LiveKeyColour{k.lightIndex, uint8_t(k.code), 0x20, 0x30});
    }
    WriteKeyMaps(c, keys, keys, {});
    WriteUserLight(c, colours);
    LightModeValues preset;
    preset.mode = layout.light.defaultMode;
    preset.brightness = layout.light.defaultBrightness;
    preset.speed = layout.light.defaultSpeed;
    preset.colour = 0x0000FF;
    WriteLightMode(c, preset);
    (void)sim.LedColours(keyboard);
    if (mode == 0) {
        const std::optional<std::map<int, uint32_t>> read = ReadKeyColours(c);
        if (read)
            for (const auto& [code, colour] : *read) Check(tables.lightPositions.count(code) == 1);
        SendLiveFrame(c, layout.IsRgb() ? LiveFrameRgb(live) : LiveFrameSingle({}));
        (void)sim.LedColours(keyboard);
    }
    const ScreenInfo& s = layout.screen;
    if (layout.hasScreen && s.width > 0 && s.height > 0 && s.width * s.height <= 320 * 240) {
        ScreenFrame frame;
        frame.delayMs = 100;
        frame.pixels.assign(size_t(s.width) * size_t(s.height) * 2, 0x5A);
        UploadScreenAnimation(c, {frame}, 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20) return 0;
    XmlDocument doc;
    doc.SetText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    LayoutIssues issues;
    LayoutFile layout;
    if (!ReadLayoutDocument(doc, LayoutFile(), layout, &issues)) {
        Check(!issues.empty());
        return 0;
    }
    CheckLayoutValues(layout);
    KeyTables tables;
    BuildKeyTables(layout, tables, &issues);
    for (const auto& [code, p] : tables.keyPositions) Check(p > 0 && p <= kMaxKeyPosition);
    for (const auto& [code, p] : tables.lightPositions) Check(p > 0 && p <= MaxLightPosition(layout));

    const Catalogue catalogue = FuzzCatalogue();
    ManualLinkClock clock;
    std::shared_ptr<SimBackend> sim = SimBackend::Create(&clock);
    HidDeviceManager manager(sim, &clock);
    for (const DeviceEntry& m : catalogue.modes)
        manager.AddKnownDevice(m.vendorId, m.productId, m.name, m.deviceType, m.mode);
    manager.SetCommandDelay(layout.commandDelay);
    const int keyboard = sim->AddKeyboard(SimModelFromCatalogue(catalogue, kType, layout));
    (void)sim->LedColours(keyboard);

    for (const int mode : {0, 2}) {
        sim->Plug(keyboard, mode);
        manager.Refresh();
        manager.SetCurrentDeviceType(kType);
        RunCommands(manager, *sim, keyboard, mode, layout, tables);
        if (sim->ErrorCount(keyboard) != 0) {
            for (const std::string& e : sim->Errors(keyboard)) std::fprintf(stderr, "sim: %s\n", e.c_str());
            Fail(__LINE__);
        }
        sim->Unplug(keyboard, mode);
    }
    manager.Refresh();
    return 0;
}
