// Light positions the firmware model is given that lie outside its 576-byte
// LED block, however large: they are left out of every read-back (user light,
// preset effects, the colour read a host asks for, live frames) instead of
// being scaled into an index that wraps round.
#include <gtest/gtest.h>

#include <climits>

#include "tests/link/link_test_support.h"

using namespace linktest;

namespace {

constexpr int kWrapping[] = {536870912, 1073741824, INT_MAX, 144, -1};

SimModel ModelWithPositions(std::vector<int> extra)
{
    SimModel model = SimModelFromCatalogue(ShippedCatalogue(), kK104, ShippedLayout(kK104));
    model.lightPositions = {1, 143};
    model.lightPositions.insert(model.lightPositions.end(), extra.begin(), extra.end());
    model.lightPlaces.clear();
    for (int p : model.lightPositions) model.lightPlaces.push_back(SimLightPlace{p, 0.5f, 0.5f});
    return model;
}

}  // namespace

TEST(SimLightBounds, PositionsBeyondTheBlockAreLeftOutOfEveryReadBack)
{
    const SimModel model = ModelWithPositions({std::begin(kWrapping), std::end(kWrapping)});
    for (const int mode : {0x80, 1}) {
        SCOPED_TRACE(mode);
        SimFirmware fw(model);
        std::fill(fw.Memory().colours.begin(), fw.Memory().colours.end(), uint8_t(0x77));
        fw.Memory().light.mode = mode;
        const std::vector<uint8_t> led = fw.LedColours();
        ASSERT_EQ(led.size(), 576u);
        // The positions inside the block are lit, nothing else is written.
        EXPECT_EQ(led[4], 1);
        EXPECT_EQ(led[4 * 143], 143);
        for (size_t i = 0; i < led.size(); ++i)
            if (i / 4 != 1 && i / 4 != 143) EXPECT_EQ(led[i], 0) << "byte " << i;

        // The host's colour read takes the same picture.
        fw.OnFeatureReport(0, Pad(Bytes("04 F5 00 00 00 00 00 00 09")).data());
        EXPECT_EQ(fw.ErrorCount(), 0);
    }

    // A live frame naming a position past the block is ignored as well.
    SimFirmware fw(model);
    fw.Memory().liveActive = true;
    fw.Memory().liveFrame = Pad(Bytes("90 11 22 33 01 44 55 66"), 512);
    const std::vector<uint8_t> led = fw.LedColours();
    EXPECT_EQ(led[4 * 1 + 1], 0x44);
    EXPECT_EQ(std::count(led.begin(), led.end(), uint8_t(0x11)), 0);
}
