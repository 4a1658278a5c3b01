// Volume boxes: a ray through every pixel of the box's screen rectangle is
// marched through the box in fixed steps; the densities its source returns
// add up to the opacity with which the box colour is blended over the frame.
#include "raster/KRenderer.h"
#include "raster/RasterMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxSamples = 401;
// Grid of 200 cells along the box: the step is half a cell of the z axis.
constexpr float kStepsPerHalfLength = 100.0f;
constexpr float kFarT = 100000.0f;
constexpr float kParallel = 0.00001f;
constexpr float kZeroLength = 0.0001f;
constexpr double kSampleWeight = 0.2;
constexpr double kHalfOpaque = 0.5;
constexpr double kWritesDepth = 0.2;

struct Box {
    float halfX, halfY, halfZ;
};

// The entry and exit of a ray against an axis-aligned box centred on the
// origin, faces in the order +z, -z, +x, -x, +y, -y. False when it misses.
bool intersectBox(const KVector4& from, const KVector4& direction, const Box& box, float& tNear,
                  float& tFar) {
    struct Face {
        float normalDotDirection;
        float half;
        float normalDotFrom;
    };
    const Face faces[] = {
        {direction.z, box.halfZ, from.z},   {-direction.z, box.halfZ, -from.z},
        {direction.x, box.halfX, from.x},   {-direction.x, box.halfX, -from.x},
        {direction.y, box.halfY, from.y},   {-direction.y, box.halfY, -from.y},
    };
    tNear = -kFarT;
    tFar = kFarT;
    bool entered = false;
    bool exited = false;
    for (const Face& face : faces) {
        const float den = face.normalDotDirection;
        const float num = face.half - face.normalDotFrom;
        if (std::fabs(den) < kParallel) {
            if (num < 0.0f)
                return false;
            continue;
        }
        const float t = num / den;
        if (den <= 0.0f) {
            tNear = std::max(tNear, t);
            entered = true;
        } else {
            tFar = std::min(tFar, t);
            exited = true;
        }
    }
    if (tNear >= tFar)
        return false;
    if (!entered)
        tNear = tFar;
    if (!exited)
        tFar = tNear;
    return true;
}

float halfLength(const KVector4& end, const KVector4& centre) {
    const float length = quill::lengthOf(end.x - centre.x, end.y - centre.y, end.z - centre.z);
    return length == 0.0f ? kZeroLength : length;
}

// The part of the ray P0 + t D inside the sphere |p| < radius, widened a
// little so that rounding can never drop a sample that lies inside. False
// when the ray stays clear of the sphere.
bool sphereInterval(const KVector4& from, const KVector4& direction, double radius,
                    double& tEnter, double& tLeave) {
    const double dx = direction.x, dy = direction.y, dz = direction.z;
    const double fx = from.x, fy = from.y, fz = from.z;
    const double a = dx * dx + dy * dy + dz * dz;
    if (a == 0.0)
        return false;
    const double b = fx * dx + fy * dy + fz * dz;
    const double margin = radius * 1e-3 + 1e-6;
    const double r = radius + margin;
    const double c = fx * fx + fy * fy + fz * fz - r * r;
    const double discriminant = b * b - a * c;
    if (discriminant < 0.0)
        return false;
    const double root = std::sqrt(discriminant);
    tEnter = (-b - root) / a - margin;
    tLeave = (-b + root) / a + margin;
    return true;
}

} // namespace

