#include "features/profiles/default_configuration.h"

#include "store/data_store.h"
#include "store/schema.h"
#include "store/sqlite_auto_transaction.h"

int InsertMissingConfiguration(DataStore& store)
{
    int inserted = 0;
    CString value;
    for (const DefaultConfigEntry& entry : DefaultConfigEntries()) {
        const CString key = CString::fromLatin1(entry.key);
        if (store.GetConfigValue(DataStore::kSettingsProfile, key, value)) continue;
        if (store.InsertConfigValue(DataStore::kSettingsProfile, key, CString::fromLatin1(entry.value))) ++inserted;
    }
    return inserted;
}

bool SeedDefaultConfiguration(DataStore& store)
{
    // The transaction holds the store lock: the checks and the inserts do
    // not interleave with another thread seeding at the same time.
    SQLiteAutoTransaction transaction(&store);
    if (!transaction.IsActive()) return false;
    if (InsertMissingConfiguration(store) == 0) return false;
    return transaction.Commit();
}
