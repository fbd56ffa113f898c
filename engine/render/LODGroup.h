#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie::engine {

class Camera;
class Renderer;

struct LOD {
    float screenRelativeTransitionHeight = 0.0f;  // this level shows while the object is at least this tall (0..1)
    std::vector<Ref<Renderer>> renderers;
};

enum class LODFadeMode { None = 0, CrossFade = 1, SpeedTree = 2 };

// Levels of detail: per camera, the level whose height threshold the object's screen height reaches shows;
// below the last threshold nothing of it shows.
class LODGroup : public Component {
public:
    std::vector<LOD> lods;
    float size = 1.0f;  // m, the object's extent used for its screen height
    LODFadeMode fadeMode = LODFadeMode::None;
    bool animateCrossFading = false;

    void OnEnable() override;
    void OnDisable() override;

    int lodCount() const { return static_cast<int>(lods.size()); }
    const std::vector<LOD>& GetLODs() const { return lods; }
    void SetLODs(std::vector<LOD> levels) { lods = std::move(levels); }
    // Shows this level whatever the distance; -1 returns to distance.
    void ForceLOD(int index) { forced_ = index; }
    void RecalculateBounds() {}

    // The level a camera sees (-1: none), and the last level worked out for the main camera.
    int LevelFor(const Camera& camera) const;
    int currentLOD() const { return current_; }
    void SetCurrent(int level) { current_ = level; }

private:
    int forced_ = -1;
    int current_ = 0;
};

}  // namespace sortie::engine
