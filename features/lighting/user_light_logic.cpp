/*
 * Drives the user light page: it loads stored sets into the view, shows a set's key colours on the
 * picture, and writes edits to the data store before asking the task sink to send them. Each event
 * handler runs its work through Handle, under the logic's lock and the store's lock. An event is
 * dropped when the store has changed since the page was loaded. The colour fields, wheel and
 * swatches all end in ApplyColorToSelection, which stores the whole picture as the selected set. A
 * waited send is queued only after both locks are released.
 */
#include "features/lighting/user_light_logic.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "features/lighting/channel_text.h"
#include "features/lighting/user_light_name.h"
#include "store/data_store.h"

namespace {

constexpr uint32_t kColourMask = 0x00FFFFFF;
constexpr ColourChannel kChannels[] = {ColourChannel::kRed, ColourChannel::kGreen, ColourChannel::kBlue};
// Key codes of the quick-select boxes: the number row 1..0, and W, A, S, D.
constexpr int kFirstDigitKey = 30, kLastDigitKey = 39;
constexpr int kWasdKeys[] = {26, 4, 22, 7};

int ShiftOf(ColourChannel channel) { return 8 * static_cast<int>(channel); }

}  // namespace

// Holds the logic's lock together with the store's lock for the guard's whole lifetime.
UserLightLogic::Guard::Guard(UserLightLogic& logic) : m_logic(logic.m_lock), m_store(logic.m_store.Lock()) {}

UserLightLogic::UserLightLogic(DataStore& store, UserLightView& view, UserLightTaskSink& tasks, TextLookup text)
    : m_store(store), m_view(view), m_tasks(tasks), m_text(std::move(text))
{
    // Without a lookup, text ids are shown as their numbers.
    if (!m_text) m_text = [](int number) { return CString::number(number); };
}

template <typename Work>
void UserLightLogic::Handle(Work work)
{
    bool wait = false;
    {
        Guard guard(*this);
        if (Stale()) return;
        work();
        // The wait request is read and cleared inside the locks, but the wait itself happens after
        // the block, so it holds neither lock.
        wait = std::exchange(m_waitAsked, false);
    }
    if (wait) m_tasks.QueueTaskAndWait(kTaskWriteUserLight);
}

// A store generation that differs from the one loaded means the page shows outdated sets; events
// are then ignored until LoadUserLightPage runs again.
bool UserLightLogic::Stale() const { return m_store.Generation() != m_loadedGeneration; }

bool UserLightLogic::ShowsCurrentStore()
{
    Guard guard(*this);
    return !Stale();
}

CString UserLightLogic::DisplayName(const CString& stored) const
{
    return UserLightDisplayName(stored, m_text(kDefaultNameText));
}

int UserLightLogic::SelectedSet() const
{
    const int index = m_view.SelectedIndex();
    // An index outside the list, such as -1 with nothing selected, gives kNoSet.
    return index < 0 || index >= m_view.SetCount() ? UserLightState::kNoSet : m_view.SetIdAt(index);
}

void UserLightLogic::InitColourFields()
{
    Guard guard(*this);
    ShowColourInFields(m_view.WheelColour() & kColourMask);
}

void UserLightLogic::ClearEditing()
{
    m_view.EnableEditing(false);
    for (QuickSelect box : {QuickSelect::kAllKeys, QuickSelect::kNumberRow, QuickSelect::kWasd})
        m_view.SetQuickSelect(box, false);
    m_view.CheckAllKeys(false);
    m_view.RepaintPicture();
}

void UserLightLogic::LoadUserLightPage()
{
    Guard guard(*this);
    m_loadedGeneration = m_store.Generation();
    m_view.ClearSets();
    m_state.SetSelectedSet(UserLightState::kNoSet);
    if (m_store.CountUserLights() <= 0) {
        m_view.SetAllKeysBlack();
        ClearEditing();
        return;
    }
    std::vector<UserLightRecord> sets;
    m_store.ListUserLights(sets);
    // Sets are listed by ascending id, with the stable sort keeping equal ids in store order; the
    // first one is selected and shown.
    std::stable_sort(sets.begin(), sets.end(),
                     [](const UserLightRecord& a, const UserLightRecord& b) { return a.userlight_id < b.userlight_id; });
    // The count and the list are read separately, so an empty list is handled the same way as a
    // zero count.
    if (sets.empty()) {
        m_view.SetAllKeysBlack();
        ClearEditing();
        return;
    }
    m_view.EnableEditing(true);
    for (const UserLightRecord& s : sets) m_view.AddSet(DisplayName(s.name), s.userlight_id);
    m_view.SelectSetAt(0);
    m_state.SetSelectedSet(sets.front().userlight_id);
    ShowSet(sets.front().userlight_id);
}

