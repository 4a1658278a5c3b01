#pragma once

class KObject3D;

// One entry of the renderer's depth-sort list: an object and the smallest
// screen depth of its vertices in the current frame.
struct KSfsIndex {
    KObject3D* object = nullptr;
    float depth = 0.0f;
};
