// The simulated keyboard's own reading of its macro area: slots that are
// empty, absent or hold events, and bodies that leave the area.
#include <gtest/gtest.h>

#include "sim/sim_macro_area.h"

namespace {

std::vector<uint8_t> Area()
{
    std::vector<uint8_t> a(3584, 0);
    auto put = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) a[at++] = b;
    };
    put(0, {0xFF, 0xFF, 0xFF, 0xFF});          // slot 0: a macro without events
    put(4, {0x90, 0x01, 0x00, 0x00});          // slot 1: body at 400
    put(400, {0x06, 0x00, 0, 0, 0, 0, 0, 0});  // six entries
    put(408, {0x00, 0x00, 0xE1, 0xB0,          // LeftShift down
              0xFA, 0x00, 0x00, 0x50,          // 250 ms
              0x00, 0x00, 0x04, 0x90,          // middle button down
              0x0A, 0x00, 0x00, 0x50,          // 10 ms
              0x00, 0x00, 0x02, 0x10,          // right button up
              0x00, 0x00, 0x04, 0x30});        // A up
    put(8, {0x00, 0x0E, 0x00, 0x00});          // slot 2: body at 3584, outside
    put(12, {0xF8, 0x0D, 0x00, 0x00});         // slot 3: body at 3576, 300 entries
    put(3576, {0x2C, 0x01});
    return a;
}

}  // namespace

TEST(SimMacroArea, SlotsAreDecodedByTheKeyboardsOwnReading)
{
    const std::vector<uint8_t> area = Area();
    std::vector<std::string> errors;
    EXPECT_EQ(DescribeMacroSlot(0, DecodeMacroSlot(area, 0, errors)), "slot 0 empty");
    EXPECT_EQ(DescribeMacroSlot(1, DecodeMacroSlot(area, 1, errors)),
              "slot 1: down 0xE1 LeftShift, delay 250, mouse-down middle, delay 10, mouse-up right, up 0x04 A");
    EXPECT_EQ(DescribeMacroSlot(4, DecodeMacroSlot(area, 4, errors)), "slot 4 absent");
    EXPECT_TRUE(errors.empty());
    // Never written: every slot absent.
    EXPECT_EQ(DecodeMacroSlot({}, 0, errors).kind, SimMacroSlot::Kind::kAbsent);
    EXPECT_EQ(DecodeMacroSlot(area, 100, errors).kind, SimMacroSlot::Kind::kAbsent);
    EXPECT_TRUE(errors.empty());
}

TEST(SimMacroArea, BodiesOutsideTheAreaAreErrorsNotCrashes)
{
    const std::vector<uint8_t> area = Area();
    std::vector<std::string> errors;
    EXPECT_EQ(DecodeMacroSlot(area, 2, errors).kind, SimMacroSlot::Kind::kAbsent);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("slot 2"), std::string::npos);
    // 300 entries announced, none of them inside after the header.
    const SimMacroSlot truncated = DecodeMacroSlot(area, 3, errors);
    EXPECT_EQ(truncated.kind, SimMacroSlot::Kind::kEvents);
    EXPECT_TRUE(truncated.events.empty());
    EXPECT_EQ(errors.size(), 2u);
    // Every slot of a random area decodes without a fault.
    std::vector<uint8_t> noise(3584);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 2654435761u >> 13);
    for (int slot = 0; slot < kSimMacroSlots; ++slot) DecodeMacroSlot(noise, slot, errors);
}
