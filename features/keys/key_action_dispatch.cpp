/*
 * Resolves the byte the keyboard reported into the key profile's stored action and carries it out
 * through the runner. A program path is run, a web address is opened, a text is typed, and a
 * profile number is handed to the page's profile switch. Every branch works on the description and
 * parameter of the identifier that the lookup resolved.
 */
#include "features/keys/key_action_dispatch.h"

#include <cstdio>

#include "features/keys/key_action_lookup.h"
#include "features/keys/key_binding_types.h"
#include "features/keys/key_page_logic.h"
#include "features/keys/web_address.h"
#include "platform/key_action_runner.h"
#include "store/data_store.h"

void DispatchKeyAction(DataStore& store, KeyPageLogic& page, KeyActionRunner& runner, int reportedByte)
{
    const KeyActionRecord action = FindReportedKeyAction(store, page.KeyProfile(), reportedByte);
    switch (action.type) {
    case KeyBindingType::kProgram:
        if (!action.param.isEmpty()) runner.RunProgram(action.param);
        break;
    case KeyBindingType::kWebAddress:
        if (const std::optional<CString> address = WebAddressToOpen(action.desc))
            runner.OpenWebAddress(*address);
        else
            std::fprintf(stderr, "varnet: key action %d: not a web address: %s\n", action.id,
                         qPrintable(action.desc));
        break;
    case KeyBindingType::kText:
        if (!action.desc.isEmpty()) runner.TypeText(action.desc);
        break;
    case KeyBindingType::kProfile: {
        bool ok = false;
        // The parameter holds the profile number as text with surrounding spaces allowed; text
        // that is not an integer leaves ok false, so no switch happens.
        const int profile = action.param.trimmed().toInt(&ok);
        if (ok) page.SwitchToProfile(profile);
        break;
    }
    default: break;
    }
}
