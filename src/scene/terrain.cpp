// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/terrain.h"

#include <cmath>
#include <cstring>

#include "assets/texture.h"
#include "assets/texture_upload.h"
#include "math/camera.h"
#include "render/quality_preset.h"
#include "render/renderer.h"
#include "render/view_volume.h"

namespace {

// Uploads a colour or detail map with mipmaps, repeating both ways. The
// maps are 24-bit pictures; one of another layout is read as the layout it
// has, and one that failed to load keeps a name without an image. The
// fast picture reads the nearest mipmap level alone, half the texel reads.
void uploadTerrainTexture(Texture* texture) {
    const render::Filter minFilter = QualityPreset::current() == QualityPreset::FAST
                                         ? render::Filter::LinearMipmapNearest
                                         : render::Filter::LinearMipmapLinear;
    const TextureUpload map{false, minFilter, render::Filter::Linear, render::Wrap::Repeat};
    map.upload(*texture);
    // The bytes can go only after the upload has read them, so whatever else needs the pixels,
    // such as meanColour, has to run before this function.
    texture->freePixels();  // the ground is drawn from the textures alone; heights come from the heightmap
}

// The mean colour of a 24-bit picture (white for any other): what the
// detail map averages to far away.
void meanColour(const Texture& texture, float out[3]) {
    // White is set first so that each early return leaves a tint that changes nothing when
    // multiplied in.
    out[0] = out[1] = out[2] = 1.0f;
    if (texture.pixels == nullptr || texture.pixelFormat() != render::PixelLayout::Rgb || texture.width <= 0 ||
        texture.height <= 0) {
        return;
    }
    const std::size_t count = static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height);
    double sum[3] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) sum[c] += texture.pixels[i * 3 + c];
    }
    // The sums are divided by 255 as well as by the pixel count, giving a colour from 0 to 1: two
    // pixels with red 51 and 153 sum to 204, and 204 / 510 is 0.4.
    for (int c = 0; c < 3; ++c) out[c] = static_cast<float>(sum[c] / (255.0 * static_cast<double>(count)));
}

}  // namespace

Terrain::Terrain()
    : gridWidth(0),
      gridDepth(0),
      heights(nullptr),
      scale(1.0f, 1.0f, 1.0f),
      hasMultitexture(false),
      detailTexture(nullptr),
      baseTexture(nullptr),
      heightmapImage(nullptr),
      fogColor{0.0f, 0.0f, 0.0f, 0.0f},
      viewDistance(200.0f),
      slopeTable(nullptr),
      slopeTableScale(0.0f, 0.0f, 0.0f),
      vertexScale_(0.0f, 0.0f, 0.0f) {
    kindFlags += KIND_TERRAIN;
    position.set(0.0f, 0.0f, 0.0f);
    direction.set(0.0f, 0.0f, 0.0f);
    // The grid is still 0 x 0 here, so this leaves the radius at 0 and builds no slope table. It
    // frees the old table first, which is why slopeTable must already be null.
    setScale(1.0f, 1.0f, 1.0f);

    hasMultitexture = render::Renderer::current().hasSecondUnit();
}

Terrain::~Terrain() {
    delete detailTexture;
    delete baseTexture;
    delete heightmapImage;
    delete[] heights;
    delete[] slopeTable;
}

// The radius is not touched here. Only setScale derives it from the grid size, so setScale has to
// be called after the load for the sphere to cover the new map.
void Terrain::loadHeightmap(const char* path, int width, int depth) {
    if (width < 0) width = 0;
    if (depth < 0) depth = 0;
    gridWidth = width;
    gridDepth = depth;

    heightmapImage = new Texture();
    heightmapImage->load(path);

    delete[] heights;
    const long count = static_cast<long>(width) * depth;
    // The trailing parentheses zero the array, which is what makes the ground flat when the
    // picture is not used. At least one element is allocated, so heights is non-null after any
    // load, even of an empty grid.
    heights = new float[count > 0 ? count : 1]();
    // A picture that failed to load, or holds fewer pixels than the grid
    // needs, leaves the ground flat instead of reading past its pixels.
    const Texture* image = heightmapImage;
    // The width must match exactly because it serves as the picture's row length below; extra rows
    // in the picture are harmless.
    const bool usable = image->pixels != nullptr && image->width == width &&
                        static_cast<long>(image->width) * image->height >= count;
    if (usable) {
        for (int z = 0; z < depth; ++z) {
            for (int x = 0; x < width; ++x) {
                // Picture rows are taken in reverse, so row z = 0 of the grid comes from the last
                // row used. In a grid 4 wide and 3 deep, x = 1 reads pixel 2 * 4 + 1 = 9 for z = 0
                // and pixel 1 for z = 2.
                const long pixel = static_cast<long>(depth - 1 - z) * width + x;
                heights[static_cast<long>(z) * width + x] = static_cast<float>(image->pixels[pixel * 4]);
            }
        }
    }

    heightmapImage->release();
    delete heightmapImage;
    heightmapImage = nullptr;
    // The table is built from the finished heights, so this has to follow the loop. The vertices
    // must be cleared by hand, because drawStrip notices a new size or scale but not new heights
    // in a grid of the same size.
    buildSlopeTable();
    vertices_.clear();
}

