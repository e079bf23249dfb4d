// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/ms3d_file.h"

#include <cstring>

namespace gen {

namespace {

// Packs a model into the bytes of an MS3D file. Values are appended byte by byte, low byte first,
// so the result depends on neither the machine's byte order nor struct padding. finish derives
// reference counts and group indices, which encode writes as they stand, so it has to run after
// the last edit and before encode. encode checks sizes before it writes anything, then puts out
// the sections in a fixed order.
class Out {
public:
    std::vector<std::uint8_t> bytes;
    void u8(std::uint8_t v) { bytes.push_back(v); }
    // 300 (0x012C) becomes 2C 01.
    void u16(std::uint16_t v) {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void i32(std::int32_t v) {
        std::uint32_t u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) u8((u >> (8 * i)) & 0xFF);
    }
    void f32(float f) {
        // Copies the bit pattern, where a cast would convert the value: 1.0f becomes 00 00 80 3F.
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        for (int i = 0; i < 4; ++i) u8((u >> (8 * i)) & 0xFF);
    }
    // A fixed-size zero-padded text field (always zero-terminated).
    void text(const std::string& s, std::size_t size) {
        // A longer string is cut at `size`; the length checks in encode keep names one short of
        // their field, so a zero remains at the end.
        for (std::size_t i = 0; i < size; ++i) u8(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
    }
};

}  // namespace

void Ms3dFile::finish() {
    // Cleared first, so that running finish again does not count twice.
    for (auto& v : vertices) v.references = 0;
    for (const auto& t : triangles)
        for (auto i : t.vertices)
            if (i < vertices.size() && vertices[i].references < 255) ++vertices[i].references;
    // The groups' lists decide: a triangle listed in several groups gets the last one, and one
    // listed in none keeps its old index.
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (auto ti : groups[g].triangles)
            if (ti < triangles.size()) triangles[ti].group = static_cast<std::uint8_t>(g);
}

std::vector<std::uint8_t> Ms3dFile::encode() const {
    const std::size_t limit = 65535;
    // The lower limit of 127 comes from the signed bytes in which groups and vertices hold their
    // material and joint indices.
    if (vertices.size() > limit || triangles.size() > limit || groups.size() > limit || materials.size() > 127 ||
        joints.size() > 127)
        return {};
    for (const auto& g : groups)
        if (g.name.size() > 31 || g.triangles.size() > limit) return {};
    for (const auto& m : materials)
        if (m.name.size() > 31 || m.texture.size() > 127) return {};
    // Rotation and translation keys must match in number, or the whole model is refused.
    for (const auto& j : joints)
        if (j.name.size() > 31 || j.parent.size() > 31 || j.rotations.size() > limit ||
            j.rotations.size() != j.translations.size())
            return {};

    Out o;
    // The ten characters fill the field exactly, so no zero follows them.
    o.text("MS3D000000", 10);
    o.i32(4);

    o.u16(static_cast<std::uint16_t>(vertices.size()));
    for (const auto& v : vertices) {
        o.u8(0);
        for (float f : v.position) o.f32(f);
        // The signed index keeps its bits: -1, the default for no joint, is stored as 255.
        o.u8(static_cast<std::uint8_t>(v.bone));
        o.u8(v.references);
    }

    o.u16(static_cast<std::uint16_t>(triangles.size()));
    for (const auto& t : triangles) {
        o.u16(0);
        for (auto i : t.vertices) o.u16(i);
        for (const auto& n : t.normals)
            for (float f : n) o.f32(f);
        for (float f : t.s) o.f32(f);
        for (float f : t.t) o.f32(f);
        o.u8(t.smoothingGroup);
        o.u8(t.group);
    }

    o.u16(static_cast<std::uint16_t>(groups.size()));
    for (const auto& g : groups) {
        o.u8(0);
        o.text(g.name, 32);
        o.u16(static_cast<std::uint16_t>(g.triangles.size()));
        for (auto i : g.triangles) o.u16(i);
        o.u8(static_cast<std::uint8_t>(g.material));
    }

    o.u16(static_cast<std::uint16_t>(materials.size()));
    for (const auto& m : materials) {
        o.text(m.name, 32);
        for (float f : m.ambient) o.f32(f);
        for (float f : m.diffuse) o.f32(f);
        for (float f : m.specular) o.f32(f);
        for (float f : m.emissive) o.f32(f);
        o.f32(m.shininess);
        o.f32(m.transparency);
        o.u8(0);
        o.text(m.texture, 128);
        o.text("", 128);
    }

    o.f32(fps);
    o.f32(currentTime);
    o.i32(totalFrames);

    o.u16(static_cast<std::uint16_t>(joints.size()));
    for (const auto& j : joints) {
        o.u8(0);
        o.text(j.name, 32);
        o.text(j.parent, 32);
        for (float f : j.rotation) o.f32(f);
        for (float f : j.position) o.f32(f);
        // Both counts come before either list of keys, so the two lists follow each other without
        // a break.
        o.u16(static_cast<std::uint16_t>(j.rotations.size()));
        o.u16(static_cast<std::uint16_t>(j.translations.size()));
        for (const auto& k : j.rotations) {
            o.f32(k.time);
            for (float f : k.value) o.f32(f);
        }
        for (const auto& k : j.translations) {
            o.f32(k.time);
            for (float f : k.value) o.f32(f);
        }
    }
    return o.bytes;
}

}  // namespace gen
