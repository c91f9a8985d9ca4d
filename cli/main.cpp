// varnetctl: the command-line tool. Inspects the installation data and, in
// later versions, the devices and the simulated keyboard.
#include <cstring>

#include "cli/commands.h"

namespace {

// One entry of the command table: the name typed after varnetctl, its handler, and a one-line help
// text used by Usage.
struct Command {
    const char* name;
    int (*run)(const CommandLine&);
    const char* help;
};

// The only list of commands. main dispatches by comparing argv[1] with each name, and Usage prints
// the same entries in this order.
const Command kCommands[] = {
    {"catalogue", RunCatalogueCommand, "print the device catalogue (config.xml)"},
    {"layout", RunLayoutCommand, "print and check layout files: [NAME|FILE ...]"},
    {"devices", RunDevicesCommand, "list HID interfaces and their classification [--simulate[=MODEL:MODES]]"},
    {"send", RunSendCommand, "send a device command: send COMMAND [NAME=VALUE ...] (send help)"},
    {"keys", RunKeysCommand, "list stored key bindings: [MODEL ...] [--profile N]"},
    {"macros", RunMacrosCommand, "list stored macros and the room left: MODEL [--send]"},
    {"store", RunStoreCommand, "read a model's store: [--model NAME] profiles|config"},
    {"sim", RunSimCommand, "drive a simulated keyboard: sim COMMAND ... | sim serve (sim help)"},
    {"capture", RunCaptureCommand, "music sources: capture audio [seconds=N] | capture screen [columns=N rows=N]"},
};

void Usage()
{
    // The usage text goes to standard error.
    CString text = u"usage: varnetctl <command> [--json] [--dir PROGRAM_FOLDER] [--simulate[=MODEL:MODES]]\n"
                   "                 [--sim-trace FILE] [--sim-socket PATH] [arguments]\n\ncommands:\n"_qs;
    for (const Command& c : kCommands)
        text += CString(u"  %1  %2\n"_qs).arg(QString::fromLatin1(c.name).leftJustified(10), QString::fromLatin1(c.help));
    PrintError(text);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
        Usage();
        // A bare varnetctl is an error (exit 2), while an explicit --help or help exits 0.
        return argc < 2 ? 2 : 0;
    }
    // The command name must be the first argument. Options placed before it, as in "varnetctl
    // --json catalogue", are reported as an unknown command.
    for (const Command& c : kCommands) {
        if (std::strcmp(argv[1], c.name) != 0) continue;
        // Parsing starts after the command name, and an argument error exits 2 before the handler
        // runs.
        const CommandLine line = ParseCommandLine(argc, argv, 2);
        if (!line.error.isEmpty()) {
            PrintError(u"varnetctl: "_qs + line.error + u"\n"_qs);
            return 2;
        }
        return c.run(line);
    }
    PrintError(u"varnetctl: unknown command "_qs + QString::fromLocal8Bit(argv[1]) + u"\n"_qs);
    Usage();
    return 2;
}
