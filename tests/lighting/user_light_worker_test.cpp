// Task 11 against the simulated keyboard: the selected set goes out in the
// connection's form, read from the store when the task runs.
#include "features/lighting/user_light_worker.h"
#include "tests/lighting/user_light_fakes.h"
#include "tests/link/link_test_support.h"

using namespace linktest;

namespace {

// Joins the store, page logic and view of UserLightTest with a simulated keyboard connection, so
// task 11 can be run directly on the page's selected set.
class UserLightWorkerTest : public UserLightTest, protected ConnectedKeyboard {
protected:
    void TearDown() override
    {
        // Each test ends by checking that the simulated keyboard reported no firmware error,
        // including tests where the send failed.
        ExpectNoFirmwareErrors();
        UserLightTest::TearDown();
    }
    // A set with Esc (light position 1), A (46) and a code no layout has,
    // loaded and selected.
    void SelectSet(uint32_t escape, uint32_t a)
    {
        // The 0x1234 row has no light position, so it must not appear in the block that goes out.
        AddStoredSet(u"A"_qs, {{0x29, escape}, {0x04, a}, {0x1234, 0x00FFFFFF}});
        Load();
    }
    // Runs task 11 at once with the page's current selection; the store is read during this call.
    CommandOutcome Send() { return SendUserLight(Context(), Store(), logic.State()); }
    // The reports the host wrote on one interface (answers left out).
    std::vector<std::vector<uint8_t>> Written(const std::string& iface, const std::string& op)
    {
        std::vector<std::vector<uint8_t>> out;
        // rig.Take returns the trace of one interface; keeping only lines of the given op leaves
        // out the keyboard's answers.
        for (const SimTraceLine& l : rig.Take(iface))
            if (l.op == op) out.push_back(PayloadOf(l));
        return out;
    }
};

// The per-key colours as the keyboard takes them: 4 bytes per light position
// (position, red, green, blue), the trailer in the last two bytes.
std::vector<uint8_t> RgbBlock(const std::map<int, std::vector<uint8_t>>& positions)
{
    // 576 bytes hold 144 light positions of 4 bytes each. Position p starts at byte 4p, so A at 46
    // fills bytes 184 to 187.
    std::vector<uint8_t> b(576, 0);
    for (const auto& [p, rgb] : positions) {
        b[size_t(4 * p)] = uint8_t(p);
        std::copy(rgb.begin(), rgb.end(), b.begin() + 4 * p + 1);
    }
    b[574] = 0xAA;
    b[575] = 0x55;
    return b;
}

// Over the cable, the light mode block is written first with mode 0x80, then the colours follow.
// These are a header announcing 9 packets, the 576-byte block cut into 9 reports of 64, and two
// closing reports.
TEST_F(UserLightWorkerTest, CableSendsTheLightModeThenTheColours)
{
    Connect(kK104, 0);
    // Colours are 0x00BBGGRR, so Esc's 0x00563412 goes out as 12 34 56 and A's 0x000000FF as FF 00
    // 00.
    SelectSet(0x00563412, 0x000000FF);
    ASSERT_EQ(Send(), CommandOutcome::kDone);

    const std::vector<uint8_t> block = RgbBlock({{1, {0x12, 0x34, 0x56}}, {46, {0xFF, 0x00, 0x00}}});
    std::vector<std::vector<uint8_t>> expected = {
        Pad(Bytes("04 18")),
        Pad(Bytes("04 13 00 00 00 00 00 00 01")),
        Pad(Bytes("80 00 00 00 00 00 00 00 00 04 00 00 00 00 AA 55")),  // mode 0x80, default brightness 4
        Pad(Bytes("04 02")),
        Pad(Bytes("04 F0")),
        Pad(Bytes("04 18")),
        Pad(Bytes("04 23 00 00 00 00 00 00 09")),
    };
    for (size_t i = 0; i < 9; ++i) expected.emplace_back(block.begin() + long(64 * i), block.begin() + long(64 * (i + 1)));
    expected.push_back(Pad(Bytes("04 02")));
    expected.push_back(Pad(Bytes("04 F0")));
    EXPECT_EQ(Written("cmd", "set-feature"), expected);
    // The simulated keyboard's memory confirms it took both the mode and the block.
    EXPECT_EQ(Memory().light.mode, 0x80);
    EXPECT_EQ(Memory().colours, block);
}

// Through the receiver (mode 2), one request carries the mode block. The 576 bytes then follow in
// 21 chunks: 20 of 28 bytes and a last one of 16, since 20 x 28 + 16 = 576.
TEST_F(UserLightWorkerTest, ReceiverSendsTheRequestThenTwentyOneChunks)
{
    Connect(kK104, 2);
    SelectSet(0x00563412, 0x000000FF);
    ASSERT_EQ(Send(), CommandOutcome::kDone);
    const std::vector<std::vector<uint8_t>> reports = Written("rcv", "write");
    ASSERT_EQ(reports.size(), 22u);
    EXPECT_EQ(std::vector<uint8_t>(reports[0].begin(), reports[0].begin() + 19),
              Bytes("05 10 00 80 00 00 00 00 00 00 00 00 04 00 00 00 00 AA 55"));
    const std::vector<uint8_t> block = RgbBlock({{1, {0x12, 0x34, 0x56}}, {46, {0xFF, 0x00, 0x00}}});
    for (size_t k = 0; k < 21; ++k) {
        SCOPED_TRACE(k);
        const std::vector<uint8_t>& r = reports[k + 1];
        const size_t length = k == 20 ? 16 : 28;
        // Each chunk starts with 0x14, its length and its index k, followed by block bytes from
        // 28k on.
        EXPECT_EQ(std::vector<uint8_t>(r.begin(), r.begin() + 3), (std::vector<uint8_t>{0x14, uint8_t(length), uint8_t(k)}));
        EXPECT_EQ(std::vector<uint8_t>(r.begin() + 3, r.begin() + 3 + long(length)),
                  std::vector<uint8_t>(block.begin() + long(28 * k), block.begin() + long(28 * k + length)));
    }
    EXPECT_EQ(Memory().light.mode, 0x80);
    EXPECT_EQ(Memory().colours, block);
}

// A single-colour keyboard takes one level byte per position, and any non-black colour, even
// 0x000001, is sent as 0xFF.
TEST_F(UserLightWorkerTest, SingleColourKeyboardGetsFullLevelForAnyColour)
{
    Connect(kK87, 0);
    SelectSet(0x00000001, 0);
    ASSERT_EQ(Send(), CommandOutcome::kDone);
    std::vector<uint8_t> levels(192, 0);
    levels[1] = 0xFF;  // Esc: the faintest red is still on; A (46) is black
    levels[190] = 0xAA;
    levels[191] = 0x55;
    const std::vector<std::vector<uint8_t>> reports = Written("cmd", "set-feature");
    // Seven reports come before the levels: five for the mode block, then two more, the second
    // being the colour header announcing 3 packets. Then come 192 bytes in 3 reports of 64 and two
    // closing reports.
    ASSERT_EQ(reports.size(), 7u + 3 + 2);
    EXPECT_EQ(reports[6], Pad(Bytes("04 23 00 00 00 00 00 00 03")));
    std::vector<uint8_t> sent;
    for (size_t i = 7; i < 10; ++i) sent.insert(sent.end(), reports[i].begin(), reports[i].end());
    EXPECT_EQ(sent, levels);
    EXPECT_EQ(Memory().colours, levels);
}

// In mode 1 the send is skipped with no traffic at all. Back on mode 0 with nothing selected, it
// is refused and again writes nothing.
TEST_F(UserLightWorkerTest, NothingOverBluetoothOrWithoutASelection)
{
    Connect(kK104, 1);
    SelectSet(0x0000FF, 0);
    EXPECT_EQ(Send(), CommandOutcome::kSkipped);
    EXPECT_TRUE(rig.Take().empty());

    rig.sim->SwitchMode(kb, 0);
    rig.Select(kK104);
    rig.Take();
    // Clearing the list selection and notifying the logic leaves the state with no set.
    view.selected = -1;
    logic.OnSetSelected();
    EXPECT_EQ(Send(), CommandOutcome::kRefused);
    EXPECT_TRUE(rig.Take().empty());
}

// The send reads the store when it runs, so the green stored after loading reaches Esc's entry at
// bytes 4 to 7 as 01 00 FF 00.
TEST_F(UserLightWorkerTest, SendReadsTheStoreWhenItRuns)
{
    Connect(kK104, 0);
    SelectSet(0x0000FF, 0);
    view.CheckKey(0x29, true);
    logic.OnSwatchClicked(0x00FF00);  // stored after the task was queued
    ASSERT_EQ(Send(), CommandOutcome::kDone);
    const std::vector<uint8_t> colours = Memory().colours;
    ASSERT_EQ(colours.size(), 576u);
    EXPECT_EQ(std::vector<uint8_t>(colours.begin() + 4, colours.begin() + 8), Bytes("01 00 FF 00"));
}

TEST_F(UserLightWorkerTest, UnpluggedKeyboardFailsQuietly)
{
    Connect(kK104, 0);
    SelectSet(0x0000FF, 0);
    // With the keyboard unplugged the send must not report kDone, and TearDown still requires no
    // firmware errors.
    rig.sim->Unplug(kb, 0);
    EXPECT_NE(Send(), CommandOutcome::kDone);
}

}  // namespace
