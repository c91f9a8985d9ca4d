#pragma once
// The settings profile's configuration rows (sleep time, Fn switch, side
// light, ...) that a new database gets with its profiles.
class DataStore;

// Inserts every default configuration row the store lacks, in one
// transaction (a database whose seeding was cut short gets the rest).
// False when nothing was missing or the store refused.
bool SeedDefaultConfiguration(DataStore& store);

// The same inside a transaction the caller holds (under the store lock).
// The number of rows inserted.
int InsertMissingConfiguration(DataStore& store);
