// Device discovery against the simulated keyboards: presence and online
// state, the views and tasks of the selection, device-change matching, the
// battery and notification polls with their intervals, the firmware-version
// comparison, and the names the udev monitor gives hidraw nodes.
#include <gtest/gtest.h>

#include "link/device_discovery.h"
#include "link/udev_monitor.h"
#include "tests/link/link_test_support.h"

using namespace linktest;

namespace {

// The main window's side, recorded.
struct RecordingHost : DiscoveryHost {
    // Keyed by device type. SetAllDeviceState rewrites only the types already in the map and never
    // adds entries, so a type shows up here only after SetDeviceState has been called for it.
    std::map<int, int> states;
    int selected = 0;
    // Stands in for the persisted device type. RefreshDevices reads it, and the first test shows
    // that it can also write a new value back.
    int stored = 0;
    std::vector<int> tasks;
    // One entry per view call, kept in call order, so a test can compare the whole history or only
    // the last view.
    std::vector<std::string> views;  // "none", "connected key", "connected previous"
    std::vector<int> modes;
    std::vector<int> loaded;
    std::vector<int> battery;
    std::vector<int> actions;
    int timers = 0;

    void SetAllDeviceState(int state) override
    {
        for (auto& [type, s] : states) s = state;
    }
    void SetDeviceState(int type, int state) override { states[type] = state; }
    void SetSelectDevice(int type) override { selected = type; }
    int GetSelectDevice() override { return selected; }
    int ReadStoredDeviceType() override { return stored; }
    void WriteStoredDeviceType(int type) override { stored = type; }
    void LoadLayout(int type) override { loaded.push_back(type); }
    void ShowNoKeyboardView() override { views.push_back("none"); }
    void ShowConnectedView(bool keyPage) override { views.push_back(keyPage ? "connected key" : "connected previous"); }
    void ApplyConnectMode(int mode) override { modes.push_back(mode); }
    // Only a 3000 ms interval is counted, so a timer started with any other interval leaves the
    // count unchanged.
    void StartFirmwareCheckTimer(int ms) override { timers += ms == 3000; }
    void QueueTask(int task) override { tasks.push_back(task); }
    // A charging level is stored negated so that one int carries both values; a positive entry
    // means the keyboard was not charging.
    void SetBatteryInfo(int level, bool charging) override { battery.push_back(charging ? -level : level); }
    void RunKeyAction(int value) override { actions.push_back(value); }
};

class DiscoveryTest : public ::testing::Test {
protected:
    SimRig rig;
    RecordingHost host;
    DeviceDiscovery discovery{rig.manager, host, ShippedCatalogue().modes};
    int k104 = rig.Add(kK104);
    int k87 = rig.Add(kK87);

