// varnetctl macros: the macros a keyboard model's store holds, in the order
// a key's macro position counts in (position, id, name, events, playback),
// and the room the keyboard's macro memory has left; --send sends them as
// the program's macro send does.

#include "cli/commands.h"
#include "cli/device_session.h"
#include "cli/model_store.h"
#include "device/catalogue.h"
#include "features/macros/macro_area.h"
#include "features/macros/macro_room.h"
#include "link/device_commands.h"
#include "platform/user_folders.h"
#include "store/data_store.h"

namespace {

// Formats one event as its kind, description, value in hex and delay. Types outside 0 to 5, and
// type 1, print "?" as their kind.
CString EventText(const MacroEventRecord& e)
{
    static const char* kinds[] = {"repeat", "?", "down", "up", "mouse-down", "mouse-up"};
    const char* kind = e.type >= 0 && e.type <= 5 ? kinds[e.type] : "?";
    return u"%1 %2 (0x%3) %4ms"_qs.arg(QString::fromLatin1(kind), e.desc, CString::number(e.value, 16))
        .arg(e.delay_time);
}

int List(DataStore& store)
{
    std::vector<MacroRecord> macros;
    store.ListMacros(macros);
    int events = 0;
    // The index i is the macro's position in ListMacros order and is printed first on each line.
    for (size_t i = 0; i < macros.size(); ++i) {
        const MacroRecord& m = macros[i];
        std::vector<MacroEventRecord> list;
        store.ListMacroEvents(m.macro_id, list);
        // Event counts are summed over all macros because MacroRoom takes the total together with
        // the macro count.
        events += int(list.size());
        Print(u"%1 id %2 \"%3\" play %4 delay-type %5 delay %6 events %7\n"_qs.arg(i)
                  .arg(m.macro_id)
                  .arg(m.name)
                  .arg(m.play_times)
                  .arg(m.delay_type)
                  .arg(m.delay_time)
                  .arg(list.size()));
        for (const MacroEventRecord& e : list) Print(u"    "_qs + EventText(e) + u"\n"_qs);
    }
    // The room line always compares against the cable limit kMacroUnitsCable, whatever link the
    // keyboard uses.
    Print(u"room %1 of %2 (macros %3 of %4)\n"_qs.arg(MacroRoom(int(macros.size()), events))
              .arg(kMacroUnitsCable)
              .arg(macros.size())
              .arg(kMaxMacros));
    return 0;
}

int Send(const CommandLine& line, const Catalogue& catalogue, const CString& model, DataStore& store)
{
    int type = 0;
    // The keyboard type comes from the catalogue entry whose deviceInfo is the model. A later
    // match overrides an earlier one, and 0 stays when none matches.
    for (const DeviceEntry& k : catalogue.keyboards)
        if (k.deviceInfo == model) type = k.deviceType;
    DeviceSession session;
    CString error;
    if (!session.Open(line, error)) {
        PrintError(u"varnetctl macros: "_qs + error + u"\n"_qs);
        return 1;
    }
    // Open, Refresh, SelectKeyboard and StartTrace run in this order, as in varnetctl send, before
    // anything is written.
    session.Refresh();
    if (!session.SelectKeyboard(type, error) || !session.StartTrace(error)) {
        PrintError(u"varnetctl macros: "_qs + error + u"\n"_qs);
        return 1;
    }
    const int mode = session.Manager().GetConnectMode();
    const CommandContext context{session.Manager(), mode, session.Layout(), session.Tables()};
    const std::vector<Macro> area = BuildMacroArea(store);
    // Connect mode 2 builds the receiver form of the block and every other mode builds the cable
    // form. The block only serves to report a refusal; WriteMacros is still called afterwards.
    const MacroBlock block = BuildMacroBlock(area, mode == 2 ? LinkForm::kReceiver : LinkForm::kCable);
    if (!block.accepted) PrintError(u"macros refused: "_qs + QString::fromStdString(block.refusal) + u"\n"_qs);
    const CommandOutcome outcome = WriteMacros(context, area);
    Print(u"send: %1\n"_qs.arg(QString::fromLatin1(OutcomeName(outcome))));
    // Only failed or refused outcomes give exit 1; skipped and the others count as success.
    return outcome == CommandOutcome::kFailed || outcome == CommandOutcome::kRefused ? 1 : 0;
}

}  // namespace

int RunMacrosCommand(const CommandLine& line)
{
    // Exactly one model is required; anything else prints usage and exits 2.
    if (line.words.size() != 1) {
        PrintError(u"usage: varnetctl macros MODEL [--send] [--simulate[=MODEL:MODES]] [--sim-trace FILE]\n"_qs);
        return 2;
    }
    const CString model = line.words[0];
    Catalogue catalogue;
    CString refusal;
    if (!ReadCatalogue(line.programFolder + u"/config.xml"_qs, line.programFolder, catalogue, &refusal)) {
        PrintError(u"varnetctl macros: "_qs + (refusal.isEmpty() ? u"cannot read the catalogue"_qs : refusal) + u"\n"_qs);
        return 1;
    }
    const CString dataFolder = DataFolder(catalogue.software.name);
    if (const std::optional<int> code = OpenModelStore(dataFolder, model, "macros")) return *code;
    DataStore& store = DataStore::Instance();
    int status = List(store);
    // Listing always comes first. With --send, the send's status is combined with it, so a failed
    // send yields 1.
    if (line.send) status = std::max(status, Send(line, catalogue, model, store));
    store.Close();
    return status;
}
