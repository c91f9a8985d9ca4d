#pragma once
// The profiles of a new database: "<default name> 1" to "<default name> 3",
// the default configuration after the first, the first profile chosen.
#include "platform/cstring.h"

class DataStore;

// All in one transaction, so that a start cut short leaves either a
// database with no profiles (seeded again next time) or all of it. False
// and nothing stored when a step fails.
bool SeedProfiles(DataStore& store, const CString& defaultName);

// "%s %d": the default name of the profile numbered `number`.
CString DefaultProfileName(const CString& defaultName, int number);
