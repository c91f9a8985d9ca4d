#pragma once
// A smooth curve through points: the cardinal spline of tension 0.5 drawn
// as cubic Bezier segments of the same curve (each segment's control points
// a third of the tension times the neighbours' difference from its ends).
#include <QPainterPath>
#include <QPoint>
#include <vector>

namespace OXA {

QPainterPath CardinalCurve(const std::vector<QPoint>& points, double tension = 0.5);

}  // namespace OXA
