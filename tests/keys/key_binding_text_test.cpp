// The texts a binding carries: descriptions of keys with modifiers and of
// combinations, the repeat count, tip captions and shown macro and profile
// names.
#include <gtest/gtest.h>

#include "features/keys/key_binding_text.h"
#include "features/keys/key_binding_types.h"
#include "features/keys/macro_display_name.h"
#include "features/profiles/profile_display_name.h"

// The modifiers come out in the fixed order Shift, Ctrl, Win, Alt, whatever order the bits are
// given in, each joined by " + ".
TEST(KeyBindingText, KeyWithModifiers)
{
    using namespace KeyModifier;
    const struct {
        int bits;
        const char* key;
        const char* text;
    } cases[] = {
        {kShift | kCtrl, "A", "Shift + Ctrl + A"},
        {kCtrl | kShift | kAlt | kWin, "F7", "Shift + Ctrl + Win + Alt + F7"},
        {kAlt, "Tab", "Alt + Tab"},
        {0, "A", "A"},
        {kCtrl, "", "Ctrl"},  // modifiers without a key: the modifier text
        {0, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyWithModifiersText(c.bits, QString::fromUtf8(c.key)), QString::fromUtf8(c.text)) << c.text;
}

// Empty parts are skipped rather than joined, and all-empty parts give an empty string.
TEST(KeyBindingText, CombinationsJoinTheCapturedKeys)
{
    EXPECT_EQ(CombinationText(u"A"_qs, u"B"_qs, u"C"_qs), u"A + B + C"_qs);
    EXPECT_EQ(CombinationText(u"A"_qs, u"B"_qs, {}), u"A + B"_qs);
    EXPECT_EQ(CombinationText(u"A"_qs, {}, {}), u"A"_qs);
    // A field left empty in the middle leaves no empty name behind.
    EXPECT_EQ(CombinationText(u"A"_qs, {}, u"C"_qs), u"A + C"_qs);
    EXPECT_EQ(CombinationText({}, {}, {}), CString());
}

TEST(KeyBindingText, RepeatCountIsClamped)
{
    // Zero, negatives, trailing letters, anything else that is not a plain number, and a number
    // too large to parse all give 1. Surrounding spaces are allowed, and a readable number above
    // 255 is capped at 255.
    const struct {
        const char* text;
        int count;
    } cases[] = {{"0", 1}, {"x", 1}, {"300", 255}, {"", 1}, {"-5", 1}, {" 7 ", 7}, {"255", 255},
                 {"99999999999999999999", 1}, {"12abc", 1}};
    for (const auto& c : cases) EXPECT_EQ(RepeatCountFromText(QString::fromUtf8(c.text)), c.count) << c.text;
}

TEST(KeyBindingText, DisplayNamesOfCapturedKeys)
{
    // Names come from the Windows virtual-key code; 0x5B shows as "Windows", while the modifier
    // text writes "Win".
    EXPECT_EQ(KeyDisplayName(0x41), u"A"_qs);
    EXPECT_EQ(KeyDisplayName(0x76), u"F7"_qs);
    EXPECT_EQ(KeyDisplayName(0x7C), u"F13"_qs);
    EXPECT_EQ(KeyDisplayName(0x5B), u"Windows"_qs);
}

TEST(KeyBindingTypes, TipCaptions)
{
    // Types with no caption, and the out-of-range -1, give an empty optional; types 2 and 12 share
    // caption 205.
    const struct {
        int type;
        std::optional<int> text;
    } cases[] = {{0, {}},   {1, 202},  {2, 205},  {3, 206},  {4, {}},   {5, 207},  {6, 208},  {7, 209},
                 {8, 210},  {9, 211},  {10, 212}, {11, {}},  {12, 205}, {13, 213}, {14, {}},  {-1, {}}};
    for (const auto& c : cases) EXPECT_EQ(TipLabelText(c.type), c.text) << "type " << c.type;
}

TEST(ShownNames, DefaultNamesFollowTheLanguage)
{
    // A default name in any of the listed languages becomes the given local one, keeping its
    // number and any space before it. The case must match exactly, and other names are kept as
    // they are.
    const CString macro = u"Nouvelle macro"_qs;
    EXPECT_EQ(MacroDisplayName(u"New Macro 2"_qs, macro), u"Nouvelle macro 2"_qs);
    EXPECT_EQ(MacroDisplayName(u"新建巨集3"_qs, macro), u"Nouvelle macro3"_qs);
    EXPECT_EQ(MacroDisplayName(u"新建宏 1"_qs, macro), u"Nouvelle macro 1"_qs);
    EXPECT_EQ(MacroDisplayName(u"새 매크로 4"_qs, macro), u"Nouvelle macro 4"_qs);
    EXPECT_EQ(MacroDisplayName(u"new macro"_qs, macro), u"new macro"_qs);  // case matters
    EXPECT_EQ(MacroDisplayName(u"Mine"_qs, macro), u"Mine"_qs);

    // Profile names follow the same rule with their own default names.
    const CString profile = u"我的专属配置"_qs;
    EXPECT_EQ(ProfileDisplayName(u"My Exclusive Config 2"_qs, profile), u"我的专属配置 2"_qs);
    EXPECT_EQ(ProfileDisplayName(u"프로필 1"_qs, profile), u"我的专属配置 1"_qs);
    EXPECT_EQ(ProfileDisplayName(u"Games"_qs, profile), u"Games"_qs);
}
