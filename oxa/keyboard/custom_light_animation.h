#pragma once
// The per-key lighting animation: on each step it recomputes the colour and
// level of every animated key record, effect by effect, in a fixed order.
// A plain class without drawing or input, so that the editor control, the
// live stream to the keyboard and the command-line tool share it.
//
// Not locked itself: every call is made with the key records' lock held
// (the editor's keys lock), which also guards the effect state here. A step
// allocates nothing.
#include <array>
#include <cstdint>
#include <vector>

#include "oxa/core/oxa_export.h"
#include "oxa/keyboard/custom_light_key.h"
#include "oxa/keyboard/custom_light_tables.h"

namespace OXA {

class OXA_API CustomLightAnimation {
public:
    using Keys = std::vector<KEYITEM_INFO*>;
    static constexpr int kDefaultSpeed = 15;

    CustomLightAnimation();

    // The key list changed (a key added or removed, or the list emptied):
    // the per-position state grows to the list's size (never shrinks, so a
    // step never allocates) and the code lookup follows the list.
    void KeysChanged(const Keys& keys);

    // Stores the key map (256 bytes: byte column * 8 + row = key code) and
    // the counts, then resets every effect's state.
    void SetKeyMap(const uint8_t* map, int rowCount, int columnCount, const Keys& keys);
    int RowCount() const { return m_rowCount; }
    int ColumnCount() const { return m_columnCount; }
    const std::array<uint8_t, 256>& KeyMap() const { return m_keyMap; }

    // False (nothing changed) when the speed is the stored one.
    bool SetSpeed(int speed);
    int Speed() const { return m_speed; }
    int StepDivider() const { return m_divider; }

    // One tick of the window: counts towards the step divider and steps
    // when it is reached. True when the effects stepped.
    bool Tick(const Keys& keys);
    // The ten effects once, in order.
    void Step(const Keys& keys);

    // The next colour of the pseudo-random draw (advances the counter).
    uint32_t NextRandomColour();
    int RandomCounter() const { return m_random; }
    void SetRandomCounter(int counter) { m_random = counter; }

    // The first key with this code, when its effect is `lightMode` and it is
    // colourful, takes the colour. Code 0: nothing.
    void SetKeyRGBValue(const Keys& keys, uint32_t code, uint32_t colour, int lightMode);

    // Every key: the static colourful pattern (mode 100, colourful), the keys
    // of the rings in their ring's wheel colour.
    void LoadColorFulEffect(const Keys& keys);

    // Effect state, for tests.
    int StarPhase(size_t position) const { return position < m_star.size() ? m_star[position] : -1; }
    int FlowerCounter(size_t position) const { return position < m_flower.size() ? m_flower[position] : -1; }

private:
    KEYITEM_INFO* ByCode(const Keys& keys, uint32_t code) const;
    int UsedColumns() const;

    void ResetEffects(const Keys& keys);
    void StepStar(const Keys& keys);
    void StepRain(const Keys& keys);
    void StepFlower(const Keys& keys);
    void StepBreath(const Keys& keys);
    void StepSpectrum(const Keys& keys);
    void StepSpring(const Keys& keys);
    void StepVertical(const Keys& keys);
    void StepRoll(const Keys& keys);
    void StepRotate(const Keys& keys);
    // Every key of the effect takes its code's level (0 for codes the
    // effect has no level for).
    static void ApplyLevels(const Keys& keys, int lightMode, const std::array<uint8_t, 256>& levels);

    std::array<uint8_t, 256> m_keyMap{};
    int m_rowCount = 0;
    int m_columnCount = 0;
    int m_speed = kDefaultSpeed;
    int m_divider = 0;
    int m_counter = 0;
    int m_random = 0;
    // Position in the key list of the first key of each code, -1 none.
    std::array<int16_t, 256> m_byCode{};

    std::vector<int> m_star;        // per list position
    std::vector<uint8_t> m_flower;  // per list position, never reset
    std::array<uint8_t, CustomLightTables::kColumns> m_rain{};
    int m_breath = 0;
    std::array<int, 3> m_spectrum{0, 64, 128};
    std::array<int, CustomLightTables::kRings> m_ringHue{}, m_ringPhase{};
    std::array<int, CustomLightTables::kRows> m_rowHue{}, m_rowPhase{};
    std::array<int, CustomLightTables::kColumns> m_columnHue{}, m_columnPhase{};
    std::array<int, CustomLightTables::kSectors> m_sectorHue{}, m_sectorPhase{};
    std::array<uint8_t, 256> m_springLevel{}, m_verticalLevel{}, m_rollLevel{}, m_rotateLevel{};
};

}  // namespace OXA
