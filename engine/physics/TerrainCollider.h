#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace sortie::engine {

// A height field whose corner is the object's position: `resolution` x `resolution` samples, row by row along z
// (heights[z * resolution + x]), each 0..1 of size.y; size.x and size.z are the world extent. The object's
// rotation and scale are not applied.
class TerrainCollider : public Collider {
public:
    Vector3 size{1000.0f, 100.0f, 1000.0f};  // m
    int resolution = 0;                      // samples per side; 0 or too few samples give a flat field
    std::vector<float> heights;

    void MarkChanged() { ++version_; }
    // Height above the object's position at a world point (x, z); 0 outside.
    float SampleHeight(const Vector3& worldPosition) const;
    // Fills a resolution² field from a function of the normalised (u, v) in 0..1.
    template <class F>
    void Generate(int samplesPerSide, F&& height01) {
        resolution = samplesPerSide;
        heights.assign(static_cast<std::size_t>(samplesPerSide) * static_cast<std::size_t>(samplesPerSide), 0.0f);
        for (int z = 0; z < samplesPerSide; ++z)
            for (int x = 0; x < samplesPerSide; ++x)
                heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(samplesPerSide) +
                        static_cast<std::size_t>(x)] = height01(static_cast<float>(x) / (samplesPerSide - 1),
                                                                static_cast<float>(z) / (samplesPerSide - 1));
        MarkChanged();
    }

    detail::ShapeDesc Describe() const override;
    bool StillDescribes(const detail::ShapeDesc& built) const override;

private:
    std::uint64_t Version() const;

    std::uint64_t version_ = 0;
};

}  // namespace sortie::engine
