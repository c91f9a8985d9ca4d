#pragma once
// The keyboard picture of a page filled from the chosen keyboard's layout:
// its background picture, size and one key item per layout key.
struct LayoutFile;

namespace OXA {
class KeyboardCtrl;
}

// Nothing when `picture` is null.
void FillKeyboardPicture(OXA::KeyboardCtrl* picture, const LayoutFile& layout);