void Terrain::loadBaseTexture(const char* path) {
    delete baseTexture;
    baseTexture = new Texture();
    baseTexture->load(path);
    uploadTerrainTexture(baseTexture);
}

void Terrain::loadDetailTexture(const char* path) {
    delete detailTexture;
    detailTexture = new Texture();
    detailTexture->load(path);
    // The mean has to be taken before the upload, which frees the pixels.
    meanColour(*detailTexture, detailMean_);
    // The preset is sampled at load time, together with the texture's filter; a later change of
    // preset takes effect on this map only when it is loaded again.
    detailFades_ = QualityPreset::current() == QualityPreset::FAST;
    uploadTerrainTexture(detailTexture);
}

void Terrain::setScale(float x, float y, float z) {
    scale.set(x, y, z);
    const float w = static_cast<float>(gridWidth) * x;
    const float d = static_cast<float>(gridDepth) * z;
    // The map starts at its local origin and runs towards positive x and z, so the sphere needs
    // the whole diagonal, not half of it, to reach the far corner. A 3 x 4 grid at scale 2 gives
    // sides 6 and 8 and a radius of 10. Heights play no part.
    radius = std::sqrt(w * w + d * d);
    buildSlopeTable();
    vertices_.clear();
}

void Terrain::buildSlopeTable() {
    delete[] slopeTable;
    slopeTable = nullptr;
    // A grid under 3 samples on a side has no inner cell. The table then stays null, and slopeAt
    // answers 999 for every point before it would look at the table.
    if (heights == nullptr || gridWidth < 3 || gridDepth < 3) {
        return;
    }
    slopeTable = new float[static_cast<long>(gridWidth) * gridDepth];
    for (int cz = 0; cz < gridDepth; ++cz) {
        for (int cx = 0; cx < gridWidth; ++cx) {
            // Inner cells leave out the outer ring, so their four corners never use the wrapped
            // samples of heightAt. With 5 columns, cx runs from 1 to 3, and cell 3 ends on the
            // last column, 4.
            const bool inner = cx >= 1 && cx <= gridWidth - 2 && cz >= 1 && cz <= gridDepth - 2;
            slopeTable[cz * gridWidth + cx] = inner ? cellSlope(static_cast<float>(cx), static_cast<float>(cz))
                                                    : 999.0f;
        }
    }
    slopeTableScale = scale;
}

float Terrain::heightAt(float x, float z) const {
    const float gx = x / scale.x;
    const float gz = z / scale.z;
    // Written so that a not-a-number position also counts as off the map.
    if (!(gx >= 0.0f && gx <= static_cast<float>(gridWidth) && gz >= 0.0f && gz <= static_cast<float>(gridDepth))) {
        return 0.0f;
    }
    if (heights == nullptr || gridWidth <= 0 || gridDepth <= 0) {
        return 0.0f;
    }
    // The check above has ruled out negatives, so the cast rounds down and fx and fz are the
    // fractions within the cell.
    int ix = static_cast<int>(gx);
    int iz = static_cast<int>(gz);
    const float fx = gx - static_cast<float>(ix);
    const float fz = gz - static_cast<float>(iz);
    // A point exactly on the far edge gives ix == gridWidth, so both indices need the wrap. With 4
    // columns, gx = 3.5 blends column 3 with column 0, and gx = 4 reads column 0 alone.
    int ix1 = ix + 1;
    int iz1 = iz + 1;
    // The far edges wrap to the first column and row.
    if (ix >= gridWidth) ix = 0;
    if (ix1 >= gridWidth) ix1 = 0;
    if (iz >= gridDepth) iz = 0;
    if (iz1 >= gridDepth) iz1 = 0;

    const float h00 = heights[iz * gridWidth + ix] * scale.y;
    const float h01 = heights[iz1 * gridWidth + ix] * scale.y;
    const float h11 = heights[iz1 * gridWidth + ix1] * scale.y;
    const float h10 = heights[iz * gridWidth + ix1] * scale.y;
    // The four weights add up to 1. With fx = 0.25 and fz = 0.5 they are 0.375 for h00 and h01,
    // and 0.125 for h11 and h10.
    return (1.0f - fx) * (1.0f - fz) * h00 + (1.0f - fx) * fz * h01 + fx * fz * h11 + fx * (1.0f - fz) * h10;
}

