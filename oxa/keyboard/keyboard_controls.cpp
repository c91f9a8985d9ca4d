/*
 * Registers the keyboard controls with the control factory under their class names, so that layout
 * code can create them by name. Every creator takes the factory's common arguments: parent, id,
 * rect, title, visible and enabled.
 */
#include "oxa/keyboard/keyboard_controls.h"

#include "oxa/core/control_factory.h"
#include "oxa/keyboard/battery_ctrl.h"
#include "oxa/keyboard/custom_light_mode.h"
#include "oxa/keyboard/device_ctrl.h"
#include "oxa/keyboard/device_list.h"
#include "oxa/keyboard/key_func_control.h"
#include "oxa/keyboard/key_layer_button.h"
#include "oxa/keyboard/keyboard_ctrl.h"
#include "oxa/keyboard/record_list.h"

namespace OXA {
namespace {

// Classes that take the visible flag only (enabled 1).
template <typename T>
MControl* VisibleOnly(MObject* parent, unsigned id, CRect rect, const CString&, int visible, int)
{
    // The title and the enabled flag are dropped here; these classes are built with the visible
    // flag alone.
    return new T(parent, id, rect, visible);
}

MControl* LayerButton(MObject* parent, unsigned id, CRect rect, const CString& title, int visible, int enabled)
{
    return new KeyLayerButton(parent, id, rect, title, visible, enabled);
}

}  // namespace

void RegisterKeyboardControls()
{
    SetControlCreator(u"KeyboardCtrl"_qs, &VisibleOnly<KeyboardCtrl>);
    SetControlCreator(u"CDeviceList"_qs, &VisibleOnly<CDeviceList>);
    SetControlCreator(u"CDeviceCtrl"_qs, &VisibleOnly<CDeviceCtrl>);
    SetControlCreator(u"BatteryCtrl"_qs, &VisibleOnly<BatteryCtrl>);
    SetControlCreator(u"KeyFuncControl"_qs, &VisibleOnly<KeyFuncControl>);
    // The layer button is the one control here that keeps both its title and its enabled flag.
    SetControlCreator(u"KeyLayerButton"_qs, &LayerButton);
    SetControlCreator(u"CustomLightMode"_qs, &VisibleOnly<CustomLightMode>);
    SetControlCreator(u"CRecordList"_qs, &VisibleOnly<CRecordList>);
}

}  // namespace OXA
