#pragma once

namespace quill {

// Runs the loop
//
//     while (count < maxCount && t < end && double(t) < limit) {
//         ++count;
//         t += step;
//     }
//
// and returns t, with exactly the float additions of that loop, but without
// doing each one: within a binade, after two equal increments, float
// addition of a constant advances by one fixed amount until the next binade
// is near, so whole runs of steps are taken at once. For the ray march of
// volume boxes, which steps over long stretches of empty samples.
float advanceFloatSteps(float t, float step, float end, double limit, int& count, int maxCount);

// The same loop, writing every value of t it steps from, from the first at
// or above `listFrom` on, to `values` (room for maxCount - count of them),
// in order; returns how many it wrote in `listed`.
float listFloatSteps(float t, float step, float end, double limit, int& count, int maxCount,
                     double listFrom, float* values, int& listed);

} // namespace quill
