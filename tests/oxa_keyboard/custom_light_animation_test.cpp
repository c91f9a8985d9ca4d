// The per-key lighting animation, headless: a few steps of each effect
// against values worked out by hand from the constant tables, the step
// divider, the pseudo-random colour, and key lists and maps larger than the
// tables.
#include <gtest/gtest.h>

#include <memory>

#include "oxa/keyboard/custom_light_animation.h"

using namespace OXA;
namespace M = CustomLightModes;

namespace {

// COLORREF from red, green, blue.
constexpr uint32_t Ref(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

class Animation : public ::testing::Test {
protected:
    std::vector<std::unique_ptr<KEYITEM_INFO>> owned;
    CustomLightAnimation::Keys keys;
    CustomLightAnimation animation;
    uint8_t map[256] = {};

    KEYITEM_INFO* Add(uint32_t code, int mode, int colourType = 1, uint32_t colour = 0x123456)
    {
        auto key = std::make_unique<KEYITEM_INFO>();
        key->index = int(keys.size());
        key->keyValue = code;
        key->lightMode = mode;
        key->colourType = colourType;
        key->colour = colour;
        keys.push_back(key.get());
        owned.push_back(std::move(key));
        animation.KeysChanged(keys);
        return keys.back();
    }
    void Place(uint32_t code, int column, int row) { map[column * 8 + row] = uint8_t(code); }
    void Reset(int columns = 23) { animation.SetKeyMap(map, 6, columns, keys); }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i) animation.Step(keys);
    }
};

TEST(AnimationTables, WheelAndCurvesAsTabled)
{
    using namespace CustomLightTables;
    EXPECT_EQ(Wheel(0), 255);
    EXPECT_EQ(Wheel(33), 240);
    EXPECT_EQ(Wheel(63), 0);
    EXPECT_EQ(Wheel(129), 1);
    EXPECT_EQ(Wheel(159), 255);
    EXPECT_EQ(DimWheel(33), 60);
    EXPECT_EQ(DimWheel(159), 63);
    EXPECT_EQ(WheelColour(64 + 192), WheelColour(64));
    EXPECT_EQ(WheelColour(-1), WheelColour(191));
    EXPECT_EQ(kBreath[63], 255);
    EXPECT_EQ(kBreath[64], 255);
    EXPECT_EQ(kBreath[127], 0);
    EXPECT_EQ(kLevel[0], 24);
    EXPECT_EQ(kLevel[47], 255);
    EXPECT_EQ(kLevel[95], 24);
    EXPECT_EQ(kNamed[0], Ref(0xFF, 0, 0));
    EXPECT_EQ(kNamed[105], Ref(0xDD, 0xA0, 0xDD));
}

TEST_F(Animation, RandomColourIsTheConstantDrawPlusTheCounter)
{
    const struct {
        int before;
        int after;
        uint32_t colour;
    } cases[] = {
        {77, 78, Ref(0xFF, 0, 0)},        // (796 + 78) & 0x7F = 106, reduced to 0
        {99, 100, Ref(0xFF, 0, 0)},       // (796 + 100) & 0x7F = 0
        {100, 1, Ref(0xFF, 0xFA, 0xFA)},  // past 100: 1, index 29
        {0, 1, Ref(0xFF, 0xFA, 0xFA)},
        {1, 2, Ref(0xFF, 0, 0)},          // index 30
    };
    for (const auto& c : cases) {
        animation.SetRandomCounter(c.before);
        EXPECT_EQ(animation.NextRandomColour(), c.colour) << c.before;
        EXPECT_EQ(animation.RandomCounter(), c.after);
    }
}

TEST_F(Animation, StepDividerFollowsTheSpeed)
{
    const struct {
        int speed;
        int ticksPerStep;
    } cases[] = {{15, 1}, {14, 1}, {13, 2}, {1, 14}, {0, 15}, {16, 15}, {-3, 15}};
    Add(0x04, M::kFlower);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        animation.SetSpeed(c.speed);
        int steps = 0, ticks = 0;
        // Counted from the first step on, so the counter left by the last
        // case does not matter.
        while (!animation.Tick(keys)) ++ticks;
        for (ticks = 0; steps < 3; ++ticks) steps += animation.Tick(keys) ? 1 : 0;
        EXPECT_EQ(ticks, 3 * c.ticksPerStep);
    }
    EXPECT_FALSE(animation.SetSpeed(-3));  // the stored speed: nothing changes
}

