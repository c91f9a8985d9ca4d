// libFuzzer target for the key bindings: stored bindings and key actions of
// any type and value (as an import or a damaged store could leave them) are
// encoded for the keyboard and run as reported key actions; arbitrary key
// codes go through the capture table, arbitrary texts through the web
// address rule and the desktop entry command splitter. Checks that only
// http(s) addresses with a host reach the desktop, that a switch lands on
// an existing profile, and that entries of unknown types are none.
#include <QTemporaryDir>
#include <QUrl>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "features/keys/key_action_dispatch.h"
#include "features/keys/key_binding_encode.h"
#include "features/keys/key_page_logic.h"
#include "features/keys/web_address.h"
#include "platform/desktop_entry.h"
#include "platform/key_action_runner.h"
#include "platform/low_level_key.h"
#include "store/data_store.h"

namespace {

// Prints the failing source line on stderr and aborts, so libFuzzer records the input as a crash;
// Check passes its own __LINE__.
void Fail(int line)
{
    std::fprintf(stderr, "keys_action_fuzz: check failed at line %d\n", line);
    std::abort();
}
// Written as a conditional expression, so Check is a void expression that can stand anywhere,
// including an unbraced if body.
#define Check(ok) ((ok) ? void() : Fail(__LINE__))

// Reads the fuzz data as a stream of small values. Once the data runs out every read yields 0, so
// a short input still completes the operation it began.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    int Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // A signed byte scaled by 300 plus an unsigned byte, so values run from -38400 to 38355; a
    // signed byte of -1 and a byte of 16 give -284.
    int Int() { return int(int8_t(Byte())) * 300 + Byte(); }
    bool More() const { return m_at < m_size; }
    CString Text()
    {
        // Up to 23 raw bytes. QString::fromUtf8 replaces invalid sequences, so any byte run gives
        // some string.
        const int n = Byte() % 24;
        QByteArray bytes;
        for (int i = 0; i < n; ++i) bytes += char(Byte());
        return QString::fromUtf8(bytes);
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// A page view that ignores every call, reports no selected profile or chooser item, and declines
// the custom key dialog, so only the page logic and the store are exercised.
class NullView : public KeyPageView {
public:
    void ClearProfiles() override {}
    void AddProfile(const CString&, int) override {}
    void SelectProfile(int) override {}
    std::optional<int> SelectedProfile() const override { return std::nullopt; }
    void CheckChooserItem(int, int, int) override {}
    std::optional<ChooserItem> CurrentChooserItem() const override { return std::nullopt; }
    void ClearKeyMarks() override {}
    void MarkKey(int, bool) override {}
    void SetKeyTip(int, const CString&, const CString&) override {}
    void ClearKeyTip(int) override {}
    void SetLockedKeys(const std::vector<int>&) override {}
    void EnablePicture(bool) override {}
    void RepaintPicture() override {}
    void ShowLayer(int) override {}
    void CheckFnSwitch(int) override {}
    void RemoveProfile(int) override {}
    void SetProfileText(int, const CString&) override {}
    void ShowMessage(int, int) override {}
    void ShowKeyMenu() override {}
    bool RunCustomKeyDialog(int, int, int) override { return false; }
    void ShowWaitDialog() override {}
};

class NullTasks : public KeyTaskSink {
public:
    void QueueTask(int) override {}
};

// Stands in for the desktop: each action the dispatcher hands over is checked instead of
// performed, and an empty program path or text fails.
class CheckingRunner : public KeyActionRunner {
public:
    void RunProgram(const CString& path) override { Check(!path.isEmpty()); }
    void OpenWebAddress(const CString& address) override
    {
        // Strict parsing makes a malformed address invalid rather than repaired, so only a
        // well-formed http or https address with a host passes.
        const QUrl url(address, QUrl::StrictMode);
        Check(url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty());
    }
    void TypeText(const CString& text) override { Check(!text.isEmpty()); }
};

// The folder is static, so one store lives for the whole run and bindings and actions pile up
// across inputs.
DataStore& FuzzStore()
{
    static QTemporaryDir dir;
    // Opening the open store again keeps its connection.
    DataStore::Instance().OpenForDevice(dir.path(), u"vn104"_qs);
    return DataStore::Instance();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in(data, size);
    DataStore& store = FuzzStore();
    NullView view;
    NullTasks tasks;
    CheckingRunner runner;
    KeyPageLogic page(store, view, tasks, {});
    // Loads the profiles before any switch, so SwitchToProfile works from what the store holds.
    page.LoadProfileList();
    // Read once per input, so actions inserted by later steps are not among the identifiers the
    // encoder is given.
    std::vector<int> macroIds = MacroIdsInOrder(store);
    while (in.More()) {
        // Each step starts with one byte choosing one of seven operations, and the loop ends when
        // the data is used up.
        switch (in.Byte() % 7) {
        case 0: {
            KeyBindingRecord b;
            // Profiles 0–3, layers 0–2 and types 0–15 go past the values the page writes, as an
            // import could.
            b.profile = in.Byte() % 4;
            b.fn_layer = in.Byte() % 3;
            b.key_code = in.Byte();
            b.macro_type = in.Byte() % 16;
            b.macro_value = in.Int();
            b.macro_value2 = in.Int();
            b.macro_value3 = in.Int();
            b.macro_desc = in.Text();
            store.SaveKeyBinding(b);
            const std::optional<KeyEntryBytes> entry = EncodeKeyBinding(b, macroIds);
            // Types 0, 4, 14 and 15 must encode to no entry; other types are not checked here.
            if (b.macro_type == 0 || b.macro_type == 4 || b.macro_type > 13) Check(!entry);
            break;
        }
        // An arbitrary name and content with a type from 0 to 13.
        case 1: store.InsertKeyAction(in.Text(), in.Text(), in.Byte() % 14); break;
        case 2: DispatchKeyAction(store, page, runner, in.Byte()); break;
        case 3: {
            const int code = in.Int();
            const bool numLock = in.Byte() & 1;
            // Codes reach well beyond the table. Whenever a key is found, its virtual key must lie
            // in 1–255.
            if (const auto key = LowLevelKeyOf(code, numLock)) Check(key->virtualKey > 0 && key->virtualKey < 256);
            // Built only for the sanitizers to watch; its result is not checked.
            MakeLowLevelKeyEvent(code, in.Byte() & 1, in.Byte() & 1, numLock);
            break;
        }
        case 4: {
            // Any address the rule accepts must also pass the runner's strict check.
            if (const auto address = WebAddressToOpen(in.Text())) runner.OpenWebAddress(*address);
            break;
        }
        case 5: {
            // A split that succeeds must give at least one argument.
            if (const auto args = SplitExecLine(in.Text())) Check(!args->isEmpty());
            break;
        }
        case 6: {
            // Profile 4 is one past those the bindings use, so failing switches are exercised too;
            // a switch that succeeds must find a stored name.
            const int profile = in.Byte() % 5;
            if (page.SwitchToProfile(profile)) {
                CString name;
                Check(store.GetProfileName(profile, name));
            }
            break;
        }
        }
    }
    return 0;
}