float Terrain::slopeAt(float x, float z) const {
    const float gx = x / scale.x;
    const float gz = z / scale.z;
    // The negated form sends a not-a-number position to 999 too, and it bounds the values before
    // they are used as indices.
    if (!(gx >= 1.0f && gz >= 1.0f && gx < static_cast<float>(gridWidth) && gz < static_cast<float>(gridDepth))) {
        return 999.0f;
    }
    const float cx = std::trunc(gx);
    const float cz = std::trunc(gz);
    if (cx < 1.0f || cx > static_cast<float>(gridWidth - 2) || cz < 1.0f || cz > static_cast<float>(gridDepth - 2)) {
        return 999.0f;
    }
    // The scale is a public field, so it can change without setScale. The table is used only while
    // its recorded scale matches; otherwise the cell is worked out afresh.
    if (slopeTable != nullptr && slopeTableScale.x == scale.x && slopeTableScale.y == scale.y &&
        slopeTableScale.z == scale.z) {
        return slopeTable[static_cast<int>(cz) * gridWidth + static_cast<int>(cx)];
    }
    return cellSlope(cx, cz);
}

// The corners a, b, c, d go round the cell, so neighbours in that order share a side and a-c and
// b-d are the diagonals. A diagonal is divided by the mean side, not by its own longer length: on
// 2 x 2 cells with c at 6 and the rest at 0, the sides at c and the diagonal a-c all give 3.
float Terrain::cellSlope(float cx, float cz) const {
    const float a = heightAt(cx * scale.x, cz * scale.z);
    const float b = heightAt(cx * scale.x, (cz + 1.0f) * scale.z);
    const float c = heightAt((cx + 1.0f) * scale.x, (cz + 1.0f) * scale.z);
    const float d = heightAt((cx + 1.0f) * scale.x, cz * scale.z);
    const float m = (scale.x + scale.z) / 2.0f;
    const float values[6] = {
        std::fabs(a - b) / scale.z, std::fabs(b - c) / scale.x, std::fabs(c - d) / scale.z,
        std::fabs(d - a) / scale.x, std::fabs(a - c) / m,       std::fabs(b - d) / m,
    };
    float steepest = values[0];
    for (int i = 1; i < 6; ++i) {
        if (values[i] > steepest) {
            steepest = values[i];
        }
    }
    return steepest;
}

// Clamps a square around the eye's cell to the grid. With viewDistance 200, scale.x 10, eye.x 1000
// and 256 columns, rangeX is 21 and camX 100: forward rows cover columns 79 to 120, backward rows
// 121 down to 80. The two differ by one column, so code that covers the window must take both
// ranges.
Terrain::StripWindow Terrain::stripWindow(const Vector3& eye) const {
    StripWindow w;
    w.rangeX = static_cast<int>(viewDistance / scale.x) + 1;
    w.rangeZ = static_cast<int>(viewDistance / scale.z) + 1;
    w.camX = static_cast<int>(eye.x / scale.x);
    w.camZ = static_cast<int>(eye.z / scale.z);
    w.rowBegin = w.camZ - w.rangeZ > 0 ? w.camZ - w.rangeZ : 0;
    // The last row allowed is gridDepth - 2, since each strip row z also uses the samples of row z
    // + 1.
    w.rowEnd = w.camZ + w.rangeZ < gridDepth - 1 ? w.camZ + w.rangeZ : gridDepth - 1;
    w.forwardBegin = w.camX - w.rangeX > 0 ? w.camX - w.rangeX : 0;
    w.forwardEnd = w.camX + w.rangeX < gridWidth ? w.camX + w.rangeX : gridWidth;
    w.backwardFirst = w.camX + w.rangeX < gridWidth - 1 ? w.camX + w.rangeX : gridWidth - 1;
    w.backwardLast = w.camX - w.rangeX + 1 > 0 ? w.camX - w.rangeX + 1 : 0;
    return w;
}

