// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/model_design.h"

#include <algorithm>

namespace gen {

// Fits a model to the game's ground and gathers its parts into a file. Placing and settling both
// measure the lowest point of the posed mesh and shift by its distance from groundY. placeOnGround
// has to come first, since it moves all keys and would undo the settling.
float ModelDesign::restLowest() const { return lowestAtKey(0); }

float ModelDesign::lowestAtKey(int k) const {
    // Without such a key the mesh is measured as built.
    if (rig.keyCount() <= k) return mesh.lowest();
    std::vector<Transform> skin = rig.skin(rig.key(k));
    float y = 1e30f;
    for (const auto& v : mesh.vertices()) {
        V3 p = v.joint >= 0 ? skin[v.joint].point(v.position) : v.position;
        y = std::min(y, p.y);
    }
    return y;
}

void ModelDesign::settleOnGround(const std::vector<int>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        float lift = groundY() - lowestAtKey(keys[i]);
        // Earlier keys only move up, so a falling body may still be in the air; the last in the
        // list also moves down. With the ground at -24, a lowest point of -20 gives -4, applied
        // only there.
        if (lift > 0 || i + 1 == keys.size())
            for (int j = 0; j < rig.jointCount(); ++j)
                if (rig.joint(j).parent < 0) rig.shiftKey(keys[i], j, V3(0, lift, 0));
    }
}

void ModelDesign::placeOnGround(float scale) {
    // Keys translate in design units too, so scale first, then lift the
    // lowest point of the first key's pose onto the ground.
    mesh.transform(scale, V3());
    rig.transform(scale, V3());
    // Measured after scaling, because groundY is not scaled along. The z part cancels the shift
    // added in drawing.
    V3 offset(0, groundY() - restLowest(), -renderOffset.z);
    mesh.transform(1, offset);
    rig.transform(1, offset);
}

Ms3dFile ModelDesign::toFile() const {
    Ms3dFile file;
    mesh.write(file);
    file.materials = materials;
    rig.write(file);
    return file;
}

Ms3dFile::Material skinMaterial(const std::string& name, const std::string& texture, float emissive, float shininess) {
    Ms3dFile::Material m;
    m.name = name;
    float a[4] = {0.55f, 0.55f, 0.55f, 1}, d[4] = {0.9f, 0.9f, 0.9f, 1};
    // Without shininess the specular colour is black.
    float s = shininess > 0 ? 0.35f : 0.0f;
    for (int i = 0; i < 4; ++i) {
        m.ambient[i] = a[i];
        m.diffuse[i] = d[i];
        m.specular[i] = i < 3 ? s : 1;
        m.emissive[i] = i < 3 ? emissive : 1;
    }
    m.shininess = shininess;
    m.texture = texture;
    return m;
}

}  // namespace gen
