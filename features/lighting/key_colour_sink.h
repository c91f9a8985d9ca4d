#pragma once
// The keyboard picture as the worker's colour mirror sees it: colours for
// its keys, and a repaint. Called from the worker thread; the picture guards
// its keys itself.
#include <cstdint>
#include <map>

class KeyColourSink {
public:
    virtual ~KeyColourSink() = default;
    // Colours (0x00BBGGRR) by key value, for the picture's keys that have
    // one (the first key of a value); keys without one keep theirs. True
    // when a key's colour changed.
    virtual bool SetKeyColours(const std::map<int, uint32_t>& colours) = 0;
    // Repaints the keys whose colour changed.
    virtual void Repaint() = 0;
};
