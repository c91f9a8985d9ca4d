/*
 * Builds and runs the device half of the program. Create reads the catalogue, optionally switches
 * the HID manager's backend to the simulator, registers every catalogue mode with the manager,
 * then creates discovery with this object as its host and wires up hot-plug. The host callbacks
 * store state under m_lock or in atomics and then forward it to the view if one is attached. Other
 * threads read copies. Exchanges work on a shared_ptr snapshot of the layout and key tables, which
 * LoadLayout replaces as a whole.
 */
#include "app/device_link_side.h"

#include <cstdio>

#include "platform/settings_file.h"
#include "store/data_store.h"

namespace {

void Say(const CString& text)
{
    std::fprintf(stderr, "varnet: %s\n", text.toUtf8().constData());
    // Each line reaches a script reading the stream at once.
    std::fflush(stderr);
}

}  // namespace

DeviceLinkSide::DeviceLinkSide(const CString& programFolder, const CString& dataFolder, TaskQueue& queue)
    : m_programFolder(programFolder),
      m_dataFolder(dataFolder),
      m_queue(queue),
      m_manager(HidDeviceManager::GetInstance())
{
}

std::unique_ptr<DeviceLinkSide> DeviceLinkSide::Create(const ShellOptions& options, const CString& programFolder,
                                                       const CString& dataFolder, TaskQueue& queue, CString& error)
{
    std::unique_ptr<DeviceLinkSide> side(new DeviceLinkSide(programFolder, dataFolder, queue));
    ReadCatalogue(programFolder + u"/config.xml"_qs, programFolder, side->m_catalogue);

    if (options.simulate) {
        // A failure to start the simulator or open its trace ends Create with null and the error
        // set, while a failed Listen only warns.
        if (!side->m_simulation.Start(side->m_catalogue, programFolder, options.simulateSpec, error)) return nullptr;
        if (!options.simTrace.isEmpty() && !side->m_simulation.OpenTrace(options.simTrace, error)) return nullptr;
        CString listenError;
        if (!side->m_simulation.Listen(std::string(), listenError))
            Say(u"the simulated keyboard cannot be driven from outside: "_qs + listenError);
        side->m_simulated = true;
        // The backend is switched before the known devices are added and discovery is built.
        side->m_manager.SetBackend(side->m_simulation.Backend());
    }
    side->m_manager.CancelExchanges(false);
    for (const DeviceEntry& m : side->m_catalogue.modes)
        side->m_manager.AddKnownDevice(m.vendorId, m.productId, m.name, m.deviceType, m.mode);

    // DiscoveryHost is a private base, so the conversion is done here, inside a member.
    DiscoveryHost& host = *side;
    side->m_discovery = std::make_unique<DeviceDiscovery>(side->m_manager, host, side->m_catalogue.modes);
    if (side->m_simulated) {
        // The simulator's plug notices go straight to discovery; on the real link the udev monitor
        // feeds it instead.
        side->m_simulation.Backend()->SetDeviceChangeSink(side->m_discovery.get());
    } else {
        side->m_udev = std::make_unique<UdevMonitor>(*side->m_discovery);
        // A failed monitor only warns, and the side is still returned.
        if (!side->m_udev->Start()) Say(u"keyboards plugged in later are not noticed (no udev monitor)"_qs);
    }
    return side;
}

DeviceLinkSide::~DeviceLinkSide()
{
    // Plug notices and hot-plug stop before discovery goes away.
    if (m_udev) m_udev->Stop();
    // m_discovery is declared after m_simulation, so it is destroyed first; clearing the sink
    // keeps the backend from calling into a destroyed discovery.
    if (m_simulated) {
        m_simulation.StopListening();
        m_simulation.Backend()->SetDeviceChangeSink(nullptr);
    }
}

LayoutFile DeviceLinkSide::CurrentLayout() const
{
    std::lock_guard lock(m_lock);
    return m_layout;
}

void DeviceLinkSide::RunCommand(const std::function<void(const CommandContext&)>& exchange)
{
    std::shared_ptr<const CommandLayout> current;
    {
        std::lock_guard lock(m_lock);
        // Only the pointer is copied under the lock, so the exchange runs without holding m_lock
        // and the snapshot stays alive even if LoadLayout swaps it meanwhile.
        current = m_commandLayout;
    }
    // The connection mode is read from discovery at call time, not taken from the snapshot.
    const CommandContext context{m_manager, m_discovery->ConnectMode(), current->layout, current->tables};
    exchange(context);
}

int DeviceLinkSide::DeviceState(int deviceType) const
{
    std::lock_guard lock(m_lock);
    const auto it = m_deviceStates.find(deviceType);
    // Types with no mark read 0, which counts as not present, since present means a value above 0.
    return it == m_deviceStates.end() ? 0 : it->second;
}

void DeviceLinkSide::SetAllDeviceState(int state)
{
    {
        std::lock_guard lock(m_lock);
        // Only catalogue keyboards are set, and other entries in the map keep their values.
        for (const DeviceEntry& k : m_catalogue.keyboards) m_deviceStates[k.deviceType] = state;
    }
    // The view is called after the lock is released.
    if (DeviceView* view = m_view.load()) view->SetAllDeviceState(state);
}

void DeviceLinkSide::SetDeviceState(int deviceType, int state)
{
    {
        std::lock_guard lock(m_lock);
        m_deviceStates[deviceType] = state;
    }
    if (DeviceView* view = m_view.load()) view->SetDeviceState(deviceType, state);
}

