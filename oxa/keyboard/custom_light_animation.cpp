/*
 * Advances per-key lighting effects over a shared list of key records, rewriting each record's
 * colour and level according to its lightMode. SetKeyMap stores a 256-byte grid of key codes at
 * column * 8 + row and calls ResetEffects to seed each effect's hue and phase. KeysChanged has to
 * follow any change to the key list so the code lookup and per-position vectors match it. Tick
 * divides the caller's ticks by m_divider and runs Step, which calls the effect steppers in a
 * fixed order. Colours pass through SetKeyRGBValue, while levels are gathered per code and applied
 * by ApplyLevels.
 */
#include "oxa/keyboard/custom_light_animation.h"

#include <algorithm>

namespace OXA {

using namespace CustomLightTables;
namespace Mode = CustomLightModes;

namespace {

// The draw is seeded with the same value before every draw, so its first
// output is always the same number.
constexpr int kRandomDraw = 796;
// From 0, m_random runs 1..100 and then wraps back to 1.
constexpr int kRandomCounterMax = 100;

}  // namespace

// -1 marks every code as having no key until KeysChanged fills the lookup.
CustomLightAnimation::CustomLightAnimation() { m_byCode.fill(-1); }

void CustomLightAnimation::KeysChanged(const Keys& keys)
{
    m_byCode.fill(-1);
    for (size_t p = 0; p < keys.size(); ++p) {
        const uint32_t code = keys[p]->keyValue;
        // Only the first position of a duplicated code is recorded. Codes 256 and up stay out of
        // the table; SetKeyRGBValue searches the list for those.
        if (code < m_byCode.size() && m_byCode[code] < 0) m_byCode[code] = int16_t(p);
    }
    while (m_star.size() < keys.size()) m_star.push_back(kStarPhase[m_star.size() % kStarPhases]);
    // Existing star phases and flower counters keep their values as keys are added, and new flower
    // counters start at 0. Neither vector shrinks, so the steppers bound their loops by the
    // smaller size.
    if (m_flower.size() < keys.size()) m_flower.resize(keys.size(), 0);
}

KEYITEM_INFO* CustomLightAnimation::ByCode(const Keys& keys, uint32_t code) const
{
    if (code >= m_byCode.size()) return nullptr;
    const int p = m_byCode[code];
    // The stored position is checked against the current list, so a lookup left stale by a list
    // change yields nullptr rather than another key.
    if (p < 0 || size_t(p) >= keys.size() || keys[size_t(p)]->keyValue != code) return nullptr;
    return keys[size_t(p)];
}

// Keeps map loops within 0..kColumns whatever column count the caller gave.
int CustomLightAnimation::UsedColumns() const { return std::clamp(m_columnCount, 0, kColumns); }

void CustomLightAnimation::SetKeyRGBValue(const Keys& keys, uint32_t code, uint32_t colour, int lightMode)
{
    // 0 is an empty cell in the key map and the ring and sector tables, so it never names a key.
    if (code == 0) return;
    KEYITEM_INFO* key = nullptr;
    if (code < m_byCode.size()) {
        key = ByCode(keys, code);
    } else {
        for (KEYITEM_INFO* k : keys)
            if (k->keyValue == code) {
                key = k;
                break;
            }
    }
    // Only keys in the matching mode with a non-zero colourType change; any other key keeps its
    // colour.
    if (key && key->lightMode == lightMode && key->colourType != 0) key->colour = colour;
}

uint32_t CustomLightAnimation::NextRandomColour()
{
    if (++m_random > kRandomCounterMax) m_random -= kRandomCounterMax;
    // Example: m_random 0 becomes 1, giving (796 + 1) & 0x7F = 29. An index at or past
    // kNamedColours is folded back once.
    int index = (kRandomDraw + m_random) & 0x7F;
    if (index >= kNamedColours) index -= kNamedColours;
    return kNamed[size_t(index)];
}

bool CustomLightAnimation::SetSpeed(int speed)
{
    if (speed == m_speed) return false;
    m_speed = speed;
    // Speed 1..15 maps to divider 14..0, so speed 15 steps on every tick. Any other speed, 0
    // included, falls back to 15.
    m_divider = speed >= 1 && speed <= 15 ? 15 - speed : 15;
    return true;
}

void CustomLightAnimation::SetKeyMap(const uint8_t* map, int rowCount, int columnCount, const Keys& keys)
{
    // map must hold at least 256 bytes; null clears every cell.
    if (map)
        std::copy(map, map + m_keyMap.size(), m_keyMap.begin());
    else
        m_keyMap.fill(0);
    m_rowCount = rowCount;
    m_columnCount = columnCount;
    ResetEffects(keys);
}

void CustomLightAnimation::ResetEffects(const Keys& keys)
{
    const int columns = UsedColumns();
    auto code = [this](int c, int r) { return uint32_t(m_keyMap[size_t(c * 8 + r)]); };

    // Breath keys take their column colour at once, before the first step.
    m_breath = 0;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < kRows; ++r) SetKeyRGBValue(keys, code(c, r), kColumnColour[size_t(c)], Mode::kBreath);