TEST_F(Animation, StarCountsDownAndColourfulKeysChangeColourWhenItRunsOut)
{
    for (int p = 0; p < 11; ++p) Add(0x04 + uint32_t(p), M::kConst);
    KEYITEM_INFO* colourful = Add(0x30, M::kStar, 1, 0x111111);  // position 11: phase 10
    KEYITEM_INFO* plain = keys[0];
    plain->lightMode = M::kStar;
    plain->colourType = 0;  // position 0: phase 120
    Reset(0);  // no columns: no rain drop draws a colour
    for (int s = 1; s <= 10; ++s) {
        animation.Step(keys);
        EXPECT_EQ(colourful->level, 11 - s);
        EXPECT_EQ(colourful->colour, 0x111111u);
    }
    animation.Step(keys);
    EXPECT_EQ(colourful->level, 0);
    EXPECT_EQ(colourful->colour, Ref(0xFF, 0xFA, 0xFA));  // the first draw: counter 1
    animation.Step(keys);
    EXPECT_EQ(colourful->level, 255);
    EXPECT_EQ(plain->level, 120 - 12 + 1);
    EXPECT_EQ(plain->colour, 0x123456u);  // single colour: only the level moves
}

TEST_F(Animation, RainDropsFallDownTheirColumn)
{
    KEYITEM_INFO* row1 = Add(0x1E, M::kRain);   // column 0, row 1: the drop's next row
    KEYITEM_INFO* row0 = Add(0x14, M::kRain);   // column 0, row 0
    KEYITEM_INFO* col4 = Add(0x22, M::kRain);   // column 4, row 0: its mask 0x40 wraps to row 0
    KEYITEM_INFO* plain = Add(0x1F, M::kRain, 0);  // column 1, row 3, single colour
    Place(0x1E, 0, 1);
    Place(0x14, 0, 0);
    Place(0x22, 4, 0);
    Place(0x1F, 1, 3);
    Reset(5);
    animation.Step(keys);
    // Draws in column order, one per set bit: columns 0..4 -> counters 1..5.
    EXPECT_EQ(row1->colour, Ref(0xFF, 0xFA, 0xFA));  // counter 1, index 29
    EXPECT_EQ(row0->colour, 0x123456u);
    EXPECT_EQ(col4->colour, Ref(0xFF, 0x7F, 0x50));  // counter 5, index 33
    EXPECT_EQ(plain->colour, 0x123456u);
    EXPECT_EQ(animation.RandomCounter(), 5);
}

TEST_F(Animation, FlowerAndSpectrumWalkTheWheels)
{
    KEYITEM_INFO* flower = Add(0x04, M::kFlower, 0);  // whatever its colour type
    KEYITEM_INFO* spectrum = Add(0x05, M::kSpectrum, 0);
    Reset();
    animation.Step(keys);
    EXPECT_EQ(flower->colour, Ref(255, 0, 1));  // C(1)
    EXPECT_EQ(spectrum->colour, Ref(63, 0, 1)); // C2(1)
    animation.Step(keys);
    EXPECT_EQ(flower->colour, Ref(255, 0, 2));
    EXPECT_EQ(spectrum->colour, Ref(63, 0, 2));
    EXPECT_EQ(flower->level, 255);
    // Neither is reset by a new key map.
    Reset();
    animation.Step(keys);
    EXPECT_EQ(flower->colour, Ref(255, 0, 4));  // C(3): W(131) = 4
    EXPECT_EQ(spectrum->colour, Ref(63, 0, 3));
}

TEST_F(Animation, BreathSharesOneLevelAndColoursByColumn)
{
    KEYITEM_INFO* key = Add(0x29, M::kBreath);
    KEYITEM_INFO* plain = Add(0x1E, M::kBreath, 0);
    Place(0x29, 0, 0);
    Place(0x1E, 11, 1);
    Reset();
    EXPECT_EQ(key->colour, Ref(0x00, 0x9E, 0x7E));  // set by the reset
    for (int level : {0, 1, 2, 3}) {
        animation.Step(keys);
        EXPECT_EQ(key->level, level);
        EXPECT_EQ(plain->level, level);
    }
    EXPECT_EQ(plain->colour, 0x123456u);
}

