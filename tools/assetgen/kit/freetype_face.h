// SPDX-License-Identifier: GPL-3.0-or-later
// One font face opened with FreeType, from the DejaVu folder; closes it again.
#pragma once

#include <string>

namespace gen {

class FreeTypeFace {
public:
    // fontFile is a file name inside the DejaVu folder, e.g. "DejaVuSans-Bold.ttf".
    explicit FreeTypeFace(const std::string& fontFile);
    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    bool ok() const { return face_ != nullptr; }
    // The FT_Face, or null when the font could not be opened.
    void* handle() const { return face_; }

private:
    void* library_ = nullptr;
    void* face_ = nullptr;
};

}  // namespace gen