void KRenderer::DrawVolumeBox(int centre, int zEnd, int xEnd, int yEnd,
                              const std::array<int, 8>& corners, int slot, int type) {
    if (!ready_ || slot < 0 || slot >= kVolumeSlotCount || ViewportIsEmpty())
        return;
    const VolumeSlot& source = volumeSlots_[size_t(slot)];
    if (!source.density || source.mode != 0)
        return;
    if (!HasVertex(centre) || !HasVertex(zEnd) || !HasVertex(xEnd) || !HasVertex(yEnd))
        return;
    for (int corner : corners)
        if (!HasVertex(corner))
            return;

    int left = quill::kFarOutside, right = -quill::kFarOutside;
    int top = quill::kFarOutside, bottom = -quill::kFarOutside;
    for (int corner : corners) {
        const KVector4& s = transformed_[size_t(corner)].screen;
        const int x = quill::truncToInt(s.x);
        const int y = quill::truncToInt(s.y);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    if (float(right) < clipXMin_ || float(left) > clipXMax_ || float(bottom) < clipYMin_ ||
        float(top) > clipYMax_)
        return;
    left = std::max(left, int(clipXMin_));
    right = std::min(right, int(clipXMax_));
    top = std::max(top, int(clipYMin_));
    bottom = std::min(bottom, int(clipYMax_));

    const KVector4& o = vertices_[size_t(centre)];
    const Box box{halfLength(vertices_[size_t(xEnd)], o), halfLength(vertices_[size_t(yEnd)], o),
                  halfLength(vertices_[size_t(zEnd)], o)};
    const float step = box.halfZ / kStepsPerHalfLength;
    const KVector4& centreView = transformed_[size_t(centre)].view;
    const float centreDepth = transformed_[size_t(centre)].screen.z;
    const KVector4 eyeFromCentre = ViewDirectionToWorld(quill::minus3(eyeView_, centreView));
    const double support = source.support && !referencePath_
                               ? source.support(box.halfX, box.halfY, box.halfZ, type)
                               : -1.0;

    for (int y = top; y <= bottom; ++y) {
        float* depthRow = depth_->Row(y);
        for (int x = left; x <= right; ++x) {
            const KVector4 q = ScreenToView({float(x), float(y), centreDepth, 1.0f});
            KVector4 d = ViewDirectionToWorld(quill::minus3(q, eyeView_));
            const float length = quill::lengthOf(d.x, d.y, d.z);
            if (length != 0.0f)
                d = {d.x / length, d.y / length, d.z / length, 1.0f};
            float tNear = 0.0f;
            float tFar = 0.0f;
            if (!intersectBox(eyeFromCentre, d, box, tNear, tFar))
                continue;

            // Samples outside the source's support add exactly 0 and change
            // nothing but the sample count; they are stepped over without
            // calling the source.
            double skipBefore = 0.0;
            double skipAfter = -1.0;
            bool useSupport = false;
            if (support >= 0.0) {
                useSupport = true;
                if (!sphereInterval(eyeFromCentre, d, support, skipBefore, skipAfter)) {
                    skipBefore = double(kFarT) * 2.0;
                    skipAfter = -double(kFarT) * 2.0;
                }
            }

            uint32_t colour = material_.colour;
            KVector4 vector{};
            uint32_t flag = 0;
            double sum = 0.0;
            float t = tNear;
            float tHalf = 0.0f;
            bool halfSet = false;
            int samples = 0;
            while (t < tFar && samples < kMaxSamples) {
                ++samples;
                if (!useSupport || (double(t) >= skipBefore && double(t) <= skipAfter)) {
                    const float p[3] = {eyeFromCentre.x + t * d.x, eyeFromCentre.y + t * d.y,
                                        eyeFromCentre.z + t * d.z};
                    const double distance = std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] +
                                                      double(p[2]) * p[2]);
                    const double v = source.density(p, distance, box.halfX, box.halfY, box.halfZ,
                                                     &colour, &vector, &flag, &sum, type) *
                                     kSampleWeight;
                    sum += v;
                    if (!halfSet && sum >= kHalfOpaque) {
                        tHalf = t;
                        halfSet = true;
                    }
                    if (sum >= 1.0)
                        break;
                }
                t += step;
            }
            if (!halfSet)
                tHalf = t;
            const double alpha = std::min(sum, 1.0);

            const KVector4 half{eyeFromCentre.x + tHalf * d.x, eyeFromCentre.y + tHalf * d.y,
                                eyeFromCentre.z + tHalf * d.z, 1.0f};
            const KVector4 halfView = WorldDirectionToView(half);
            const float w = 1.0f / (scale_ * (halfView.z + centreView.z));
            if (depthRow[x] > w)
                continue;
            if (alpha > kWritesDepth)
                depthRow[x] = w;
            // trunc(alpha x 255) >= 1; also false for an alpha that is not a number.
            if (!(alpha * 255.0 >= 1.0))
                continue;
            uint32_t* pixel = PixelAt(x, y);
            const auto blend = [alpha](uint32_t old, uint32_t mine) {
                const double value = (1.0 - alpha) * double(old) + alpha * double(mine);
                return uint32_t(std::clamp(int(value), 0, 255));
            };
            const uint32_t red = blend((*pixel >> 16) & 0xFF, colour & 0xFF);
            const uint32_t green = blend((*pixel >> 8) & 0xFF, (colour >> 8) & 0xFF);
            const uint32_t blue = blend(*pixel & 0xFF, (colour >> 16) & 0xFF);
            *pixel = red << 16 | green << 8 | blue;
        }
    }
}