TEST_F(Animation, SpringVerticalRollAndRotateMoveLevelsAndHues)
{
    KEYITEM_INFO* spring = Add(0x18, M::kSpring);        // ring 0
    KEYITEM_INFO* ringless = Add(0x53, M::kSpring);      // in no ring
    KEYITEM_INFO* vertical = Add(0x29, M::kVertical);    // column 0, row 0
    KEYITEM_INFO* unmapped = Add(0x3A, M::kVertical);    // not in the key map
    KEYITEM_INFO* roll = Add(0x1E, M::kRoll);            // column 1, row 0
    KEYITEM_INFO* rotate = Add(0x35, M::kRotate);        // sector 1
    Place(0x29, 0, 0);
    Place(0x1E, 1, 0);
    Reset();
    EXPECT_EQ(spring->colour, CustomLightTables::WheelColour(64));
    EXPECT_EQ(rotate->colour, CustomLightTables::WheelColour(4 + 64));

    animation.Step(keys);
    EXPECT_EQ(spring->colour, Ref(0, 1, 255));  // C(65)
    EXPECT_EQ(spring->level, 26);               // L[1]
    EXPECT_EQ(ringless->level, 0);
    EXPECT_EQ(vertical->colour, Ref(0, 0, 255));  // C(63)
    EXPECT_EQ(vertical->level, 24);               // L[95]
    EXPECT_EQ(unmapped->level, 0);
    EXPECT_EQ(roll->colour, Ref(0, 22, 255));     // C(72)
    EXPECT_EQ(roll->level, 32);                   // L[3]
    EXPECT_EQ(rotate->colour, Ref(0, 10, 255));   // C(69): W(133) = 10
    EXPECT_EQ(rotate->level, 38);                 // L[5]

    animation.Step(keys);
    EXPECT_EQ(spring->level, 29);                 // L[2]
    EXPECT_EQ(vertical->colour, Ref(1, 0, 255));  // C(62)
    EXPECT_EQ(vertical->level, 26);               // L[94]
    EXPECT_EQ(roll->level, 29);                   // L[2]
    EXPECT_EQ(rotate->level, 41);                 // L[6]
}

// The tabled level phase of column 22 is 99, past the 96-value curve: it is
// taken round it (99 -> 3), and the step goes on from there.
TEST_F(Animation, RollPhasesPastTheLevelCurveWrapRoundIt)
{
    KEYITEM_INFO* last = Add(0x52, M::kRoll, 0);
    Place(0x52, 22, 0);
    Reset();
    animation.Step(keys);
    EXPECT_EQ(last->level, 29);  // phase 3 - 1 = 2: L[2]
    Steps(3);
    EXPECT_EQ(last->level, 24);  // phase 95: L[95]
}

TEST_F(Animation, SingleColourKeysKeepTheirColourInGroupEffects)
{
    KEYITEM_INFO* spring = Add(0x18, M::kSpring, 0);
    Reset();
    Steps(3);
    EXPECT_EQ(spring->colour, 0x123456u);
    EXPECT_EQ(spring->level, 32);  // L[3]
}

TEST_F(Animation, KeyListsAndMapsBeyondTheTablesStayInBounds)
{
    // 200 keys (codes past 255 too) and 30 columns: star phases repeat the
    // table, columns from 23 on act as keys missing from the map.
    for (uint32_t i = 0; i < 200; ++i) Add(0x100 + i, M::kStar);
    keys[130]->keyValue = 0x04;
    animation.KeysChanged(keys);
    Add(0x21, M::kRoll);
    for (int c = 0; c < 30; ++c)
        for (int r = 0; r < 6; ++r) Place(uint32_t(c == 25 ? 0x21 : c < 25 ? 0x04 + c : 0x60 + c), c, r);
    Reset(30);
    EXPECT_EQ(animation.StarPhase(126), 120);  // repeats position 0
    EXPECT_EQ(animation.StarPhase(130), 200);
    for (int mode : {M::kRain, M::kFlower, M::kBreath, M::kSpectrum, M::kSpring, M::kVertical, M::kRotate, M::kRoll}) {
        for (KEYITEM_INFO* k : keys) k->lightMode = mode;
        Steps(3);
    }
    EXPECT_EQ(keys.back()->level, 0);  // column 25: no per-column state
    for (KEYITEM_INFO* k : keys) EXPECT_LE(k->level, 255);
}

TEST_F(Animation, LoadColorFulEffectPaintsTheRings)
{
    KEYITEM_INFO* ring0 = Add(0x18, M::kConst, 0);
    KEYITEM_INFO* ring8 = Add(0x29, M::kStar, 0);
    KEYITEM_INFO* none = Add(0x53, M::kNone, 0, 0x42);
    animation.LoadColorFulEffect(keys);
    for (KEYITEM_INFO* k : keys) {
        EXPECT_EQ(k->lightMode, M::kColourfulPattern);
        EXPECT_EQ(k->colourType, 1);
    }
    EXPECT_EQ(ring0->colour, CustomLightTables::WheelColour(64));
    EXPECT_EQ(ring8->colour, CustomLightTables::WheelColour(16 * 8 + 64));
    EXPECT_EQ(none->colour, 0x42u);
}

}  // namespace
