// The assignment dialog's logic: capturing keys, and building and storing
// each binding type, with the cases that keep the dialog open.
#include "key_page_fakes.h"

#include "features/keys/custom_key_logic.h"
#include "features/keys/key_binding_types.h"

namespace {

// Windows virtual-key codes, as the dialog's capture receives them; F7 is later expected to be
// stored as 0x40, so the stored value is not the captured code.
constexpr int kVkShift = 0xA0, kVkF7 = 0x76, kVkEscape = 0x1B, kVkA = 0x41, kVkWin = 0x5B;

class CustomKeyTest : public KeyPageTest {
protected:
    // The dialog edits kKeyQ in the profile and layer that Stored(1, 0, kKeyQ) reads back; each
    // test gets a fresh one.
    CustomKeyLogic dlg{Store(), kKeyQ, 1, 0};

    // Only the binding type is set; every other field keeps its default.
    CustomKeyInput Input(int type)
    {
        CustomKeyInput in;
        in.type = type;
        return in;
    }
};

}  // namespace

TEST_F(CustomKeyTest, KeyFieldIgnoresModifiersCombinationFieldsTakeThem)
{
    // Shift and Win return false and leave the key field empty, while Esc is taken and shown by
    // name.
    EXPECT_FALSE(dlg.OnKeyDown(CaptureField::kKey, kVkShift));
    EXPECT_FALSE(dlg.OnKeyDown(CaptureField::kKey, kVkWin));
    EXPECT_EQ(dlg.CapturedKey(CaptureField::kKey), 0);
    EXPECT_TRUE(dlg.OnKeyDown(CaptureField::kKey, kVkEscape));
    EXPECT_EQ(dlg.FieldText(CaptureField::kKey), u"Esc"_qs);
    EXPECT_TRUE(dlg.OnKeyDown(CaptureField::kKey, kVkF7));  // replaces it
    EXPECT_EQ(dlg.FieldText(CaptureField::kKey), u"F7"_qs);
    // The combination fields accept the Shift that the key field refused.
    EXPECT_TRUE(dlg.OnKeyDown(CaptureField::kCombination1, kVkShift));
    EXPECT_EQ(dlg.CapturedKey(CaptureField::kCombination1), kVkShift);
    dlg.ResetField(CaptureField::kCombination1);
    EXPECT_TRUE(dlg.FieldText(CaptureField::kCombination1).isEmpty());
}

TEST_F(CustomKeyTest, KeyWithModifiersAndCombinations)
{
    // F7 is captured in the key field, while the Ctrl modifier comes with the input rather than
    // from a capture.
    dlg.OnKeyDown(CaptureField::kKey, kVkF7);
    CustomKeyInput in = Input(KeyBindingType::kKey);
    in.modifiers = KeyModifier::kCtrl;
    ASSERT_EQ(dlg.Apply(in), ApplyResult::kStored);
    auto stored = Stored(1, 0, kKeyQ);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->macro_value, 0x40);
    EXPECT_EQ(stored->macro_value2, 1);
    EXPECT_EQ(stored->macro_desc, u"Ctrl + F7"_qs);
    EXPECT_EQ(stored->layout_value, 0);

    dlg.OnKeyDown(CaptureField::kCombination1, kVkShift);
    dlg.OnKeyDown(CaptureField::kCombination2, kVkA);
    // The combination uses captured fields 1 and 2; the empty third field stores 0 in macro_value3
    // and adds nothing to the description.
    ASSERT_EQ(dlg.Apply(Input(KeyBindingType::kCombination)), ApplyResult::kStored);
    stored = Stored(1, 0, kKeyQ);
    EXPECT_EQ(stored->macro_type, KeyBindingType::kCombination);
    EXPECT_EQ(stored->macro_value, 0xE1);
    EXPECT_EQ(stored->macro_value2, 0x04);
    EXPECT_EQ(stored->macro_value3, 0);
    EXPECT_EQ(stored->macro_desc, u"Shift + A"_qs);

    // A dialog with nothing captured refuses both types with kNoKey and stores no binding.
    CustomKeyLogic empty(Store(), kKeyA, 1, 0);
    EXPECT_EQ(empty.Apply(Input(KeyBindingType::kKey)), ApplyResult::kNoKey);
    EXPECT_EQ(empty.Apply(Input(KeyBindingType::kCombination)), ApplyResult::kNoKey);
    EXPECT_FALSE(Stored(1, 0, kKeyA));
}

