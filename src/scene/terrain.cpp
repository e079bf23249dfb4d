// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/terrain.h"

#include <GL/glu.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "assets/texture.h"
#include "assets/texture_upload.h"
#include "math/camera.h"
#include "platform/platform.h"
#include "scene/quality_preset.h"
#include "scene/view_volume.h"

#ifndef GL_TEXTURE0_ARB
#define GL_TEXTURE0_ARB 0x84C0
#define GL_TEXTURE1_ARB 0x84C1
#endif

Terrain::MultiTexCoord2fProc Terrain::glMultiTexCoord2fARB = nullptr;
Terrain::ActiveTextureProc Terrain::glActiveTextureARB = nullptr;
Terrain::ActiveTextureProc Terrain::glClientActiveTextureARB = nullptr;

namespace {

// The detail map's mipmap levels from 1 on, each the one above averaged
// 2 x 2 (as GLU makes them) and faded toward the mean colour: full
// contrast on levels 0 and 1, none from level 4 on. Distance picks the
// levels, so the map fades out with distance at no cost. For a 24-bit
// power-of-two picture bound to GL_TEXTURE_2D; others keep GLU's chain.
void fadeDetailMipmaps(const Texture& texture, const float mean[3]) {
    int width = texture.width, height = texture.height;
    const bool powerOfTwo = width > 0 && height > 0 && (width & (width - 1)) == 0 && (height & (height - 1)) == 0;
    if (texture.pixels == nullptr || texture.pixelFormat() != GL_RGB || !powerOfTwo) return;
    std::vector<float> level(texture.pixels, texture.pixels + static_cast<std::size_t>(width) * height * 3);
    std::vector<unsigned char> bytes;
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int l = 1; width > 1 || height > 1; ++l) {
        const int w = width > 1 ? width / 2 : 1, h = height > 1 ? height / 2 : 1;
        std::vector<float> next(static_cast<std::size_t>(w) * h * 3);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                for (int c = 0; c < 3; ++c) {
                    float sum = 0.0f;
                    for (int dy = 0; dy < 2; ++dy) {
                        for (int dx = 0; dx < 2; ++dx) {
                            const int sx = width > 1 ? 2 * x + dx : 0, sy = height > 1 ? 2 * y + dy : 0;
                            sum += level[(static_cast<std::size_t>(sy) * width + sx) * 3 + c];
                        }
                    }
                    next[(static_cast<std::size_t>(y) * w + x) * 3 + c] = sum / 4.0f;
                }
            }
        }
        level.swap(next);
        width = w;
        height = h;
        const float contrast = l <= 1 ? 1.0f : l >= 4 ? 0.0f : static_cast<float>(4 - l) / 3.0f;
        bytes.resize(level.size());
        for (std::size_t i = 0; i < level.size(); ++i) {
            const float m = mean[i % 3] * 255.0f;
            bytes[i] = static_cast<unsigned char>(std::lround(m + (level[i] - m) * contrast));
        }
        glTexImage2D(GL_TEXTURE_2D, l, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

// Uploads a colour or detail map with mipmaps, repeating both ways. The
// maps are 24-bit pictures; one of another layout is read as the layout it
// has, and one that failed to load keeps a name without an image. The
// fast picture reads the nearest mipmap level alone, half the texel reads,
// and fades the detail map's levels (fadeTo: its mean colour).
void uploadTerrainTexture(Texture* texture, const float* fadeTo = nullptr) {
    const bool fast = QualityPreset::current() == QualityPreset::FAST;
    TextureUpload{GL_RGB, fast ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT}.upload(
        *texture);
    if (fast && fadeTo != nullptr && texture->glName != 0) fadeDetailMipmaps(*texture, fadeTo);
    texture->freePixels();  // the ground is drawn from GL alone; heights come from the heightmap
}

// The mean colour of a 24-bit picture (white for any other): what the
// detail map averages to far away.
void meanColour(const Texture& texture, float out[3]) {
    out[0] = out[1] = out[2] = 1.0f;
    if (texture.pixels == nullptr || texture.pixelFormat() != GL_RGB || texture.width <= 0 || texture.height <= 0) {
        return;
    }
    const std::size_t count = static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height);
    double sum[3] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) sum[c] += texture.pixels[i * 3 + c];
    }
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
    setScale(1.0f, 1.0f, 1.0f);

    hasMultitexture = hasExtensionToken(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)),
                                        "GL_ARB_multitexture");
    glMultiTexCoord2fARB = reinterpret_cast<MultiTexCoord2fProc>(platform::glProcAddress("glMultiTexCoord2fARB"));
    glActiveTextureARB = reinterpret_cast<ActiveTextureProc>(platform::glProcAddress("glActiveTextureARB"));
    glClientActiveTextureARB =
        reinterpret_cast<ActiveTextureProc>(platform::glProcAddress("glClientActiveTextureARB"));
    // Without the entry points the extension cannot be used, whatever the
    // string says.
    if (glMultiTexCoord2fARB == nullptr || glActiveTextureARB == nullptr || glClientActiveTextureARB == nullptr) {
        hasMultitexture = false;
    }
}

