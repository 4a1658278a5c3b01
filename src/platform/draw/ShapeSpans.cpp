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
        const RowSpan span{int(std::ceil(crossings[i] - 0.5)),
                           int(std::ceil(crossings[i + 1] - 0.5))};
        if (!span.isEmpty())
            out.push_back(span);
    }
}

void walkLine(Point a, Point b, bool includeEnd, const Rect& bounds,
              const std::function<void(Point)>& visit) {
    const long long dx = std::llabs((long long)b.x - a.x);
    const long long dy = std::llabs((long long)b.y - a.y);
    const int stepX = b.x >= a.x ? 1 : -1;
    const int stepY = b.y >= a.y ? 1 : -1;
    const bool alongX = dx >= dy;
    const long long major = alongX ? dx : dy;
    const long long minor = alongX ? dy : dx;
    const long long last = includeEnd ? major : major - 1;
    if (last < 0 || bounds.isEmpty())
        return;

    // The steps j whose major coordinate (start + j * step) lies in bounds.
    const long long start = alongX ? a.x : a.y;
    const int step = alongX ? stepX : stepY;
    const long long low = alongX ? bounds.left : bounds.top;
    const long long high = (alongX ? bounds.right : bounds.bottom) - 1;
    long long first = step > 0 ? low - start : start - high;
    long long final = step > 0 ? high - start : start - low;
    first = std::max(first, 0LL);
    final = std::min(final, last);
    if (first > final)
        return;

    // After j steps the walk has made floor((2 minor j + major) / 2 major)
    // minor steps; the error term follows from that, so the walk can start
    // at step first with the state it would have reached.
    long long minorSteps = major == 0 ? 0 : (2 * minor * first + major) / (2 * major);
    long long error = 2 * minor * (first + 1) - major * (2 * minorSteps + 1);
    for (long long j = first; j <= final; ++j) {
        const long long majorCoordinate = start + j * step;
        const long long minorCoordinate =
            (alongX ? a.y : a.x) + minorSteps * (alongX ? stepY : stepX);
        visit(alongX ? Point{int(majorCoordinate), int(minorCoordinate)}
                     : Point{int(minorCoordinate), int(majorCoordinate)});
        if (error >= 0) {
            ++minorSteps;
            error -= 2 * major;
        }
        error += 2 * minor;
    }
}

} // namespace quill
