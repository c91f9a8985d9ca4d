/*
 * Turns the user's simulator choice into a device type and a list of connection modes, builds a
 * model for every catalogue keyboard and registers the models with a back end. ParseSimChoice
 * checks the choice against the catalogue. LoadSimModels reads each layout file once.
 * SetUpSimulator adds every model but plugs only the chosen keyboard, once for each requested
 * mode.
 */
#include "sim/sim_setup.h"

#include <map>

#include <QStringList>

#include "device/layout_file.h"

int ParseConnectMode(const CString& text)
{
    // The text is trimmed and lower-cased, so " BT " gives 1; any other text gives -1.
    const CString t = text.trimmed().toLower();
    if (t == u"cable" || t == u"usb" || t == u"0") return 0;
    if (t == u"bluetooth" || t == u"bt" || t == u"1") return 1;
    if (t == u"receiver" || t == u"2.4g" || t == u"rf" || t == u"2") return 2;
    return -1;
}

const char* ConnectModeName(int mode)
{
    switch (mode) {
    case 0: return "cable";
    case 1: return "bluetooth";
    case 2: return "receiver";
    default: return "none";
    }
}

namespace {

// What may be asked for, for the message about a choice that names nothing.
CString ValidModels(const Catalogue& catalogue)
{
    QStringList models;
    for (const DeviceEntry& k : catalogue.keyboards)
        models << u"%1 (%2, %3)"_qs.arg(k.deviceType).arg(k.deviceInfo, k.name);
    return u"valid models: "_qs + models.join(u", "_qs);
}

const CString kValidModes = u"valid modes: cable|usb|0, bluetooth|bt|1, receiver|2.4g|2"_qs;

}  // namespace

bool ParseSimChoice(const CString& text, const Catalogue& catalogue, SimChoice& choice, CString* error)
{
    // The choice is cleared first, so a failed parse leaves the defaults rather than a half-filled
    // choice.
    choice = SimChoice{};
    auto fail = [&](const CString& message) {
        if (error) *error = message;
        return false;
    };
    if (catalogue.keyboards.empty()) return fail(u"the catalogue names no keyboard"_qs);
    // Text before the first colon names the keyboard, and the rest is a comma-separated list of
    // modes: "k:cable,bt" gives model "k" and modes 0 and 1.
    const int colon = text.indexOf(u':');
    const CString model = (colon < 0 ? text : text.left(colon)).trimmed();
    const CString modes = colon < 0 ? CString() : text.mid(colon + 1);

    // An empty model text picks the first keyboard of the catalogue.
    choice.deviceType = catalogue.keyboards.front().deviceType;
    if (!model.isEmpty()) {
        bool isNumber = false;
        // A number is matched against the device type. Any text is also compared, ignoring case,
        // with the device info and the name, and the first keyboard in catalogue order wins.
        const int number = model.toInt(&isNumber);
        const DeviceEntry* found = nullptr;
        for (const DeviceEntry& k : catalogue.keyboards)
            if ((isNumber && k.deviceType == number) || k.deviceInfo.compare(model, Qt::CaseInsensitive) == 0 ||
                k.name.compare(model, Qt::CaseInsensitive) == 0) {
                found = &k;
                break;
            }
        if (!found)
            return fail(u"no keyboard \""_qs + model + u"\" in the catalogue; "_qs + ValidModels(catalogue) + u"; "_qs +
                        kValidModes);
        choice.deviceType = found->deviceType;
    }
    // Empty items are skipped, so "k:" or "k:,," gives no modes. Each item is trimmed by
    // ParseConnectMode.
    for (const CString& m : modes.split(u',', Qt::SkipEmptyParts)) {
        const int mode = ParseConnectMode(m);
        if (mode < 0)
            return fail(u"unknown connection mode \""_qs + m + u"\"; "_qs + ValidModels(catalogue) + u"; "_qs +
                        kValidModes);
        choice.modes.push_back(mode);
    }
    // With no mode given, the choice defaults to cable (0).
    if (choice.modes.empty()) choice.modes.push_back(0);
    return true;
}

std::vector<SimModel> LoadSimModels(const Catalogue& catalogue, const CString& programFolder)
{
    // One pass over the catalogue: the mode entries and the first keyboard of
    // each device type, and each layout file read once however many
    // keyboards name it.
    std::map<int, std::vector<const DeviceEntry*>> modesByType;
    for (const DeviceEntry& m : catalogue.modes) modesByType[m.deviceType].push_back(&m);
    std::map<int, const DeviceEntry*> firstByType;
    // emplace keeps the entry already there, so the first keyboard of each device type stays.
    for (const DeviceEntry& k : catalogue.keyboards) firstByType.emplace(k.deviceType, &k);
    std::map<CString, LayoutFile> layouts;

    std::vector<SimModel> models;
    models.reserve(catalogue.keyboards.size());
    for (const DeviceEntry& k : catalogue.keyboards) {
        // try_emplace adds an empty layout only the first time a layout name is seen, and later
        // keyboards naming it reuse the layout already read.
        auto [at, added] = layouts.try_emplace(k.deviceInfo);
        if (added)
            ReadLayoutFile(programFolder + u"/layouts/"_qs + k.deviceInfo + u".xml"_qs, LayoutFile{}, at->second);
        const auto modes = modesByType.find(k.deviceType);
        // The model's name comes from the first keyboard of the device type. A device type without
        // mode entries gives a model with no connections.
        models.push_back(SimModelFromModes(k.deviceType, firstByType[k.deviceType]->deviceInfo,
                                           modes == modesByType.end() ? std::vector<const DeviceEntry*>{} : modes->second,
                                           at->second));
    }
    return models;
}

int SetUpSimulator(SimBackend& sim, const std::vector<SimModel>& models, const SimChoice& choice)
{
    int chosen = -1;
    for (const SimModel& m : models) {
        const int index = sim.AddKeyboard(m);
        // Every model is added, and chosen is the back-end index of the first model with the asked
        // device type.
        if (m.deviceType == choice.deviceType && chosen < 0) chosen = index;
    }
    if (chosen < 0) return -1;
    bool any = false;
    const std::vector<int> modes = choice.modes.empty() ? std::vector<int>{0} : choice.modes;
    // The call comes before ||, so Plug runs for every mode even after one has succeeded. The
    // result is -1 only when no mode could be plugged.
    for (int mode : modes) any = sim.Plug(chosen, mode) || any;
    return any ? chosen : -1;
}
