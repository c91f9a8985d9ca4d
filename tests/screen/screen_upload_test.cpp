// What an upload sends, built from the store, and the page's side of it.
#include "features/screen/screen_upload_image.h"
#include "screen_page_fakes.h"

class ScreenUploadTest : public ScreenPageTest {
protected:
    void SetUp() override
    {
        ScreenPageTest::SetUp();
        logic.LoadScreenPage();
    }
    // Builds the upload image straight from the store, without queuing the upload task.
    ScreenUploadImage Build(int id) { return BuildScreenUploadImage(Store(), logic.Paths(), TestScreenInfo(), id, codec); }
};

TEST_F(ScreenUploadTest, TheImageTakesTheFirstMFramesWithTheirDelayBytes)
{
    std::vector<int> delays(45, 30);
    // Each delay byte is the delay halved and kept within 1 to 255: 1 and 3 give 1, 500 gives 250,
    // 1000 gives 255, and the other delays of 30 give 15.
    delays[0] = 1, delays[1] = 3, delays[2] = 500, delays[3] = 1000;
    const int id = Import(45, delays);
    const ScreenUploadImage image = Build(id);
    EXPECT_EQ(image.storedFrames, 45);
    // 45 stored frames are cut to the screen's 30-frame limit.
    ASSERT_EQ(image.frames, 30);
    const size_t frameSize = 320 * 172 * 2;
    // 256-byte head plus 30 frames of 110080 bytes.
    ASSERT_EQ(image.bytes.size(), 256 + 30 * frameSize);
    EXPECT_EQ(image.bytes[0], 30);
    EXPECT_EQ(std::vector<int>(image.bytes.begin() + 1, image.bytes.begin() + 6), (std::vector<int>{1, 1, 250, 255, 15}));
    EXPECT_EQ(image.bytes[31], 0xFF);  // head beyond the delays
    // Frame i's file ends with the digit of i: "in45.gif#<i>".
    for (int i : {0, 7, 29}) {
        SCOPED_TRACE(i);
        // Frame 29's marker ends in "#29", so its byte is '9'.
        const uint8_t expected = uint8_t('0' + i % 10);
        EXPECT_EQ(image.bytes[256 + size_t(i) * frameSize], expected);
        EXPECT_EQ(image.bytes[256 + size_t(i + 1) * frameSize - 1], expected);
    }
}

TEST_F(ScreenUploadTest, AFrameFileThatCannotBeReadStaysWhite)
{
    const int id = Import(2);
    // Without frame 1's file, Rgb565 fails for that frame alone.
    QFile::remove(Library() + Layer(id).file_dir + u"/1.png"_qs);
    const ScreenUploadImage image = Build(id);
    ASSERT_EQ(image.frames, 2);
    EXPECT_EQ(image.bytes[256], '0');
    // Every byte of the unreadable second frame is 0xFF.
    EXPECT_TRUE(std::all_of(image.bytes.begin() + 256 + 320 * 172 * 2, image.bytes.end(), [](uint8_t b) { return b == 0xFF; }));
}

TEST_F(ScreenUploadTest, NoFramesTellsAndQueuesNothing)
{
    logic.NewScreenLayer();
    logic.StartScreenUpload();
    EXPECT_EQ(view.told, std::vector<CString>{u"#847"_qs});
    EXPECT_TRUE(tasks.queued.empty());
    EXPECT_EQ(view.uploadWaits, 0);
}

TEST_F(ScreenUploadTest, TheSlotTravelsWithTheTaskAndAFailedSendIsTold)
{
    Import(2);  // the fourth item
    tasks.queued.clear();
    view.onUploadWait = [this] {
        EXPECT_EQ(logic.TakeUploadSlot(), 4);
        logic.SetUploadResult(ScreenPageLogic::UploadResult::kDone);
    };
    logic.StartScreenUpload();
    EXPECT_EQ(tasks.queued, std::vector<int>{kTaskUploadScreen});
    EXPECT_TRUE(view.told.empty());

    // Failed, dropped (never run) or not sendable: the not-sent message.
    view.onUploadWait = [this] { logic.SetUploadResult(ScreenPageLogic::UploadResult::kNotSent); };
    logic.StartScreenUpload();
    view.onUploadWait = {};
    tasks.busy = true;  // task 16 is queued even then
    logic.StartScreenUpload();
    EXPECT_EQ(view.told, (std::vector<CString>{u"#1140"_qs, u"#1140"_qs}));
    // Each of the three StartScreenUpload calls queued a task, including the one made while busy.
    EXPECT_EQ(tasks.queued.size(), 3u);

    // With no animation selected, ShowSlot leaves slot 0 to take once; taking it again gives -1.
    view.SelectAnimation(-1);
    logic.ShowSlot();
    EXPECT_EQ(logic.TakeClockSlot(), 0);
    EXPECT_EQ(logic.TakeClockSlot(), -1);
}

TEST_F(ScreenUploadTest, AFailedExportIsTold)
{
    Import(2);
    view.saveGif = dir.path() + u"/no/such/folder/out.gif"_qs;
    logic.ExportScreenLayer();
    EXPECT_EQ(view.told.back(), u"#1141"_qs);
    view.told.clear();
    view.saveGif = dir.path() + u"/out.gif"_qs;
    logic.ExportScreenLayer();
    EXPECT_TRUE(view.told.empty());
    // The failed export is recorded too, but `saved` holds only the latest call's two frames.
    EXPECT_EQ(codec.saved.size(), 2u);
}
