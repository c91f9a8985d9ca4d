// Edit field: editing notifications, typing, filtering, clipboard, input method.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>

#include "controls_test_support.h"
#include "oxa/controls/edit.h"

using namespace ctltest;

namespace {

// The modifier value OnKeyDown takes for Ctrl shortcuts; Shift is passed as 0x10 further down.
constexpr unsigned kCtrl = 0x11;

// A dialog with one edit field, id 25, at 10,10 to 210,40 with a tip text. The native window is
// kept because the input method events and queries are sent to it.
class Edit : public ::testing::Test {
protected:
    void SetUp() override
    {
        wnd = dlg.Open(400, 300);
        ASSERT_TRUE(wnd);
        edit = dlg.Make<MEdit>(u"MEdit", 25, CRect(10, 10, 210, 40), u"Profile name"_qs);
        ASSERT_NE(edit, nullptr);
    }
    // Sends WM_CHAR straight to the edit, one UTF-16 unit per call, without the window's focus
    // routing; the next test goes through the window instead.
    void Type(const QString& text)
    {
        for (QChar c : text)
            edit->OnWindowMessage(WM_CHAR, c.unicode(), 0);
    }
    // Sends a composition event to the native window, as an input method does.
    void Compose(const QString& commit, const QString& preedit)
    {
        // No attributes; each call carries either a commit alone or a preedit alone.
        QInputMethodEvent e(preedit, {});
        e.setCommitString(commit);
        QCoreApplication::sendEvent(wnd, &e);
    }
    NoteDialog dlg;
    HWND wnd = nullptr;
    MEdit* edit = nullptr;
};

TEST_F(Edit, PressShowsTheEditTypingReportsAndLeavingEnds)
{
    EXPECT_EQ(edit->GetTipInfo(), u"Profile name"_qs);
    dlg.Click(50, 25);
    EXPECT_EQ(edit->IsEditing(), 1);
    Type(u"ab"_qs);
    edit->OnKeyDown(VK_BACK, 1, 0);
    dlg.Click(300, 200);  // elsewhere: the edit loses the focus
    EXPECT_EQ(edit->IsEditing(), 0);
    EXPECT_EQ(edit->GetEditText(), u"a"_qs);
    const std::vector<Note> expected = {{25, 30, 0, 0}, {25, 1, 0, 0},  {25, 2, 0, 0}, {25, 26, 0, 0},
                                        {25, 26, 0, 0}, {25, 26, 0, 0}, {25, 29, 0, 0}};
    // The whole list is compared, so an extra, missing or reordered note fails the test.
    EXPECT_EQ(dlg.notes, expected);
}

TEST_F(Edit, CharactersTypedIntoTheWindowReachTheFocusedEdit)
{
    dlg.Click(50, 25);  // the press gives the edit the focus
    // The string literal's array ends in a null char16_t, which the check below skips.
    for (char16_t c : u"x\u4E2D")
        if (c) dlg.SendMessageW(WM_CHAR, c, 0);
    EXPECT_EQ(edit->GetEditText(), u"x\u4E2D"_qs);
}

TEST_F(Edit, ReadOnlyOrDisabledNeverEdits)
{
    // Neither read-only nor disabled lets ShowEdit start editing, and neither sends a note.
    edit->SetReadOnly(1);
    edit->ShowEdit();
    EXPECT_EQ(edit->IsEditing(), 0);
    edit->SetReadOnly(0);
    edit->SetEnabled(0);
    edit->ShowEdit();
    EXPECT_EQ(edit->IsEditing(), 0);
    EXPECT_TRUE(dlg.notes.empty());
}

struct PasteCase {
    const char* what;
    int digitsOnly;
    int limit;
    QString before;
    QString pasted;
    QString after;
};

TEST_F(Edit, PastedTextIsFilteredNotCutInsideACharacter)
{
    // "digits and limit": 9 plus the digits 1, 2 and 3 gives 9123, cut to 3 units as 912. The
    // emoji takes two UTF-16 units; with "a" that makes 3, over a limit of 2, so the whole pair is
    // dropped rather than half of it.
    const PasteCase cases[] = {
        {"digits only", 1, 120, u""_qs, u"12ab34"_qs, u"1234"_qs},
        {"limit", 0, 5, u"abc"_qs, u"defg"_qs, u"abcde"_qs},
        {"digits and limit", 1, 3, u"9"_qs, u"x1y2z3"_qs, u"912"_qs},
        {"surrogate pair at the limit", 0, 2, u"a"_qs, QString::fromUtf8("\xF0\x9F\x98\x80"), u"a"_qs},
        {"line breaks dropped", 0, 120, u""_qs, u"a\r\nb"_qs, u"ab"_qs},
    };
    for (const auto& c : cases) {
        // Editing is ended before the flags and text are changed, then restarted, so each case
        // starts from its own text.
        edit->HideEdit();
        edit->SetNumberOnly(c.digitsOnly);
        edit->SetLimitText(c.limit);
        edit->SetEditText(c.before);
        edit->ShowEdit();
        QGuiApplication::clipboard()->setText(c.pasted);
        edit->OnKeyDown('V', 1, kCtrl);
        EXPECT_EQ(edit->GetEditText(), c.after) << c.what;
    }
}

TEST_F(Edit, SelectionCopyCutAndTypingOverIt)
{
    edit->SetEditText(u"hello world"_qs);
    edit->ShowEdit();
    edit->OnKeyDown(0x24, 1, 0);     // Home
    for (int i = 0; i < 5; ++i)
        edit->OnKeyDown(0x27, 1, 0x10);  // Shift+Right
    EXPECT_EQ(edit->GetSelText(), u"hello"_qs);
    edit->OnKeyDown('X', 1, kCtrl);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"hello"_qs);
    EXPECT_EQ(edit->GetEditText(), u" world"_qs);
    edit->OnKeyDown('A', 1, kCtrl);
    // Ctrl+A selects everything, so the typed x replaces " world".
    Type(u"x"_qs);
    EXPECT_EQ(edit->GetEditText(), u"x"_qs);
}

