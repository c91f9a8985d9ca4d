#pragma once
// The user light page's behaviour without its controls: the list of named
// per-key colour sets, showing a set on the keyboard picture, painting the
// checked keys, storing the whole picture as the selected set and queuing
// its send (task 11).
//
// Operations run on the UI thread (control notifications, reloads posted
// there). One lock serialises them; the worker reads only State() and the
// store. The wait window of a send is shown after every lock is released,
// so that the worker can read the store while the window waits for it.
#include <cstdint>
#include <functional>
#include <mutex>

#include "features/lighting/user_light_state.h"
#include "features/lighting/user_light_task_sink.h"
#include "features/lighting/user_light_view.h"

class DataStore;

class UserLightLogic {
public:
    using TextLookup = std::function<CString(int number)>;
    // The language text that names default sets.
    static constexpr int kDefaultNameText = 78;

    UserLightLogic(DataStore& store, UserLightView& view, UserLightTaskSink& tasks, TextLookup text);

    // End of building the page: the sliders and fields take the wheel's colour.
    void InitColourFields();
    // Refills the list from the store, selects the first set and shows it.
    void LoadUserLightPage();
    // Whether the page was loaded from the database the store has open now.
    bool ShowsCurrentStore();

    // --- control notifications --------------------------------------------
    void OnSetSelected();  // also entering the tab
    void OnAddClicked();
    void OnDeleteClicked();
    void OnRenameClicked();
    // In-place editing of the selected item ended with this text.
    void OnNameEdited(const CString& text);
    void OnQuickSelectClicked(QuickSelect box);
    // Any wheel notification; only the release applies the colour.
    void OnWheelColour(bool released);
    void OnSwatchClicked(uint32_t colour);
    void OnChannelSliderChanged(ColourChannel channel);
    void OnChannelEditEnded(ColourChannel channel);

    const UserLightState& State() const { return m_state; }

private:
    class Guard {
    public:
        explicit Guard(UserLightLogic& logic);

    private:
        std::lock_guard<std::recursive_mutex> m_logic;
        std::lock_guard<std::recursive_mutex> m_store;
    };
    // Runs `work` under the guard unless the page shows another keyboard's
    // store, then shows the wait window it asked for.
    template <typename Work>
    void Handle(Work work);

    bool Stale() const;
    int SelectedSet() const;
    void ShowSet(int id);
    void ApplyColorToSelection(uint32_t colour);
    void ClearEditing();
    // Queues task 11 unless one is still waiting in the queue (that one reads
    // the newest stored state when it runs).
    void RequestSend(bool wait);
    void ShowColourInFields(uint32_t colour);
    void ComposeFromFields();
    CString DisplayName(const CString& stored) const;

    DataStore& m_store;
    UserLightView& m_view;
    UserLightTaskSink& m_tasks;
    TextLookup m_text;
    UserLightState m_state;
    std::recursive_mutex m_lock;
    uint64_t m_loadedGeneration = 0;
    bool m_waitAsked = false;  // under m_lock: show the wait window when the operation ends
};
