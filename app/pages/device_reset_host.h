#pragma once
// The factory reset's view of the device side: whether a keyboard answers,
// its model and the data folder, and selecting it again so that its layout
// and the pages load from the fresh database.
#include "features/settings/factory_reset.h"

class DeviceLinkSide;

class DeviceResetHost final : public FactoryResetHost {
public:
    explicit DeviceResetHost(DeviceLinkSide& device) : m_device(device) {}

    bool KeyboardConnected() override;
    CString DataFolder() override;
    CString Model() override;
    void SelectDeviceAgain() override;

private:
    DeviceLinkSide& m_device;
};
