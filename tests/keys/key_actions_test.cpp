// Key actions: the action a reported byte runs, keeping one profile's
// action bytes distinct, and the address a web-address key opens.
#include "key_page_fakes.h"

#include "features/keys/key_action_lookup.h"
#include "features/keys/key_binding_types.h"
#include "features/keys/web_address.h"

TEST(WebAddress, OnlyHttpAddressesWithAHostAreOpened)
{
    const struct {
        const char* stored;
        const char* opened;  // nullptr: refused
    } cases[] = {
        {"example.com", "http://www.example.com"},
        {"  example.com/a?b=1 ", "http://www.example.com/a?b=1"},
        {"www.example.com", "http://www.example.com"},
        {"https://x.org", "https://x.org"},
        {"HTTP://x.org/p", "http://x.org/p"},
        {"/home/u/www.site/index.html", nullptr},  // a local file is no address
        {"file:///etc/passwd", nullptr},
        {"ftp://x.org", nullptr},
        {"javascript://alert(1)", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"http://", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<CString> opened = WebAddressToOpen(QString::fromUtf8(c.stored));
        if (!c.opened)
            EXPECT_FALSE(opened) << c.stored << " -> " << opened.value_or(CString()).toStdString();
        else
            EXPECT_EQ(opened.value_or(u"(refused)"_qs), QString::fromUtf8(c.opened)) << c.stored;
    }
}

TEST(KeyActionBytes, InsertsUntilTheLowByteIsFree)
{
    int next = 298;
    const auto insert = [&next] { return next++; };
    // 298 = 0x12A (42), 299 (43) used, 300 (44) free.
    EXPECT_EQ(InsertActionWithFreeByte(insert, {42, 43}), 300);
    // 512 has low byte 0, which no key reports.
    next = 512;
    EXPECT_EQ(InsertActionWithFreeByte(insert, {}), 513);
    // A failed insert fails the whole.
    EXPECT_EQ(InsertActionWithFreeByte([] { return 0; }, {}), 0);
    // Every byte taken: no endless loop.
    std::set<int> all;
    for (int b = 0; b < 256; ++b) all.insert(b);
    next = 1;
    EXPECT_EQ(InsertActionWithFreeByte(insert, all), 0);

    const std::vector<KeyBindingRecord> bindings = {
        {0, 1, 0, 0x14, 0, {}, KeyBindingType::kProgram, 300, 0, 0, {}},
        {0, 1, 1, 0x04, 0, {}, KeyBindingType::kText, 45, 0, 0, {}},
        {0, 1, 0, 0x05, 0, {}, KeyBindingType::kKey, 46, 0, 0, {}},  // no action
    };
    EXPECT_EQ(UsedActionBytes(bindings, 0, 0), (std::set<int>{44, 45}));
    // The binding being replaced frees its byte.
    EXPECT_EQ(UsedActionBytes(bindings, 0x14, 0), (std::set<int>{45}));
}

TEST_F(KeyPageTest, ReportedByteRunsTheProfilesOwnAction)
{
    // Actions up to id 300: 44 is an old action, 300 the profile's binding.
    int id44 = 0, id300 = 0;
    for (int i = 1; i <= 300; ++i) {
        const int id = Store().InsertKeyAction(u"text %1"_qs.arg(i), {}, KeyBindingType::kText);
        ASSERT_EQ(id, i);
        if (i == 44) id44 = id;
        if (i == 300) id300 = id;
    }
    KeyActionRecord a = FindReportedKeyAction(Store(), 1, 44);
    EXPECT_EQ(a.id, id44);  // no binding in the profile: the stored action 44
    KeyBindingRecord b{0, 1, 1, kKeyQ, 0, {}, KeyBindingType::kText, id300, 0, 0, u"text 300"_qs};
    ASSERT_NE(Store().SaveKeyBinding(b), 0);
    a = FindReportedKeyAction(Store(), 1, 44);
    EXPECT_EQ(a.id, 300);
    EXPECT_EQ(a.type, KeyBindingType::kText);
    EXPECT_EQ(a.desc, u"text 300"_qs);
    // Another profile still reaches action 44.
    EXPECT_EQ(FindReportedKeyAction(Store(), 2, 44).id, 44);
    // Unknown ids and bytes: no action.
    EXPECT_EQ(FindReportedKeyAction(Store(), 1, 0).type, 0);
    EXPECT_EQ(FindReportedKeyAction(Store(), 1, 256).type, 0);
    EXPECT_EQ(FindReportedKeyAction(Store(), 1, -1).type, 0);
}
