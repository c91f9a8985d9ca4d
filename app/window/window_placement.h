#pragma once
// Where the program's windows go on the screen: the main window fitted into
// the screen's available area (its caption bar and system buttons must stay
// reachable), and the virtual keyboard window beside the main window.
#include <QRect>
#include <QSize>

// `wanted`, made no larger than `available` in either direction.
QSize FitWindowSize(QSize wanted, QRect available);

// Top-left corner for a window of `size` next to `main`, inside
// `available`: right of it, left of it, below or above it (the first that
// fits whole, `gap` pixels apart). When none fits, the place inside
// `available` that covers the least of `main`.
QPoint PlaceBeside(QRect main, QSize size, QRect available, int gap = 8);
