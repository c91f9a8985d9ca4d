#pragma once
// What a key bound to a computer-side action does on the desktop: start a
// program, open a web address, type a text. The program implements it over
// the desktop's services; tests record the calls.
#include "platform/cstring.h"

class KeyActionRunner {
public:
    virtual ~KeyActionRunner() = default;
    // An executable starts detached; a .desktop entry runs its Exec line;
    // another file opens with its default application.
    virtual void RunProgram(const CString& path) = 0;
    // An http or https address the caller has checked.
    virtual void OpenWebAddress(const CString& address) = 0;
    // The text is pasted into the focused window.
    virtual void TypeText(const CString& text) = 0;
};
