/*
 * Tests CheckLayout, which loads a layout file and reports each fault as a line-numbered issue,
 * against three kinds of input: the layouts the built program ships, found through its catalogue;
 * copies of the first shipped layout with one fault put in, either by editing attributes through
 * XmlDocument or by splicing the text; and small handwritten files. The broken copies are compared
 * with the key list of the unbroken original, which SetUp reads, so the expected line of a fault
 * is the original key's line. Most cases look for one issue whose line and message fragment both
 * match, and leave the other issues unchecked.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "device/catalogue.h"
#include "device/layout_check.h"
#include "test_files.h"
#include "xml/xml_document.h"

namespace {

// Renders issues as "line: message" lines, used only in failure output.
std::string Describe(const LayoutIssues& issues)
{
    std::string s;
    for (const LayoutIssue& i : issues) s += std::to_string(i.line) + ": " + i.message.toStdString() + "\n";
    return s;
}

std::vector<CString> ShippedLayoutPaths()
{
    Catalogue c;
    const CString folder = BuiltProgramFolder();
    // The result is not checked; a catalogue that yields no keyboards gives an empty list, and the
    // callers' size assertions catch that.
    ReadCatalogue(folder + u"/config.xml"_qs, folder, c);
    std::vector<CString> paths;
    // Each keyboard's layout file is named after its deviceInfo under layouts/.
    for (const DeviceEntry& k : c.keyboards) paths.push_back(folder + u"/layouts/"_qs + k.deviceInfo + u".xml"_qs);
    return paths;
}

TEST(ShippedLayouts, PassTheCheckAndDescribeTheThreeModels)
{
    const std::vector<CString> paths = ShippedLayoutPaths();
    // The order follows the catalogue: below, index 0 is taken as the full RGB model, 1 as the
    // compact one with a screen and 2 as the single-colour one.
    ASSERT_EQ(paths.size(), 3u);
    std::vector<LayoutCheck> checks;
    for (const CString& path : paths) {
        checks.push_back(CheckLayout(path));
        EXPECT_TRUE(checks.back().loaded) << path.toStdString();
        EXPECT_TRUE(checks.back().issues.empty()) << path.toStdString() << "\n" << Describe(checks.back().issues);
    }
    const LayoutFile& full = checks[0].layout;
    EXPECT_TRUE(full.IsRgb());
    EXPECT_GE(full.keys.size(), 104u);
    EXPECT_EQ(full.fnLayer, 1);
    EXPECT_TRUE(full.pageFlagsCable & kPageSideLight);
    EXPECT_FALSE(full.pageFlagsCable & kPageScreen);
    // All seven low bits of the cable page flags must be set, whatever the higher bits hold.
    EXPECT_EQ(full.pageFlagsCable & 0x7F, 0x7F);
    bool anyFnDisabled = false;
    for (const LayoutKey& k : full.keys) anyFnDisabled |= k.fnDisabled;
    EXPECT_TRUE(anyFnDisabled);

    const LayoutFile& compact = checks[1].layout;
    EXPECT_TRUE(compact.IsRgb());
    EXPECT_TRUE(compact.pageFlagsCable & kPageScreen);
    EXPECT_TRUE(compact.hasScreen);
    EXPECT_EQ(compact.screen.width, 320);
    EXPECT_EQ(compact.screen.height, 172);
    EXPECT_EQ(compact.screen.headLength, 256);
    EXPECT_EQ(compact.screen.maxFrames, 30);
    EXPECT_EQ(compact.screen.count, 3);
    // Allows from 78 to 86 keys.
    EXPECT_NEAR(double(compact.keys.size()), 82.0, 4.0);

    const LayoutFile& single = checks[2].layout;
    EXPECT_FALSE(single.IsRgb());
    EXPECT_EQ(single.keys.size(), 87u);
    EXPECT_FALSE(single.pageFlagsCable & kPageMusic);
    EXPECT_FALSE(single.pageFlagsCable & kPageCustomLight);
}

// A copy of a shipped layout with one fault put in; each fault must be
// reported on the line of the key that carries it.
class BrokenLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keys are read through CheckLayout from the untouched first layout; at least ten are
        // needed because the cases address keys up to index 8.
        const std::vector<CString> paths = ShippedLayoutPaths();
        ASSERT_FALSE(paths.empty());
        original = paths[0];
        const LayoutCheck check = CheckLayout(original);
        ASSERT_GE(check.layout.keys.size(), 10u);
        keys = check.layout.keys;
    }

    // Sets attributes of key number `index` and saves the copy.
    CString WithAttributes(int index, const std::vector<std::pair<CString, CString>>& values)
    {
        XmlDocument doc;
        EXPECT_TRUE(doc.LoadFile(original));
        doc.FindElement(u"device.info"_qs);
        doc.EnterElement();
        doc.FindElement(u"Keyboard"_qs);
        doc.EnterElement();
        doc.FindElement(u"KeyItems"_qs);
        doc.EnterElement();
        // Each FindElement call moves on to the next key, so index + 1 calls land on key number
        // index, counting from 0.
        for (int i = 0; i <= index; ++i) EXPECT_TRUE(doc.FindElement(u"key"_qs));
        for (const auto& [name, value] : values) EXPECT_TRUE(doc.SetAttribute(name, value));
        // Every call writes the same file, so each case overwrites the last. The expected lines
        // come from the original, so they assume the save keeps every key on its original line.
        const CString copy = dir.path() + u"/broken.xml"_qs;
        EXPECT_TRUE(doc.SaveFile(copy));
        return copy;
    }

    CString original;
    std::vector<LayoutKey> keys;
    QTemporaryDir dir;
};

TEST_F(BrokenLayoutTest, EachFaultIsReportedOnItsLine)
{
    auto num = [](int v) { return CString::number(v); };
    // Each case breaks one key, mostly by copying a value of key 0 so that it is duplicated, or by
    // writing a value past its range; only the first attribute pair names the case in the trace.
    const struct {
        int key;
        std::vector<std::pair<CString, CString>> values;
        CString expected;
    } cases[] = {
        {1, {{u"rect_left"_qs, num(keys[0].rect.left)}, {u"rect_top"_qs, num(keys[0].rect.top)}}, u"overlaps"_qs},
        {2, {{u"rect_left"_qs, u"5000"_qs}}, u"outside the"_qs},
        {3, {{u"key_index"_qs, num(keys[0].keyIndex)}}, u"key_index "_qs + num(keys[0].keyIndex) + u" is also used"_qs},
        {4, {{u"light_index"_qs, num(keys[0].lightIndex)}}, u"is also used"_qs},
        {4, {{u"light_index"_qs, u"143"_qs}}, u"beyond the colour block"_qs},
        {5, {{u"key_index"_qs, u"150"_qs}}, u"key_index=\"150\" is outside 0..142"_qs},
        {3, {{u"key_index"_qs, u"-5"_qs}}, u"key_index=\"-5\" is outside 0..142"_qs},
        {4, {{u"light_index"_qs, u"536870912"_qs}}, u"light_index=\"536870912\" is outside 0..189"_qs},
        {8, {{u"rect_width"_qs, u"2147483647"_qs}}, u"rect_width=\"2147483647\" is outside"_qs},
        {5, {{u"row_col"_qs, u"7,25"_qs}}, u"outside"_qs},
        {6, {{u"row_col"_qs, u"1-"_qs}}, u"not a row digit"_qs},
        {6, {{u"code"_qs, u"1FF"_qs}}, u"code=\"1FF\" is outside 00..FF"_qs},
        {7, {{u"code"_qs, CString::number(keys[0].code, 16)}}, u"the code is also used"_qs},
        {8, {{u"rect_width"_qs, u"abc"_qs}}, u"not a decimal number"_qs},
        {8, {{u"rect_width"_qs, u"0"_qs}}, u"empty"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.values[0].first + u"="_qs + c.values[0].second).toStdString());
        const CString path = WithAttributes(c.key, c.values);
        const LayoutCheck check = CheckLayout(path);
        const int line = keys[size_t(c.key)].line;
        bool found = false;
        // An issue counts only if its line and its message fragment match together; any other
        // issues the copy raises are ignored.
        for (const LayoutIssue& i : check.issues) found |= i.line == line && i.message.contains(c.expected);
        EXPECT_TRUE(found) << "line " << line << "\n" << Describe(check.issues);
    }
}

// Values no table can hold are not handed on: a position reads as 0 (the key
// is drawn but placed in no block), a size as 0, and a key whose code no
// table holds is left out.
TEST_F(BrokenLayoutTest, ValuesNoTableHoldsAreNotKept)
{
    // The check still keeps key 4, so the key count is unchanged and index 4 is the broken key.
    CString path = WithAttributes(4, {{u"light_index"_qs, u"536870912"_qs},
                                      {u"key_index"_qs, u"2147483647"_qs},
                                      {u"rect_width"_qs, u"2147483647"_qs}});
    LayoutCheck check = CheckLayout(path);
    ASSERT_EQ(check.layout.keys.size(), keys.size());
    const LayoutKey& key = check.layout.keys[4];
    EXPECT_EQ(key.lightIndex, 0);
    EXPECT_EQ(key.keyIndex, 0);
    EXPECT_EQ(key.rect.Width(), 0);

    // path is reused here. A code no table holds drops key 6, so the result has one key fewer and
    // its key 6 is the original key 7, on that key's line.
    path = WithAttributes(6, {{u"code"_qs, u"FFFFFFFF"_qs}});
    check = CheckLayout(path);
    ASSERT_EQ(check.layout.keys.size(), keys.size() - 1);
    EXPECT_EQ(check.layout.keys[6].line, keys[7].line);
}

// The per-key animation moves keys of 23 editor columns; a key further right
// is reported (the layout still loads).
TEST_F(BrokenLayoutTest, KeysBeyondTheEditorColumnsAreReported)
{
    const CString path = WithAttributes(5, {{u"row_col"_qs, u"1,23"_qs}});
    const LayoutCheck check = CheckLayout(path);
    EXPECT_TRUE(check.loaded);
    bool found = false;
    // Matched by message alone, with no line check.
    for (const LayoutIssue& i : check.issues) found |= i.message.contains(u"24 editor columns"_qs);
    EXPECT_TRUE(found) << Describe(check.issues);
}

// A live frame of the per-key animation carries 128 keys: a layout with
// more is reported.
TEST_F(BrokenLayoutTest, MoreKeysThanALiveFrameCarriesAreReported)
{
    QFile f(original);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    CString text = QString::fromUtf8(f.readAll());
    CString extra;
    // Adds just enough keys for 129 in all. For example, 104 shipped keys get 25 more, with codes
    // 80 to 98 in hex and rect_left 5 apart, so their 4-wide rects do not overlap.
    for (int i = 0; i < 129 - int(keys.size()); ++i)
        extra += CString(u"<key code=\"%1\" name=\"x\" desc=\"x\" key_index=\"0\" light_index=\"0\" rect_left=\"%2\" "
                         "rect_top=\"280\" rect_width=\"4\" rect_height=\"4\" row_col=\"7,0\"/>\n"_qs)
                     .arg(0x80 + i, 2, 16).arg(5 * i);
    // The extra keys go right before the closing KeyItems tag, so they are read as the last keys.
    const int end = text.indexOf(u"</KeyItems>"_qs);
    ASSERT_GT(end, 0);
    text.insert(end, extra);
    const CString copy = dir.path() + u"/many.xml"_qs;
    WriteTextFile(copy, text);
    const LayoutCheck check = CheckLayout(copy);
    ASSERT_EQ(check.layout.keys.size(), 129u);
    bool found = false;
    for (const LayoutIssue& i : check.issues) found |= i.message.contains(u"129 keys"_qs);
    EXPECT_TRUE(found) << Describe(check.issues);
}

TEST_F(BrokenLayoutTest, MissingAttributeIsReported)
{
    QFile f(original);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    CString text = QString::fromUtf8(f.readAll());
    // Drop the name of the fourth key.
    int at = -1;
    // Starting from -1, four searches land on the fourth "<key ", the key that keys[3] describes.
    for (int i = 0; i < 4; ++i) at = text.indexOf(u"<key "_qs, at + 1);
    const int nameAt = text.indexOf(u" name=\""_qs, at);
    // 7 skips the text of ` name="`, so end is the closing quote, and the removal takes everything
    // from the leading space through that quote.
    const int end = text.indexOf(u'"', nameAt + 7);
    text.remove(nameAt, end + 1 - nameAt);
    const CString copy = dir.path() + u"/noname.xml"_qs;
    WriteTextFile(copy, text);
    const LayoutCheck check = CheckLayout(copy);
    bool found = false;
    for (const LayoutIssue& i : check.issues) found |= i.line == keys[3].line && i.message.contains(u"has no name"_qs);
    EXPECT_TRUE(found) << Describe(check.issues);
}

TEST(LayoutCheck, MisplacedElementsAndXmlErrors)
{
    QTemporaryDir dir;
    const CString path = dir.path() + u"/l.xml"_qs;
    WriteTextFile(path, u"<device.info>\n<function fn_layer=\"1\"/>\n<menu macro=\"1\"/>\n<light rgb_keyboard=\"1\"/>\n"
                        "<Keyboard width=\"100\" height=\"50\" xpos=\"0\" ypos=\"0\" image=\"k.png\" row_count=\"1\" col_count=\"1\">"
                        "<KeyItems><key code=\"4\" name=\"A\" key_index=\"1\" light_index=\"1\" rect_left=\"0\" rect_top=\"0\" "
                        "rect_width=\"10\" rect_height=\"10\" row_col=\"0,0\"/></KeyItems></Keyboard>\n</device.info>\n"_qs);
    LayoutCheck check = CheckLayout(path);
    ASSERT_TRUE(check.loaded);
    ASSERT_EQ(check.issues.size(), 1u) << Describe(check.issues);
    EXPECT_EQ(check.issues[0].line, 2);
    EXPECT_TRUE(check.issues[0].message.contains(u"<function>"_qs));

    WriteTextFile(path, u"<device.info>\n<menu>\n<light/>\n</device.info>\n"_qs);
    check = CheckLayout(path);
    EXPECT_FALSE(check.loaded);
    ASSERT_FALSE(check.issues.empty());
    EXPECT_EQ(check.issues[0].line, 2) << Describe(check.issues);
    EXPECT_TRUE(check.issues[0].message.contains(u"unended_start_tag"_qs));

    // A file that does not exist is not loaded and still gives at least one issue.
    check = CheckLayout(dir.path() + u"/none.xml"_qs);
    EXPECT_FALSE(check.loaded);
    EXPECT_FALSE(check.issues.empty());
}

}  // namespace
