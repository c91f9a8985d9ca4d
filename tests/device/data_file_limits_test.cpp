// Installation data beyond the limits no real keyboard family reaches (keys a
// layout, keyboards a catalogue, characters an attribute, bytes a file) is
// refused whole with a file:line message; data just under them is read.
#include <gtest/gtest.h>

#include "device/catalogue.h"
#include "device/data_file_limits.h"
#include "device/layout_check.h"
#include "device/layout_file.h"
#include "data_file_texts.h"
#include "test_files.h"

namespace {

// One character past kMaxAttributeLength, which the refusal messages give as 256 against a limit
// of 255; kLongestName sits exactly at the limit and must still be read.
const CString kLongName = CString(kMaxAttributeLength + 1, u'n');
const CString kLongestName = CString(kMaxAttributeLength, u'n');

// A file just over the size limit: a sound document padded with a comment.
CString Oversized(const CString& text)
{
    // Padding makes the UTF-8 text plus spaces one byte over the limit, and the 7 bytes of the
    // comment markers add to that, so any text comes out at kMaxDataFileBytes + 8 bytes. Each
    // space is one byte in UTF-8, so counting characters here counts bytes.
    const qsizetype pad = kMaxDataFileBytes - text.toUtf8().size() + 1;
    return text + u"<!--"_qs + CString(pad, u' ') + u"-->"_qs;
}

// One row of a table of refused files; the message is matched by containment, so only the part
// that matters is pinned.
struct Case {
    const char* what;
    CString text;
    int line;          // of the message; 0 for the file as a whole
    CString message;   // part of it
};

}  // namespace

TEST(DataFileLimits, LayoutsBeyondALimitAreRefusedWithTheirLine)
{
    const Case cases[] = {
        {"one key too many", LayoutText(kMaxLayoutKeys + 1), kFirstKeyLine + kMaxLayoutKeys,
         u"more than 1024 <key> elements"_qs},
        {"a key name too long", LayoutText(3, kLongName), kFirstKeyLine,
         u"<key> name holds 256 characters, more than the 255"_qs},
        {"a file too large", Oversized(LayoutText(3)), 0, u"more than the 16 MiB"_qs},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case writes the same path, overwriting the previous case's file.
        const CString path = dir.path() + u"/l.xml"_qs;
        WriteTextFile(path, c.text);

        // out starts as a copy of a filled-in layout, so the checks below show that a refusal
        // leaves it as it was rather than half-filled.
        LayoutFile previous;
        previous.commandDelay = 33;
        LayoutFile out = previous;
        CString refusal;
        EXPECT_FALSE(ReadLayoutFile(path, LayoutFile(), out, &refusal));
        EXPECT_TRUE(out.keys.empty());
        EXPECT_EQ(out.commandDelay, 33);  // left as it was
        // The refusal begins with path:line: , for example path:0: for an oversized file.
        EXPECT_TRUE(refusal.startsWith(path + u":"_qs + CString::number(c.line) + u": "_qs)) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(c.message)) << refusal.toStdString();

        // CheckLayout must agree with the reader: not loaded, with exactly one issue on the same
        // line.
        const LayoutCheck check = CheckLayout(path);
        EXPECT_FALSE(check.loaded);
        ASSERT_EQ(check.issues.size(), 1u);
        EXPECT_EQ(check.issues[0].line, c.line);
        EXPECT_TRUE(check.issues[0].message.contains(c.message)) << check.issues[0].message.toStdString();
    }
}

TEST(DataFileLimits, CataloguesBeyondALimitAreRefusedWithTheirLine)
{
    const Case cases[] = {
        {"one keyboard too many", CatalogueText(kMaxCatalogueKeyboards + 1), kFirstKeyboardLine + kMaxCatalogueKeyboards,
         u"more than 1000 <keyboard> elements"_qs},
        {"a keyboard name too long", CatalogueText(2, kLongName), kFirstKeyboardLine,
         u"<keyboard> name holds 256 characters"_qs},
        {"a file too large", Oversized(CatalogueText(2)), 0, u"more than the 16 MiB"_qs},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CString path = dir.path() + u"/config.xml"_qs;
        WriteTextFile(path, c.text);
        Catalogue catalogue;
        CString refusal;
        EXPECT_FALSE(ReadCatalogue(path, dir.path(), catalogue, &refusal));
        EXPECT_TRUE(catalogue.keyboards.empty());
        // The software element comes after all keyboards in CatalogueText, so an empty name shows
        // that a refusal keeps nothing, not even elements after the fault.
        EXPECT_TRUE(catalogue.software.name.isEmpty());
        EXPECT_TRUE(refusal.startsWith(path + u":"_qs + CString::number(c.line) + u": "_qs)) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(c.message)) << refusal.toStdString();
    }
}

TEST(DataFileLimits, FilesJustUnderTheLimitsAreRead)
{
    QTemporaryDir dir;
    const CString layoutPath = dir.path() + u"/l.xml"_qs;
    WriteTextFile(layoutPath, LayoutText(kMaxLayoutKeys, kLongestName));
    LayoutFile layout;
    // refusal is shared by both reads and only appears in failure output.
    CString refusal;
    ASSERT_TRUE(ReadLayoutFile(layoutPath, LayoutFile(), layout, &refusal)) << refusal.toStdString();
    // kMaxLayoutKeys keys, each named with kLongestName, load in full; the last one stands on line
    // kFirstKeyLine + kMaxLayoutKeys - 1.
    ASSERT_EQ(layout.keys.size(), size_t(kMaxLayoutKeys));
    EXPECT_EQ(layout.keys.back().name, kLongestName);
    EXPECT_EQ(layout.keys.back().line, kFirstKeyLine + kMaxLayoutKeys - 1);
    EXPECT_TRUE(CheckLayout(layoutPath).loaded);

    const CString cataloguePath = dir.path() + u"/config.xml"_qs;
    WriteTextFile(cataloguePath, CatalogueText(kMaxCatalogueKeyboards, kLongestName));
    Catalogue catalogue;
    ASSERT_TRUE(ReadCatalogue(cataloguePath, dir.path(), catalogue, &refusal)) << refusal.toStdString();
    EXPECT_EQ(catalogue.keyboards.size(), size_t(kMaxCatalogueKeyboards));
    // Each generated keyboard carries one mode element, so there are as many modes as keyboards.
    EXPECT_EQ(catalogue.modes.size(), size_t(kMaxCatalogueKeyboards));
    EXPECT_EQ(catalogue.keyboards.back().name, kLongestName);
    EXPECT_EQ(catalogue.software.name, u"Varnet");
}
