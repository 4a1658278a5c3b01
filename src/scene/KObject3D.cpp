#include "scene/KObject3D.h"

#include "base/KStr.h"

// Out of line so that the label array is destroyed where KStr is complete.
KObject3D::KObject3D() = default;
KObject3D::~KObject3D() = default;
