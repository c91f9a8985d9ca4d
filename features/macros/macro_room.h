#pragma once
// How much the keyboard's macro memory still takes. The cable form allows
// 8 bytes per macro and per event up to 2700 bytes, the receiver form more:
// counting in cable units keeps every set the page allows sendable in both.
// The slot table has 100 entries.
constexpr int kMacroUnitsCable = 337;  // 2700 / 8
constexpr int kMaxMacros = 100;
// The recorder's own allowance: (325 - macros - events) x 2.
constexpr int kRecordingAllowanceBase = 325;
constexpr int kRecordingRefused = 10;  // below: no recording
constexpr int kRecordingLow = 20;      // below: recording with a warning

// Units left: 337 - macros - events (negative for a set already too large).
int MacroRoom(int macros, int events);
// Whether one more macro with `events` events fits.
bool MacroFits(int macros, int allEvents, int newEvents);
// Whether `count` more events fit into the existing macros.
bool EventsFit(int macros, int allEvents, int count);
// The events a recording may hold: the smaller of the recorder's allowance
// and the room plus the selected macro's own events (which the recording
// replaces). allEvents includes the selected macro's own.
int RecordingBudget(int macros, int allEvents, int ownEvents);
