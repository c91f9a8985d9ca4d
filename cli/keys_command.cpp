// varnetctl keys: the key bindings a keyboard model's store holds, one line
// each: profile, layer, key, type, description and the key map entry the
// program sends for it.
#include "cli/commands.h"
#include "cli/model_store.h"
#include "device/catalogue.h"
#include "device/key_codes.h"
#include "features/keys/key_binding_encode.h"
#include "platform/user_folders.h"
#include "store/data_store.h"

namespace {

// Formats a key map entry as lowercase two-digit hex bytes joined by spaces, so bytes 0x0A and
// 0xFF give "0a ff". An empty optional prints a default-constructed KeyEntryBytes.
CString EntryText(const std::optional<KeyEntryBytes>& entry)
{
    const KeyEntryBytes bytes = entry.value_or(KeyEntryBytes{});
    CString out;
    for (uint8_t b : bytes) out += CString::number(b, 16).rightJustified(2, u'0') + u' ';
    return out.trimmed();
}

int ListModel(const CString& dataFolder, const CString& model, int onlyProfile)
{
    // Returns early with 0 when the model has no store file and with 1 when the store cannot be
    // opened. Otherwise the shared DataStore instance is open for this model and must be closed
    // below.
    if (const std::optional<int> code = OpenModelStore(dataFolder, model, "keys")) return *code;
    DataStore& store = DataStore::Instance();
    std::vector<ProfileRecord> profiles;
    store.ListProfiles(profiles);
    // The store's macro ids, in order, are handed to EncodeKeyBinding for every binding listed
    // below.
    const std::vector<int> macroIds = MacroIdsInOrder(store);
    Print(u"%1:\n"_qs.arg(model));
    for (const ProfileRecord& p : profiles) {
        if (onlyProfile > 0 && p.profile != onlyProfile) continue;
        Print(u"profile %1 %2\n"_qs.arg(p.profile).arg(p.name));
        std::vector<KeyBindingRecord> bindings;
        store.ListProfileBindings(p.profile, bindings);
        for (const KeyBindingRecord& b : bindings) {
            // Keys without a usage name show their raw code instead, for example "0xe8".
            const CString key = UsageName(b.key_code).isEmpty() ? u"0x"_qs + CString::number(b.key_code, 16)
                                                                 : UsageName(b.key_code);
            Print(u"  layer %1 key %2 (0x%3) type %4 \"%5\" entry %6\n"_qs.arg(b.fn_layer)
                      .arg(key)
                      .arg(CString::number(b.key_code, 16).rightJustified(2, u'0'))
                      .arg(b.macro_type)
                      .arg(b.macro_desc)
                      .arg(EntryText(EncodeKeyBinding(b, macroIds))));
        }
    }
    store.Close();
    return 0;
}

}  // namespace

int RunKeysCommand(const CommandLine& line)
{
    const QStringList& words = line.words;
    const int profile = line.profile;
    Catalogue catalogue;
    CString refusal;
    if (!ReadCatalogue(line.programFolder + u"/config.xml"_qs, line.programFolder, catalogue, &refusal)) {
        PrintError(u"varnetctl keys: "_qs + (refusal.isEmpty() ? u"cannot read the catalogue"_qs : refusal) + u"\n"_qs);
        return 1;
    }
    const CString dataFolder = DataFolder(catalogue.software.name);
    QStringList models = words;
    // With no models named, every catalogue keyboard's deviceInfo is listed. A missing store
    // prints a note and still counts as success.
    if (models.isEmpty())
        for (const DeviceEntry& k : catalogue.keyboards) models << k.deviceInfo;
    int status = 0;
    // The worst status wins, so one store that cannot be opened makes the command exit 1 while the
    // other models are still listed.
    for (const CString& model : models) status = std::max(status, ListModel(dataFolder, model, profile));
    return status;
}
