// The key page's sends against the simulated keyboard: both layers with
// Fn-locked slots left zero, macro positions read when the send runs, and
// send-one-key carrying the key it was queued for.
#include "key_page_fakes.h"

#include "../link/link_test_support.h"
#include "features/keys/key_binding_types.h"
#include "features/keys/key_map_worker.h"

namespace {

constexpr int kSlotA = 46;    // key_index of A in the tests' layout
constexpr int kSlotOne = 18;  // key_index of 1, Fn-locked

std::vector<uint8_t> Slot(const std::vector<uint8_t>& map, int index)
{
    if (map.size() < size_t(index * 4 + 4)) return {};
    return {map.begin() + index * 4, map.begin() + index * 4 + 4};
}

class KeySendTest : public KeyPageTest {
protected:
    linktest::ConnectedKeyboard kb;

    void Bind(int layer, int key, int type, int v, int v2 = 0, int v3 = 0)
    {
        KeyBindingRecord b{0, 1, layer, key, 0, {}, type, v, v2, v3, u"d"_qs};
        ASSERT_NE(Store().SaveKeyBinding(b), 0);
    }
};

}  // namespace

TEST_F(KeySendTest, BothLayersLeaveFnLockedSlotsZero)
{
    kb.Connect(linktest::kK104, 0);
    Bind(0, kKeyA, KeyBindingType::kKey, 0x3F);
    Bind(1, kKeyOne, KeyBindingType::kKey, 0x3F);
    Bind(1, kKeyA, KeyBindingType::kDisabled, 1);
    EXPECT_EQ(SendKeyMaps(kb.Context(), Store(), 1), CommandOutcome::kDone);
    const SimMemory m = kb.Memory();
    EXPECT_EQ(Slot(m.keyMap[0], kSlotA), linktest::Bytes("02 00 3F 00"));
    EXPECT_EQ(Slot(m.keyMap[1], kSlotA), linktest::Bytes("05 03 00 00"));
    EXPECT_EQ(Slot(m.keyMap[1], kSlotOne), linktest::Bytes("00 00 00 00"));
    kb.ExpectNoFirmwareErrors();
}

TEST_F(KeySendTest, MacroPositionsAreReadWhenTheSendRuns)
{
    kb.Connect(linktest::kK104, 0);
    const int first = Store().InsertMacro(u"one"_qs);
    const int second = Store().InsertMacro(u"two"_qs);
    Bind(0, kKeyA, KeyBindingType::kMacro, second, 1, 3);
    ASSERT_TRUE(Store().DeleteMacro(first));
    EXPECT_EQ(SendKeyMaps(kb.Context(), Store(), 1), CommandOutcome::kDone);
    EXPECT_EQ(Slot(kb.Memory().keyMap[0], kSlotA), linktest::Bytes("06 00 01 03"));
    // A deleted bound macro takes its binding with it: the slot is zero.
    ASSERT_TRUE(Store().DeleteMacro(second));
    EXPECT_EQ(SendKeyMaps(kb.Context(), Store(), 1), CommandOutcome::kDone);
    EXPECT_EQ(Slot(kb.Memory().keyMap[0], kSlotA), linktest::Bytes("00 00 00 00"));
}

TEST_F(KeySendTest, SendOneKeySendsTheQueuedKeyNotTheSelection)
{
    kb.Connect(linktest::kK104, 2);
    logic.OnKeyClicked(kKeyA);
    view.Press(0x3F, "F6");
    logic.PickKeyFunction();
    logic.OnKeyClicked(0x29);  // another key is selected before the send runs
    kb.rig.Take();
    EXPECT_EQ(SendQueuedKeys(kb.Context(), Store(), logic), CommandOutcome::kDone);
    EXPECT_EQ(Slot(kb.Memory().keyMap[0], kSlotA), linktest::Bytes("02 00 3F 00"));
    EXPECT_TRUE(logic.PendingKeySends().empty());
    // Nothing queued: nothing sent.
    kb.rig.Take();
    EXPECT_EQ(SendQueuedKeys(kb.Context(), Store(), logic), CommandOutcome::kSkipped);
    EXPECT_TRUE(kb.rig.Take().empty());
    kb.ExpectNoFirmwareErrors();
}

TEST_F(KeySendTest, QueuedKeysStayWhenTheKeyboardIsGone)
{
    kb.Connect(linktest::kK104, 2);
    logic.OnKeyClicked(kKeyA);
    view.Press(0x3F, "F6");
    logic.PickKeyFunction();
    kb.rig.sim->Unplug(kb.kb, 2);
    EXPECT_EQ(SendQueuedKeys(kb.Context(), Store(), logic), CommandOutcome::kFailed);
    EXPECT_EQ(logic.PendingKeySends().size(), 1u);
    EXPECT_TRUE(Stored(1, 0, kKeyA));  // the store keeps it for the next send
}