    // Star phases return to their table values; flower counters are not reset.
    for (size_t p = 0; p < m_star.size(); ++p) m_star[p] = kStarPhase[p % kStarPhases];
    m_rain = kRainMask;

    for (int k = 0; k < kRings; ++k) {
        m_ringHue[size_t(k)] = 16 * k + 64;
        m_ringPhase[size_t(k)] = 8 * k;
        for (uint8_t c : kRing[size_t(k)]) {
            if (!c) continue;
            SetKeyRGBValue(keys, c, WheelColour(16 * k + 64), Mode::kSpring);
            // Levels are indexed by code, so a code in several rings keeps the level of the last
            // ring.
            m_springLevel[c] = kLevel[size_t(8 * k)];
        }
    }
    for (int r = 0; r < kRows; ++r) {
        m_rowHue[size_t(r)] = 32 * r + 64;
        m_rowPhase[size_t(r)] = kRowPhase[size_t(r)];
        // Vertical levels are seeded across all kColumns, not only the used ones.
        for (int c = 0; c < kColumns; ++c)
            if (const uint32_t k = code(c, r)) m_verticalLevel[k] = kLevel[size_t(m_rowPhase[size_t(r)])];
    }
    for (int c = 0; c < kColumns; ++c) {
        m_columnHue[size_t(c)] = kRollHue[size_t(c)] + 64;
        // The last columns' phases (up to 99) lie past the 96-value level
        // curve: they are taken round it.
        m_columnPhase[size_t(c)] = kRollPhase[size_t(c)] % kLevelCurveSize;
        // Unused columns still get a hue and phase, but their keys get no level here.
        if (c >= columns) continue;
        for (int r = 0; r < kRows; ++r)
            if (const uint32_t k = code(c, r)) m_rollLevel[k] = kLevel[size_t(m_columnPhase[size_t(c)])];
    }
    for (int s = 0; s < kSectors; ++s) {
        m_sectorHue[size_t(s)] = kSectorHue[size_t(s)] + 64;
        m_sectorPhase[size_t(s)] = kSectorPhase[size_t(s)];
        for (uint8_t c : kSector[size_t(s)]) {
            if (!c) continue;
            SetKeyRGBValue(keys, c, WheelColour(m_sectorHue[size_t(s)]), Mode::kRotate);
            m_rotateLevel[c] = kLevel[size_t(m_sectorPhase[size_t(s)])];
        }
    }
}

bool CustomLightAnimation::Tick(const Keys& keys)
{
    // m_counter counts ticks since the last step. With divider 3, ticks 1 and 2 return false, and
    // tick 3 steps and resets it.
    if (++m_counter < m_divider) return false;
    Step(keys);
    m_counter = 0;
    return true;
}

