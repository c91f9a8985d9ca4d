/*
 * Drives the key page from its UI events. It keeps the key profile, layer, selected key and
 * Fn-locked keys; it reads and writes bindings in the store; it paints marks, tips and chooser
 * checks through the view; and it queues worker tasks. The UI entry points take a Guard, which
 * holds the page lock and the store lock together, and most of them return early when Stale()
 * reports that the store changed since LoadProfileList. LoadProfileList therefore has to run
 * before other events have any effect. Messages, menus and dialogs are shown after the guard is
 * released.
 */
#include "features/keys/key_page_logic.h"

#include "features/keys/key_binding_types.h"
#include <algorithm>

#include "features/profiles/default_configuration.h"
#include "features/profiles/profile_display_name.h"
#include "features/profiles/profile_seed.h"
#include "store/data_store.h"

namespace {
constexpr int kDefaultProfileNameText = 65;
constexpr int kDisabledText = 202;
constexpr int kLockedKeyText = 237;
constexpr int kLockedKeyCaption = 205;
}  // namespace

// Members are built in declaration order, so the page lock is taken before the store lock and
// released after it.
KeyPageLogic::Guard::Guard(KeyPageLogic& logic) : m_logic(logic.m_lock), m_store(logic.m_store.Lock()) {}

KeyPageLogic::KeyPageLogic(DataStore& store, KeyPageView& view, KeyTaskSink& tasks, KeyTextLookup text)
    : m_store(store), m_view(view), m_tasks(tasks), m_text(std::move(text))
{
    // An empty lookup is replaced by one that returns the text number itself, so m_text can always
    // be called.
    if (!m_text) m_text = [](int number) { return CString::number(number); };
}

// Events are ignored while the store's generation differs from the one LoadProfileList recorded,
// until the list is loaded again.
bool KeyPageLogic::Stale() const { return m_store.Generation() != m_loadedGeneration; }

// Locks apply only on the Fn layer; on layer 0 every key can be assigned.
bool KeyPageLogic::IsLocked(int keyCode) const { return m_layer == 1 && m_fnLocked.count(keyCode) != 0; }

void KeyPageLogic::SetLayout(bool hasFnLayer, std::set<int> fnLockedKeys)
{
    std::lock_guard lock(m_lock);
    m_hasFnLayer = hasFnLayer;
    m_fnLocked = std::move(fnLockedKeys);
}

void KeyPageLogic::LoadProfileList()
{
    Guard guard(*this);
    m_loadedGeneration = m_store.Generation();
    std::vector<ProfileRecord> profiles;
    m_store.ListProfiles(profiles);
    if (profiles.empty()) {
        SeedProfiles(m_store, m_text(kDefaultProfileNameText));
        m_store.ListProfiles(profiles);
    } else {
        // A database whose seeding was cut short before its configuration.
        SeedDefaultConfiguration(m_store);
    }
    FillProfilesLocked(profiles);
    int chosen = m_store.GetChosenProfile();
    if (std::find(m_listed.begin(), m_listed.end(), chosen) == m_listed.end()) {
        // None chosen (or the chosen one is gone): the first one, stored, so
        // that the list, the keyboard and the next start agree.
        chosen = m_listed.empty() ? 0 : m_listed.front();
        if (chosen > 0) m_store.SetChosenProfile(chosen);
    }
    m_profile = chosen;
    m_view.SelectProfile(m_profile);
    m_view.EnablePicture(m_profile > 0);
    m_layer = 0;
    m_view.ShowLayer(0);
    CString fnSwitch;
    m_store.GetConfigValue(DataStore::kSettingsProfile, QStringLiteral("fn_switch"), fnSwitch);
    // Any stored value other than "1", including none at all, shows as 0.
    m_view.CheckFnSwitch(fnSwitch == u"1"_qs ? 1 : 0);
    LoadKeyPageLocked();
}

void KeyPageLogic::FillProfilesLocked(const std::vector<ProfileRecord>& profiles)
{
    const CString defaultName = m_text(kDefaultProfileNameText);
    m_view.ClearProfiles();
    // m_listed is rebuilt in the same order as the view's items, so LoadProfileList can check the
    // chosen id against it and take the first.
    m_listed.clear();
    for (const ProfileRecord& p : profiles) {
        m_view.AddProfile(ProfileDisplayName(p.name, defaultName), p.profile);
        m_listed.push_back(p.profile);
    }
}

void KeyPageLogic::ShowProfileNames()
{
    Guard guard(*this);
    if (Stale()) return;
    std::vector<ProfileRecord> profiles;
    m_store.ListProfiles(profiles);
    // The selection is read before the list is refilled, since clearing the items loses it.
    const std::optional<int> selected = m_view.SelectedProfile();
    FillProfilesLocked(profiles);
    if (selected) m_view.SelectProfile(*selected);
}

