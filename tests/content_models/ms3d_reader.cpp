// SPDX-License-Identifier: GPL-3.0-or-later
#include "ms3d_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace vxtest {

namespace {

// Decodes an MS3D file held in memory into the model struct. The reader function loads the whole
// file, wraps it in a cursor and takes the fields strictly in file order, since each read moves
// one shared position. A read that would pass the end clears a flag that stays cleared, and later
// reads give zeros or empty text without moving, so the loops stop and one check at the end
// decides success.
class In {
public:
    explicit In(const std::vector<std::uint8_t>& b) : b_(b) {}
    bool ok() const { return ok_; }
    std::size_t left() const { return b_.size() - pos_; }
    bool need(std::size_t n) {
        if (!ok_ || left() < n) ok_ = false;
        return ok_;
    }
    std::uint8_t u8() { return need(1) ? b_[pos_++] : 0; }
    std::uint16_t u16() {
        if (!need(2)) return 0;
        // Low byte first: the bytes 34 12 (hex) give 0x1234, whatever the host's byte order.
        std::uint16_t v = static_cast<std::uint16_t>(b_[pos_] | (b_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    std::int32_t i32() {
        if (!need(4)) return 0;
        std::uint32_t v = 0;
        // Widened to unsigned before the shift, so a top byte of 0x80 or more does not overflow a
        // signed int.
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return static_cast<std::int32_t>(v);
    }
    float f32() {
        std::int32_t i = i32();
        float f;
        std::memcpy(&f, &i, 4);
        return f;
    }
    // A braced list is evaluated left to right, which keeps the three reads in file order.
    std::array<float, 3> v3() { return {f32(), f32(), f32()}; }
    std::string text(std::size_t n) {
        if (!need(n)) return {};
        std::string s(reinterpret_cast<const char*>(&b_[pos_]), n);
        pos_ += n;
        // The position has already moved by the full field width, so bytes after the zero are
        // skipped with it.
        std::size_t z = s.find('\0');
        if (z == std::string::npos) ok_ = false;  // names are zero-terminated
        return s.substr(0, z);
    }

private:
    // A reference, so the byte vector must outlive the cursor.
    const std::vector<std::uint8_t>& b_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace

bool readMs3d(const std::string& path, Ms3dModel& m, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    In in(bytes);
    // The check does not consume the ten bytes, so they are stepped over below. A file shorter
    // than ten bytes skips the comparison and fails at the final check instead.
    if (in.need(10) && std::string(bytes.begin(), bytes.begin() + 10) != "MS3D000000") {
        error = "identifier";
        return false;
    }
    for (int i = 0; i < 10; ++i) in.u8();
    m.version = in.i32();
    const int nv = in.u16();
    for (int i = 0; i < nv && in.ok(); ++i) {
        in.u8();
        Ms3dModel::Vertex v;
        v.position = in.v3();
        // The byte is signed: 255 becomes -1.
        v.bone = static_cast<std::int8_t>(in.u8());
        in.u8();
        m.vertices.push_back(v);
    }
    const int nt = in.u16();
    for (int i = 0; i < nt && in.ok(); ++i) {
        Ms3dModel::Triangle t;
        in.u16();
        for (auto& v : t.vertices) v = in.u16();
        for (auto& n : t.normals) n = in.v3();
        t.s = in.v3();
        t.t = in.v3();
        in.u8();
        t.group = in.u8();
        m.triangles.push_back(t);
    }
    const int ng = in.u16();
    for (int i = 0; i < ng && in.ok(); ++i) {
        Ms3dModel::Group g;
        in.u8();
        g.name = in.text(32);
        const int n = in.u16();
        for (int k = 0; k < n && in.ok(); ++k) g.triangles.push_back(in.u16());
        g.material = static_cast<std::int8_t>(in.u8());
        m.groups.push_back(g);
    }
    const int nm = in.u16();
    for (int i = 0; i < nm && in.ok(); ++i) {
        Ms3dModel::Material mat;
        mat.name = in.text(32);
        for (int k = 0; k < 12; ++k) in.f32();  // ambient, diffuse, specular
        for (auto& e : mat.emissive) e = in.f32();
        // Fields the model does not keep must still be read, or everything after them would shift.
        in.f32();
        in.f32();
        in.u8();
        mat.texture = in.text(128);
        in.text(128);
        m.materials.push_back(mat);
    }
    m.fps = in.f32();
    in.f32();
    m.totalFrames = in.i32();
    const int nj = in.u16();
    for (int i = 0; i < nj && in.ok(); ++i) {
        Ms3dModel::Joint j;
        in.u8();
        j.name = in.text(32);
        j.parent = in.text(32);
        j.rotation = in.v3();
        j.position = in.v3();
        const int nr = in.u16(), ntr = in.u16();
        for (int k = 0; k < nr && in.ok(); ++k) {
            float t = in.f32();
            j.rotations.push_back({t, in.v3()});
        }
        for (int k = 0; k < ntr && in.ok(); ++k) {
            float t = in.f32();
            j.translations.push_back({t, in.v3()});
        }
        m.joints.push_back(j);
    }
    // On failure the model may already hold some records.
    if (!in.ok()) {
        error = "the counts run past the end of the file";
        return false;
    }
    // Bytes left over are counted, not treated as an error.
    m.trailingBytes = in.left();
    return true;
}

}  // namespace vxtest
