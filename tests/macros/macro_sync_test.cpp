// Key maps and macro area stay built from one macro list: after a delete,
// the send of either block also sends the other, so a key bound to a later
// macro still finds it on the simulated keyboard.
#include "macro_page_fakes.h"

#include "../link/link_test_support.h"
#include "features/keys/key_binding_types.h"
#include "features/keys/key_map_worker.h"
#include "features/macros/macro_sync.h"

namespace {

constexpr int kKeyA = 0x04;
constexpr int kSlotA = 46;  // key_index of A in the tests' layout

std::vector<uint8_t> Bytes(const std::vector<uint8_t>& b, size_t at, size_t n)
{
    if (b.size() < at + n) return {};
    return {b.begin() + long(at), b.begin() + long(at + n)};
}

class MacroSyncTest : public MacroPageTest {
protected:
    std::unique_ptr<linktest::ConnectedKeyboard> board = std::make_unique<linktest::ConnectedKeyboard>();
    linktest::ConnectedKeyboard& kb() { return *board; }
    MacroSentLists sent;
    KeyMapSend keys = [this](std::vector<int>& ids) { return SendKeyMaps(kb().Context(), Store(), 1, &ids); };

    void BindA(int macroId)
    {
        KeyBindingRecord b{0, 1, 0, kKeyA, 0, {}, KeyBindingType::kMacro, macroId, 0, 0, u"m"_qs};
        ASSERT_NE(Store().SaveKeyBinding(b), 0);
    }
    // The key's entry (06 position mode count) and the slot it points at.
    int PositionOfA() { return kb().Memory().keyMap[0].at(kSlotA * 4 + 1); }
    // The entry count of the body a slot points at; -1 for an empty slot.
    int EntriesAt(int position)
    {
        const std::vector<uint8_t> area = kb().Memory().macros;
        const std::vector<uint8_t> slot = Bytes(area, size_t(4 * position), 4);
        if (slot.empty() || slot == std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}) return -1;
        const std::vector<uint8_t> body = Bytes(area, size_t(slot[0] | slot[1] << 8), 2);
        return body.empty() ? -1 : body[0] | body[1] << 8;
    }
};

}  // namespace

TEST_F(MacroSyncTest, AfterADeleteTheMacroSendAlsoMovesTheKeysPositions)
{
    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        board = std::make_unique<linktest::ConnectedKeyboard>();  // a fresh keyboard each time
        kb().Connect(linktest::kK104, mode);
        sent.Forget();
        const int first = StoreMacro(u"one"_qs, 2);
        const int second = StoreMacro(u"two"_qs, 4);
        BindA(second);
        ASSERT_EQ(SendMacroSet(kb().Context(), Store(), sent, keys), CommandOutcome::kDone);
        ASSERT_EQ(PositionOfA(), 1);
        ASSERT_EQ(EntriesAt(1), 8);  // four events, each with its pause

        ASSERT_TRUE(Store().DeleteMacro(first));
        ASSERT_EQ(SendMacroSet(kb().Context(), Store(), sent, keys), CommandOutcome::kDone);
        // A now points at position 0, which holds the second macro's body.
        EXPECT_EQ(PositionOfA(), 0);
        EXPECT_EQ(EntriesAt(0), 8);
        EXPECT_EQ(sent.KeyMaps(), sent.MacroArea());
        // The keyboard plays the bound macro's own events.
        const std::optional<std::string> played = kb().rig.sim->PressKey(kb().kb, kKeyA, false);
        ASSERT_TRUE(played.has_value());
        EXPECT_EQ(*played, "press 0x04: play macro 0 mode 0 count 0\n  down 0x04 A\n  delay 10\n  up 0x04 A\n  delay 10"
                           "\n  down 0x04 A\n  delay 10\n  up 0x04 A\n  delay 10");
        Store().DeleteMacro(second);
        kb().ExpectNoFirmwareErrors();
    }
}

TEST_F(MacroSyncTest, AKeyMapSendAlsoSendsAnAreaBuiltFromAnotherList)
{
    kb().Connect(linktest::kK104, 0);
    const int first = StoreMacro(u"one"_qs, 2);
    const int second = StoreMacro(u"two"_qs, 4);
    BindA(second);
    ASSERT_EQ(SendMacroSet(kb().Context(), Store(), sent, keys), CommandOutcome::kDone);
    ASSERT_TRUE(Store().DeleteMacro(first));
    // The key page's send runs first this time.
    std::vector<int> ids;
    const CommandOutcome outcome = SendKeyMaps(kb().Context(), Store(), 1, &ids);
    EXPECT_EQ(AfterKeyMapSend(kb().Context(), Store(), sent, outcome, true, ids), CommandOutcome::kDone);
    EXPECT_EQ(PositionOfA(), 0);
    EXPECT_EQ(EntriesAt(0), 8);

    // Nothing changed: neither send repeats the other.
    kb().rig.Take();
    ASSERT_EQ(SendMacroSet(kb().Context(), Store(), sent, keys), CommandOutcome::kDone);
    const auto reports = kb().rig.Take();
    ids.clear();
    ASSERT_EQ(SendMacroSet(kb().Context(), Store(), sent, keys), CommandOutcome::kDone);
    EXPECT_EQ(kb().rig.Take().size(), reports.size());
    kb().ExpectNoFirmwareErrors();
}

TEST_F(MacroSyncTest, AOneKeySendAddsTheAreaButNotTheWholeKeyMaps)
{
    kb().Connect(linktest::kK104, 2);
    const int id = StoreMacro(u"one"_qs, 2);
    kb().rig.Take();
    EXPECT_EQ(AfterKeyMapSend(kb().Context(), Store(), sent, CommandOutcome::kDone, false, {id}),
              CommandOutcome::kDone);
    EXPECT_EQ(EntriesAt(0), 4);
    EXPECT_FALSE(sent.KeyMaps().has_value());  // the other keys: still unknown
    // The same list again: nothing more is sent.
    kb().rig.Take();
    EXPECT_EQ(AfterKeyMapSend(kb().Context(), Store(), sent, CommandOutcome::kDone, false, {id}),
              CommandOutcome::kDone);
    EXPECT_TRUE(kb().rig.Take().empty());
    kb().ExpectNoFirmwareErrors();
}

TEST_F(MacroSyncTest, ARefusedAreaIsReportedAndSendsNoKeys)
{
    kb().Connect(linktest::kK104, 0);
    StoreMacro(u"huge"_qs, 400);  // older data, beyond the keyboard's memory
    kb().rig.Take();
    EXPECT_EQ(SendMacroSet(kb().Context(), Store(), sent, keys), CommandOutcome::kRefused);
    EXPECT_TRUE(kb().rig.Take().empty());
    EXPECT_FALSE(sent.MacroArea().has_value());
}
