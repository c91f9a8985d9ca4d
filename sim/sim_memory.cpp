#include "sim/sim_memory.h"

// Puts every block and value a keyboard remembers back to a new keyboard's state, with the colour
// block sized by rgb (576 or 192 bytes). Battery, link state and the reset count are left as they
// were.
void SimMemory::Reset(bool rgb)
{
    keyMap[0].assign(576, 0);
    keyMap[1].assign(576, 0);
    macros.clear();
    light = SimLightMode{};
    light.mode = 1;
    light.red = 0xFF;
    light.brightness = 4;
    sideLightMode = 0;
    colours.assign(rgb ? 576 : 192, 0);
    liveFrame.clear();
    liveActive = false;
    musicFrame.clear();
    musicActive = false;
    settings = SimSettings{};
    clock = SimClock{};
    screenSlots.clear();
    lastScreenSlot = 0;
    ++screenImages;  // the images are gone: a change to whoever shows them
}