Terrain::~Terrain() {
    delete detailTexture;
    delete baseTexture;
    delete heightmapImage;
    delete[] heights;
    delete[] slopeTable;
}

bool Terrain::hasExtensionToken(const char* extensions, const char* token) {
    if (extensions == nullptr || token == nullptr) {
        return false;
    }
    const std::size_t tokenLength = std::strlen(token);
    const char* start = extensions;
    while (true) {
        const char* end = std::strchr(start, ' ');
        const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - start) : std::strlen(start);
        if (length == tokenLength && std::strncmp(start, token, length) == 0) {
            return true;
        }
        if (end == nullptr) {
            return false;
        }
        start = end + 1;
    }
}

void Terrain::loadHeightmap(const char* path, int width, int depth) {
    if (width < 0) width = 0;
    if (depth < 0) depth = 0;
    gridWidth = width;
    gridDepth = depth;

    heightmapImage = new Texture();
    heightmapImage->load(path);

    delete[] heights;
    const long count = static_cast<long>(width) * depth;
    heights = new float[count > 0 ? count : 1]();
    // A picture that failed to load, or holds fewer pixels than the grid
    // needs, leaves the ground flat instead of reading past its pixels.
    const Texture* image = heightmapImage;
    const bool usable = image->pixels != nullptr && image->width == width &&
                        static_cast<long>(image->width) * image->height >= count;
    if (usable) {
        for (int z = 0; z < depth; ++z) {
            for (int x = 0; x < width; ++x) {
                const long pixel = static_cast<long>(depth - 1 - z) * width + x;
                heights[static_cast<long>(z) * width + x] = static_cast<float>(image->pixels[pixel * 4]);
            }
        }
    }

    heightmapImage->release();
    delete heightmapImage;
    heightmapImage = nullptr;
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
    meanColour(*detailTexture, detailMean_);
    detailFades_ = QualityPreset::current() == QualityPreset::FAST;
    uploadTerrainTexture(detailTexture, detailMean_);
}

void Terrain::setScale(float x, float y, float z) {
    scale.set(x, y, z);
    const float w = static_cast<float>(gridWidth) * x;
    const float d = static_cast<float>(gridDepth) * z;
    radius = std::sqrt(w * w + d * d);
    buildSlopeTable();
    vertices_.clear();
}

