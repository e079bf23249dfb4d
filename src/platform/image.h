// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures compiled into the program (dialog faces, background, icon),
// decoded from the BMP and ICO bytes the content generator wrote.
//
// Ownership: an Image from decodeBmp or decodeIco is the caller's own value.
// One from loadBitmapResource or loadIconResource is shared and owned by the
// layer: every load of the same resource returns the same Image, decoded at
// the first, and it lives until deleteImage or the end of the program. So
// deleteImage ends it for every holder: the one who calls it must be its
// last user (the entry point drops the dialog's faces once the dialog has
// ended; the icon, held by the window class, is never dropped). Holders only
// read it.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct Image {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;            // depth of the stored picture
    std::vector<std::uint8_t> rgba;  // top row first, 4 bytes a pixel
    int resourceId = 0;              // the resource number it was loaded from, 0 for none:
                                     // a backend with real resources loads its own copy by it
};

// Decodes an uncompressed 4-, 8- or 24-bit BMP file; false when it is malformed.
bool decodeBmp(const std::uint8_t* data, std::size_t size, Image& out);
// Decodes the largest picture of an ICO file; false when it is malformed.
bool decodeIco(const std::uint8_t* data, std::size_t size, Image& out, int* imageCount = nullptr);

// The program's own resources, by number (shared, see above); null when
// there is none or its bytes are malformed.
const Image* loadBitmapResource(int id);
const Image* loadIconResource(int id);
// Drops a loaded resource picture for every holder; the next load decodes
// it again. Nothing for a picture that was not loaded here.
void deleteImage(const Image* image);

}  // namespace platform