void UserLightLogic::ShowSet(int id)
{
    // Keys with no stored row stay black.
    m_view.SetAllKeysBlack();
    std::vector<UserLightColourRecord> rows;
    m_store.ListUserLightColours(id, rows);
    // Codes the picture does not have are left alone by the view.
    for (const UserLightColourRecord& r : rows) m_view.SetKeyColour(r.key_code, uint32_t(r.key_rgb) & kColourMask);
    m_view.RepaintPicture();
}

void UserLightLogic::RequestSend(bool wait)
{
    // A send already waiting covers this change, so no second send is queued and no wait is asked.
    if (m_tasks.TaskWaiting(kTaskWriteUserLight)) return;
    if (wait)
        m_waitAsked = true;
    else
        m_tasks.QueueTask(kTaskWriteUserLight);
}

void UserLightLogic::ApplyColorToSelection(uint32_t colour)
{
    const int id = SelectedSet();
    if (id == UserLightState::kNoSet) return;
    m_view.ColourCheckedKeys(colour & kColourMask);

    // The whole picture becomes the set; rows of codes the picture lacks
    // (another layout's keys) stay as they were.
    std::vector<UserLightColourRecord> rows;
    std::set<int> onPicture;
    for (const PictureKey& k : m_view.PictureKeys()) {
        // A code appearing twice on the picture keeps only its first colour.
        if (!onPicture.insert(k.code).second) continue;
        UserLightColourRecord& r = rows.emplace_back();
        r.profile = DataStore::kSettingsProfile;
        r.userlight_id = id;
        r.key_code = k.code;
        r.key_rgb = int(k.colour & kColourMask);
    }
    std::vector<UserLightColourRecord> stored;
    m_store.ListUserLightColours(id, stored);
    // Example: with picture codes 4 and 7 and stored codes 4 and 9, the rows become 4 and 7 from
    // the picture plus 9 as stored.
    for (const UserLightColourRecord& r : stored)
        if (!onPicture.count(r.key_code)) {
            rows.push_back(r);
            onPicture.insert(r.key_code);
        }
    if (!m_store.ReplaceUserLightColours(id, rows)) {
        // Nothing was stored: the picture goes back to the stored set and
        // nothing is sent.
        ShowSet(id);
        return;
    }
    m_view.RepaintPicture();
    RequestSend(true);
}

void UserLightLogic::OnSetSelected()
{
    Handle([this] {
        const int id = SelectedSet();
        m_state.SetSelectedSet(id);
        if (id == UserLightState::kNoSet) return;
        ShowSet(id);
        RequestSend(false);
    });
}

void UserLightLogic::OnAddClicked()
{
    Handle([this] {
        // With two sets listed, the new name is the default name text followed by 3.
        const CString name = m_text(kDefaultNameText) + u' ' + CString::number(m_view.SetCount() + 1);
        const int id = m_store.InsertUserLight(DataStore::kSettingsProfile, name);
        // An id of 0 or below means nothing was inserted, and the view is left as it was.
        if (id <= 0) return;
        m_view.AddSet(DisplayName(name), id);
        m_view.SelectSetAt(m_view.SetCount() - 1);
        m_state.SetSelectedSet(id);
        ShowSet(id);
        m_view.EnableEditing(true);
        RequestSend(true);
    });
}

void UserLightLogic::OnDeleteClicked()
{
    Handle([this] {
        const int index = m_view.SelectedIndex();
        const int id = SelectedSet();
        if (id == UserLightState::kNoSet || !m_store.DeleteUserLight(id)) return;
        m_view.RemoveSetAt(index);
        // The set before it (or the new first one) is selected and shown, so
        // that the next colour is stored over what the picture shows of it.
        const int next = m_view.SetCount() == 0 ? -1 : std::max(index - 1, 0);
        m_view.SelectSetAt(next);
        if (next < 0) {
            m_state.SetSelectedSet(UserLightState::kNoSet);
            ClearEditing();
            return;
        }
        m_state.SetSelectedSet(m_view.SetIdAt(next));
        ShowSet(m_view.SetIdAt(next));
    });
}

