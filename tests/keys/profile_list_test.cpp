// The profile list of the key page over a recording view and a real store:
// adding, deleting, renaming and choosing profiles, the chosen profile kept
// in the store, the names shown in each language, the Fn switch, and a
// database repaired at load.
#include "key_page_fakes.h"

#include <QFile>

#include "features/keys/key_binding_types.h"
#include "features/profiles/profile_display_name.h"

namespace {

// Text `number` of the shipped language file `language`.
CString ShippedText(int language, int number)
{
    // The function reads the source tree's language file as UTF-8 and returns the trimmed rest of
    // the first line starting with "<number>=". For example, "65= Text" gives "Text". If the file
    // can't be opened or has no such line, it returns an empty string.
    QFile file(QStringLiteral(VARNET_SOURCE_DIR "/data/language/%1.lan").arg(language));
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The '=' stops number 65 from matching a line for 650.
    const QString key = QString::number(number) + u'=';
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed();
    return {};
}

// Chosen returns the profile the store keeps as chosen.
int Chosen() { return DataStore::Instance().GetChosenProfile(); }

void Exec(const char* sql)
{
    // Raw SQL runs on the store's connection under the store's lock. Any nonzero result fails the
    // test.
    std::lock_guard lock(DataStore::Instance().Lock());
    ASSERT_EQ(DataStore::Instance().Connection().Exec(sql), 0) << sql;
}

}  // namespace

TEST_F(KeyPageTest, LoadChoosesTheStoredProfileAndSendsNothing)
{
    // SetUp's load already chose profile 1. Loading again queues no write, shows no wait dialog,
    // and checks the stored Fn switch value, 0.
    EXPECT_EQ(Chosen(), 1);
    logic.LoadProfileList();
    EXPECT_TRUE(tasks.queued.empty());
    EXPECT_EQ(view.waitDialogs, 0);
    EXPECT_EQ(view.fnSwitch, 0);
}

TEST_F(KeyPageTest, ChosenProfileSurvivesReloadsAfterSelectAddAndDelete)
{
    view.selectedProfile = 3;
    logic.OnProfileSelected();
    logic.LoadProfileList();
    EXPECT_EQ(view.selectedProfile, 3);
    EXPECT_EQ(logic.KeyProfile(), 3);

    logic.AddProfile();
    ASSERT_EQ(view.profiles.size(), 4u);
    EXPECT_EQ(view.profiles[3], std::make_pair(u"#65 4"_qs, 4));
    // One write and one wait dialog come from choosing 3 and one of each from adding 4.
    // LoadProfileList itself sends nothing.
    EXPECT_EQ(tasks.Take(), (std::vector<int>{kTaskWriteKeyMap, kTaskWriteKeyMap}));
    EXPECT_EQ(view.waitDialogs, 2);
    logic.LoadProfileList();
    EXPECT_EQ(view.selectedProfile, 4);

    // Deleting 4 selects the item before it, 3, and the store keeps 3 as chosen.
    logic.DeleteSelectedProfile();
    logic.LoadProfileList();
    EXPECT_EQ(view.selectedProfile, 3);
    EXPECT_EQ(Chosen(), 3);

    // The switch-profile key chooses too.
    ASSERT_TRUE(logic.SwitchToProfile(2));
    logic.LoadProfileList();
    EXPECT_EQ(view.selectedProfile, 2);
}

