#pragma once
// The worker's feature operations, performed by the pages that hold their
// values: the light page's effect and side-light sends and its colour
// mirror, and the reload of the pages when a keyboard connects. Operations
// of pages not built yet do nothing.
#include "app/shell/feature_tasks.h"

class DeviceLinkSide;
class KeyPage;
class LightPage;
class ScreenPage;
class UserLightPage;

class PageTasks final : public NoFeatureTasks {
public:
    PageTasks(DeviceLinkSide& device, LightPage& light) : m_device(device), m_light(light) {}

    // The key page, once it is built (before the worker starts).
    void SetKeyPage(KeyPage* keys) { m_keys = keys; }

    void ReloadPages() override;
    bool WriteKeyMap() override;
    bool WriteOneKey() override;
    void ResetKeyMap() override;
    bool WriteLightMode() override;
    bool WriteSideLightMode() override;
    void ReadKeyColours() override;
    bool WriteUserLight() override;

    void SaveScreenAnimation() override;
    void UploadScreenAnimation() override;
    void MaintainScreenLibrary() override;
    void WriteScreenClock() override;
    // The screen page, when the window has one.
    void SetScreenPage(ScreenPage* page) { m_screen = page; }

    // The user light page, when the window has one.
    void SetUserLightPage(UserLightPage* page) { m_userLight = page; }

private:
    DeviceLinkSide& m_device;
    LightPage& m_light;
    KeyPage* m_keys = nullptr;
    UserLightPage* m_userLight = nullptr;
    ScreenPage* m_screen = nullptr;
};
