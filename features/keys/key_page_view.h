#pragma once
// What the key assignment logic does to the key page's controls. The page
// implements it over its oxa controls; tests implement it with a recording
// fake. Setters never raise the control's own notification. The modal calls
// (message box, assignment dialog, menu) are made with no lock of the logic
// held; the others may come from the worker's page reload as well.
#include <optional>
#include <vector>

#include "platform/cstring.h"

// The chooser's current item (the item under the mouse at the last press).
struct ChooserItem {
    int itemData = 0;
    int value2 = 0;
    int value3 = 0;
    CString text;
};

class KeyPageView {
public:
    virtual ~KeyPageView() = default;

    // Profile list: item data = profile number.
    virtual void ClearProfiles() = 0;
    virtual void AddProfile(const CString& text, int profile) = 0;
    // Selects the item with that data; nothing selected when none has it.
    virtual void SelectProfile(int profile) = 0;
    virtual std::optional<int> SelectedProfile() const = 0;
    // Removes the item with that data.
    virtual void RemoveProfile(int profile) = 0;
    // The shown text of the item with that data.
    virtual void SetProfileText(int profile, const CString& text) = 0;

    // Function chooser.
    virtual void CheckChooserItem(int itemData, int value2, int value3) = 0;
    virtual std::optional<ChooserItem> CurrentChooserItem() const = 0;

    // Keyboard picture.
    virtual void ClearKeyMarks() = 0;  // every mark and tip
    virtual void MarkKey(int keyCode, bool marked) = 0;
    virtual void SetKeyTip(int keyCode, const CString& label, const CString& body) = 0;
    virtual void ClearKeyTip(int keyCode) = 0;
    // Every key's lock flag: set for the keys in `locked`, cleared for the rest.
    virtual void SetLockedKeys(const std::vector<int>& locked) = 0;
    virtual void EnablePicture(bool enabled) = 0;
    virtual void RepaintPicture() = 0;

    // Layer buttons: the shown layer's button gets the pressed image.
    virtual void ShowLayer(int layer) = 0;
    // Fn-switch buttons: 79 checked for 1, 78 for anything else; the other
    // one unchecked.
    virtual void CheckFnSwitch(int value) = 0;

    // --- modal -----------------------------------------------------------
    virtual void ShowMessage(int text, int caption) = 0;
    // The right-click menu at the cursor; the choice comes back later as
    // KeyPageLogic::OnMenuChoice.
    virtual void ShowKeyMenu() = 0;
    // The assignment dialog; true when it closed with OK.
    virtual bool RunCustomKeyDialog(int keyCode, int profile, int layer) = 0;
    // The wait dialog over the window until the worker closes it.
    virtual void ShowWaitDialog() = 0;
};
