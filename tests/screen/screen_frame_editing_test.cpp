// Editing the frames of an own animation: added pictures, copies, deletes,
// delays and the colour swatches.
#include "features/screen/screen_field_values.h"
#include "screen_page_fakes.h"

// Every test starts from the loaded page with an import of five frames, whose id is kept in id.
class ScreenEditingTest : public ScreenPageTest {
protected:
    int id = 0;
    void SetUp() override
    {
        ScreenPageTest::SetUp();
        logic.LoadScreenPage();
        id = Import(5);
        // Frames named 1..5 as the user counts them.
        for (size_t i = 0; i < view.strip.size(); ++i) view.strip[i].name = QString::number(i + 1);
    }
};

TEST_F(ScreenEditingTest, AddedPicturesGoRightAfterTheSelectedFrame)
{
    struct Case {
        int selected;
        std::vector<CString> order;
    };
    const Case cases[] = {
        {2, {u"1"_qs, u"2"_qs, u"3"_qs, u"C"_qs, u"B"_qs, u"A"_qs, u"4"_qs, u"5"_qs}},
        {4, {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"C"_qs, u"B"_qs, u"A"_qs}},
        {-1, {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"A"_qs, u"B"_qs, u"C"_qs}},
    };
    // Each case restores these five frames, so cases do not build on each other.
    const std::vector<ScreenStripItem> original = view.strip;
    view.pictures = {Picture("A"), Picture("B"), Picture("C")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        view.strip = original;
        view.SelectFrame(c.selected);
        EXPECT_EQ(logic.AddScreenPictures(), 3);
        std::vector<CString> order;
        // A frame whose file holds a single byte is taken to be an added picture and is shown by
        // that content; the five imported frames are shown by their names.
        for (const ScreenStripItem& s : view.strip) order.push_back(Content(s.file).size() == 1 ? CString(Content(s.file)) : s.name);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(view.selectedFrame, c.selected);
    }
}

TEST_F(ScreenEditingTest, APictureThatCannotBeCopiedAddsNoFrame)
{
    view.pictures = {dir.path() + u"/missing.png"_qs, Picture("B")};
    // The missing file is skipped, so the count is 1 and the strip grows from 5 frames to 6.
    EXPECT_EQ(logic.AddScreenPictures(), 1);
    EXPECT_EQ(view.strip.size(), 6u);
}

TEST_F(ScreenEditingTest, ACopiedFrameKeepsItsDrawing)
{
    const CString drawn = Picture("drawing");
    view.strip[1].editFile = drawn;
    view.SelectFrame(1);
    logic.CopyScreenFrame();
    ASSERT_EQ(view.strip.size(), 6u);
    // The copy's file takes the content of the frame's working file, the drawing, not its stored
    // file.
    EXPECT_EQ(Content(view.strip[2].file), QByteArray("drawing"));
    EXPECT_EQ(view.strip[2].delay, view.strip[1].delay);
    EXPECT_EQ(view.selectedFrame, 2);
    EXPECT_TRUE(logic.State().Unsaved());
}

TEST_F(ScreenEditingTest, CopyAndDeleteWithoutASelectionOnlyTell)
{
    view.SelectFrame(-1);
    logic.CopyScreenFrame();
    logic.DeleteScreenFrame();
    // Without a selection, copy and delete only post their messages; with no frames at all, the
    // last one differs. In neither case is the animation marked unsaved.
    EXPECT_EQ(view.told, (std::vector<CString>{u"#841"_qs, u"#845"_qs}));
    view.ClearFrames();
    logic.CopyScreenFrame();
    logic.DeleteScreenFrame();
    EXPECT_EQ(view.told.back(), u"#843"_qs);
    EXPECT_FALSE(logic.State().Unsaved());
}