void CustomLightAnimation::Step(const Keys& keys)
{
    // Const keys keep what they were given: nothing to do for them.
    StepStar(keys);
    StepRain(keys);
    StepFlower(keys);
    StepBreath(keys);
    StepSpectrum(keys);
    StepSpring(keys);
    StepVertical(keys);
    StepRoll(keys);
    StepRotate(keys);
}

void CustomLightAnimation::StepStar(const Keys& keys)
{
    const size_t n = std::min(keys.size(), m_star.size());
    for (size_t p = 0; p < n; ++p) {
        KEYITEM_INFO* key = keys[p];
        if (key->lightMode != Mode::kStar) continue;
        int& phase = m_star[p];
        // A star key shows its phase as its level and counts down one per step. At 0 it restarts
        // at 255 and, if colourful, takes a new random colour.
        key->level = phase;
        if (phase > 0) {
            --phase;
        } else {
            phase = 255;
            if (key->colourType) key->colour = NextRandomColour();
        }
    }
}

void CustomLightAnimation::StepRain(const Keys& keys)
{
    const int columns = UsedColumns();
    for (int c = 0; c < columns; ++c) {
        uint8_t mask = uint8_t(m_rain[size_t(c)] << 1);
        // Each column's mask is a one-bit drop moving down a row per step (0x01, 0x02 … 0x40); the
        // shift to 0x80 restarts it at row 0.
        if (mask & 0x80) mask = 1;  // the drop left the map (row 6): a new one starts
        m_rain[size_t(c)] = mask;
        for (int r = 0; r < kRows; ++r) {
            if (!(mask & (1 << r))) continue;
            // A colour is drawn for every lit cell, so the draw advances even where no rain key
            // sits.
            const uint32_t colour = NextRandomColour();
            SetKeyRGBValue(keys, m_keyMap[size_t(c * 8 + r)], colour, Mode::kRain);
        }
    }
}

void CustomLightAnimation::StepFlower(const Keys& keys)
{
    const size_t n = std::min(keys.size(), m_flower.size());
    for (size_t p = 0; p < n; ++p) {
        // Counters advance at every position whatever the key's mode, so a key switched to flower
        // joins mid-cycle.
        m_flower[p] = uint8_t((m_flower[p] + 1) % kWheelSize);
        if (keys[p]->lightMode == Mode::kFlower) keys[p]->colour = WheelColour(m_flower[p]);
    }
}

void CustomLightAnimation::StepBreath(const Keys& keys)
{
    const int columns = UsedColumns();
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < kRows; ++r)
            SetKeyRGBValue(keys, m_keyMap[size_t(c * 8 + r)], kColumnColour[size_t(c)], Mode::kBreath);
    const int level = kBreath[size_t(m_breath)];
    // The breath index wraps at kBreathSize, and all breath keys share the one level.
    m_breath = (m_breath + 1) % kBreathSize;
    for (KEYITEM_INFO* key : keys)
        if (key->lightMode == Mode::kBreath) key->level = level;
}

void CustomLightAnimation::StepSpectrum(const Keys& keys)
{
    for (int& counter : m_spectrum) counter = (counter + 1) % kWheelSize;
    // Three wheel counters, started 64 apart, feed the low, middle and high byte; all spectrum
    // keys share this colour.
    const uint32_t colour = uint32_t(DimWheel(m_spectrum[0])) | uint32_t(DimWheel(m_spectrum[1])) << 8 |
                            uint32_t(DimWheel(m_spectrum[2])) << 16;
    for (KEYITEM_INFO* key : keys)
        if (key->lightMode == Mode::kSpectrum) key->colour = colour;
}

