#pragma once
// The program's own settings that the settings page changes: the interface
// language, starting with the desktop session and the close choice. The
// program implements it over its settings file, its language texts and the
// autostart entry; tests with a fake.
#include "platform/cstring.h"

class ApplicationSettings {
public:
    virtual ~ApplicationSettings() = default;

    virtual int CurrentLanguage() const = 0;
    // The catalogue's default language.
    virtual int DefaultLanguage() const = 0;
    // Makes the language current, stores it and sets every text of the
    // window again.
    virtual void ChangeLanguage(int language) = 0;

    // Writes (on) or deletes (off) the autostart entry; whether an entry
    // exists afterwards.
    virtual bool SetAutostart(bool on) = 0;
    virtual bool AutostartExists() const = 0;

    // "exit_mode": what closing the window does ("0": ask).
    virtual void WriteExitMode(const CString& value) = 0;
};
