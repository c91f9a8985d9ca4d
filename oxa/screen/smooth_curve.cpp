/*
 * Turns points into the cubic Bezier segments of a cardinal spline; the first and last points
 * stand in for their missing neighbours, and a single point gives only a moveTo.
 */
#include "oxa/screen/smooth_curve.h"

namespace OXA {

QPainterPath CardinalCurve(const std::vector<QPoint>& points, double tension)
{
    QPainterPath path;
    if (points.empty())
        return path;
    path.moveTo(points[0]);
    const size_t n = points.size();
    const double k = tension / 3.0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const QPointF p0 = points[i > 0 ? i - 1 : 0];
        const QPointF p1 = points[i];
        const QPointF p2 = points[i + 1];
        const QPointF p3 = points[i + 2 < n ? i + 2 : n - 1];
        path.cubicTo(p1 + (p2 - p0) * k, p2 - (p3 - p1) * k, p2);
    }
    return path;
}

}  // namespace OXA
