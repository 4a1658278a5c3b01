#pragma once

#include <cstdint>
#include <memory>
#include <utility>

// One state of one scene. Whoever keeps something derived from a scene from
// frame to frame keeps the version it was derived from, and takes it as
// still current only while the scene's version compares equal. A scene
// destroyed since never compares equal, even when a new one has been built
// at the same address with the same number of changes.
class SceneVersion {
public:
    SceneVersion() = default;
    SceneVersion(std::weak_ptr<const int> scene, uint64_t changes)
        : scene_(std::move(scene)), changes_(changes) {}

    [[nodiscard]] bool operator==(const SceneVersion& other) const {
        return changes_ == other.changes_ && !scene_.expired() && !other.scene_.expired() &&
               !scene_.owner_before(other.scene_) && !other.scene_.owner_before(scene_);
    }

private:
    std::weak_ptr<const int> scene_;
    uint64_t changes_ = 0;
};
