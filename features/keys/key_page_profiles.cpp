// The key page's profile list buttons and its Fn switch: adding, deleting
// and renaming profiles, and storing the Fn switch.
#include <algorithm>

#include "features/keys/key_page_logic.h"
#include "features/profiles/profile_display_name.h"
#include "features/profiles/profile_seed.h"
#include "store/data_store.h"

namespace {
constexpr int kDefaultProfileNameText = 65;
// The name of a profile may not be empty.
constexpr int kEmptyNameText = 1023;  // shared with the macro list
constexpr int kEmptyNameCaption = 51;
}  // namespace

void KeyPageLogic::AddProfile()
{
    {
        Guard guard(*this);
        if (Stale()) return;
        ProfileRecord p;
        p.name = DefaultProfileName(m_text(kDefaultProfileNameText), int(m_listed.size()) + 1);
        const int id = m_store.InsertProfile(p);
        if (id <= 0) return;  // the list stays as it was
        m_view.AddProfile(ProfileDisplayName(p.name, m_text(kDefaultProfileNameText)), id);
        m_listed.push_back(id);
        UseProfileLocked(id);
    }
    m_view.ShowWaitDialog();
}

void KeyPageLogic::DeleteSelectedProfile()
{
    {
        Guard guard(*this);
        if (Stale() || m_listed.size() <= 1) return;
        const std::optional<int> selected = m_view.SelectedProfile();
        if (!selected) return;
        const auto at = std::find(m_listed.begin(), m_listed.end(), *selected);
        if (at == m_listed.end() || !m_store.DeleteProfile(*selected)) return;
        // The item before it; the new first item when the first one went.
        const std::size_t index = std::size_t(at - m_listed.begin());
        m_listed.erase(at);
        m_view.RemoveProfile(*selected);
        UseProfileLocked(m_listed[index == 0 ? 0 : index - 1]);
    }
    m_view.ShowWaitDialog();
}

void KeyPageLogic::OnProfileRenamed(int profile, const CString& text)
{
    {
        Guard guard(*this);
        if (Stale()) return;
        if (!text.trimmed().isEmpty()) {
            m_store.RenameProfile(profile, text);
            return;
        }
    }
    m_view.ShowMessage(kEmptyNameText, kEmptyNameCaption);
    Guard guard(*this);
    if (Stale()) return;
    CString stored;
    if (m_store.GetProfileName(profile, stored))
        m_view.SetProfileText(profile, ProfileDisplayName(stored, m_text(kDefaultProfileNameText)));
}

void KeyPageLogic::OnFnSwitch(int value)
{
    Guard guard(*this);
    if (Stale() || (value != 0 && value != 1)) return;
    m_view.CheckFnSwitch(value);
    m_store.SetConfigValue(DataStore::kSettingsProfile, QStringLiteral("fn_switch"), CString::number(value));
    m_tasks.QueueTask(kTaskWriteSettings);
}
