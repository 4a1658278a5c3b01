#pragma once

// Forward declarations of the scene layer, for headers that only pass these
// types by pointer or reference.

struct KVector4;
struct KColor3;
struct KLightingRow;
struct KSfsIndex;
class KMatrix4;
class KObject3D;
class KScene3D;
