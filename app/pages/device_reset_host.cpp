/*
 * Forwards each factory-reset query to DeviceLinkSide. A keyboard counts as connected only when it
 * is both present and online.
 */
#include "app/pages/device_reset_host.h"

#include "app/device_link_side.h"

bool DeviceResetHost::KeyboardConnected() { return m_device.DevicePresent() && m_device.DeviceOnline(); }

CString DeviceResetHost::DataFolder() { return m_device.DataFolder(); }

CString DeviceResetHost::Model() { return m_device.CurrentModel(); }

void DeviceResetHost::SelectDeviceAgain() { m_device.OnDeviceListSelect(m_device.CurrentDeviceType()); }