TEST_F(KeyPageTest, DeletingSelectsTheItemBeforeOrTheNewFirst)
{
    // Profile 2's binding shows that the newly selected profile's keys are marked after a delete.
    KeyBindingRecord b{0, 2, 0, kKeyQ, 0, {}, KeyBindingType::kDisabled, 1, 0, 0, u"off"_qs};
    ASSERT_NE(Store().SaveKeyBinding(b), 0);

    // The third of three: the second is selected, its keys shown and sent.
    view.selectedProfile = 3;
    logic.DeleteSelectedProfile();
    EXPECT_EQ(view.profiles.size(), 2u);
    EXPECT_EQ(view.selectedProfile, 2);
    EXPECT_EQ(logic.KeyProfile(), 2);
    EXPECT_EQ(view.marked, std::set<int>{kKeyQ});
    EXPECT_EQ(tasks.Take(), std::vector<int>{kTaskWriteKeyMap});
    EXPECT_EQ(view.waitDialogs, 1);

    // The first: the new first item.
    view.selectedProfile = 1;
    // Deleting the first item selects the new first item, 2, and stores it as chosen.
    logic.DeleteSelectedProfile();
    ASSERT_EQ(view.profiles.size(), 1u);
    EXPECT_EQ(view.selectedProfile, 2);
    EXPECT_EQ(Chosen(), 2);
    tasks.Take();

    // One left, or none selected: nothing happens.
    logic.DeleteSelectedProfile();
    EXPECT_EQ(view.profiles.size(), 1u);
    logic.AddProfile();
    tasks.Take();
    view.selectedProfile.reset();
    logic.DeleteSelectedProfile();
    EXPECT_EQ(view.profiles.size(), 2u);
    EXPECT_TRUE(tasks.queued.empty());

    // The deleted profiles' bindings stay in the table.
    std::vector<KeyBindingRecord> rows;
    // Profile 2 still holds its one disabled binding.
    EXPECT_EQ(Store().ListProfileBindings(2, rows), 1);
}

TEST_F(KeyPageTest, MissingOrVanishedChosenProfileIsRepairedAtLoad)
{
    // The first case sets status 0 on every row, and load falls back to profile 1. The second also
    // deletes profile 1, so load takes 2, the first left. In both cases load writes the choice
    // back to the store without queuing a task.
    const struct {
        const char* sql;
        int expected;
    } cases[] = {
        {"UPDATE t_profile_data SET status = 0", 1},
        {"UPDATE t_profile_data SET status = 0; DELETE FROM t_profile_data WHERE profile = 1", 2},
    };
    // The cases run in order on the same store, so the second starts from the first's repair.
    for (const auto& c : cases) {
        Exec(c.sql);
        logic.LoadProfileList();
        EXPECT_EQ(view.selectedProfile, c.expected) << c.sql;
        EXPECT_EQ(logic.KeyProfile(), c.expected) << c.sql;
        EXPECT_EQ(Chosen(), c.expected) << c.sql;
        EXPECT_TRUE(view.pictureEnabled);
        EXPECT_TRUE(tasks.queued.empty());
    }
}

TEST_F(KeyPageTest, EmptyRenameKeepsTheStoredName)
{
    logic.OnProfileRenamed(2, u"Games"_qs);
    CString name;
    ASSERT_TRUE(Store().GetProfileName(2, name));
    EXPECT_EQ(name, u"Games"_qs);
    EXPECT_TRUE(view.messages.empty());

    // An empty or blank name is refused. The stored name stays, the row is set back to it, and
    // message 1023 with caption 51 is shown once per try.
    for (const CString& empty : {CString(), u"   "_qs}) {
        view.profiles[1].first = empty;  // what the edit left in the row
        logic.OnProfileRenamed(2, empty);
        ASSERT_TRUE(Store().GetProfileName(2, name));
        EXPECT_EQ(name, u"Games"_qs);
        EXPECT_EQ(view.profiles[1].first, u"Games"_qs);
    }
    EXPECT_EQ(view.messages, (std::vector<std::pair<int, int>>(2, {1023, 51})));
    // A seeded name comes back as it is shown, not as stored.
    logic.OnProfileRenamed(3, CString());
    EXPECT_EQ(view.profiles[2].first, u"#65 3"_qs);
}