// Vertices are stored in the same row order as heights, so z * gridWidth + x is the index in both.
// The heights must be loaded; render returns early when they are not.
void Terrain::buildVertices() {
    vertices_.resize(static_cast<std::size_t>(gridWidth) * gridDepth * kVertexFloats);
    float* out = vertices_.data();
    for (int z = 0; z < gridDepth; ++z) {
        for (int x = 0; x < gridWidth; ++x, out += kVertexFloats) {
            const float u = static_cast<float>(x) / static_cast<float>(gridWidth);
            const float v = static_cast<float>(z) / static_cast<float>(gridDepth);
            out[0] = static_cast<float>(x) * scale.x;
            out[1] = heights[z * gridWidth + x] * scale.y;
            out[2] = static_cast<float>(z) * scale.z;
            out[3] = u;
            // The colour map is flipped in z, while the detail map is not and repeats 50 times
            // across the grid. With 128 columns, x = 64 gives u = 0.5 and a detail coordinate of
            // 25.
            out[4] = 1.0f - v;
            out[5] = static_cast<float>(x) * 50.0f / static_cast<float>(gridWidth);
            out[6] = static_cast<float>(z) * 50.0f / static_cast<float>(gridDepth);
        }
    }
    vertexScale_ = scale;
    vertexWidth_ = gridWidth;
    vertexDepth_ = gridDepth;
}

// Rows alternate direction so that one strip runs through them all. Backward rows write the next
// row's vertex first, which keeps the winding the same as in forward rows; culling depends on
// that. On a grid 4 wide, row 0 gives 0, 4, 1, 5, 2, 6, 3, 7 and row 1 gives 11, 7, 10, 6, 9, 5,
// 8, 4.
int Terrain::writeStripIndices(const StripWindow& w) {
    strip_.clear();
    bool forward = true;
    for (int z = w.rowBegin; z < w.rowEnd; ++z) {
        const std::uint32_t row = static_cast<std::uint32_t>(z * gridWidth);
        const std::uint32_t next = row + static_cast<std::uint32_t>(gridWidth);
        if (forward) {
            for (int x = w.forwardBegin; x < w.forwardEnd; ++x) {
                strip_.push_back(row + static_cast<std::uint32_t>(x));
                strip_.push_back(next + static_cast<std::uint32_t>(x));
            }
        } else {
            for (int x = w.backwardFirst; x >= w.backwardLast; --x) {
                strip_.push_back(next + static_cast<std::uint32_t>(x));
                strip_.push_back(row + static_cast<std::uint32_t>(x));
            }
        }
        forward = !forward;
    }
    return static_cast<int>(strip_.size());
}

int Terrain::writeVisibleTriangles(const StripWindow& w) {
    const int count = writeStripIndices(w);
    // Which planes of the view each vertex of the window lies beyond.
    const ViewVolume volume = ViewVolume::fromCurrentMatrices();
    outcodes_.resize(static_cast<std::size_t>(gridWidth) * gridDepth);
    const int firstColumn = w.forwardBegin < w.backwardLast ? w.forwardBegin : w.backwardLast;
    const int lastColumn = w.forwardEnd - 1 > w.backwardFirst ? w.forwardEnd - 1 : w.backwardFirst;
    // The row at rowEnd is included because the last strip row borrows its vertices. Entries
    // outside the window keep old codes, which is harmless as the strip never refers to them.
    for (int z = w.rowBegin; z <= w.rowEnd && z < gridDepth; ++z) {
        for (int x = firstColumn; x <= lastColumn; ++x) {
            const std::size_t i = static_cast<std::size_t>(z) * gridWidth + x;
            const float* v = &vertices_[i * kVertexFloats];
            outcodes_[i] = static_cast<unsigned char>(volume.outcode(v[0], v[1], v[2]));
        }
    }
    // A triangle wholly beyond one plane would be clipped away whole.
    triangles_.resize(count > 2 ? static_cast<std::size_t>(count - 2) * 3 : 0);
    std::uint32_t* out = triangles_.data();
    const unsigned char* codes = outcodes_.data();
    for (int k = 0; k + 2 < count; ++k) {
        const std::uint32_t a = strip_[k], b = strip_[k + 1], c = strip_[k + 2];
        if (ViewVolume::outside(codes[a], codes[b], codes[c])) continue;
        // Oddness goes by the position in the strip, not by the number of triangles kept, so
        // skipping one does not flip those after it. The strip 0, 4, 1, 5 gives (0, 4, 1) and then
        // (1, 4, 5).
        const bool turned = (k & 1) != 0;
        out[0] = turned ? b : a;
        out[1] = turned ? a : b;
        out[2] = c;
        out += 3;
    }
    return static_cast<int>(out - triangles_.data());
}

