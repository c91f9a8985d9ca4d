#include "features/profiles/default_configuration.h"

#include "store/data_store.h"
#include "store/schema.h"
#include "store/sqlite_auto_transaction.h"

bool SeedDefaultConfiguration(DataStore& store)
{
    // The transaction holds the store lock: the check and the inserts do not
    // interleave with another thread seeding at the same time. The rows are
    // only ever inserted together, so the first key tells whether they are.
    SQLiteAutoTransaction transaction(&store);
    CString value;
    const CString firstKey = CString::fromLatin1(DefaultConfigEntries().front().key);
    if (!transaction.IsActive() || store.GetConfigValue(DataStore::kSettingsProfile, firstKey, value)) return false;
    store.InsertDefaultConfig();
    return transaction.Commit();
}