// The list's rule: the first present keyboard of that type; when there is
// none, the first present keyboard; with none present, no selection (which
// reads back as the first keyboard).
void DeviceLinkSide::SetSelectDevice(int deviceType)
{
    // Example: keyboards 3, 5 and 7 with marks 5:1 and 7:2. Asking for 3 gives 5, the first
    // present keyboard, while asking for 7 gives 7. With no marks above 0 the result is 3, and
    // with an empty keyboard list it is 0.
    int chosen = -1;
    {
        std::lock_guard lock(m_lock);
        auto present = [this](int type) {
            const auto it = m_deviceStates.find(type);
            return it != m_deviceStates.end() && it->second > 0;
        };
        for (const DeviceEntry& k : m_catalogue.keyboards)
            if (k.deviceType == deviceType && present(k.deviceType)) {
                chosen = k.deviceType;
                break;
            }
        if (chosen < 0)
            for (const DeviceEntry& k : m_catalogue.keyboards)
                if (present(k.deviceType)) {
                    chosen = k.deviceType;
                    break;
                }
        if (chosen < 0) chosen = m_catalogue.keyboards.empty() ? 0 : m_catalogue.keyboards.front().deviceType;
    }
    // Stored in the atomic outside the lock, then shown.
    m_selected.store(chosen);
    if (DeviceView* view = m_view.load()) view->SetSelectDevice(chosen);
}

void DeviceLinkSide::OnDeviceListSelect(int deviceType)
{
    m_selected.store(deviceType);
    // Stored first, so a GetSelectDevice call made by discovery sees the new choice.
    m_discovery->OnDeviceListSelect();
}

CString DeviceLinkSide::CurrentModel() const
{
    const DeviceEntry* keyboard = m_catalogue.FindKeyboard(m_selected.load());
    // Empty also when the selected type is not in the catalogue.
    return keyboard ? keyboard->deviceInfo : CString();
}

int DeviceLinkSide::ReadStoredDeviceType()
{
    // Written as text under the key "DeviceType" and read back as a number.
    return ReadRegistryNumber(u"DeviceType"_qs);
}

void DeviceLinkSide::WriteStoredDeviceType(int deviceType)
{
    WriteRegistryText(u"DeviceType"_qs, CString::number(deviceType));
}

void DeviceLinkSide::LoadLayout(int deviceType)
{
    const DeviceEntry* keyboard = m_catalogue.FindKeyboard(deviceType);
    // Unknown types change nothing: no store is opened and no layout is read.
    if (!keyboard) return;
    // An empty data folder means no store is opened, and a store problem found while no view is
    // attached is not shown.
    if (!m_dataFolder.isEmpty()) {
        DataStore& store = DataStore::Instance();
        store.OpenForDevice(m_dataFolder, keyboard->deviceInfo);
        const DataStore::Problem problem = store.TakeProblem();
        if (problem.kind != DataStore::StoreProblem::kNone)
            if (DeviceView* view = m_view.load())
                view->ShowStoreProblem(problem.kind == DataStore::StoreProblem::kSetAside, problem.path);
    }
    // The lock stays held for the rest of the method, including the view's LayoutLoaded call.
    std::lock_guard lock(m_lock);
    LayoutFile fresh;
    // Example path: the program folder, then /layouts/, then the keyboard's deviceInfo with .xml
    // appended.
    if (!ReadLayoutFile(m_programFolder + u"/layouts/"_qs + keyboard->deviceInfo + u".xml"_qs, m_layout, fresh))
        return;  // the previous layout's values stay
    m_layout = std::move(fresh);
    // A fresh object is built and swapped in whole, so exchanges still holding the old snapshot
    // keep consistent tables.
    auto command = std::make_shared<CommandLayout>();
    command->layout = m_layout;
    BuildKeyTables(command->layout, command->tables);
    m_commandLayout = std::move(command);
    // Each loaded layout sets the manager's delay between commands.
    m_manager.SetCommandDelay(m_layout.commandDelay);
    if (DeviceView* view = m_view.load()) view->LayoutLoaded(*keyboard, m_layout);
}

void DeviceLinkSide::ShowNoKeyboardView()
{
    Say(u"no keyboard connected"_qs);
    if (DeviceView* view = m_view.load()) view->ShowNoKeyboardView();
}

void DeviceLinkSide::ShowConnectedView(bool keyAssignmentPage)
{
    const DeviceEntry* keyboard = m_catalogue.FindKeyboard(m_selected.load());
    // Falls back to the type number when the catalogue has no such keyboard.
    Say(u"keyboard connected: "_qs + (keyboard ? keyboard->name : CString::number(m_selected.load())));
    if (DeviceView* view = m_view.load()) view->ShowConnectedView(keyAssignmentPage);
}

void DeviceLinkSide::ApplyConnectMode(int connectMode)
{
    static const char16_t* names[] = {u"cable", u"Bluetooth", u"2.4 GHz receiver"};
    // Modes outside 0 to 2 get no message but still reach the view.
    if (connectMode >= 0 && connectMode <= 2)
        Say(u"connection: "_qs + QString::fromUtf16(names[connectMode]));
    if (DeviceView* view = m_view.load()) view->ApplyConnectMode(connectMode);
}

void DeviceLinkSide::StartFirmwareCheckTimer(int milliseconds)
{
    if (DeviceView* view = m_view.load()) view->StartFirmwareCheckTimer(milliseconds);
}

void DeviceLinkSide::SetBatteryInfo(int level, bool charging)
{
    // BatteryLevel reads -1 until the first report arrives here.
    m_batteryLevel.store(level);
    Say(u"battery "_qs + CString::number(level) + (charging ? u"% (charging)"_qs : u"%"_qs));
    if (DeviceView* view = m_view.load()) view->SetBatteryInfo(level, charging);
}

void DeviceLinkSide::RunKeyAction(int value)
{
    if (DeviceView* view = m_view.load()) view->RunKeyAction(value);
}
