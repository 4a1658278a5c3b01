#include "scene/KColor3.h"

void KColor3::clearExtras() {
    translucency = 0;
    textureId = 0;
    envMapId = 0;
    reserved = {};
}

void KColor3::setTranslucent(int16_t percent) {
    flags |= kFormFullRecord << kFormShift;
    translucency = percent;
}
