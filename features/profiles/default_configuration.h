#pragma once
// The settings profile's configuration rows (sleep time, Fn switch, side
// light, ...) that a new database gets with its profiles.
class DataStore;

// Inserts the default configuration when the store has none, in one
// transaction. False when there was one already or the store refused.
bool SeedDefaultConfiguration(DataStore& store);
