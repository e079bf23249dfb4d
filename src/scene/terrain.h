// SPDX-License-Identifier: GPL-3.0-or-later
// The ground of a world: a grid of heights read from a heightmap picture,
// drawn as one textured triangle strip around the camera, and asked for
// the ground height and the steepness under any point.
#pragma once

#include <cstdint>
#include <vector>

#include "math/vector3.h"
#include "render/renderer.h"
#include "scene/scene_object.h"

class Camera;
class Texture;

class Terrain : public SceneObject {
public:
    // Asks the renderer whether a second texture unit is there (the detail
    // map needs it).
    Terrain();
    ~Terrain() override;

    // Reads the red byte of every pixel of a width x depth heightmap picture.
    void loadHeightmap(const char* path, int width, int depth);
    void loadBaseTexture(const char* path);
    void loadDetailTexture(const char* path);
    // World units per grid step (x, z) and per height unit (y); the radius
    // becomes the map's diagonal so the terrain's sphere holds every object.
    void setScale(float x, float y, float z);

    // Ground height in world units, bilinear between the four samples
    // around the point; 0 off the map.
    float heightAt(float x, float z) const;
    // Steepness of the cell under the point (largest height change per unit
    // along its sides and diagonals); 999 in the outer ring and beyond.
    float slopeAt(float x, float z) const;

    void render(Camera* camera) override;
    void checkCollisions() override {}

    // Turns on the renderer's linear fog in fogColor, from half to 0.8 of
    // viewDistance, as the worlds are drawn; the caller turns it off again.
    void applyFog() const;

    // The square of grid cells drawn around an eye position.
    struct StripWindow {
        int rangeX, rangeZ;    // cells on each side of the eye's cell
        int camX, camZ;        // the eye's cell
        int rowBegin, rowEnd;  // rows z drawn: rowBegin <= z < rowEnd
        // Columns of a forward row (increasing, forwardBegin <= x <
        // forwardEnd) and of a backward row (decreasing from backwardFirst
        // down to backwardLast).
        int forwardBegin, forwardEnd;
        int backwardFirst, backwardLast;
    };
    StripWindow stripWindow(const Vector3& eye) const;

    int gridWidth;
    int gridDepth;
    float* heights;  // filled by loadHeightmap (which also works out the cells' steepness)
    Vector3 scale;
    bool hasMultitexture;
    Texture* detailTexture;
    Texture* baseTexture;
    Texture* heightmapImage;
    float fogColor[4];
    float viewDistance;

private:
    // Every sample's position and both maps' coordinates, worked out once
    // from the heights and the scale: the strip only picks its vertices.
    void buildVertices();
    // The window's strip as indices into the vertices, row after row,
    // forward and backward rows alternating; returns how many.
    int writeStripIndices(const StripWindow& w);
    // The strip's triangles that the current view reaches, as a list of
    // three indices each, corners in the order the strip gives them (every
    // second one turned, as GL turns it); returns how many indices.
    int writeVisibleTriangles(const StripWindow& w);
    // One indexed draw of those triangles, with the colour map's and (with
    // a second texture unit) the detail map's coordinates; for the fast
    // picture, a second one of the triangles beyond the detail's reach.
    void drawStrip(const StripWindow& w, const Vector3& eye);
    // The fast picture draws the detail map near the eye alone: beyond
    // QualityPreset::kDetailDistance the ground shows the colour map tinted
    // by the detail map's mean colour, as the full picture's far mipmaps of
    // it average out.
    bool fadesDetail() const;
    // Moves the triangles of the first count indices with no corner within
    // the detail's reach of the eye into farTriangles_; returns how many
    // indices stay, in their order, at the front.
    int keepNearTriangles(int count, const Vector3& eye);
    void drawFarWithoutDetail(const render::Vertices& v, int trailing);
    // Steepness of the inner cell (cx, cz) from its four corner heights.
    float cellSlope(float cx, float cz) const;
    // The path search asks for the steepness of the same cells thousands of
    // times a plan: it is worked out once per cell when the heights or the
    // scale are set, and looked up after that.
    void buildSlopeTable();
    float* slopeTable;
    Vector3 slopeTableScale;

    static constexpr std::size_t kVertexFloats = 7;  // x, y, z, colour map s, t, detail map s, t
    std::vector<float> vertices_;                    // empty until the next draw builds it
    Vector3 vertexScale_;
    int vertexWidth_ = 0, vertexDepth_ = 0;
    std::vector<std::uint32_t> strip_;
    std::vector<std::uint32_t> triangles_;
    std::vector<std::uint32_t> farTriangles_;
    float detailMean_[3] = {1.0f, 1.0f, 1.0f};
    bool detailFades_ = false;             // the detail map was loaded for the fast picture
    std::vector<unsigned char> outcodes_;  // per vertex, of the window's vertices
};
