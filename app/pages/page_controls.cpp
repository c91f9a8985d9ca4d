/*
 * Shared helpers the pages use to make labels in the container's style and to move controls and
 * grouping plates by rectangle, skipping null controls and a null page.
 */
#include "app/pages/page_controls.h"

#include <mutex>

#include "app/window/control_setup.h"
#include "oxa/controls/text.h"

using namespace OXA;

namespace page_controls {

namespace {
constexpr ARGB kLabelColour = 0xFFE6E6E6u;
}  // namespace

MText* Label(MTabLayout& page, unsigned id, const CString& text, int size)
{
    auto* label = Make<MText>(page, u"MText", id, text);
    if (label) {
        label->SetTextColor(kLabelColour);
        label->SetAlignment(0, 1);
        label->EnableVCenter(1);
        SetFontSize(label, size);
        label->SetRresponse(0);
    }
    return label;
}

void Place(MControl* control, int left, int top, int right, int bottom)
{
    if (control) control->SetRect(CRect(left, top, right, bottom));
}

void PlaceArea(MTabLayout* page, unsigned id, int left, int top, int right, int bottom)
{
    if (!page) return;
    // The container's areas are walked under its own lock; every area with a matching id is moved,
    // not only the first.
    std::lock_guard lock(page->AreasLock());
    for (MControl* child : page->GetAreas())
        if (child->GetControlID() == id) child->SetRect(CRect(left, top, right, bottom));
}

}  // namespace page_controls
