#include "app/window/window_placement.h"

#include <algorithm>
#include <limits>

QSize FitWindowSize(QSize wanted, QRect available)
{
    if (available.isEmpty()) return wanted;
    return QSize(std::min(wanted.width(), available.width()), std::min(wanted.height(), available.height()));
}

namespace {

// The same rectangle moved (not resized) as far as needed to lie inside
// `area`; its top-left corner stays inside when it is larger.
QRect MovedInside(QRect r, QRect area)
{
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    return r;
}

long long Area(QRect r) { return r.isEmpty() ? 0 : (long long)r.width() * r.height(); }

}  // namespace

QPoint PlaceBeside(QRect main, QSize size, QRect available, int gap)
{
    const QRect candidates[] = {
        QRect(QPoint(main.right() + 1 + gap, main.top()), size),                          // right
        QRect(QPoint(main.left() - gap - size.width(), main.top()), size),                // left
        QRect(QPoint(main.left(), main.bottom() + 1 + gap), size),                        // below
        QRect(QPoint(main.left(), main.top() - gap - size.height()), size),               // above
    };
    if (available.isEmpty()) return candidates[0].topLeft();
    for (const QRect& c : candidates)
        if (available.contains(c)) return c.topLeft();
    // No room beside it: each side's place moved into the screen, the one
    // that hides the least of the main window (the first of equals).
    QRect best;
    long long least = std::numeric_limits<long long>::max();
    for (const QRect& c : candidates) {
        const QRect inside = MovedInside(c, available);
        const long long covered = Area(inside & main);
        if (covered < least) {
            least = covered;
            best = inside;
        }
    }
    return best.topLeft();
}
