// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/picture_rect.h"

#include <cstdint>

PictureRect PictureRect::whole(int clientWidth, int clientHeight) {
    return PictureRect{0, 0, clientWidth, clientHeight};
}

PictureRect PictureRect::fitted(int clientWidth, int clientHeight, int shapeWidth, int shapeHeight) {
    if (clientWidth <= 0 || clientHeight <= 0 || shapeWidth <= 0 || shapeHeight <= 0)
        return whole(clientWidth, clientHeight);
    // 64-bit products: a client of 16384 pixels times a shape of as many fits easily.
    const std::int64_t cw = clientWidth, ch = clientHeight, sw = shapeWidth, sh = shapeHeight;
    PictureRect r = whole(clientWidth, clientHeight);
    if (cw * sh > ch * sw) {  // the client is wider than the shape: bars left and right
        r.width = static_cast<int>((ch * sw * 2 + sh) / (sh * 2));  // rounded to the nearest pixel
        r.left = (clientWidth - r.width) / 2;
    } else {  // taller: bars above and below
        r.height = static_cast<int>((cw * sh * 2 + sw) / (sw * 2));
        r.top = (clientHeight - r.height) / 2;
    }
    if (clientWidth - r.width <= 1 && clientHeight - r.height <= 1) return whole(clientWidth, clientHeight);
    return r;
}

bool PictureRect::leavesBars(int clientWidth, int clientHeight) const {
    return left > 0 || top > 0 || width < clientWidth || height < clientHeight;
}
