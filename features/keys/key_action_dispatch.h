#pragma once
// A key bound to a computer-side action was pressed: the keyboard reported
// the low byte of the action's identifier. Runs the key profile's action of
// that byte: a program (type 8), a web address (9), a text (10) or a switch
// to another key profile (11). Anything else, an empty text, an address that
// is not a web address, or a profile that no longer exists does nothing.
class DataStore;
class KeyActionRunner;
class KeyPageLogic;

void DispatchKeyAction(DataStore& store, KeyPageLogic& page, KeyActionRunner& runner, int reportedByte);