void Terrain::drawStrip(const StripWindow& w, const Vector3& eye) {
    const bool stale = vertices_.empty() || vertexWidth_ != gridWidth || vertexDepth_ != gridDepth ||
                       vertexScale_.x != scale.x || vertexScale_.y != scale.y || vertexScale_.z != scale.z;
    if (stale) buildVertices();
    const int count = writeVisibleTriangles(w);
    // The test is on the strip, not on count: a window entirely out of view has no triangles but
    // still has a last vertex to pass on.
    if (strip_.empty()) return;
    // The strip's last vertex stays current, as sending it vertex by vertex
    // would leave it.
    const float* base = vertices_.data();
    render::Vertices v;
    // The pointers reach into vertices_, which must not be resized until the draws below are done.
    // The count is that of the whole grid, since the indices are grid-wide.
    v.count = static_cast<int>(vertices_.size() / kVertexFloats);
    v.positions = base;
    v.coords0 = base + 3;
    if (hasMultitexture) v.coords1 = base + 5;
    v.stride = static_cast<int>(kVertexFloats);
    const int trailing = static_cast<int>(strip_.back());
    const int nearCount = fadesDetail() ? keepNearTriangles(count, eye) : count;
    if (nearCount == count) {
        render::Renderer::current().drawIndexed(v, triangles_.data(), count, trailing);
        return;
    }
    // The trailing vertex is left to the second draw, because it has to be the last one sent.
    if (nearCount > 0) render::Renderer::current().drawIndexed(v, triangles_.data(), nearCount);
    drawFarWithoutDetail(v, trailing);
}

bool Terrain::fadesDetail() const { return detailFades_ && hasMultitexture && detailTexture != nullptr; }

// Compacts triangles_ in place: kept never passes i, so no triangle is overwritten before it is
// read. One near corner is enough to stay. With near, far, near, the third triangle moves into the
// second's place, the second goes to farTriangles_, and 6 is returned.
int Terrain::keepNearTriangles(int count, const Vector3& eye) {
    const float reach = QualityPreset::kDetailDistance * QualityPreset::kDetailDistance;
    auto near = [&](std::uint32_t v) {
        const float* p = &vertices_[static_cast<std::size_t>(v) * kVertexFloats];
        const float dx = p[0] - eye.x, dy = p[1] - eye.y, dz = p[2] - eye.z;
        return dx * dx + dy * dy + dz * dz < reach;
    };
    farTriangles_.clear();
    int kept = 0;
    for (int i = 0; i + 2 < count; i += 3) {
        const std::uint32_t* t = &triangles_[static_cast<std::size_t>(i)];
        if (near(t[0]) || near(t[1]) || near(t[2])) {
            for (int k = 0; k < 3; ++k) triangles_[static_cast<std::size_t>(kept + k)] = t[k];
            kept += 3;
        } else {
            farTriangles_.insert(farTriangles_.end(), t, t + 3);
        }
    }
    return kept;
}

void Terrain::drawFarWithoutDetail(const render::Vertices& v, int trailing) {
    render::Renderer& r = render::Renderer::current();
    // The mean colour takes the place of the detail map for this draw only. White and the detail
    // texture are put back afterwards, as render set them. fadesDetail has already made sure that
    // detailTexture exists.
    r.setTexture(1, 0);
    r.setColour(detailMean_[0], detailMean_[1], detailMean_[2], 1.0f);
    r.drawIndexed(v, farTriangles_.data(), static_cast<int>(farTriangles_.size()), trailing);
    r.setColour(1.0f, 1.0f, 1.0f, 1.0f);
    r.setTexture(1, detailTexture->glName);
}

void Terrain::applyFog() const {
    render::Fog fog;
    fog.on = true;
    std::memcpy(fog.colour, fogColor, sizeof fog.colour);
    // With a viewDistance of 200 the fog runs from 100 to 160, so the ground has faded out
    // completely before the edge of the drawn window.
    fog.start = 0.5f * viewDistance;
    fog.end = 0.8f * viewDistance;
    render::Renderer::current().setFog(fog);
}

void Terrain::render(Camera* camera) {
    if (heights == nullptr || camera == nullptr) {
        return;
    }
    render::Renderer& r = render::Renderer::current();
    if (baseTexture != nullptr) r.setTexture(0, baseTexture->glName);
    if (hasMultitexture && detailTexture != nullptr) r.setTexture(1, detailTexture->glName);
    r.setColour(1.0f, 1.0f, 1.0f, 1.0f);

    const StripWindow w = stripWindow(camera->eye);
    // Culling works because all strip rows share one winding. It is switched off again and the
    // textures are unbound after the draw, so that objects drawn later do not inherit them.
    r.setCulling(true);
    drawStrip(w, camera->eye);
    r.setCulling(false);
    if (hasMultitexture) r.setTexture(1, 0);
    r.setTexture(0, 0);
}
