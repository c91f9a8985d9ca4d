// Popup menu: layout, posting the chosen item to the owner window.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "controls_test_support.h"
#include "oxa/controls/menu_item.h"
#include "oxa/controls/menu_wnd.h"
#include "oxa/core/library_resources.h"

using namespace ctltest;

namespace {

// Posted by the menu to its owner; OwnerDialog records only this message, so tests see just the
// menu's choices.
constexpr unsigned kMenuMessage = WM_USER + 300;

// What the owner received: in these tests lParam carries the item id and wParam is 0 for a plain
// item, or the new state for a check item. The defaulted == lets whole vectors be compared in
// EXPECT_EQ.
struct Posted {
    unsigned wParam;
    long lParam;
    bool operator==(const Posted&) const = default;
};

// Records the menu message and then still forwards every message, that one included, to
// NoteDialog, so the dialog's own handling is unchanged.
class OwnerDialog : public NoteDialog {
public:
    std::vector<Posted> posted;
    long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override
    {
        if (msg == kMenuMessage)
            posted.push_back({wParam, lParam});
        return NoteDialog::OnWindowMessage(msg, wParam, lParam);
    }
};

// Runs the event loop for the full time whatever happens, so a test can let deferred work (a
// close, a self-delete) run when nothing is expected to change.
void Pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Processes events until pred holds or 2000 ms pass, then asks pred once more, so a condition that
// turns true on the last pass still counts.
bool SpinUntil(const std::function<bool()>& pred)
{
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return pred();
}

// The move comes first so the item is hovered before the press; all three go straight to the menu
// window, in its client coordinates.
void ClickAt(MenuWnd* menu, int x, int y)
{
    menu->SendMessageW(WM_MOUSEMOVE, 0, MAKELONG(x, y));
    menu->SendMessageW(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(x, y));
    menu->SendMessageW(WM_LBUTTONUP, 0, MAKELONG(x, y));
}

class Menus : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(owner.Open(400, 300)); }
    // A menu whose object stays alive for inspection.
    MenuWnd* Open()
    {
        // Auto-delete is off so the object outlives its window and TearDown can still inspect and
        // delete it; tests that never open a menu leave it null, and deleting null does nothing.
        menu = new MenuWnd(&owner);
        menu->SetAutoDelete(false);
        EXPECT_NE(menu->Create(owner.GetSafeHwnd(), CPoint(10, 10), kMenuMessage), nullptr);
        return menu;
    }
    void TearDown() override { delete menu; }
    OwnerDialog owner;
    MenuWnd* menu = nullptr;
};

// Worked layout: a 6-pixel top margin, 35-pixel items (6..41), a separator of 4 (41..45), the next
// item 45..80, and 6 below it gives 86; items sit 2 pixels in from each side of the 300-pixel
// width.
TEST_F(Menus, ItemsStackAndTheWindowFitsThem)
{
    Open();
    MenuItem* rename = menu->AddMenu(u"Rename"_qs, 12);
    menu->AddSeparator(13);
    MenuItem* remove = menu->AddMenu(u"Delete"_qs, 14);
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->GetClassNameW(), QStringView(u"MenuItem"));
    EXPECT_EQ(rename->GetRect(), CRect(2, 6, 298, 41));
    EXPECT_EQ(remove->GetRect(), CRect(2, 45, 298, 80));
    EXPECT_EQ(menu->GetMenuHeight(), 86);
    EXPECT_EQ(menu->GetClientRect().Height(), 86);
    EXPECT_EQ(menu->GetMenuWidth(), 300);
    menu->AddMenu(QString(60, u'W'), 15);
    EXPECT_GT(menu->GetMenuWidth(), 300);  // grown for the long title
}

// y 20 lies in the first item (6..41), so its id 12 arrives with wParam 0; the post and the close
// happen asynchronously, hence the spins.
TEST_F(Menus, ClickPostsTheIdToTheOwnerAndCloses)
{
    Open();
    menu->AddMenu(u"Rename"_qs, 12);
    menu->AddMenu(u"Delete"_qs, 14);
    ClickAt(menu, 50, 20);
    ASSERT_TRUE(SpinUntil([&] { return !owner.posted.empty(); }));
    EXPECT_EQ(owner.posted, (std::vector<Posted>{{0, 12}}));
    EXPECT_TRUE(SpinUntil([&] { return menu->GetSafeHwnd() == nullptr; }));
}

