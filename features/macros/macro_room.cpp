/*
 * Counts the macro memory left in cable units and the fit checks built on it.
 */
#include "features/macros/macro_room.h"

#include <algorithm>

int MacroRoom(int macros, int events) { return kMacroUnitsCable - macros - events; }

bool MacroFits(int macros, int allEvents, int newEvents)
{
    return macros < kMaxMacros && 1 + newEvents <= MacroRoom(macros, allEvents);
}

bool EventsFit(int macros, int allEvents, int count) { return count <= MacroRoom(macros, allEvents); }

int RecordingBudget(int macros, int allEvents, int ownEvents)
{
    // Example: 10 macros and 100 events give an allowance of (325 - 110) x 2 = 430 and a room of
    // 227; with 40 own events the budget is min(430, 267) = 267.
    const int allowance = (kRecordingAllowanceBase - macros - allEvents) * 2;
    return std::min(allowance, MacroRoom(macros, allEvents) + ownEvents);
}