TEST_F(Edit, DigitsOnlyRefusesTypedLetters)
{
    edit->SetNumberOnly(1);
    edit->ShowEdit();
    Type(u"4a2"_qs);
    EXPECT_EQ(edit->GetEditText(), u"42"_qs);
}

TEST_F(Edit, InputMethodShowsPreeditThenInsertsTheCommit)
{
    const QString ni = QString::fromUtf8("\xE4\xBD\xA0");
    // Sent before any click starts editing, so the commit is dropped.
    Compose(ni, CString());  // not editing: ignored
    EXPECT_EQ(edit->GetEditText(), CString());
    dlg.Click(50, 25);
    dlg.notes.clear();
    Compose(CString(), u"ni"_qs);
    EXPECT_EQ(edit->GetPreedit(), u"ni"_qs);
    EXPECT_EQ(edit->GetEditText(), CString());
    // The preedit is shown but is not yet part of the text, so no note is sent.
    EXPECT_TRUE(dlg.notes.empty());
    Compose(ni, CString());
    EXPECT_EQ(edit->GetEditText(), ni);
    EXPECT_EQ(edit->GetPreedit(), CString());
    EXPECT_EQ(edit->GetCaret(), 1);
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{25, 26, 0, 0}}));
}

TEST_F(Edit, InputMethodCommitIsFilteredLikeTypedText)
{
    edit->SetNumberOnly(1);
    edit->SetLimitText(3);
    dlg.Click(50, 25);
    Compose(u"1a2345"_qs, CString());
    // The commit is filtered like typed text: the digits 12345 are kept and cut to the limit,
    // giving 123.
    EXPECT_EQ(edit->GetEditText(), u"123"_qs);
}

TEST_F(Edit, InputMethodIsEnabledOnlyWhileEditingWithTheCaretInside)
{
    QInputMethodQueryEvent before(Qt::ImEnabled | Qt::ImCursorRectangle);
    QCoreApplication::sendEvent(wnd, &before);
    EXPECT_FALSE(before.value(Qt::ImEnabled).toBool());
    dlg.Click(50, 25);
    QInputMethodQueryEvent during(Qt::ImEnabled | Qt::ImCursorRectangle);
    QCoreApplication::sendEvent(wnd, &during);
    EXPECT_TRUE(during.value(Qt::ImEnabled).toBool());
    const QRect caret = during.value(Qt::ImCursorRectangle).toRectF().toRect();
    // The caret's rectangle must lie within the edit's own rectangle, 10,10 at 200×30.
    EXPECT_TRUE(QRect(10, 10, 200, 30).contains(caret)) << caret.x() << "," << caret.y();
    edit->HideEdit();
    QInputMethodQueryEvent after(Qt::ImEnabled);
    QCoreApplication::sendEvent(wnd, &after);
    EXPECT_FALSE(after.value(Qt::ImEnabled).toBool());
}

