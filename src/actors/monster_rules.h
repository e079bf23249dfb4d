// SPDX-License-Identifier: GPL-3.0-or-later
// What the four monster kinds share: the prey rule, the drawing with its
// distance cut, and the keyframe ranges. Each kind passes its own numbers.
#pragma once

#include "math/vector3.h"

class Camera;
class Creature;

// Notices the prey within 0.9 x searchRange (attack), otherwise idles;
// then sets reach for the state.
void monsterChooseAction(Creature& self, Creature* prey);

// True when the monster is near enough to the camera's eye to be drawn:
// within the terrain's view distance plus its own radius.
bool monsterInView(const Creature& self, const Camera& camera);

// Places the model at the monster's position and heading, scales it,
// shifts it by the model offset (in model units) and draws it: the far
// model in the monster's pose when there is one and the monster stands
// beyond QualityPreset::kFarModelDistance of the eye.
void monsterRender(Creature& self, Camera* camera, const Vector3& scale, const Vector3& offset);

// For the fast picture: loads the kind's low-detail model into farModel.
// Nothing for the full picture, and no far model when the file does not
// load or its skeleton is not the monster's.
void monsterLoadFarModel(Creature& self, const char* path);

// Idle 0-2, walk 2-5, attack 5-8, death 11-15 held on 15.
void monsterSelectFrames(Creature& self);
