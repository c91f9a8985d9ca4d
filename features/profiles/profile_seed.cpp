/*
 * Fills a new database with three numbered profiles, the default configuration and the first
 * profile marked chosen, all in one transaction.
 */
#include "features/profiles/profile_seed.h"

#include "features/profiles/default_configuration.h"
#include "store/data_store.h"
#include "store/sqlite_auto_transaction.h"
#include "store/store_records.h"

namespace {
constexpr int kSeededProfiles = 3;
}

CString DefaultProfileName(const CString& defaultName, int number)
{
    // Example: defaultName "Profile" and number 2 give "Profile 2".
    return defaultName + u' ' + CString::number(number);
}

bool SeedProfiles(DataStore& store, const CString& defaultName)
{
    SQLiteAutoTransaction transaction(&store);
    if (!transaction.IsActive()) return false;
    for (int n = 1; n <= kSeededProfiles; ++n) {
        ProfileRecord p;
        p.name = DefaultProfileName(defaultName, n);
        // A zero from InsertProfile counts as a failure; the rollback also drops the profiles
        // already inserted.
        if (store.InsertProfile(p) == 0) {
            transaction.Rollback();
            return false;
        }
        // The configuration goes in right after the first profile, inside the same transaction;
        // the count it returns is ignored.
        if (n == 1) InsertMissingConfiguration(store);
    }
    if (!store.MarkFirstProfileChosen()) {
        transaction.Rollback();
        return false;
    }
    return transaction.Commit();
}