TEST_F(ScreenEditingTest, DeletingTheLastFrameShowsFrameZero)
{
    view.SelectFrame(4);
    // The "yes" answer confirms the delete. Removing the last frame (index 4) moves the selection
    // to frame 0 and opens frame 0's working file in the editor.
    view.answers = {true};
    logic.DeleteScreenFrame();
    EXPECT_EQ(view.strip.size(), 4u);
    EXPECT_EQ(view.selectedFrame, 0);
    EXPECT_EQ(view.editorFile, view.strip[0].editFile);
    view.SelectFrame(1);
    view.answers = {true};
    logic.DeleteScreenFrame();
    EXPECT_EQ(view.selectedFrame, 1);
    // Deleting index 1 keeps the selection at 1, which now holds the frame named "3".
    EXPECT_EQ(view.strip[1].name, u"3"_qs);
}

TEST_F(ScreenEditingTest, DelaysAreHeldTo30To500AndCanGoToEveryFrame)
{
    struct Case {
        CString text;
        bool all;
        int expected;
    };
    // "7" is raised to 30 and "999" lowered to 500; "120" with the all flag goes to every frame.
    for (const Case& c : {Case{u"7"_qs, false, 30}, Case{u"999"_qs, false, 500}, Case{u"120"_qs, true, 120}}) {
        SCOPED_TRACE(c.text.toStdString());
        view.delayAnswer = ScreenPageView::DelayAnswer{c.text, c.all};
        logic.OnDelayBadge(1);
        EXPECT_EQ(view.strip[1].delay, c.expected);
        // Frame 3 takes the value only when the all flag is set.
        EXPECT_EQ(view.strip[3].delay == c.expected, c.all);
    }
    EXPECT_TRUE(logic.State().Unsaved());
}

TEST_F(ScreenEditingTest, ThePreviewHoldsLongDelaysAsTheKeyboardDoes)
{
    view.strip[0].delay = 2000;
    view.strip[1].delay = 510;
    view.strip[2].delay = 120;
    logic.SetPreviewMode(true);
    ASSERT_EQ(view.preview.size(), 5u);
    // In the preview, delays above 500 are shown as 510 (2000 as well as 510), while 120 is
    // unchanged.
    EXPECT_EQ(view.preview[0].delay, 510);
    EXPECT_EQ(view.preview[1].delay, 510);
    EXPECT_EQ(view.preview[2].delay, 120);
    // The preview mode hides the library, and leaving it shows the library again.
    EXPECT_EQ(view.library, false);
    EXPECT_EQ(view.strip[0].delay, 2000);  // what is stored keeps its timing
    logic.SetPreviewMode(false);
    EXPECT_EQ(view.library, true);
}

TEST_F(ScreenEditingTest, TheActiveSwatchStoresItsColour)
{
    logic.OnSwatchClicked(355, 0x123456);
    // The colour picked after clicking swatch 355 goes to the config value default_color3 under 1
    // as decimal text, and is still on the swatch after a reload.
    logic.OnColourPicked(0x00FF00);
    CString stored;
    ASSERT_TRUE(Store().GetConfigValue(1, u"default_color3"_qs, stored));
    EXPECT_EQ(stored, QString::number(0x00FF00));
    EXPECT_EQ(view.swatches[355], 0x00FF00u);
    logic.LoadScreenPage();
    EXPECT_EQ(view.swatches[355], 0x00FF00u);
}

TEST(ScreenFieldValues, NumbersAreHeldToTheirRanges)
{
    struct Case {
        CString text;
        int colour, font, delay;
    };
    // Colour is held to 0..255, font size to 1..99 and delay to 30..500. Empty text gives each
    // minimum, text too long for a number gives each maximum, and "12x" reads 12, which is below
    // the delay's 30.
    for (const Case& c : {Case{u""_qs, 0, 1, 30}, Case{u"0"_qs, 0, 1, 30}, Case{u"300"_qs, 255, 99, 300},
                         Case{u"99999999999999"_qs, 255, 99, 500}, Case{u"12x"_qs, 12, 12, 30}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ColourComponentField(c.text).value, c.colour);
        EXPECT_EQ(FontSizeField(c.text).value, c.font);
        EXPECT_EQ(DelayFieldValue(c.text), c.delay);
    }
    // rewrite is set only when holding to the range changed the value: "300" becomes 255, while
    // "30" is left as it is.
    EXPECT_TRUE(ColourComponentField(u"300"_qs).rewrite);
    EXPECT_FALSE(ColourComponentField(u"30"_qs).rewrite);
}
