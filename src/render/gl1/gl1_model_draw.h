// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-function draw of a skinned model, with the tables it keeps per
// model: the corner tables built once (so each distinct corner is sent once
// and named by index) and one draw's arrays, refilled by every draw (the
// objects of a model draw one after the other, so they share one set).
//
// Each draw carries every vertex to model space with its joint, leaves out
// a model wholly outside the view (its state is set all the same) and the
// inner faces of closed surfaces where they cannot show, sends normals only
// when lighting or texture generation reads them, and draws with one
// glDrawElements per run of meshes sharing their state, setting a material,
// bind or enable only where it changes. It reads the matrices and the depth,
// blend and test state from GL.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/hidden_faces.h"
#include "render/renderer.h"
#include "render/shared_corners.h"

class ViewVolume;

namespace render {

class Gl1ModelDraw : public ModelCache {
public:
    // Builds the corner tables of shape (bindPositions: 3 floats a vertex
    // in model space in the bind pose).
    Gl1ModelDraw(const ModelShape& shape, const float* bindPositions);

    // Draws the model in the pose; the shape must be the one it was built
    // from. While pose.flash is above 0 the drawn model is drawn once more,
    // added on top of itself in a warm white of that strength; that pass
    // leaves the GL state as it found it. Afterwards the current texture
    // coordinate and normal are the model's last corner's, as drawing corner
    // by corner would leave them.
    void draw(const ModelShape& shape, const ModelPose& pose);

private:
    // Carries every vertex's position to model space with its joint.
    void skinVertices(const ModelShape& shape, const ModelPose& pose);
    // Corner c's stored normal turned by its joint into out[0..2].
    void turnNormal(const ModelShape& shape, const ModelPose& pose, const ModelTriangle& tri, int c, float* out) const;
    // Fills this draw's arrays from the corners: their skinned positions,
    // their turned normals when asked, and the corner indices of every
    // triangle in order (only those keep marks when it is given).
    void fillArrays(const ModelShape& shape, const ModelPose& pose, const SharedCorners& corners,
                    const std::uint8_t* keep, bool withNormals);
    // Keeps the model's last corner (the last mesh's last triangle's third).
    void findLastCorner(const ModelShape& shape, const ModelPose& pose);
    // Draws this draw's arrays mesh by mesh, setting state where it changes.
    void drawMeshes(const ModelShape& shape, const ModelPose& pose);

    // A hundredth of the box's largest side, and a little more: how far
    // the view tests widen the box against rounding.
    float boxMargin() const;
    // True when the model's box lies wholly outside one side of the view.
    bool outsideView(int numVertices, const ViewVolume& view) const;
    // The eye in model space (eye[3] = 1; 0 and a direction for a parallel
    // projection) when this draw may leave hidden faces out: depth test on
    // with writes, no blending, alpha or stencil test, filled polygons, the
    // model wholly beyond the near plane and not mirrored. False otherwise.
    bool eyeInModel(int numVertices, const float projection[16], const float modelView[16], float eye[4]) const;

    HiddenFaces hidden_;
    SharedCorners plain_;  // one a vertex and texture coordinate pair
    SharedCorners lit_;    // one as well a stored normal

    std::vector<std::uint8_t> keep_;  // this draw's triangles to draw, in draw order
    std::vector<int> meshCorners_;    // this draw's corner indices of each mesh
    // Model-space vertex positions, 3 floats a vertex, and the box round them.
    std::vector<float> skinned_;
    float boxMin_[3] = {0, 0, 0}, boxMax_[3] = {0, 0, 0};
    // Per corner a position and a normal, and the corner indices drawn.
    std::vector<float> positions_, normals_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint16_t> indices16_;  // instead, for up to 65536 corners
    bool shortIndices_ = false;
    float lastCorner_[5] = {0, 0, 0, 0, 0};  // coordinates, turned normal
    bool hasLastCorner_ = false;
};

}  // namespace render