    // Refresh first fills the selection from the stored type; SelectDevice then acts on that
    // selection and makes it the manager's current keyboard.
    void RefreshAndSelect()
    {
        discovery.RefreshDevices();
        discovery.SelectDevice();
    }
};

TEST_F(DiscoveryTest, StoredDeviceTypeBelow100SelectsTheFirstKeyboard)
{
    // Nothing is plugged here. Stored types 0, 50 and 99 each select 101 and write 101 back, while
    // a stored 103 is kept as it is.
    for (int stored : {0, 50, 99}) {
        host.stored = stored;
        discovery.RefreshDevices();
        EXPECT_EQ(host.selected, 101) << stored;
        EXPECT_EQ(host.stored, 101);
    }
    host.stored = 103;
    discovery.RefreshDevices();
    EXPECT_EQ(host.selected, 103);
}

TEST_F(DiscoveryTest, NoKeyboardAtAll)
{
    // With nothing plugged, the only effect is the no-keyboard view. No task is queued and no
    // layout is loaded.
    RefreshAndSelect();
    EXPECT_FALSE(discovery.DevicePresent());
    EXPECT_EQ(host.views, std::vector<std::string>{"none"});
    EXPECT_TRUE(host.tasks.empty());
    EXPECT_TRUE(host.loaded.empty());
}

TEST_F(DiscoveryTest, CableKeyboardIsConnectedAtOnce)
{
    // Mode 0 is the cable form. The preference test below maps cable, Bluetooth and receiver to
    // modes 0, 1 and 2.
    rig.sim->Plug(k87, 0);
    host.stored = kK87;
    RefreshAndSelect();
    EXPECT_TRUE(discovery.DevicePresent());
    EXPECT_TRUE(discovery.DeviceOnline());
    EXPECT_EQ(host.states[kK87], 1);
    EXPECT_EQ(host.loaded, std::vector<int>{kK87});
    EXPECT_EQ(host.modes, std::vector<int>{0});
    EXPECT_EQ(host.views, std::vector<std::string>{"connected previous"});
    // Exactly one 3000 ms firmware-check timer is started on connection, and task 5 is queued
    // once.
    EXPECT_EQ(host.timers, 1);
    EXPECT_EQ(host.tasks, std::vector<int>{5});
    EXPECT_EQ(rig.manager.CurrentDeviceType(), kK87);
    // Its cable mode entry is present, the others not.
    EXPECT_TRUE(discovery.ModeEntryPresent(5));
    EXPECT_FALSE(discovery.ModeEntryPresent(0));
}

TEST_F(DiscoveryTest, BluetoothKeyboardIsConnectedAtOnce)
{
    // A Bluetooth connection gives the key-page view, where the cable connection above gives
    // "connected previous".
    rig.sim->Plug(k104, 1);
    host.stored = kK104;
    RefreshAndSelect();
    EXPECT_TRUE(discovery.DevicePresent());
    EXPECT_TRUE(discovery.DeviceOnline());
    EXPECT_EQ(host.modes, std::vector<int>{1});
    EXPECT_EQ(host.views, std::vector<std::string>{"connected key"});
    EXPECT_EQ(host.tasks, std::vector<int>{5});
}

TEST_F(DiscoveryTest, ReceiverWithTheKeyboardOffUntilItLinks)
{
    // The link is cut before plugging, so the receiver is present while the keyboard behind it
    // cannot be reached. The result is present but offline, with the no-keyboard view and no task.
    rig.sim->SetLinked(k104, false);
    rig.sim->Plug(k104, 2);
    host.stored = kK104;
    RefreshAndSelect();
    EXPECT_TRUE(discovery.DevicePresent());
    EXPECT_FALSE(discovery.DeviceOnline());
    EXPECT_EQ(host.modes, std::vector<int>{2});
    EXPECT_EQ(host.views, std::vector<std::string>{"none"});
    EXPECT_TRUE(host.tasks.empty());

    rig.sim->SetLinked(k104, true);  // 05 A6 FF 01
    // The poll reads the link change. It switches to the connected view and queues task 5 once.
    discovery.PollNotifications();
    EXPECT_TRUE(discovery.DeviceOnline());
    EXPECT_EQ(host.views.back(), "connected key");
    EXPECT_EQ(host.tasks, std::vector<int>{5});

    // Polls less than 200 ms apart read nothing, so without this advance the next poll would miss
    // the unlink.
    rig.clock.Advance(std::chrono::milliseconds(200));
    rig.sim->SetLinked(k104, false);  // 05 A6 FE 02
    discovery.PollNotifications();
    EXPECT_FALSE(discovery.DeviceOnline());
    EXPECT_EQ(host.views.back(), "none");
    // Going offline queues no further task, so the single task 5 is still the only one.
    EXPECT_EQ(host.tasks.size(), 1u);
}

TEST_F(DiscoveryTest, NotificationPollsAreSpacedAndReadKeyActions)
{
    rig.sim->Plug(k87, 0);
    host.stored = kK87;
    RefreshAndSelect();
    // Two key actions are pending, and each spaced poll reads only one of them.
    rig.sim->ReportKeyAction(k87, 7);
    rig.sim->ReportKeyAction(k87, 8);
    // The trace is cleared so that the "ntf" count below covers only these two polls.
    rig.Take();
    discovery.PollNotifications();
    discovery.PollNotifications();  // within 200 ms: nothing read
    EXPECT_EQ(host.actions, std::vector<int>{7});
    EXPECT_EQ(rig.Take("ntf").size(), 1u);
    // 199 ms is still inside the window. Only the full 200 ms since the last read lets the next
    // poll read again.
    rig.clock.Advance(std::chrono::milliseconds(199));
    discovery.PollNotifications();
    EXPECT_EQ(host.actions, std::vector<int>{7});
    rig.clock.Advance(std::chrono::milliseconds(1));
    discovery.PollNotifications();
    EXPECT_EQ(host.actions, (std::vector<int>{7, 8}));
    // Nothing pending: the 10 ms read comes back empty and changes nothing.
    rig.clock.Advance(std::chrono::milliseconds(200));
    // A read with nothing pending still costs 10 ms on the simulated clock and leaves the online
    // state as it was.
    const auto before = rig.clock.Now();
    discovery.PollNotifications();
    EXPECT_EQ(ElapsedMs(before, rig.clock.Now()), 10.0);
    EXPECT_EQ(host.actions.size(), 2u);
    EXPECT_TRUE(discovery.DeviceOnline());
}

TEST_F(DiscoveryTest, BatteryPollsAndAnswers)
{
    rig.sim->Plug(k104, 2);
    host.stored = kK104;
    RefreshAndSelect();
    // A level above 100 is shown as 100. The stored entry is positive because the keyboard is not
    // charging.
    rig.sim->SetBattery(k104, 150);
    // An argument of true polls at once regardless of the interval; false respects the 15 s
    // spacing.
    discovery.PollBattery(true);
    EXPECT_EQ(host.battery, std::vector<int>{100});  // 150 shows 100
    // The trace is cleared so that the empty check on "rcv" covers only the unforced poll.
    rig.Take();

    rig.sim->SetBattery(k104, 40);
    discovery.PollBattery(false);  // within 15 s: nothing sent
    EXPECT_TRUE(rig.Take("rcv").empty());
    // After exactly 15000 ms an unforced poll is sent again.
    rig.clock.Advance(std::chrono::milliseconds(15000));
    discovery.PollBattery(false);
    EXPECT_EQ(host.battery.back(), 40);

    rig.sim->SetBattery(k104, 0);  // an answer of 0 changes nothing
    discovery.PollBattery(true);
    EXPECT_EQ(host.battery.size(), 2u);
}

TEST_F(DiscoveryTest, BatteryAnswerBringsAnOfflineKeyboardOnline)
{
    rig.sim->SetLinked(k104, false);
    rig.sim->Plug(k104, 2);
    host.stored = kK104;
    RefreshAndSelect();
    ASSERT_FALSE(discovery.DeviceOnline());
    // An unlinked keyboard gives no answer, so no battery entry is recorded.
    discovery.PollBattery(true);  // the keyboard is off: no answer
    EXPECT_TRUE(host.battery.empty());
    rig.sim->SetLinked(k104, true);
    // A battery answer brings the keyboard online with the same effects as the notification path:
    // the key-page view and one task 5.
    discovery.PollBattery(true);
    EXPECT_TRUE(discovery.DeviceOnline());
    EXPECT_EQ(host.views.back(), "connected key");
    EXPECT_EQ(host.tasks, std::vector<int>{5});
}

TEST_F(DiscoveryTest, BatteryIsPolledOnlyInReceiverMode)
{
    // Cable and receiver are both plugged, so the connect mode is 0. A forced poll then sends
    // nothing on any interface.
    rig.sim->Plug(k104, 0);
    rig.sim->Plug(k104, 2);
    host.stored = kK104;
    RefreshAndSelect();
    ASSERT_EQ(discovery.ConnectMode(), 0);
    rig.Take();
    discovery.PollBattery(true);
    EXPECT_TRUE(rig.Take().empty());
}

TEST_F(DiscoveryTest, DeviceChangeMatchesTheCataloguesInterfaces)
{
    // Each case holds the arrival flag, the interface name, and the task it should queue (0
    // meaning none).
    struct Case {
        bool arrival;
        const char* name;
        int task;  // 0: none
    };
    // Upper- and lower-case names both match. The mi_02 interface and the Bluetooth id without an
    // interface part queue task 2, while mi_00, a foreign vendor id and the low-energy form queue
    // nothing.
    const Case cases[] = {
        {true, "\\\\?\\hid#vid_3a7e&pid_0104&mi_02#7&1&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}", 2},
        {true, "\\\\?\\hid#vid_3a7e&pid_0104&mi_00#7&1&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}", 0},
        {true, "\\\\?\\HID#VID_3A7E&PID_B104#8&2#{4D1E55B2-F16F-11CF-88CB-001111000030}", 2},
        // Bluetooth low-energy HID: never, even with matching ids.
        {true, "\\\\?\\HID#{00001812-0000-1000-8000-00805f9b34fb}_DEV_VID_3A7E&PID_B104#9", 0},
        {true, "\\\\?\\HID#VID_046D&PID_C52B&MI_02#1", 0},
        // Removal only for entries that are present; none is yet.
        {false, "\\\\?\\hid#vid_3a7e&pid_0104&mi_02#7", 0},
    };
    for (const Case& c : cases) {
        // The task list is cleared per case so each expectation sees only its own call.
        host.tasks.clear();
        discovery.OnDeviceChange(c.arrival, QString::fromLatin1(c.name));
        EXPECT_EQ(host.tasks, c.task ? std::vector<int>{c.task} : std::vector<int>{}) << c.name;
    }

    // The simulator raises the same calls when plugged and unplugged.
    rig.sim->SetDeviceChangeSink(&discovery);
    host.tasks.clear();
    rig.sim->Plug(k87, 0);
    EXPECT_EQ(host.tasks, std::vector<int>{2});  // only the command interface's arrival
    // This refresh marks the cable entry present. Removal queues a task only for present entries.
    discovery.RefreshDevices();
    ASSERT_TRUE(discovery.ModeEntryPresent(5));
    host.tasks.clear();
    rig.sim->Unplug(k87, 0);
    // Removing a present entry queues task 3 and clears the entry.
    EXPECT_EQ(host.tasks, std::vector<int>{3});
    EXPECT_FALSE(discovery.ModeEntryPresent(5));
    discovery.OnDeviceChange(false, u"\\\\?\\HID#VID_3A7E&PID_0087&MI_02#1"_qs);  // already absent
    EXPECT_EQ(host.tasks, std::vector<int>{3});
    // Detaching the sink leaves the simulator holding no pointer to discovery, which the fixture
    // destroys before rig.
    rig.sim->SetDeviceChangeSink(nullptr);
}

TEST_F(DiscoveryTest, ListSelectionMakesTheKeyboardCurrentOnTheWorker)
{
    rig.sim->Plug(k104, 0);
    rig.sim->Plug(k87, 0);
    host.stored = kK104;
    RefreshAndSelect();
    ASSERT_EQ(rig.manager.CurrentDeviceType(), kK104);
    host.tasks.clear();
    // This stands for the user picking the other keyboard in the list.
    host.selected = kK87;
    // This call stores the new type and queues task 4, but it leaves the manager on its current
    // keyboard.
    discovery.OnDeviceListSelect();
    EXPECT_EQ(host.stored, kK87);
    EXPECT_EQ(host.tasks, std::vector<int>{4});
    // The link stays on the keyboard it served until the task selects.
    EXPECT_EQ(rig.manager.CurrentDeviceType(), kK104);
    discovery.SelectDevice();
    EXPECT_EQ(rig.manager.CurrentDeviceType(), kK87);
}

TEST_F(DiscoveryTest, FirmwareVersionComparison)
{
    struct Case {
        int release;
        const char* version;
        bool older;
    };
    // The release's hex digits are read as a decimal number, so 0x0105 is 105 and 0x0099 is 99,
    // which is below 100. An empty or non-numeric version never counts as older.
    const Case cases[] = {
        {0x0105, "106", true}, {0x0105, "105", false}, {0x0110, "109", false},
        {0x010A, "106", true},  // "10a" reads as 10
        {0x0099, "100", true},  {0x0105, "", false},   {0x0105, "abc", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceDiscovery::IsFirmwareOlder(c.release, QString::fromLatin1(c.version)), c.older)
            << std::hex << c.release << " " << c.version;
    EXPECT_EQ(DeviceDiscovery::ReleaseAsDecimal(0x0105), 105);

    // With no updater file set, the result is kNotOffered whatever the version.
    FirmwareInfo fw;
    fw.version = u"106"_qs;
    EXPECT_EQ(discovery.CheckFirmwareVersion(fw), DeviceDiscovery::FirmwareCheck::kNotOffered);
    fw.file = u"vn104_updater"_qs;
    rig.sim->SetRelease(k104, 0x0105);
    rig.sim->Plug(k104, 2);
    // A receiver-only link reports release 0, which gives kNoRelease.
    rig.Select(kK104);
    EXPECT_EQ(discovery.CheckFirmwareVersion(fw), DeviceDiscovery::FirmwareCheck::kNoRelease);  // receiver gives 0
    // Once the cable is plugged, the release comes from it: 105 against "106" is older, and
    // against "105" it is up to date.
    rig.sim->Plug(k104, 0);
    rig.Select(kK104);
    EXPECT_EQ(discovery.CheckFirmwareVersion(fw), DeviceDiscovery::FirmwareCheck::kOlder);
    fw.version = u"105"_qs;
    EXPECT_EQ(discovery.CheckFirmwareVersion(fw), DeviceDiscovery::FirmwareCheck::kUpToDate);
}

// --- udev -------------------------------------------------------------------------

TEST(UdevNames, WindowsFormFromTheDevicePath)
{
    // Vendor and product ids come from the bus:vendor:product segment and are upper-cased. The
    // interface number of a "N:1.x" USB segment becomes a two-digit upper-hex MI part, so 1.10
    // gives MI_0A. A Bluetooth hci path has no MI part, and the uhid path gets the low-energy
    // prefix. A path without a hidraw node, or an empty path, gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.2/0003:3A7E:0104.0005/hidraw/hidraw3",
         "\\\\?\\HID#VID_3A7E&PID_0104&MI_02#HIDRAW3#{4D1E55B2-F16F-11CF-88CB-001111000030}"},
        {"/devices/pci0000:00/0000:00:14.0/usb3/3-1/3-1.4/3-1.4:1.0/0003:3a7e:2104.0009/hidraw/hidraw0",
         "\\\\?\\HID#VID_3A7E&PID_2104&MI_00#HIDRAW0#{4D1E55B2-F16F-11CF-88CB-001111000030}"},
        {"/devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.10/0003:3A7E:0075.0001/hidraw/hidraw1",
         "\\\\?\\HID#VID_3A7E&PID_0075&MI_0A#HIDRAW1#{4D1E55B2-F16F-11CF-88CB-001111000030}"},
        {"/devices/pci0000:00/0000:00:14.0/usb1/1-10/1-10:1.0/bluetooth/hci0/hci0:256/0005:3A7E:B104.000A/hidraw/hidraw5",
         "\\\\?\\HID#VID_3A7E&PID_B104#HIDRAW5#{4D1E55B2-F16F-11CF-88CB-001111000030}"},
        {"/devices/virtual/misc/uhid/0005:3A7E:B104.000B/hidraw/hidraw6",
         "\\\\?\\HID#{00001812-0000-1000-8000-00805F9B34FB}_DEV_VID_3A7E&PID_B104#HIDRAW6#"
         "{4D1E55B2-F16F-11CF-88CB-001111000030}"},
        {"/devices/virtual/input/input7/event4", ""},
        {"", ""},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(HidInterfaceName(path), QString::fromLatin1(name)) << path;

    // A low-energy keyboard with the catalogue's Bluetooth ids is left alone.
    SimRig rig;
    RecordingHost host;
    DeviceDiscovery discovery(rig.manager, host, ShippedCatalogue().modes);
    discovery.OnDeviceChange(true, HidInterfaceName(cases[4].first));
    EXPECT_TRUE(host.tasks.empty());
    discovery.OnDeviceChange(true, HidInterfaceName(cases[3].first));
    EXPECT_EQ(host.tasks, std::vector<int>{2});
}

TEST(UdevMonitor, StartsAndStopsPromptly)
{
    RecordingHost host;
    SimRig rig;
    DeviceDiscovery discovery(rig.manager, host, ShippedCatalogue().modes);
    // The monitor forwards udev events to the discovery object.
    UdevMonitor monitor(discovery);
    if (monitor.Start()) {  // udev may be missing in a container
        EXPECT_TRUE(monitor.Running());
    }
    // Stop must leave Running false even when Start failed.
    monitor.Stop();
    EXPECT_FALSE(monitor.Running());
}

}  // namespace