void Terrain::buildSlopeTable() {
    delete[] slopeTable;
    slopeTable = nullptr;
    if (heights == nullptr || gridWidth < 3 || gridDepth < 3) {
        return;
    }
    slopeTable = new float[static_cast<long>(gridWidth) * gridDepth];
    for (int cz = 0; cz < gridDepth; ++cz) {
        for (int cx = 0; cx < gridWidth; ++cx) {
            const bool inner = cx >= 1 && cx <= gridWidth - 2 && cz >= 1 && cz <= gridDepth - 2;
            slopeTable[cz * gridWidth + cx] =
                inner ? cellSlope(static_cast<float>(cx), static_cast<float>(cz)) : 999.0f;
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
    int ix = static_cast<int>(gx);
    int iz = static_cast<int>(gz);
    const float fx = gx - static_cast<float>(ix);
    const float fz = gz - static_cast<float>(iz);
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
    return (1.0f - fx) * (1.0f - fz) * h00 + (1.0f - fx) * fz * h01 + fx * fz * h11 + fx * (1.0f - fz) * h10;
}

float Terrain::slopeAt(float x, float z) const {
    const float gx = x / scale.x;
    const float gz = z / scale.z;
    if (!(gx >= 1.0f && gz >= 1.0f && gx < static_cast<float>(gridWidth) && gz < static_cast<float>(gridDepth))) {
        return 999.0f;
    }
    const float cx = std::trunc(gx);
    const float cz = std::trunc(gz);
    if (cx < 1.0f || cx > static_cast<float>(gridWidth - 2) || cz < 1.0f || cz > static_cast<float>(gridDepth - 2)) {
        return 999.0f;
    }
    if (slopeTable != nullptr && slopeTableScale.x == scale.x && slopeTableScale.y == scale.y &&
        slopeTableScale.z == scale.z) {
        return slopeTable[static_cast<int>(cz) * gridWidth + static_cast<int>(cx)];
    }
    return cellSlope(cx, cz);
}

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

Terrain::StripWindow Terrain::stripWindow(const Vector3& eye) const {
    StripWindow w;
    w.rangeX = static_cast<int>(viewDistance / scale.x) + 1;
    w.rangeZ = static_cast<int>(viewDistance / scale.z) + 1;
    w.camX = static_cast<int>(eye.x / scale.x);
    w.camZ = static_cast<int>(eye.z / scale.z);
    w.rowBegin = w.camZ - w.rangeZ > 0 ? w.camZ - w.rangeZ : 0;
    w.rowEnd = w.camZ + w.rangeZ < gridDepth - 1 ? w.camZ + w.rangeZ : gridDepth - 1;
    w.forwardBegin = w.camX - w.rangeX > 0 ? w.camX - w.rangeX : 0;
    w.forwardEnd = w.camX + w.rangeX < gridWidth ? w.camX + w.rangeX : gridWidth;
    w.backwardFirst = w.camX + w.rangeX < gridWidth - 1 ? w.camX + w.rangeX : gridWidth - 1;
    w.backwardLast = w.camX - w.rangeX + 1 > 0 ? w.camX - w.rangeX + 1 : 0;
    return w;
}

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
            out[4] = 1.0f - v;
            out[5] = static_cast<float>(x) * 50.0f / static_cast<float>(gridWidth);
            out[6] = static_cast<float>(z) * 50.0f / static_cast<float>(gridDepth);
        }
    }
    vertexScale_ = scale;
    vertexWidth_ = gridWidth;
    vertexDepth_ = gridDepth;
}

