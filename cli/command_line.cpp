/*
 * Turns the words after a varnetctl command name into a CommandLine, and writes UTF-8 text to
 * standard output or standard error without adding newlines.
 */
#include "cli/command_line.h"

#include <cstdio>

#include "platform/program_folder.h"

CommandLine ParseCommandLine(int argc, char** argv, int first)
{
    CommandLine line;
    // Options may come in any order, and a repeated option overwrites the earlier value. The first
    // bad argument sets error and returns at once, so callers must check error before using the
    // rest.
    for (int i = first; i < argc; ++i) {
        const CString arg = CString::fromLocal8Bit(argv[i]);
        if (arg == u"--json") {
            line.json = true;
        } else if (arg == u"--dir") {
            if (i + 1 >= argc) {
                line.error = u"--dir needs a folder"_qs;
                return line;
            }
            // The next argument is taken as the folder even when it starts with "--".
            line.programFolder = CString::fromLocal8Bit(argv[++i]);
        } else if (arg == u"--simulate" || arg.startsWith(u"--simulate="_qs)) {
            line.simulate = true;
            const int equals = arg.indexOf(u'=');
            // A bare --simulate and --simulate= both leave the choice empty, which means the
            // defaults.
            line.simulateChoice = equals < 0 ? CString() : arg.mid(equals + 1);
        } else if (arg == u"--sim-trace" || arg == u"--sim-socket") {
            if (i + 1 >= argc) {
                line.error = arg + u" needs a file"_qs;
                return line;
            }
            (arg == u"--sim-trace" ? line.simTrace : line.simSocket) = CString::fromLocal8Bit(argv[++i]);
            if (arg == u"--sim-trace") line.simulate = true;
        } else if (arg == u"--profile") {
            bool ok = false;
            // A missing, non-numeric, zero or negative number all fail; ok stays false when there
            // is no next argument.
            line.profile = i + 1 < argc ? CString::fromLocal8Bit(argv[++i]).toInt(&ok) : 0;
            if (!ok || line.profile <= 0) {
                line.error = u"--profile needs a profile number"_qs;
                return line;
            }
        } else if (arg == u"--send") {
            line.send = true;
        } else if (arg == u"--model") {
            if (i + 1 >= argc) {
                line.error = u"--model needs a model name"_qs;
                return line;
            }
            line.model = CString::fromLocal8Bit(argv[++i]);
        } else if (arg.startsWith(u"--")) {
            line.error = u"unknown option "_qs + arg;
            return line;
        } else {
            // Anything not starting with "--", including "-x", becomes a plain word.
            line.words << arg;
        }
    }
    if (line.programFolder.isEmpty()) line.programFolder = ProgramFolder();
    return line;
}

void Print(const CString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void PrintError(const CString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}
