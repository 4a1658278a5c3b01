// Volume boxes: a ray through every pixel of the box's screen rectangle is
// marched through the box in fixed steps; the densities its source returns
// add up to the opacity with which the box colour is blended over the frame.
#include "raster/FloatSteps.h"
#include "raster/KRenderer.h"
#include "raster/LinearFalloffMarch.h"
#include "raster/RasterMath.h"
#include "raster/VolumeLaneMarch.h"
#include "raster/VolumeMarchRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using quill::volume::kHalfOpaque;
using quill::volume::kMaxSamples;
using quill::volume::kSampleWeight;
// Grid of 200 cells along the box: the step is half a cell of the z axis.
constexpr float kStepsPerHalfLength = 100.0f;
constexpr float kFarT = 100000.0f;
constexpr float kParallel = 0.00001f;
constexpr float kZeroLength = 0.0001f;
constexpr double kWritesDepth = 0.2;
// Rows are shared out among the workers in runs of this many.
constexpr int kRowsPerShare = 2;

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
        {direction.z, box.halfZ, from.z}, {-direction.z, box.halfZ, -from.z},
        {direction.x, box.halfX, from.x}, {-direction.x, box.halfX, -from.x},
        {direction.y, box.halfY, from.y}, {-direction.y, box.halfY, -from.y},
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

// How much farther than the support radius a sample is still taken, so that
// rounding can never drop a sample that lies inside.
double supportMargin(double radius) {
    return radius * 1e-3 + 1e-6;
}

// The part of the ray P0 + t D inside the sphere |p| < radius, widened by
// the margin. False when the ray stays clear of the sphere.
bool sphereInterval(const KVector4& from, const KVector4& direction, double radius, double& tEnter,
                    double& tLeave) {
    const double dx = direction.x, dy = direction.y, dz = direction.z;
    const double fx = from.x, fy = from.y, fz = from.z;
    const double a = dx * dx + dy * dy + dz * dz;
    if (a == 0.0)
        return false;
    const double b = fx * dx + fy * dy + fz * dz;
    const double margin = supportMargin(radius);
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

// What a ray gathered: the summed density, the t of half opacity (or of the
// march's end) and the box colour as the source left it.
struct March {
    double sum = 0.0;
    float tHalf = 0.0f;
    uint32_t colour = 0;
};

// Everything one sample needs.
struct Sampler {
    quill::KVolumeDensityFunction density;
    quill::KVolumeBatchFunction batch;
    Box box;
    int type;
    KVector4 from;      // the eye, relative to the box centre
    KVector4 direction; // the ray, normalised
};

// One sample at t: adds its density to the march. True when the march is
// complete (opaque).
bool takeSample(const Sampler& s, float t, March& march, bool& halfSet, KVector4& vector,
                uint32_t& flag) {
    const float p[3] = {s.from.x + t * s.direction.x, s.from.y + t * s.direction.y,
                        s.from.z + t * s.direction.z};
    const double distance =
        std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2]);
    const double v = s.density(p, distance, s.box.halfX, s.box.halfY, s.box.halfZ, &march.colour,
                               &vector, &flag, &march.sum, s.type) *
                     kSampleWeight;
    march.sum += v;
    if (!halfSet && march.sum >= kHalfOpaque) {
        march.tHalf = t;
        halfSet = true;
    }
    return march.sum >= 1.0;
}

// The march as described: every sample from tNear in fixed steps.
March marchEverySample(const Sampler& s, float tNear, float tFar, float step, uint32_t colour) {
    March march;
    march.colour = colour;
    KVector4 vector{};
    uint32_t flag = 0;
    bool halfSet = false;
    float t = tNear;
    int samples = 0;
    while (t < tFar && samples < kMaxSamples) {
        ++samples;
        if (takeSample(s, t, march, halfSet, vector, flag))
            break;
        t += step;
    }
    if (!halfSet)
        march.tHalf = t;
    return march;
}

