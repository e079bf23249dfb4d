// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/model_catalog.h"

#include "models/phoenix_design.h"
#include "models/ripper_design.h"
#include "models/rock_monster_design.h"
#include "models/sand_storm_design.h"
#include "models/skin_painter.h"
#include "models/wizard_design.h"

namespace gen {

std::vector<ModelDesign> buildAllModels() {
    std::vector<ModelDesign> all;
    all.push_back(buildWizard());
    all.push_back(buildRockMonster());
    all.push_back(buildRipper());
    all.push_back(buildSandStorm());
    all.push_back(buildPhoenix());
    // Feather shafts, fin rays, cracks and seams: whatever a painter left one
    // or two texels wide is faded into its surroundings.
    for (ModelDesign& d : all) fadeThinLines(d.skin, 24.0f);
    // The monsters also come in low detail for the distance; the wizard
    // is always near the camera.
    all[1].farModelFile = "models/rock/RockMonsterFar.ms3d";
    all[2].farModelFile = "models/water/RipperFar.ms3d";
    all[3].farModelFile = "models/wind/SandStormFar.ms3d";
    all[4].farModelFile = "models/fire/PhoenixFar.ms3d";
    return all;
}

}  // namespace gen