TEST_F(Edit, SpaceWithFocusOutsideEditingPressesAndClicks)
{
    dlg.Click(50, 25);
    // The edit stops editing but keeps the focus the click gave it, so the Space below reaches it
    // through the window.
    edit->HideEdit();
    dlg.notes.clear();
    dlg.SendMessageW(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{25, 1, 0, 0}, {25, 2, 0, 0}}));
}

// Enter keeps what was typed; Escape goes back to the text the edit started
// with, reporting the change back before the end.
TEST_F(Edit, EscapeTakesBackTheEditAndEnterKeepsIt)
{
    edit->SetEditText(u"40"_qs);
    dlg.Click(50, 25);
    Type(u"5"_qs);
    dlg.notes.clear();
    dlg.SendMessageW(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(edit->IsEditing(), 0);
    EXPECT_EQ(edit->GetEditText(), u"40"_qs);
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{25, 26, 0, 0}, {25, 29, 0, 0}}));

    // Escape put back "40", so this round gives 401 rather than 4051.
    dlg.Click(50, 25);
    Type(u"1"_qs);
    dlg.notes.clear();
    dlg.SendMessageW(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(edit->GetEditText(), u"401"_qs);
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{25, 29, 0, 0}}));

    // Escape with nothing changed only ends the edit.
    dlg.Click(50, 25);
    dlg.notes.clear();
    dlg.SendMessageW(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{25, 29, 0, 0}}));
}

// Tab ends the edit and starts the next shown edit field of the same
// parent (round the end); Shift+Tab the previous one.
TEST_F(Edit, TabMovesToTheNextFieldOfTheParent)
{
    auto* second = dlg.Make<MEdit>(u"MEdit", 26, CRect(10, 50, 210, 80));
    auto* hidden = dlg.Make<MEdit>(u"MEdit", 27, CRect(10, 90, 210, 120));
    auto* third = dlg.Make<MEdit>(u"MEdit", 28, CRect(10, 130, 210, 160));
    ASSERT_TRUE(second && hidden && third);
    hidden->SetVisible(0);
    dlg.Click(50, 25);
    auto editing = [&]() -> MEdit* {
        MEdit* found = nullptr;
        for (MEdit* e : {edit, second, hidden, third})
            if (e->IsEditing()) {
                // Only one field may be editing at a time; a second one found fails here.
                EXPECT_EQ(found, nullptr) << "two fields editing";
                found = e;
            }
        return found;
    };
    dlg.SendMessageW(WM_KEYDOWN, VK_TAB, 0);  // through the window to the focused field
    // The focused field passes Tab on to the next field.
    EXPECT_EQ(editing(), second);
    struct Step {
        unsigned modifiers;
        MEdit* next;
    };
    // The hidden field is never chosen. Tab from third wraps round to the first field (edit),
    // Shift+Tab from edit wraps back to third, and Shift+Tab from there goes to second.
    const Step steps[] = {{0, third}, {0, edit}, {0x10, third}, {0x10, second}};
    for (const Step& step : steps) {
        MEdit* from = editing();
        ASSERT_NE(from, nullptr);
        from->OnKeyDown(VK_TAB, 1, step.modifiers);
        EXPECT_EQ(editing(), step.next) << from->GetControlID() << (step.modifiers ? " Shift+Tab" : " Tab");
    }
    // What is typed into the window goes to the field being edited.
    dlg.SendMessageW(WM_CHAR, u'x', 0);
    EXPECT_EQ(second->GetEditText(), u"x"_qs);
    EXPECT_EQ(edit->GetEditText(), CString());
}

// With select-on-edit, starting to edit selects the text: typing replaces
// it, so a full 3-character field takes a new number.
TEST_F(Edit, SelectOnEditLetsTypingReplaceAFullField)
{
    edit->SetLimitText(3);
    edit->SetNumberOnly(1);
    // Without the select-on-edit flag, typed digits would be refused, since "255" already fills
    // the limit of 3.
    edit->EnableSelectOnEdit(1);
    edit->SetEditText(u"255"_qs);
    dlg.Click(50, 25);
    EXPECT_EQ(edit->GetSelText(), u"255"_qs);
    Type(u"12"_qs);
    EXPECT_EQ(edit->GetEditText(), u"12"_qs);
}

}  // namespace
