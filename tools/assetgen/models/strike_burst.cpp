// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/strike_burst.h"

#include <cmath>

#include "kit/rng.h"

namespace gen {

// Ties small pieces of mesh to rig joints that share one centre, then throws them out by shifting
// those joints in chosen keys. The constructor fixes the joints and unit directions that the mesh
// and key methods read later, so a piece's index picks both its direction and its joint. The mesh
// is built at the centre and isn't touched again; only the keys move it.
StrikeBurst::StrikeBurst(Rig& rig, const std::string& name, int parent, const V3& center,
                         const std::vector<V3>& directions, bool oneJoint)
    : center_(center) {
    // One prefix for every burst joint, so the content checks can find them.
    const std::string joint = "strike_" + name;
    if (oneJoint) joints_.push_back(rig.addJoint(joint, parent, center));
    for (const V3& d : directions) {
        if (!oneJoint) joints_.push_back(rig.addJoint(joint + std::to_string(directions_.size()), parent, center));
        directions_.push_back(d.unit());
    }
}

void StrikeBurst::addSpikes(MeshBuilder& m, float length, float radius, const UvRect& uv) const {
    for (std::size_t i = 0; i < directions_.size(); ++i) {
        const V3 d = directions_[i];
        // The ring's side vector must not vanish, and a cross product with up does so for a
        // vertical spike, so steep directions use the x axis instead.
        const V3 side = std::fabs(d.y) < 0.9f ? d.cross(V3(0, 1, 0)) : d.cross(V3(1, 0, 0));
        m.tube({MeshBuilder::ring(center_, d, side, radius, radius, jointOf(i), 0),
                MeshBuilder::ring(center_ + d * (0.35f * length), d, side, radius * 0.7f, radius * 0.7f, jointOf(i),
                                  0.4f),
                MeshBuilder::ring(center_ + d * length, d, side, 0, 0, jointOf(i), 1)},
               5, uv, true, false, true);
    }
}

void StrikeBurst::addLumps(MeshBuilder& m, const V3& half, float lumpiness, Rng& rng, const UvRect& uv,
                           float inset) const {
    for (std::size_t i = 0; i < directions_.size(); ++i)
        m.boulder(center_ + directions_[i] * inset, half, rng, lumpiness, jointOf(i), uv, 4, 3);
}

void StrikeBurst::showAt(Rig& rig, int key, float reach) const {
    // A shared joint can move only one way, so it takes the mean; directions that cancel out give
    // straight up, from V3::unit.
    if (joints_.size() == 1 && directions_.size() > 1) {
        V3 mean;
        for (const V3& d : directions_) mean += d;
        rig.shiftKey(key, joints_[0], mean.unit() * reach);
        return;
    }
    for (std::size_t i = 0; i < joints_.size(); ++i) rig.shiftKey(key, joints_[i], directions_[i] * reach);
}

void StrikeBurst::shiftAt(Rig& rig, int key, const V3& delta) const {
    for (int j : joints_) rig.shiftKey(key, j, delta);
}

std::vector<V3> fanDirections(const V3& forward, const V3& up, int count, float spread, float rise, float tilt) {
    std::vector<V3> out;
    const V3 f = forward.unit(), u = up.unit(), s = u.cross(f).unit();
    for (int i = 0; i < count; ++i) {
        // For count 7 and spread 1 the angles run from -1 to 1 in steps of a third; a single piece
        // goes straight ahead.
        const float a = count > 1 ? spread * (2.0f * i / (count - 1) - 1.0f) : 0.0f;
        const V3 flat = f * std::cos(a) + s * std::sin(a);
        // With rise 0.1 and tilt 0.15, even pieces get 0.25 of up and odd ones -0.05.
        out.push_back((flat + u * (rise + (i % 2 == 0 ? tilt : -tilt))).unit());
    }
    return out;
}

}  // namespace gen