TEST_F(CustomKeyTest, MacroCountsAndEmptyMacros)
{
    const int macro = Store().InsertMacro(u"m"_qs);
    CustomKeyInput in = Input(KeyBindingType::kMacro);
    in.listValue = macro;
    in.listText = u"m"_qs;
    in.playMode = 1;
    // A macro without events is refused; one event is enough to store it.
    EXPECT_EQ(dlg.Apply(in), ApplyResult::kEmptyMacro);
    ASSERT_NE(Store().InsertMacroEvent(macro, 1, 0, u"A"_qs, 0x41, 10), 0);
    const struct {
        const char* text;
        int count;
    } cases[] = {{"0", 1}, {"x", 1}, {"300", 255}, {"", 1}, {"12", 12}};
    for (const auto& c : cases) {
        in.countText = QString::fromUtf8(c.text);
        ASSERT_EQ(dlg.Apply(in), ApplyResult::kStored);
        EXPECT_EQ(Stored(1, 0, kKeyQ)->macro_value3, c.count) << c.text;
    }
    in.playMode = 2;  // the count counts only for play mode 1
    ASSERT_EQ(dlg.Apply(in), ApplyResult::kStored);
    EXPECT_EQ(Stored(1, 0, kKeyQ)->macro_value3, 0);
}

TEST_F(CustomKeyTest, ActionsNeedTextAndAProgram)
{
    // Both the text and the program path are needed; if either is missing the result is kEmptyText
    // and nothing is stored.
    CustomKeyInput in = Input(KeyBindingType::kProgram);
    in.text = u"tool"_qs;
    EXPECT_EQ(dlg.Apply(in), ApplyResult::kEmptyText);  // no program chosen
    in.programPath = u"/usr/bin/tool"_qs;
    in.text.clear();
    EXPECT_EQ(dlg.Apply(in), ApplyResult::kEmptyText);
    EXPECT_FALSE(Stored(1, 0, kKeyQ));
    in.text = u"tool"_qs;
    ASSERT_EQ(dlg.Apply(in), ApplyResult::kStored);
    const auto stored = Stored(1, 0, kKeyQ);
    CString desc, param;
    int type = 0;
    // macro_value holds the id of the stored action, which GetKeyAction resolves to its type,
    // parameter and description.
    Store().GetKeyAction(stored->macro_value, desc, param, type);
    EXPECT_EQ(type, KeyBindingType::kProgram);
    EXPECT_EQ(param, u"/usr/bin/tool"_qs);
    EXPECT_EQ(desc, u"tool"_qs);
}

TEST_F(CustomKeyTest, ActionIdsKeepTheProfilesBytesApart)
{
    // Action ids 1..299 exist; another key of the profile uses byte 44 (id 44).
    for (int i = 1; i < 300; ++i) Store().InsertKeyAction(u"old"_qs, {}, KeyBindingType::kText);
    KeyBindingRecord other{0, 1, 1, kKeyA, 0, {}, KeyBindingType::kText, 44, 0, 0, u"old"_qs};
    ASSERT_NE(Store().SaveKeyBinding(other), 0);
    CustomKeyInput in = Input(KeyBindingType::kText);
    in.text = u"hello"_qs;
    ASSERT_EQ(dlg.Apply(in), ApplyResult::kStored);
    // 300 would collide with 44: the next free id is taken.
    EXPECT_EQ(Stored(1, 0, kKeyQ)->macro_value, 301);
}

TEST_F(CustomKeyTest, RefusedActionKeepsTheDialogOpen)
{
    CustomKeyInput in = Input(KeyBindingType::kWebAddress);
    in.text = u"example.com"_qs;
    Store().Close();  // the insert fails
    EXPECT_EQ(dlg.Apply(in), ApplyResult::kActionRefused);
}