void UserLightLogic::OnRenameClicked()
{
    Handle([this] {
        if (SelectedSet() != UserLightState::kNoSet) m_view.EditSelectedName();
    });
}

void UserLightLogic::OnNameEdited(const CString& text)
{
    Handle([this, &text] {
        const int index = m_view.SelectedIndex();
        const int id = SelectedSet();
        if (id == UserLightState::kNoSet) return;
        // A blank or whitespace-only name is not stored.
        if (!text.trimmed().isEmpty() && m_store.RenameUserLight(id, text)) {
            m_view.SetTextAt(index, DisplayName(text));
            return;
        }
        // Nothing stored: the item shows the stored name again.
        std::vector<UserLightRecord> sets;
        m_store.ListUserLights(sets);
        // If no stored set has this id, the item's text is left unchanged.
        for (const UserLightRecord& s : sets)
            if (s.userlight_id == id) m_view.SetTextAt(index, DisplayName(s.name));
    });
}

void UserLightLogic::OnQuickSelectClicked(QuickSelect box)
{
    Handle([this, box] {
        const bool checked = m_view.IsQuickSelected(box);
        switch (box) {
        case QuickSelect::kAllKeys:
            // All keys also sets the number row and WASD boxes, but it checks keys only through
            // CheckAllKeys; the other two boxes check their own codes.
            m_view.SetQuickSelect(QuickSelect::kNumberRow, checked);
            m_view.SetQuickSelect(QuickSelect::kWasd, checked);
            m_view.CheckAllKeys(checked);
            break;
        case QuickSelect::kNumberRow:
            for (int code = kFirstDigitKey; code <= kLastDigitKey; ++code) m_view.CheckKey(code, checked);
            break;
        case QuickSelect::kWasd:
            for (int code : kWasdKeys) m_view.CheckKey(code, checked);
            break;
        }
        m_view.RepaintPicture();
    });
}

void UserLightLogic::OnWheelColour(bool released)
{
    Handle([this, released] {
        const uint32_t colour = m_view.WheelColour() & kColourMask;
        ShowColourInFields(colour);
        // While the wheel is dragged, only the fields follow it; the colour is stored and sent on
        // release.
        if (released) ApplyColorToSelection(colour);
    });
}

void UserLightLogic::OnSwatchClicked(uint32_t colour)
{
    Handle([this, colour] {
        ShowColourInFields(colour & kColourMask);
        // Reading back from the fields sends a swatch through the same parsing and clamping as
        // typed values.
        ComposeFromFields();
    });
}

void UserLightLogic::OnChannelSliderChanged(ColourChannel channel)
{
    Handle([this, channel] {
        // The slider value is clamped before it is written to the field, and the colour is then
        // composed from all three fields.
        m_view.SetChannelText(channel, CString::number(ClampChannel(m_view.ChannelSlider(channel))));
        ComposeFromFields();
    });
}

void UserLightLogic::OnChannelEditEnded(ColourChannel channel)
{
    Handle([this, channel] {
        const CString text = m_view.ChannelText(channel);
        const int value = ClampChannel(ParseChannelText(text));
        // The field shows the number that applies ("300" becomes "255",
        // "abc" and an emptied field 0).
        const CString shown = CString::number(value);
        if (text != shown) m_view.SetChannelText(channel, shown);
        m_view.SetChannelSlider(channel, value);
        ComposeFromFields();
    });
}

void UserLightLogic::ShowColourInFields(uint32_t colour)
{
    for (ColourChannel c : kChannels) {
        // Slider and field are both set, so the two agree.
        const int v = int((colour >> ShiftOf(c)) & 0xFF);
        m_view.SetChannelSlider(c, v);
        m_view.SetChannelText(c, CString::number(v));
    }
}

void UserLightLogic::ComposeFromFields()
{
    uint32_t colour = 0;
    for (ColourChannel c : kChannels)
        colour |= uint32_t(ClampChannel(ParseChannelText(m_view.ChannelText(c)))) << ShiftOf(c);
    ApplyColorToSelection(colour);
}