TEST(ProfileDisplayNameTest, PrefixesAreReplacedInEveryLanguage)
{
    const struct {
        const char16_t* stored;
        const char16_t* suffix;  // shown after the language's text 65; null: shown as stored
    } cases[] = {
        {u"My Exclusive Config 2", u" 2"},
        {u"我的專屬配寘 3", u" 3"},
        {u"我的专属配置 1", u" 1"},
        {u"프로필 7", u" 7"},
        {u"My Exclusive Config", u""},
        {u"Work", nullptr},
        {u"my exclusive config 2", nullptr},  // the prefixes are case-sensitive
        {u"我的專屬配置 2", nullptr},           // only the form ending in 寘
        {u" My Exclusive Config 2", nullptr},
    };
    for (int language : {1033, 2052, 1028}) {
        const CString text65 = ShippedText(language, 65);
        ASSERT_FALSE(text65.isEmpty()) << language;
        for (const auto& c : cases) {
            const CString stored = QString::fromUtf16(c.stored);
            // For example, "My Exclusive Config 2" with text65 T gives T followed by " 2". The
            // bare prefix gives T alone. Any other name is shown as stored.
            const CString expected = c.suffix ? text65 + QString::fromUtf16(c.suffix) : stored;
            EXPECT_EQ(ProfileDisplayName(stored, text65), expected) << language << " " << stored.toStdString();
        }
    }
}

TEST_F(KeyPageTest, LanguageChangeShowsTheNamesAgainAndKeepsTheSelection)
{
    // Profile 1 gets a prefixed name so that another language shows it differently.
    ASSERT_TRUE(Store().RenameProfile(1, u"My Exclusive Config 1"_qs));
    view.selectedProfile = 2;
    logic.OnProfileSelected();
    tasks.Take();
    // A second logic whose text 65 differs plays a language change over the same view and store.
    KeyPageLogic other{Store(), view, tasks, [](int n) { return n == 65 ? u"我的专属配置"_qs : KeyTestText(n); }};
    other.LoadProfileList();
    other.ShowProfileNames();
    EXPECT_EQ(view.profiles[0].first, u"我的专属配置 1"_qs);
    EXPECT_EQ(view.profiles[1].first, u"#65 2"_qs);
    // ShowProfileNames rewrites the rows but keeps the selection and queues no write.
    EXPECT_EQ(view.selectedProfile, 2);
    EXPECT_TRUE(tasks.queued.empty());
}

TEST_F(KeyPageTest, FnSwitchIsStoredSentAndLoaded)
{
    // OnFnSwitch sets the view's switch and stores the value under "fn_switch" for profile 1. It
    // then queues a settings write, and the next load reads the value back.
    logic.OnFnSwitch(1);
    EXPECT_EQ(view.fnSwitch, 1);
    EXPECT_EQ(tasks.Take(), std::vector<int>{kTaskWriteSettings});
    view.fnSwitch = -1;
    logic.LoadProfileList();
    EXPECT_EQ(view.fnSwitch, 1);

    logic.OnFnSwitch(0);
    CString stored;
    ASSERT_TRUE(Store().GetConfigValue(1, u"fn_switch"_qs, stored));
    EXPECT_EQ(stored, u"0"_qs);
    logic.LoadProfileList();
    EXPECT_EQ(view.fnSwitch, 0);
}

TEST_F(KeyPageTest, DatabaseWithoutConfigurationRowsIsRepaired)
{
    // With both rows gone, SetConfigValue has no row to change. Load inserts the rows again,
    // fn_switch as "0", and leaves the three profiles as they are.
    Exec("DELETE FROM t_config_data WHERE key IN ('fn_switch', 'sleep_time')");
    EXPECT_TRUE(Store().SetConfigValue(1, u"fn_switch"_qs, u"1"_qs));  // reports success, stores nothing
    logic.LoadProfileList();
    CString value;
    EXPECT_TRUE(Store().GetConfigValue(1, u"fn_switch"_qs, value));
    EXPECT_EQ(value, u"0"_qs);
    EXPECT_TRUE(Store().GetConfigValue(1, u"sleep_time"_qs, value));
    std::vector<ProfileRecord> profiles;
    EXPECT_EQ(Store().ListProfiles(profiles), 3);  // no second seeding
}
