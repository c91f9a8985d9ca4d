// Task 12 against the simulated keyboard: the stored settings go out as the
// settings packet in cable and receiver form, nothing over Bluetooth.
#include "settings_fakes.h"

#include "../link/link_test_support.h"
#include "features/settings/device_settings_store.h"

namespace {

class SettingsSendTest : public SettingsTest {
protected:
    linktest::ConnectedKeyboard kb;

    void SetUp() override
    {
        SettingsTest::SetUp();
        Set("disable_alttab", "1");
        Set("disable_altf4", "0");
        Set("disable_win", "1");
        Set("fn_switch", "1");
        Set("sleep_time", "2");
        Set("key_respondtime", "");  // sent as 0
    }
    void TearDown() override
    {
        kb.ExpectNoFirmwareErrors();
        SettingsTest::TearDown();
    }
};

}  // namespace

TEST_F(SettingsSendTest, CablePacket)
{
    kb.Connect(linktest::kK104, 0);
    EXPECT_EQ(SendDeviceSettings(kb.Context(), Store()), CommandOutcome::kDone);
    const auto lines = kb.rig.Take("cmd");
    ASSERT_EQ(lines.size(), 7u);
    // ConfigBegin, its answer, the announce of block 0x17, its answer, then the data packet.
    std::vector<uint8_t> expected = linktest::Pad(linktest::Bytes("00 01 01 00 01 01 02 00 00"));
    expected[62] = 0xAA;
    expected[63] = 0x55;
    EXPECT_EQ(linktest::PayloadOf(lines[4]), expected);
    EXPECT_EQ(lines[4].op, "set-feature");
    const SimSettings s = kb.Memory().settings;
    EXPECT_EQ(s.sleepTime, 2);
    EXPECT_EQ(s.fnSwitch, 1);
    EXPECT_EQ(s.keyRespondTime, 0);
}

TEST_F(SettingsSendTest, ReceiverRequest)
{
    kb.Connect(linktest::kK104, 2);
    EXPECT_EQ(SendDeviceSettings(kb.Context(), Store()), CommandOutcome::kDone);
    const auto lines = kb.rig.Take("rcv");
    ASSERT_FALSE(lines.empty());
    // Report bytes 4.. hold the packet's first 14 bytes, then AA 55 at 18 and 19.
    const std::vector<uint8_t> head(lines[0].bytes.begin(), lines[0].bytes.begin() + 20);
    EXPECT_EQ(head, linktest::Bytes("00 07 10 00 00 01 01 00 01 01 02 00 00 00 00 00 00 00 AA 55"));
    EXPECT_EQ(kb.Memory().settings.disableWin, 1);
}

TEST_F(SettingsSendTest, NothingOverBluetooth)
{
    kb.Connect(linktest::kK104, 1);
    EXPECT_EQ(SendDeviceSettings(kb.Context(), Store()), CommandOutcome::kSkipped);
    EXPECT_TRUE(kb.rig.Take().empty());
}
