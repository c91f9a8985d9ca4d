/*
 * Builds live lighting data: the colour read-back request and the decoding of its answer, per-key
 * frames in RGB or single-colour form, and the transactions that carry a frame by cable or a music
 * frame through the receiver. Frames are built first as plain byte vectors and then wrapped by
 * LiveFrame.
 */
#include "link/live_command.h"

#include "link/framing.h"

namespace {

constexpr size_t kLiveFrameRgb = 512;
constexpr size_t kLiveFrameSingle = 192;

std::vector<uint8_t> Bytes(const Payload& p)
{
    return std::vector<uint8_t>(p.begin(), p.end());
}

}  // namespace

Payload ColourReadRequest(bool rgb)
{
    return DataAnnounce(kBlockColourRead, ColourReadAckLength(rgb));
}

int ColourReadAckLength(bool rgb)
{
    return rgb ? 9 : 3;
}

std::map<int, uint32_t> DecodeKeyColours(const uint8_t* blocks, const KeyTables& tables, bool rgb)
{
    std::map<int, uint32_t> colours;
    for (const auto& [code, p] : tables.lightPositions) {
        if (rgb) {
            if (p <= 0 || p > kMaxRgbLightPosition) continue;
            // Position p reads bytes 4p+1..4p+3: p = 2 takes red, green and blue from bytes 9, 10
            // and 11, with red packed into the low byte. Out-of-range positions leave the key out
            // of the map.
            const uint32_t r = blocks[4 * p + 1], g = blocks[4 * p + 2], b = blocks[4 * p + 3];
            colours[code] = r | (g << 8) | (b << 16);
        } else {
            if (p <= 0 || p > kMaxSingleLightPosition) continue;
            // Scales the level down slightly, so 255 becomes 254 and 128 becomes 127; the same
            // grey fills all three channels.
            const uint32_t grey = uint32_t(blocks[p]) * 255 / 256;
            colours[code] = grey | (grey << 8) | (grey << 16);
        }
    }
    return colours;
}

std::vector<uint8_t> LiveFrameRgb(const std::vector<LiveKeyColour>& keys)
{
    std::vector<uint8_t> frame(kLiveFrameRgb, 0);
    // The size check caps the list at 128 keys and drops later ones; a key without a usable
    // position leaves its four bytes 0.
    for (size_t k = 0; k < keys.size() && 4 * k + 3 < frame.size(); ++k) {
        const LiveKeyColour& c = keys[k];
        if (c.lightPosition <= 0 || c.lightPosition > 0xFF) continue;
        frame[4 * k] = uint8_t(c.lightPosition);
        frame[4 * k + 1] = c.red;
        frame[4 * k + 2] = c.green;
        frame[4 * k + 3] = c.blue;
    }
    return frame;
}

std::vector<uint8_t> LiveFrameSingle(const std::map<int, uint8_t>& levelByPosition)
{
    std::vector<uint8_t> frame(kLiveFrameSingle, 0);
    for (const auto& [p, level] : levelByPosition)
        if (p > 0 && size_t(p) < frame.size()) frame[size_t(p)] = level;
    return frame;
}

Transaction LiveFrame(const std::vector<uint8_t>& frame, bool rgb)
{
    Transaction t;
    // Every step ends the transaction on failure, so the frame goes out only after its announce
    // succeeds.
    t.Add(BurstStep(Bytes(DataAnnounce(kBlockLiveFrame, rgb ? 8 : 3)), true));
    t.Add(BurstStep(frame, true));
    t.Add(BurstStep(Bytes(ConfigEnd()), true));
    return t;
}

Transaction MusicFrame(const MusicFrameValues& v)
{
    // Effect, background and level come first, then the 21 heights from byte 3; the rest of the
    // chunk stays zero.
    uint8_t data[kReceiverChunk] = {uint8_t(v.effect), uint8_t(v.background), uint8_t(v.level)};
    std::copy(v.heights.begin(), v.heights.end(), data + 3);
    Transaction t;
    t.Add(ExchangeStep(ReceiverRequest(0x0B, 0x1C, 0, data, 3 + v.heights.size()), 33));
    return t;
}
