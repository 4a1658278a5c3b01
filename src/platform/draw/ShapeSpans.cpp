#include "platform/draw/ShapeSpans.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quill {

RowSpan ellipseRowSpan(const Rect& box, int y) {
    if (box.isEmpty() || y < box.top || y >= box.bottom)
        return {};
    const double radiusX = box.width() / 2.0;
    const double radiusY = box.height() / 2.0;
    const double centreX = box.left + radiusX;
    const double centreY = box.top + radiusY;
    const double dy = (y + 0.5 - centreY) / radiusY;
    if (dy <= -1.0 || dy >= 1.0)
        return {};
    const double halfWidth = radiusX * std::sqrt(1.0 - dy * dy);
    // Pixels whose centres lie within [centre - half, centre + half].
    int left = int(std::ceil(centreX - halfWidth - 0.5));
    int right = int(std::floor(centreX + halfWidth - 0.5)) + 1;
    left = std::max(left, box.left);
    right = std::min(right, box.right);
    // A row through the ellipse always shows at least its middle pixel, so
    // that thin and small ellipses stay closed.
    if (right <= left) {
        left = int(std::floor(centreX - 0.5));
        left = std::clamp(left, box.left, box.right - 1);
        right = left + 1;
        if (box.width() % 2 == 0 && left + 1 < box.right)
            right = left + 2;
    }
    return {left, right};
}

void polygonRowSpans(std::span<const Point> points, int y, std::vector<RowSpan>& out) {
    out.clear();
    if (points.size() < 3)
        return;
    const double centreY = y + 0.5;
    std::vector<double> crossings;
    for (size_t i = 0; i < points.size(); ++i) {
        const Point a = points[i];
        const Point b = points[(i + 1) % points.size()];
        if (a.y == b.y)
            continue;
        const bool crosses = (a.y <= centreY && centreY < b.y) || (b.y <= centreY && centreY < a.y);
        if (!crosses)
            continue;
        const double t = (centreY - a.y) / double(b.y - a.y);
        crossings.push_back(a.x + t * (b.x - a.x));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
        // Pixels whose centres lie in [enter, leave).
        const RowSpan span{int(std::ceil(crossings[i] - 0.5)), int(std::ceil(crossings[i + 1] - 0.5))};
        if (!span.isEmpty())
            out.push_back(span);
    }
}

void walkLine(Point a, Point b, bool includeEnd, const std::function<void(Point)>& visit) {
    const int dx = std::abs(b.x - a.x);
    const int dy = std::abs(b.y - a.y);
    const int stepX = b.x >= a.x ? 1 : -1;
    const int stepY = b.y >= a.y ? 1 : -1;
    const bool alongX = dx >= dy;
    const int major = alongX ? dx : dy;
    const int minor = alongX ? dy : dx;
    int error = 2 * minor - major;
    Point p = a;
    for (int i = 0; i < major; ++i) {
        visit(p);
        if (error >= 0) {
            (alongX ? p.y : p.x) += alongX ? stepY : stepX;
            error -= 2 * major;
        }
        (alongX ? p.x : p.y) += alongX ? stepX : stepY;
        error += 2 * minor;
    }
    if (includeEnd)
        visit(b);
}

} // namespace quill
