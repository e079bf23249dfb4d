// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/freetype_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace gen {

// Owns a FreeType library and one face from VX_FONT_DIR. The library is stored before the font is
// opened, so the destructor releases it even if opening fails.
FreeTypeFace::FreeTypeFace(const std::string& fontFile) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return;
    library_ = lib;
    std::string path = std::string(VX_FONT_DIR) + "/" + fontFile;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "assetgen: cannot open font %s\n", path.c_str());
        return;
    }
    face_ = face;
}

FreeTypeFace::~FreeTypeFace() {
    // The face goes first, because closing the library also destroys its faces.
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

}  // namespace gen