void KeyPageLogic::OnProfileSelected()
{
    {
        Guard guard(*this);
        if (Stale()) return;
        const std::optional<int> profile = m_view.SelectedProfile();
        // The picture is disabled before the early return, so an empty selection leaves it
        // unusable.
        m_view.EnablePicture(profile.has_value());
        if (!profile) return;
        UseProfileLocked(*profile);
    }
    // The wait dialog is shown outside the guard, so neither lock is held while it is up.
    m_view.ShowWaitDialog();
}

void KeyPageLogic::UseProfileLocked(int profile)
{
    m_profile = profile;
    m_view.SelectProfile(profile);
    m_view.EnablePicture(true);
    m_store.SetChosenProfile(profile);
    LoadKeyPageLocked();
    m_tasks.QueueTask(kTaskWriteKeyMap);
}

void KeyPageLogic::LoadKeyPage()
{
    Guard guard(*this);
    LoadKeyPageLocked();
}

void KeyPageLogic::LoadKeyPageLocked()
{
    // Checks and marks are cleared first, so keys without a row on this layer show as unbound.
    m_view.CheckChooserItem(0, 0, 0);
    m_view.ClearKeyMarks();
    std::vector<KeyBindingRecord> bindings;
    if (m_profile > 0) m_store.ListLayerBindings(m_profile, m_layer, bindings);
    for (const KeyBindingRecord& b : bindings)
        if (b.key_code != 0) ShowBinding(b);
    std::vector<int> locked;
    // Locked keys are shown only on the Fn layer; on layer 0 the list is empty.
    if (m_layer == 1) locked.assign(m_fnLocked.begin(), m_fnLocked.end());
    m_view.SetLockedKeys(locked);
    m_view.RepaintPicture();
}

void KeyPageLogic::ShowBinding(const KeyBindingRecord& b)
{
    m_view.MarkKey(b.key_code, true);
    if (const std::optional<int> label = TipLabelText(b.macro_type))
        m_view.SetKeyTip(b.key_code, m_text(*label),
                         b.macro_type == KeyBindingType::kDisabled ? CString() : b.macro_desc);
    else
        m_view.ClearKeyTip(b.key_code);
}

void KeyPageLogic::CheckChooserFor(const KeyBindingRecord* b)
{
    // Type 3 values are macro ids, which would match key items: only key and
    // special-function bindings mark a chooser item.
    if (b && (b->macro_type == KeyBindingType::kKey || b->macro_type == KeyBindingType::kSpecial))
        m_view.CheckChooserItem(b->macro_value, b->macro_value2, b->macro_value3);
    else
        m_view.CheckChooserItem(0, 0, 0);
}

void KeyPageLogic::QueueOneKey()
{
    // The profile, layer and key are captured when the key is queued, so the worker sends the
    // layer it was bound on even if the user has switched since.
    m_pending.push_back({m_profile, m_layer, m_selectedKey});
    m_tasks.QueueTask(kTaskWriteOneKey);
}

int KeyPageLogic::ApplyKeyBinding(KeyBindingRecord binding)
{
    Guard guard(*this);
    // Nothing is stored or queued without a selected key and a real profile; the answer is 0.
    if (Stale() || m_selectedKey == 0 || m_profile <= 0) return 0;
    binding.profile = m_profile;
    binding.fn_layer = m_layer;
    binding.key_code = m_selectedKey;
    // Layout fields are always reset, whatever the caller passed in.
    binding.layout_value = 0;
    binding.layout_desc.clear();
    if (binding.macro_type == KeyBindingType::kNone) {
        // The key goes back to its own function: no row.
        binding.macro_value = binding.macro_value2 = binding.macro_value3 = 0;
        binding.macro_desc.clear();
    }
    const int id = m_store.SaveKeyBinding(binding);
    // An answer of 0 shows the key as unbound. The send is queued in both branches, so the
    // keyboard gets the key's current state.
    if (id == 0) {
        m_view.ClearKeyTip(m_selectedKey);
        m_view.MarkKey(m_selectedKey, false);
        m_view.CheckChooserItem(0, 0, 0);
    } else {
        ShowBinding(binding);
        CheckChooserFor(&binding);
    }
    m_view.RepaintPicture();
    QueueOneKey();
    return id;
}

void KeyPageLogic::SelectKey(int keyCode, bool& refused)
{
    refused = false;
    if (IsLocked(keyCode)) {
        m_selectedKey = 0;
        m_view.CheckChooserItem(0, 0, 0);
        refused = true;
        return;
    }
    m_selectedKey = keyCode;
    KeyBindingRecord b;
    const bool found = m_profile > 0 && m_store.GetKeyBinding(m_profile, m_layer, keyCode, b);
    CheckChooserFor(found ? &b : nullptr);
}