// The march from a sample at t on (`samples` already counted), where the
// source gives nothing after `leave`: the samples after it are stepped over
// (counted, and t advanced with the very same additions) without asking
// the source.
March marchFrom(const Sampler& s, float t, int samples, float tFar, float step, uint32_t colour,
                double leave) {
    March march;
    march.colour = colour;
    KVector4 vector{};
    uint32_t flag = 0;
    bool halfSet = false;
    bool opaque = false;
    while (t < tFar && samples < kMaxSamples && double(t) <= leave) {
        ++samples;
        if ((opaque = takeSample(s, t, march, halfSet, vector, flag)))
            break;
        t += step;
    }
    if (!opaque)
        t = quill::advanceFloatSteps(t, step, tFar, std::numeric_limits<double>::infinity(),
                                     samples, kMaxSamples);
    if (!halfSet)
        march.tHalf = t;
    return march;
}

// How far from the pixel of the box centre a ray can still come within
// `reach` of the centre: rays through pixels farther out miss that sphere.
// The ray through a pixel passes the point Q = C + delta of the centre's
// depth plane (delta across the view axis, `worldPerPixel` per pixel), and
// its distance from C is at least |C.z| |delta| / (|C| + |delta|). A
// negative result means no bound.
double pixelReach(const KVector4& centreView, double reach, double worldPerPixel) {
    const double depth = std::fabs(double(centreView.z));
    const double length = quill::lengthOf(centreView.x, centreView.y, centreView.z);
    if (!(depth > reach * 1.01) || !(worldPerPixel > 0.0) || !std::isfinite(length))
        return -1.0;
    const double bound = reach * length / (depth - reach) / worldPerPixel;
    return std::isfinite(bound) ? bound + 2.0 : -1.0;
}

} // namespace

void KRenderer::DrawVolumeBox(int centre, int zEnd, int xEnd, int yEnd,
                              const std::array<int, 8>& corners, int slot, int type) {
    quill::volume::BoxSetUp box;
    if (!SetUpVolumeBox(centre, zEnd, xEnd, yEnd, corners, slot, type, box))
        return;
    if (deferVolumes_)
        pendingVolumes_.push_back(box);
    else
        MarchVolumeBox(box, 0, 1);
}

// Boxes in a row of the drawing order touch each pixel in that order
// whichever rows are drawn first, so the rows are shared out among the
// workers, each drawing every box over its own rows.
void KRenderer::DrawPendingVolumeBoxes() {
    const int wanted = std::max(threadCount_, 1);
    if (wanted > 1 && (!workers_ || workersWanted_ != wanted)) {
        workers_ = std::make_unique<quill::WorkerPool>(wanted);
        workersWanted_ = wanted;
    }
    const int parts = wanted > 1 ? workers_->Parts() : 1;
    const auto drawRows = [this, parts](int part) {
        for (const quill::volume::BoxSetUp& box : pendingVolumes_)
            MarchVolumeBox(box, part, parts);
    };
    if (parts > 1)
        workers_->Run(drawRows);
    else
        drawRows(0);
    pendingVolumes_.clear();
}

