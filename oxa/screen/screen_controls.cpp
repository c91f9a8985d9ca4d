/*
 * Registers a creator under each of six screen control class names. Every creator builds its class
 * from the parent, id, rectangle and visible flag through VisibleOnly.
 */
#include "oxa/screen/screen_controls.h"

#include "oxa/core/control_factory.h"
#include "oxa/screen/image_view.h"
#include "oxa/screen/image_view_list.h"
#include "oxa/screen/lcd_palette.h"
#include "oxa/screen/lcd_palette2.h"
#include "oxa/screen/lcd_palette3.h"
#include "oxa/screen/lcd_view_list.h"

namespace OXA {
namespace {

// Classes that take the visible flag only (enabled 1).
template <typename T>
MControl* VisibleOnly(MObject* parent, unsigned id, CRect rect, const CString&, int visible, int)
{
    // The string and the last int that the factory passes are not used.
    return new T(parent, id, rect, visible);
}

}  // namespace

void RegisterScreenControls()
{
    SetControlCreator(u"LCDViewList"_qs, &VisibleOnly<LCDViewList>);
    SetControlCreator(u"ImageViewList"_qs, &VisibleOnly<ImageViewList>);
    SetControlCreator(u"ImageView"_qs, &VisibleOnly<ImageView>);
    SetControlCreator(u"LCDPalette"_qs, &VisibleOnly<LCDPalette>);
    SetControlCreator(u"LCDPalette2"_qs, &VisibleOnly<LCDPalette2>);
    SetControlCreator(u"LCDPalette3"_qs, &VisibleOnly<LCDPalette3>);
}

}  // namespace OXA
