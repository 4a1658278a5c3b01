#pragma once

// The rules of the volume march that every way of marching a ray shares:
// the exact march, the four-lane one and the bounded one give the same
// pictures only while they agree on these.
namespace quill::volume {

// Samples a ray stores at most; the march stops at that many.
constexpr int kMaxSamples = 401;
// Each density the source returns counts this much towards the opacity.
constexpr double kSampleWeight = 0.2;
// The pixel's depth is taken where the sum first reaches this.
constexpr double kHalfOpaque = 0.5;

} // namespace quill::volume
