#pragma once
// The key assignment page's behaviour without its controls: the profile
// list, the marks and tips of the bound keys, the selected key and layer,
// storing a binding and queuing the send that follows it, and the profile
// switch a key action asks for.
//
// UI-thread operations and the worker's page reload are serialised by one
// lock; the worker's sends read the page state through the snapshot calls,
// which take only that lock, and the bindings through the store.
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "features/keys/key_page_view.h"
#include "features/keys/key_task_sink.h"
#include "store/store_records.h"

class DataStore;

using KeyTextLookup = std::function<CString(int number)>;

// One key whose entry a queued send-one-key task carries.
struct PendingKeySend {
    int profile = 0;
    int layer = 0;
    int keyCode = 0;
};

class KeyPageLogic {
public:
    static constexpr int kMenuRestore = 606;
    static constexpr int kMenuDisable = 607;
    static constexpr int kMenuCustom = 608;

    KeyPageLogic(DataStore& store, KeyPageView& view, KeyTaskSink& tasks, KeyTextLookup text);

    // The keyboard's layout: whether it has an Fn layer, and the keys that
    // cannot be assigned on it. Takes effect at the next load.
    void SetLayout(bool hasFnLayer, std::set<int> fnLockedKeys);

    // Fills the profile list (seeding an empty store, adding configuration
    // rows a store lacks), chooses the stored chosen profile (the first one
    // listed, stored as chosen, when there is none or it is gone), goes to
    // the normal layer, shows the stored Fn switch and loads the page.
    // Sends nothing.
    void LoadProfileList();
    // The profile names again in the current language; the selection stays.
    void ShowProfileNames();
    // The profile list's selection changed: the selected profile becomes
    // the key profile and the chosen one, and is sent (wait dialog).
    void OnProfileSelected();

    // --- profile list buttons (each stores the key profile as chosen) -------
    // Add (65): "<text 65> <count + 1>", selected and sent.
    void AddProfile();
    // Delete (66): refused with one item or none selected; the item before
    // (the new first one when the first went) is selected and sent.
    void DeleteSelectedProfile();
    // The in-place edit of a profile's item ended with `text`: stored, or,
    // when empty, a message and the stored name shown again.
    void OnProfileRenamed(int profile, const CString& text);
    // Fn-switch buttons 78 (0) and 79 (1): stores "fn_switch" and queues
    // the settings send.
    void OnFnSwitch(int value);
    // The marks and tips of the key profile's current layer.
    void LoadKeyPage();
    // Stores the binding for the selected key on the current layer and
    // queues its send; the store's answer (0: nothing stored).
    int ApplyKeyBinding(KeyBindingRecord binding);

    // --- control notifications --------------------------------------------
    void PickKeyFunction();           // chooser press
    void OnKeyClicked(int keyCode);   // picture code 2
    void OnKeyRightClicked(int keyCode);  // picture code 5
    void OnMenuChoice(int item);      // 606, 607, 608
    void OnLayerButton(int layer);    // 0 normal (76), 1 Fn (77)

    // A switch-profile key: the profile becomes the key profile and is
    // selected and sent; a profile that no longer exists changes nothing.
    // False when nothing changed.
    bool SwitchToProfile(int profile);

    // --- worker ----------------------------------------------------------
    int KeyProfile() const;
    int CurrentLayer() const;
    int SelectedKey() const;
    bool HasFnLayer() const;
    // The keys queued for send-one-key so far, in order, without removing them.
    std::vector<PendingKeySend> PendingKeySends() const;
    // Removes the first `count` pending keys (they were sent).
    void KeySendsDone(std::size_t count);

private:
    class Guard {
    public:
        explicit Guard(KeyPageLogic& logic);

    private:
        std::lock_guard<std::recursive_mutex> m_logic;
        std::lock_guard<std::recursive_mutex> m_store;
    };
    bool Stale() const;
    bool IsLocked(int keyCode) const;
    void ShowBinding(const KeyBindingRecord& binding);
    void CheckChooserFor(const KeyBindingRecord* binding);
    void QueueOneKey();
    void SelectKey(int keyCode, bool& refused);
    void LoadKeyPageLocked();
    // The profile becomes the key profile, selected, chosen in the store,
    // loaded and queued for sending.
    void UseProfileLocked(int profile);
    void FillProfilesLocked(const std::vector<ProfileRecord>& profiles);

    DataStore& m_store;
    KeyPageView& m_view;
    KeyTaskSink& m_tasks;
    KeyTextLookup m_text;
    mutable std::recursive_mutex m_lock;
    bool m_hasFnLayer = false;
    std::set<int> m_fnLocked;
    int m_profile = 0;
    std::vector<int> m_listed;  // the profile list's item data, in order
    int m_layer = 0;
    int m_selectedKey = 0;
    std::deque<PendingKeySend> m_pending;
    uint64_t m_loadedGeneration = 0;
};