void CustomLightAnimation::ApplyLevels(const Keys& keys, int lightMode, const std::array<uint8_t, 256>& levels)
{
    for (KEYITEM_INFO* key : keys)
        if (key->lightMode == lightMode) key->level = key->keyValue < levels.size() ? levels[key->keyValue] : 0;
}

void CustomLightAnimation::StepSpring(const Keys& keys)
{
    for (int k = 0; k < kRings; ++k) {
        int& hue = m_ringHue[size_t(k)];
        hue = (hue + 1) % kWheelSize;
        int& phase = m_ringPhase[size_t(k)];
        // Spring and rotate run hue and phase forward; vertical and roll run them backward,
        // wrapping 0 to size - 1.
        phase = (phase + 1) % kLevelCurveSize;
        for (uint8_t c : kRing[size_t(k)]) {
            if (!c) continue;
            SetKeyRGBValue(keys, c, WheelColour(hue), Mode::kSpring);
            m_springLevel[c] = kLevel[size_t(phase)];
        }
    }
    ApplyLevels(keys, Mode::kSpring, m_springLevel);
}

void CustomLightAnimation::StepVertical(const Keys& keys)
{
    const int columns = UsedColumns();
    for (int r = 0; r < kRows; ++r) {
        int& hue = m_rowHue[size_t(r)];
        hue = hue == 0 ? kWheelSize - 1 : hue - 1;
        int& phase = m_rowPhase[size_t(r)];
        phase = phase == 0 ? kLevelCurveSize - 1 : phase - 1;
        for (int c = 0; c < columns; ++c) {
            const uint8_t code = m_keyMap[size_t(c * 8 + r)];
            if (!code) continue;
            SetKeyRGBValue(keys, code, WheelColour(hue), Mode::kVertical);
            m_verticalLevel[code] = kLevel[size_t(phase)];
        }
    }
    ApplyLevels(keys, Mode::kVertical, m_verticalLevel);
}

void CustomLightAnimation::StepRoll(const Keys& keys)
{
    const int columns = UsedColumns();
    for (int c = 0; c < columns; ++c) {
        int& hue = m_columnHue[size_t(c)];
        hue = hue == 0 ? kWheelSize - 1 : hue - 1;
        int& phase = m_columnPhase[size_t(c)];
        phase = phase == 0 ? kLevelCurveSize - 1 : phase - 1;
        for (int r = 0; r < kRows; ++r) {
            const uint8_t code = m_keyMap[size_t(c * 8 + r)];
            if (!code) continue;
            SetKeyRGBValue(keys, code, WheelColour(hue), Mode::kRoll);
            m_rollLevel[code] = kLevel[size_t(phase)];
        }
    }
    ApplyLevels(keys, Mode::kRoll, m_rollLevel);
}

void CustomLightAnimation::StepRotate(const Keys& keys)
{
    for (int s = 0; s < kSectors; ++s) {
        int& hue = m_sectorHue[size_t(s)];
        hue = (hue + 1) % kWheelSize;
        int& phase = m_sectorPhase[size_t(s)];
        phase = (phase + 1) % kLevelCurveSize;
        for (uint8_t c : kSector[size_t(s)]) {
            if (!c) continue;
            SetKeyRGBValue(keys, c, WheelColour(hue), Mode::kRotate);
            m_rotateLevel[c] = kLevel[size_t(phase)];
        }
    }
    ApplyLevels(keys, Mode::kRotate, m_rotateLevel);
}

void CustomLightAnimation::LoadColorFulEffect(const Keys& keys)
{
    // Keys outside the rings are switched to the pattern mode but keep their current colour.
    for (KEYITEM_INFO* key : keys) {
        key->lightMode = Mode::kColourfulPattern;
        key->colourType = 1;
    }
    for (int k = 0; k < kRings; ++k)
        for (uint8_t c : kRing[size_t(k)])
            if (c)
                if (KEYITEM_INFO* key = ByCode(keys, c)) key->colour = WheelColour(16 * k + 64);
}

}  // namespace OXA