bool KRenderer::SetUpVolumeBox(int centre, int zEnd, int xEnd, int yEnd,
                               const std::array<int, 8>& corners, int slot, int type,
                               quill::volume::BoxSetUp& box) const {
    if (!ready_ || slot < 0 || slot >= kVolumeSlotCount || ViewportIsEmpty())
        return false;
    const VolumeSlot& source = volumeSlots_[size_t(slot)];
    if (!source.density || source.mode != 0)
        return false;
    if (!HasVertex(centre) || !HasVertex(zEnd) || !HasVertex(xEnd) || !HasVertex(yEnd))
        return false;
    for (int corner : corners)
        if (!HasVertex(corner))
            return false;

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
        return false;
    box.left = std::max(left, int(clipXMin_));
    box.right = std::min(right, int(clipXMax_));
    box.top = std::max(top, int(clipYMin_));
    box.bottom = std::min(bottom, int(clipYMax_));

    const KVector4& o = vertices_[size_t(centre)];
    box.density = source.density;
    box.halfX = halfLength(vertices_[size_t(xEnd)], o);
    box.halfY = halfLength(vertices_[size_t(yEnd)], o);
    box.halfZ = halfLength(vertices_[size_t(zEnd)], o);
    box.type = type;
    box.step = box.halfZ / kStepsPerHalfLength;
    box.centreView = transformed_[size_t(centre)].view;
    box.centreScreen = transformed_[size_t(centre)].screen;
    box.from = ViewDirectionToWorld(quill::minus3(eyeView_, box.centreView));
    box.colour = material_.colour;

    // Where the source is known to give nothing, rays that never come near
    // the box centre are left out, and samples far from it are stepped over.
    box.support = source.helpers.support && !referencePath_
                      ? source.helpers.support(box.halfX, box.halfY, box.halfZ, type)
                      : -1.0;
    box.batch = referencePath_ ? nullptr : source.helpers.batch;
    box.falloff = source.helpers.falloff && box.batch
                      ? source.helpers.falloff(box.halfX, box.halfY, box.halfZ, type)
                      : -1.0;
    box.reachPixels = -1.0;
    if (box.support >= 0.0) {
        const double perPixel =
            IsPerspective() ? double(invDistance_) * invScale_ * box.centreScreen.z * invScale_
                            : double(invScale_);
        box.reachPixels =
            pixelReach(box.centreView, box.support + supportMargin(box.support), perPixel);
    }
    return true;
}

void KRenderer::MarchVolumeBox(const quill::volume::BoxSetUp& box, int part, int parts) {
    Sampler sampler;
    sampler.density = box.density;
    sampler.batch = box.batch;
    sampler.box = {box.halfX, box.halfY, box.halfZ};
    sampler.type = box.type;
    sampler.from = box.from;
    const float step = box.step;
    const double support = box.support;
    const double reachPixels = box.reachPixels;
    const KVector4& centreView = box.centreView;
    const KVector4& centreScreen = box.centreScreen;
    const float centreDepth = centreScreen.z;
    const int left = box.left;
    const int right = box.right;
    const uint32_t colour = box.colour;

    quill::volume::VolumeLaneMarch lanes({sampler.batch, sampler.box.halfX, sampler.box.halfY,
                                          sampler.box.halfZ, sampler.type, sampler.from, step,
                                          kMaxSamples});
    const auto composite = [&](const quill::volume::LaneResult& ray) {
        CompositeVolumeSample(ray.x, ray.y, depth_->Row(ray.y)[ray.x], ray.sum, ray.sum,
                              ray.tHalf, colour, sampler.from, ray.direction, centreView);
    };
    // Rays through a linear fall-off have their sums bounded; where the
    // bound leaves the pixel in doubt they are marched exactly.
    const quill::volume::LinearFalloffBox linear{sampler.from, step, kMaxSamples, box.halfZ,
                                                 box.falloff};

    for (int y = box.top; y <= box.bottom; ++y) {
        if ((y / kRowsPerShare) % parts != part)
            continue;
        int first = left;
        int last = right;
        if (reachPixels >= 0.0) {
            const double dy = double(y) - centreScreen.y;
            const double across = reachPixels * reachPixels - dy * dy;
            if (across < 0.0)
                continue;
            const double half = std::sqrt(across);
            first = std::max(left,
                             int(std::max(std::floor(centreScreen.x - half), double(left) - 1.0)));
            last = std::min(right,
                            int(std::min(std::ceil(centreScreen.x + half), double(right) + 1.0)));
        }
        float* depthRow = depth_->Row(y);
        for (int x = first; x <= last; ++x) {
            const KVector4 q = ScreenToView({float(x), float(y), centreDepth, 1.0f});
            KVector4 d = ViewDirectionToWorld(quill::minus3(q, eyeView_));
            const float length = quill::lengthOf(d.x, d.y, d.z);
            if (length != 0.0f)
                d = {d.x / length, d.y / length, d.z / length, 1.0f};
            sampler.direction = d;
            float tNear = 0.0f;
            float tFar = 0.0f;
            March march;
            if (support >= 0.0) {
                // A ray that gathers nothing changes nothing.
                double enter = 0.0;
                double leave = 0.0;
                if (!sphereInterval(sampler.from, d, support, enter, leave))
                    continue;
                if (!intersectBox(sampler.from, d, sampler.box, tNear, tFar))
                    continue;
                if (leave < double(tNear) || enter >= double(tFar))
                    continue;
                if (box.falloff >= 0.0) {
                    const quill::volume::BoundedSum bounded =
                        quill::volume::marchLinearFalloff(linear, {d, tNear, tFar, enter, leave});
                    if (!bounded.unsure &&
                        CompositeVolumeSample(x, y, depthRow[x], bounded.low, bounded.high,
                                              bounded.tHalf, colour, sampler.from, d, centreView))
                        continue;
                }
                // The exact march: from the first sample inside the support,
                // four rays at a time where the source has a batch form.
                int samples = 0;
                const float t =
                    quill::advanceFloatSteps(tNear, step, tFar, enter, samples, kMaxSamples);
                if (sampler.batch) {
                    lanes.Add({x, y, d, t, tFar, leave, samples}, composite);
                    continue;
                }
                march = marchFrom(sampler, t, samples, tFar, step, colour, leave);
            } else {
                if (!intersectBox(sampler.from, d, sampler.box, tNear, tFar))
                    continue;
                march = marchEverySample(sampler, tNear, tFar, step, colour);
            }
            CompositeVolumeSample(x, y, depthRow[x], march.sum, march.sum, march.tHalf,
                                  march.colour, sampler.from, d, centreView);
        }
    }
    lanes.FinishAll(composite);
}