void KeyPageLogic::PickKeyFunction()
{
    bool refused = false;
    {
        Guard guard(*this);
        if (Stale() || m_selectedKey == 0) return;
        if (IsLocked(m_selectedKey)) {
            m_selectedKey = 0;
            refused = true;
        } else {
            const std::optional<ChooserItem> item = m_view.CurrentChooserItem();
            if (!item) return;
            KeyBindingRecord b;
            // Item data below 500 is a key (type 2) and 500 or above is a special function (type
            // 12): for example, 4 becomes a key binding and 503 a special one.
            b.macro_type = item->itemData < kFirstSpecialItem ? KeyBindingType::kKey : KeyBindingType::kSpecial;
            b.macro_value = item->itemData;
            b.macro_value2 = item->value2;
            b.macro_value3 = item->value3;
            b.macro_desc = item->text;
            ApplyKeyBinding(b);
        }
    }
    if (refused) m_view.ShowMessage(kLockedKeyText, kLockedKeyCaption);
}

void KeyPageLogic::OnKeyClicked(int keyCode)
{
    bool refused = false;
    {
        Guard guard(*this);
        // Key code 0 means no key was hit and is ignored.
        if (Stale() || keyCode == 0) return;
        SelectKey(keyCode, refused);
    }
    if (refused) m_view.ShowMessage(kLockedKeyText, kLockedKeyCaption);
}

void KeyPageLogic::OnKeyRightClicked(int keyCode)
{
    bool refused = false;
    {
        Guard guard(*this);
        if (Stale() || keyCode == 0) return;
        SelectKey(keyCode, refused);
    }
    if (refused) {
        m_view.ShowMessage(kLockedKeyText, kLockedKeyCaption);
        return;
    }
    // The menu opens only when the key was selected, and after the guard is released.
    m_view.ShowKeyMenu();
}

void KeyPageLogic::OnMenuChoice(int item)
{
    int key = 0, profile = 0, layer = 0;
    {
        Guard guard(*this);
        if (Stale() || m_selectedKey == 0) return;
        switch (item) {
        case kMenuRestore:
            // An empty record has type 0, which ApplyKeyBinding stores as no row, giving the key
            // back its own function.
            ApplyKeyBinding(KeyBindingRecord{});
            m_view.CheckChooserItem(0, 0, 0);
            return;
        case kMenuDisable: {
            KeyBindingRecord b;
            b.macro_type = KeyBindingType::kDisabled;
            b.macro_value = 1;
            b.macro_desc = m_text(kDisabledText);
            ApplyKeyBinding(b);
            return;
        }
        case kMenuCustom:
            // Copies are taken because the dialog runs without the lock, and the page state may
            // change meanwhile.
            key = m_selectedKey;
            profile = m_profile;
            layer = m_layer;
            break;
        default: return;
        }
    }
    // The dialog runs its own loop: no lock is held meanwhile.
    if (!m_view.RunCustomKeyDialog(key, profile, layer)) return;
    Guard guard(*this);
    if (Stale()) return;
    LoadKeyPageLocked();
    // The captured values are queued instead of calling QueueOneKey, because the profile, layer or
    // selected key may have changed while the dialog ran.
    m_pending.push_back({profile, layer, key});
    m_tasks.QueueTask(kTaskWriteOneKey);
}

void KeyPageLogic::OnLayerButton(int layer)
{
    {
        Guard guard(*this);
        if (Stale() || (layer != 0 && layer != 1)) return;
        // The Fn button does nothing on a layout without an Fn layer.
        if (layer == 1 && !m_hasFnLayer) return;
        m_layer = layer;
        m_view.ShowLayer(layer);
        // A key selected on the other layer may be locked on this one.
        if (IsLocked(m_selectedKey)) m_selectedKey = 0;
        LoadKeyPageLocked();
        // A layer change queues the whole key map, not a single key.
        m_tasks.QueueTask(kTaskWriteKeyMap);
    }
    m_view.ShowWaitDialog();
}

bool KeyPageLogic::SwitchToProfile(int profile)
{
    Guard guard(*this);
    if (profile <= 0) return false;
    CString name;
    // The profile's existence is checked by reading its name.
    if (!m_store.GetProfileName(profile, name)) return false;
    // The user is in another program: no wait dialog.
    UseProfileLocked(profile);
    return true;
}

int KeyPageLogic::KeyProfile() const
{
    // The snapshot calls take only the page lock, so the worker never holds the store lock through
    // them.
    std::lock_guard lock(m_lock);
    return m_profile;
}

int KeyPageLogic::CurrentLayer() const
{
    std::lock_guard lock(m_lock);
    return m_layer;
}

int KeyPageLogic::SelectedKey() const
{
    std::lock_guard lock(m_lock);
    return m_selectedKey;
}

bool KeyPageLogic::HasFnLayer() const
{
    std::lock_guard lock(m_lock);
    return m_hasFnLayer;
}

std::vector<PendingKeySend> KeyPageLogic::PendingKeySends() const
{
    std::lock_guard lock(m_lock);
    // A copy is returned so the worker can iterate it without holding the lock.
    return {m_pending.begin(), m_pending.end()};
}

void KeyPageLogic::KeySendsDone(std::size_t count)
{
    std::lock_guard lock(m_lock);
    // The count is clamped so the erase stays within the queue.
    count = std::min(count, m_pending.size());
    m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(count));
}
