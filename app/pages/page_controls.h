#pragma once
// Building and placing a page's controls: every page makes its controls by
// class name in its container, labels them alike and places them, and its
// grouping plates, by rectangle.
#include "oxa/controls/tab_layout.h"
#include "platform/cstring.h"

namespace OXA {
class MControl;
class MText;
}  // namespace OXA

namespace page_controls {

template <typename T>
T* Make(OXA::MTabLayout& page, const char16_t* cls, unsigned id, const CString& title = CString(), int visible = 1)
{
    return dynamic_cast<T*>(page.CreateControl(QString::fromUtf16(cls), id, OXA::CRect(), title, visible, 1));
}

// A page's label: light grey text, left aligned and vertically centred,
// taking no clicks.
OXA::MText* Label(OXA::MTabLayout& page, unsigned id, const CString& text = CString(), int size = 14);

void Place(OXA::MControl* control, int left, int top, int right, int bottom);

// Places the page's grouping plate (an area of the container) with that id.
void PlaceArea(OXA::MTabLayout* page, unsigned id, int left, int top, int right, int bottom);

}  // namespace page_controls