// Blends the box colour over the pixel with the gathered density as
// opacity, at the depth of half opacity. The sum may be known only to lie
// in [low, high]; every step below is monotonic in it, so when both ends
// give the same pixel and depth, so does the sum itself. When they do not,
// nothing is changed and the result is false.
//
// Each channel is old + alpha (mine - old), the blend of the formula
// (1 - alpha) old + alpha mine written so that a colour blended over
// itself stays exactly the same (the other form can lose one step to
// rounding) and so that it never decreases as alpha grows.
bool KRenderer::CompositeVolumeSample(int x, int y, float& stored, double low, double high,
                                      float tHalf, uint32_t colour, const KVector4& from,
                                      const KVector4& direction, const KVector4& centreView) {
    const KVector4 half{from.x + tHalf * direction.x, from.y + tHalf * direction.y,
                        from.z + tHalf * direction.z, 1.0f};
    const KVector4 halfView = WorldDirectionToView(half);
    const float w = 1.0f / (scale_ * (halfView.z + centreView.z));
    if (stored > w)
        return true;
    const double alphaLow = std::min(low, 1.0);
    const double alphaHigh = std::min(high, 1.0);
    const bool writesDepth = alphaLow > kWritesDepth;
    // trunc(alpha x 255) >= 1; also false for an alpha that is not a number.
    const bool blends = alphaLow * 255.0 >= 1.0;
    if (writesDepth != (alphaHigh > kWritesDepth) || blends != (alphaHigh * 255.0 >= 1.0))
        return false;
    uint32_t* pixel = PixelAt(x, y);
    uint32_t blended = *pixel;
    if (blends) {
        const auto channel = [](double alpha, uint32_t old, uint32_t mine) {
            const double value = double(old) + alpha * (double(mine) - double(old));
            return uint32_t(std::clamp(int(value), 0, 255));
        };
        const uint32_t old[3] = {(*pixel >> 16) & 0xFF, (*pixel >> 8) & 0xFF, *pixel & 0xFF};
        const uint32_t mine[3] = {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
        blended = 0;
        for (int i = 0; i < 3; ++i) {
            const uint32_t value = channel(alphaLow, old[i], mine[i]);
            if (value != channel(alphaHigh, old[i], mine[i]))
                return false;
            blended = blended << 8 | value;
        }
    }
    if (writesDepth)
        stored = w;
    *pixel = blended;
    return true;
}
