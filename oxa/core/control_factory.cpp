/*
 * Turns a control class name into a new control through a registry of creator functions keyed by
 * name and guarded by one mutex. Two fixed name lists decide what the dialog factory and the panel
 * factory accept: a name missing from the list of the factory asked yields null even when a
 * creator is registered for it. The registry starts with CArea, is filled by the three library
 * registration calls on the first accepted lookup, and SetControlCreator adds or replaces entries
 * for names on either list.
 */
#include "oxa/core/control_factory.h"

#include <QStringView>
#include <map>
#include <mutex>

#include "oxa/controls/standard_controls.h"
#include "oxa/core/area.h"
#include "oxa/keyboard/keyboard_controls.h"
#include "oxa/screen/screen_controls.h"

namespace OXA {
namespace {

// The names each factory tries, in order.
const char16_t* const kDialogNames[] = {
    u"CArea",         u"MText",        u"MPicture",     u"CPhotoFrame",  u"CSliderPicture", u"CGifPicture",
    u"MProgress",     u"MSlider",      u"MLevelCtrl",   u"MButton",      u"CImageButton",   u"CTextButton",
    u"CCheckButton",  u"CRadioButton", u"CSelectButton", u"CColorButton", u"CSpinButton",   u"CSwitchButton",
    u"CIconButton",   u"CTimerButton", u"CHelpButton",  u"MEdit",        u"MRichEdit",      u"MEditEx",
    u"MComboBox",     u"MTabCtrl",     u"MTabLayout",   u"MListBox",     u"MPalette",       u"CColorPalette",
    u"CColorSelect",  u"CirclePalette", u"CComboBoxList", u"MenuItem",   u"KeyboardCtrl",   u"CDeviceCtrl",
    u"TextCheckButton", u"CTextArea",  u"BatteryCtrl",
};

// The panel list drops CComboBoxList, TextCheckButton and CTextArea from the dialog list and adds
// names only panels accept.
const char16_t* const kPanelNames[] = {
    u"CArea",         u"MText",          u"MPicture",      u"CPhotoFrame",    u"CSliderPicture", u"CGifPicture",
    u"MProgress",     u"MSlider",        u"MLevelCtrl",    u"MButton",        u"CImageButton",   u"CTextButton",
    u"CCheckButton",  u"CRadioButton",   u"CSelectButton", u"CColorButton",   u"CSpinButton",    u"CSwitchButton",
    u"CIconButton",   u"CTimerButton",   u"CHelpButton",   u"MEdit",          u"MRichEdit",      u"MEditEx",
    u"MComboBox",     u"MTabCtrl",       u"MTabLayout",    u"MListBox",       u"MPalette",       u"CColorPalette",
    u"CColorSelect",  u"CirclePalette",  u"MenuItem",      u"KeyboardCtrl",   u"KeyFuncControl", u"CRecordList",
    u"CustomLightMode", u"CDeviceCtrl",  u"CDeviceList",   u"UpgradeButton",  u"DownloadButton", u"KeyLayerButton",
    u"BatteryCtrl",   u"LCDViewList",    u"ImageView",     u"ImageViewList",  u"ColorView",      u"LCDPalette",
    u"LCDPalette2",   u"LCDPalette3",
};

// The title is ignored and 1 is passed in place of the enabled argument.
MControl* MakeArea(MObject* parent, unsigned id, CRect rect, const CString&, int visible, int)
{
    return new CArea(parent, id, rect, visible, 1);
}

std::mutex& CreatorMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<CString, ControlCreator>& Creators()
{
    // Being a function-local static, the map is built on first use, so it exists however early a
    // unit registers, and the CArea entry is present before any registration call runs.
    static std::map<CString, ControlCreator> creators{{u"CArea"_qs, &MakeArea}};
    return creators;
}

template <size_t N>
int IndexIn(const char16_t* const (&names)[N], const CString& className)
{
    // An empty name is refused before the scan; otherwise the first exact, case-sensitive match
    // gives the position, e.g. "MText" gives 1 in either list.
    if (className.isEmpty())
        return -1;
    for (size_t i = 0; i < N; ++i)
        if (QStringView(names[i]) == QStringView(className))
            return int(i);
    return -1;
}

MControl* Create(int index, const CString& className, MObject* parent, unsigned id, CRect rect, const CString& title,
                 int visible, int enabled)
{
    // A refused name also leaves the registration calls untriggered.
    if (index < 0)
        return nullptr;
    // The library's own controls are installed once, before the first lookup.
    static const bool standardInstalled = (RegisterStandardControls(), true);
    (void)standardInstalled;
    static const bool keyboardInstalled = (RegisterKeyboardControls(), true);
    (void)keyboardInstalled;
    static const bool screenInstalled = (RegisterScreenControls(), true);
    (void)screenInstalled;
    // Each static initializer runs its call once, and concurrent first calls wait for it; the
    // creator mutex is not held then, so those calls can take it themselves.
    ControlCreator creator = nullptr;
    {
        std::lock_guard<std::mutex> lock(CreatorMutex());
        auto it = Creators().find(className);
        if (it != Creators().end())
            creator = it->second;
    }
    // The creator runs after the lock is released, so one that builds further controls through
    // this factory does not block on the mutex.
    return creator ? creator(parent, id, rect, title, visible, enabled) : nullptr;
}

}  // namespace

int DialogFactoryIndex(const CString& className) { return IndexIn(kDialogNames, className); }
int PanelFactoryIndex(const CString& className) { return IndexIn(kPanelNames, className); }

MControl* CreateDialogControl(const CString& className, MObject* parent, unsigned id, CRect rect, const CString& title,
                              int visible, int enabled)
{
    return Create(DialogFactoryIndex(className), className, parent, id, rect, title, visible, enabled);
}

MControl* CreatePanelControl(const CString& className, MObject* parent, unsigned id, CRect rect, const CString& title,
                             int visible, int enabled)
{
    return Create(PanelFactoryIndex(className), className, parent, id, rect, title, visible, enabled);
}

// A later call for the same name replaces the creator.
bool SetControlCreator(const CString& className, ControlCreator creator)
{
    if (DialogFactoryIndex(className) < 0 && PanelFactoryIndex(className) < 0)
        return false;
    std::lock_guard<std::mutex> lock(CreatorMutex());
    Creators()[className] = creator;
    return true;
}

}  // namespace OXA
