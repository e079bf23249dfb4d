// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing of the ground strip and of a skinned model written out corner
// by corner in immediate mode, exactly as the game drew them before its
// drawing was batched. The frame diff renders the same frames through these
// and through the game's own Terrain::render and ModelObject::drawModel and
// compares the pictures byte for byte.
#pragma once

class Camera;
class ModelObject;
class Terrain;

namespace reference {

// One glBegin(GL_TRIANGLE_STRIP) of the window around the camera's eye,
// multitexture coordinates (or the colour map's alone) before each vertex.
void drawTerrain(const Terrain& terrain, const Camera& camera);

// Every mesh in order: its material, texture bind and enable (or texturing
// off for material -1), then one glBegin(GL_TRIANGLES) of its corners.
void drawModel(const ModelObject& model);

}  // namespace reference