// The extra arguments make the item a check item: each click posts its new state (1, then 0) and
// the window stays open.
TEST_F(Menus, CheckItemPostsItsNewStateAndStaysOpen)
{
    Open();
    menu->AddMenu(u"Grid"_qs, 21, CString(), 0);
    ClickAt(menu, 50, 20);
    ClickAt(menu, 50, 20);
    ASSERT_TRUE(SpinUntil([&] { return owner.posted.size() == 2; }));
    EXPECT_EQ(owner.posted, (std::vector<Posted>{{1, 21}, {0, 21}}));
    EXPECT_NE(menu->GetSafeHwnd(), nullptr);
}

TEST(MenuOwner, NothingIsPostedWhenTheOwnerIsGone)
{
    // The menu is left to delete itself, and its owner is destroyed and freed before the click;
    // pumping lets the close and self-delete run.
    auto* gone = new OwnerDialog;
    ASSERT_TRUE(gone->Open(200, 200));
    auto* menu = new MenuWnd(gone);  // deletes itself when closed
    ASSERT_NE(menu->Create(gone->GetSafeHwnd(), CPoint(0, 0), kMenuMessage), nullptr);
    menu->AddMenu(u"Rename"_qs, 12);
    gone->DestroyWindow();
    delete gone;
    ClickAt(menu, 50, 20);  // must neither crash nor post into freed memory
    Pump(100);
}

// A menu that deletes itself when closed may still be deleted by its owner
// while open: it closes and is gone once, not a second time later.
TEST(MenuOwner, ASelfDeletingMenuDeletedWhileOpenGoesOnce)
{
    OwnerDialog owner;
    ASSERT_TRUE(owner.Open(200, 200));
    // Counts destructor runs through a pointer into the test's local counter, so a second deletion
    // after the explicit delete would show as 2.
    struct Counted : MenuWnd {
        using MenuWnd::MenuWnd;
        int* deaths = nullptr;
        ~Counted() override { ++*deaths; }
    };
    int deaths = 0;
    auto* menu = new Counted(&owner);
    menu->deaths = &deaths;
    ASSERT_NE(menu->Create(owner.GetSafeHwnd(), CPoint(0, 0), kMenuMessage), nullptr);
    menu->AddMenu(u"Rename"_qs, 12);
    delete menu;
    Pump(100);
    EXPECT_EQ(deaths, 1);
}

TEST_F(Menus, ResourceVariantsTakeTheBackgroundAndIconsFromTheProgram)
{
    // A 4-frame icon strip and a background as program resources.
    const auto png = [](int w, int h, QRgb colour) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    // Ids 9301 and 9302 are registered as PNG resources: a 40×40 background and a 64×16 strip.
    RegisterProgramResource(9301, u"PNG"_qs, png(40, 40, 0xFF203040u));
    RegisterProgramResource(9302, u"PNG"_qs, png(64, 16, 0xFFFF8000u));
    menu = new MenuWnd(&owner);
    menu->SetAutoDelete(false);
    // Created with the background resource and a width of 320, so items span 2..318; the
    // background image is the 40-pixel one registered above.
    ASSERT_NE(menu->Create(owner.GetSafeHwnd(), CPoint(10, 10), kMenuMessage, 9301u, 320, 6, BACK_MODE_FRAME),
              nullptr);
    EXPECT_EQ(menu->GetMenuWidth(), 320);
    ASSERT_NE(menu->GetPaintManager().GetBKImage(), nullptr);
    EXPECT_EQ(menu->GetPaintManager().GetBKImage()->width(), 40);
    MenuItem* item = menu->AddMenu(u"Export"_qs, 31, 9302, -1, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetRect(), CRect(2, 6, 318, 41));
    // Icon resource 9399 was never registered, yet the item is added and placed at 41, directly
    // under the first item.
    EXPECT_EQ(menu->AddMenu(u"Missing icon"_qs, 32, 9399, -1, 0)->GetRect().top, 41);  // still added
    ClickAt(menu, 50, 20);
    ASSERT_TRUE(SpinUntil([&] { return !owner.posted.empty(); }));
    EXPECT_EQ(owner.posted, (std::vector<Posted>{{0, 31}}));
}

}  // namespace
