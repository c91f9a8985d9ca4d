// Typing a text through the clipboard: the text is on the clipboard while
// Ctrl+V is held, the earlier content comes back after the release unless
// something replaced it meanwhile, and an empty clipboard stays empty.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "app/clipboard_paste.h"
#include "window_test_support.h"

namespace {

struct Keys {
    std::vector<std::pair<bool, QString>> events;  // press/release and the clipboard's text then
};

ClipboardPaste::KeySender Recorder(Keys& keys)
{
    return [&keys](bool press) {
        keys.events.push_back({press, QGuiApplication::clipboard()->text()});
        return true;
    };
}

}  // namespace

TEST(ClipboardPaste, TextIsPastedAndTheClipboardComesBack)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* before = new QMimeData;
    before->setText(u"kept"_qs);
    before->setData(u"application/x-varnet-test"_qs, QByteArray("\x01\x02", 2));
    clipboard->setMimeData(before);

    Keys keys;
    ClipboardPaste paste(Recorder(keys));
    ASSERT_TRUE(paste.Type(u"hello"_qs));
    ASSERT_TRUE(wintest::WaitFor([&] { return !paste.Busy(); }, 5000));
    ASSERT_EQ(keys.events.size(), 2u);
    EXPECT_EQ(keys.events[0], std::make_pair(true, u"hello"_qs));   // Ctrl+V pressed over the text
    EXPECT_EQ(keys.events[1], std::make_pair(false, u"hello"_qs));  // and released
    EXPECT_EQ(clipboard->text(), u"kept"_qs);
    EXPECT_EQ(clipboard->mimeData()->data(u"application/x-varnet-test"_qs), QByteArray("\x01\x02", 2));
}

TEST(ClipboardPaste, ReplacedMeanwhileIsKeptEmptyStaysEmpty)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(u"old"_qs);
    Keys keys;
    ClipboardPaste paste(Recorder(keys));
    ASSERT_TRUE(paste.Type(u"typed"_qs));
    // Another program copies something while the key is down.
    QTimer::singleShot(50, [clipboard] { clipboard->setText(u"theirs"_qs); });
    ASSERT_TRUE(wintest::WaitFor([&] { return !paste.Busy(); }, 5000));
    EXPECT_EQ(clipboard->text(), u"theirs"_qs);

    clipboard->clear();
    ASSERT_TRUE(paste.Type(u"more"_qs));
    ASSERT_TRUE(wintest::WaitFor([&] { return !paste.Busy(); }, 5000));
    EXPECT_TRUE(clipboard->text().isEmpty());
    EXPECT_TRUE(!clipboard->mimeData() || clipboard->mimeData()->formats().isEmpty());
}
