// Two keyboards on one program: choosing the other one, and unplugging it,
// never carries one keyboard's lighting into the other's memory or database,
// and each page shows what its own keyboard's database holds.
#include "app/pages/light_page.h"
#include "app/pages/page_tasks.h"
#include "app/window/page_table.h"
#include "features/lighting/light_mode_defaults.h"
#include "oxa/controls/combo_box.h"
#include "oxa/controls/list_box.h"
#include "store/data_store.h"
#include "store/sqlite_db.h"
#include "store/sqlite_statement.h"
#include "tests/window/light_page_fixture.h"

using namespace wintest;
using namespace OXA;

namespace {

constexpr int kK104 = 101, kK75 = 102;
constexpr unsigned kGreenSwatch = 112;

// What one keyboard's database says of its lighting, read through a
// connection of the test's own.
struct StoredLight {
    int activeMode = -1;
    int colour = -1;
    int colourful = -1;
    CString sideLight;
    bool operator==(const StoredLight&) const = default;
};

StoredLight ReadStoredLight(const CString& path)
{
    StoredLight s;
    SQLiteDB db;
    if (!db.Open(path.toUtf8().constData(), kSQLiteOpenExisting)) return s;
    SQLiteStatement row;
    if (db.Prepare(row, "SELECT mode, color_value, colorful FROM t_light_data WHERE status = 1", -1) == 0 &&
        row.Step() == 100 /* a row */) {
        s.activeMode = row.ColumnInt(0);
        s.colour = row.ColumnInt(1);
        s.colourful = row.ColumnInt(2);
    }
    SQLiteStatement side;
    if (db.Prepare(side, "SELECT value FROM t_config_data WHERE name = 'lightmode'", -1) == 0 &&
        side.Step() == 100)
        s.sideLight = side.ColumnText(0);
    return s;
}

class KeyboardSwitch : public LightPageFixture {
protected:
    void SetUp() override
    {
        LightPageFixture::SetUp();
        OpenWithLightPage(u"101:0"_qs);
        Settle();
    }
    MComboBox* SideLights() { return dynamic_cast<MComboBox*>(m_window->FindControl(83)); }
    SimMemory Memory(int deviceType) { return Sim().Memory(Sim().FindKeyboard(deviceType)); }
    StoredLight Stored(const char* model)
    {
        return ReadStoredLight(DataStore::DatabasePath(m_home.path() + u"/data/"_qs, QString::fromLatin1(model)));
    }
    // The worker has nothing left to do and the window has handled what it
    // was handed.
    void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            WaitFor([&] { return m_queue.Size() == 0; });
            QThread::msleep(150);
            QCoreApplication::processEvents();
        }
    }
    CString ShownSideLight()
    {
        MComboBox* combo = SideLights();
        return combo ? combo->GetItemText(combo->GetCurSel()) : CString();
    }

};

TEST_F(KeyboardSwitch, EachKeyboardKeepsItsOwnLighting)
{
    // The K104: Static, green, and a side light other than the first.
    ClickEffect(0);
    ASSERT_TRUE(WaitFor([&] { return Memory(kK104).light.mode == 1; }));
    ClickControl(kGreenSwatch);
    ASSERT_TRUE(WaitFor([&] { return Memory(kK104).light.green == 0xFF && Memory(kK104).light.red == 0; }));
    constexpr int kSideLight = kFirstSideLightMode + 4;
    ASSERT_TRUE(m_page->SelectSideLight(kSideLight));
    m_page->Logic().OnSideLightSelected();
    ASSERT_TRUE(WaitFor([&] { return Memory(kK104).sideLightMode == kSideLight; }));
    Settle();
    const SimMemory k104Memory = Memory(kK104);
    const StoredLight k104Stored = Stored("vn104");
    ASSERT_EQ(k104Stored.activeMode, 1);
    const CString k104Side = ShownSideLight();

    // The K75 is plugged in: the K104 stays chosen and its side light shown.
    ASSERT_TRUE(Sim().Plug(Sim().FindKeyboard(kK75), 0));
    ASSERT_TRUE(WaitFor([&] { return m_side->DeviceState(kK75) > 0; }));
    Settle();
    EXPECT_EQ(ShownSideLight(), k104Side);

    // The K75 (its screen tells its layout) is chosen: its page shows its own database, and what the K75
    // holds is what its page shows.
    m_window->SelectTab(0);
    m_side->OnDeviceListSelect(kK75);
    ASSERT_TRUE(WaitFor([&] { return m_side->CurrentLayout().hasScreen; }));
    Settle();
    const StoredLight k75Stored = Stored("vn75");
    ASSERT_GT(k75Stored.activeMode, 0);
    ASSERT_TRUE(m_page->SelectedEffect());
    EXPECT_EQ(*m_page->SelectedEffect(), k75Stored.activeMode);
    EXPECT_EQ(Memory(kK75).light.mode, k75Stored.activeMode);
    EXPECT_EQ(Memory(kK104).light.mode, k104Memory.light.mode);
    EXPECT_EQ(Stored("vn104"), k104Stored);

    // The K75 goes: the K104 comes back as it was, in its memory, its
    // database and its page.
    ASSERT_TRUE(Sim().Unplug(Sim().FindKeyboard(kK75), 0));
    ASSERT_TRUE(WaitFor([&] { return !m_side->CurrentLayout().hasScreen; }));
    Settle();
    const SimMemory after = Memory(kK104);
    EXPECT_EQ(after.light.mode, k104Memory.light.mode);
    EXPECT_EQ(after.light.green, k104Memory.light.green);
    EXPECT_EQ(after.light.red, k104Memory.light.red);
    EXPECT_EQ(after.light.colorful, k104Memory.light.colorful);
    EXPECT_EQ(after.sideLightMode, kSideLight);
    EXPECT_EQ(Stored("vn104"), k104Stored);
    EXPECT_EQ(Stored("vn75"), k75Stored);
    ASSERT_TRUE(m_page->SelectedEffect());
    EXPECT_EQ(*m_page->SelectedEffect(), 1);
    EXPECT_EQ(ShownSideLight(), k104Side);
}

}  // namespace