int Terrain::writeStripIndices(const StripWindow& w) {
    strip_.clear();
    bool forward = true;
    for (int z = w.rowBegin; z < w.rowEnd; ++z) {
        const GLuint row = static_cast<GLuint>(z * gridWidth);
        const GLuint next = row + static_cast<GLuint>(gridWidth);
        if (forward) {
            for (int x = w.forwardBegin; x < w.forwardEnd; ++x) {
                strip_.push_back(row + static_cast<GLuint>(x));
                strip_.push_back(next + static_cast<GLuint>(x));
            }
        } else {
            for (int x = w.backwardFirst; x >= w.backwardLast; --x) {
                strip_.push_back(next + static_cast<GLuint>(x));
                strip_.push_back(row + static_cast<GLuint>(x));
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
    for (int z = w.rowBegin; z <= w.rowEnd && z < gridDepth; ++z) {
        for (int x = firstColumn; x <= lastColumn; ++x) {
            const std::size_t i = static_cast<std::size_t>(z) * gridWidth + x;
            const float* v = &vertices_[i * kVertexFloats];
            outcodes_[i] = static_cast<unsigned char>(volume.outcode(v[0], v[1], v[2]));
        }
    }
    // A triangle wholly beyond one plane would be clipped away whole.
    triangles_.resize(count > 2 ? static_cast<std::size_t>(count - 2) * 3 : 0);
    GLuint* out = triangles_.data();
    const unsigned char* codes = outcodes_.data();
    for (int k = 0; k + 2 < count; ++k) {
        const GLuint a = strip_[k], b = strip_[k + 1], c = strip_[k + 2];
        if (ViewVolume::outside(codes[a], codes[b], codes[c])) continue;
        const bool turned = (k & 1) != 0;
        out[0] = turned ? b : a;
        out[1] = turned ? a : b;
        out[2] = c;
        out += 3;
    }
    return static_cast<int>(out - triangles_.data());
}

bool Terrain::fadesDetail() const {
    return detailFades_ && hasMultitexture && detailTexture != nullptr;
}

int Terrain::keepNearTriangles(int count, const Vector3& eye) {
    const float reach = QualityPreset::kDetailDistance * QualityPreset::kDetailDistance;
    auto near = [&](GLuint v) {
        const float* p = &vertices_[static_cast<std::size_t>(v) * kVertexFloats];
        const float dx = p[0] - eye.x, dy = p[1] - eye.y, dz = p[2] - eye.z;
        return dx * dx + dy * dy + dz * dz < reach;
    };
    farTriangles_.clear();
    int kept = 0;
    for (int i = 0; i + 2 < count; i += 3) {
        const GLuint* t = &triangles_[static_cast<std::size_t>(i)];
        if (near(t[0]) || near(t[1]) || near(t[2])) {
            for (int k = 0; k < 3; ++k) triangles_[static_cast<std::size_t>(kept + k)] = t[k];
            kept += 3;
        } else {
            farTriangles_.insert(farTriangles_.end(), t, t + 3);
        }
    }
    return kept;
}

void Terrain::drawFarWithoutDetail() {
    // Unit 1 is the active one while the detail map is bound.
    glDisable(GL_TEXTURE_2D);
    glColor3fv(detailMean_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(farTriangles_.size()), GL_UNSIGNED_INT, farTriangles_.data());
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
}

void Terrain::drawStrip(const StripWindow& w, const Vector3& eye) {
    const bool stale = vertices_.empty() || vertexWidth_ != gridWidth || vertexDepth_ != gridDepth ||
                       vertexScale_.x != scale.x || vertexScale_.y != scale.y || vertexScale_.z != scale.z;
    if (stale) buildVertices();
    const int count = writeVisibleTriangles(w);
    if (strip_.empty()) return;
    const GLsizei stride = static_cast<GLsizei>(kVertexFloats * sizeof(float));
    const float* base = vertices_.data();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, base);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, base + 3);
    if (hasMultitexture) {
        glClientActiveTextureARB(GL_TEXTURE1_ARB);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, base + 5);
    }
    const int nearCount = fadesDetail() ? keepNearTriangles(count, eye) : count;
    if (nearCount > 0) glDrawElements(GL_TRIANGLES, nearCount, GL_UNSIGNED_INT, triangles_.data());
    if (nearCount < count) drawFarWithoutDetail();
    if (hasMultitexture) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glClientActiveTextureARB(GL_TEXTURE0_ARB);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Leave the current coordinates as the strip's last vertex gave them,
    // as sending it vertex by vertex would.
    const float* last = &vertices_[static_cast<std::size_t>(strip_.back()) * kVertexFloats];
    if (hasMultitexture) {
        glMultiTexCoord2fARB(GL_TEXTURE0_ARB, last[3], last[4]);
        glMultiTexCoord2fARB(GL_TEXTURE1_ARB, last[5], last[6]);
    } else {
        glTexCoord2f(last[3], last[4]);
    }
}

void Terrain::applyFog() const {
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, fogColor);
    glFogf(GL_FOG_START, 0.5f * viewDistance);
    glFogf(GL_FOG_END, 0.8f * viewDistance);
    glFogf(GL_FOG_DENSITY, 2.0f);
}

void Terrain::render(Camera* camera) {
    if (heights == nullptr || camera == nullptr) {
        return;
    }
    if (baseTexture != nullptr) {
        if (hasMultitexture) {
            glActiveTextureARB(GL_TEXTURE0_ARB);
        }
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, baseTexture->glName);
    }
    if (hasMultitexture && detailTexture != nullptr) {
        glActiveTextureARB(GL_TEXTURE1_ARB);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, detailTexture->glName);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    const StripWindow w = stripWindow(camera->eye);
    glEnable(GL_CULL_FACE);
    drawStrip(w, camera->eye);
    glDisable(GL_CULL_FACE);
    if (hasMultitexture) {
        glActiveTextureARB(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glDisable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}
