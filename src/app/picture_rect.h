// SPDX-License-Identifier: GPL-3.0-or-later
// The part of the window's client area the game draws into. A window shows
// the picture over its whole client area, whatever its shape (the view
// widens or narrows with it). Full screen over a desktop that kept its own
// mode, the picture keeps the shape of the size the player chose: the
// largest rectangle of that shape that fits, centred, with black bars on
// the two sides or above and below. After a mode switch to the chosen size
// the rectangle is the whole screen.
//
// Pixels count from the client area's top left, as window messages do;
// bottomIn gives the offset from the lower edge, as GL counts. Plain
// arithmetic: it draws nothing and knows nothing of the window.
#pragma once

struct PictureRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    // The whole client area.
    static PictureRect whole(int clientWidth, int clientHeight);
    // The largest rectangle of shapeWidth : shapeHeight that fits the client
    // area, centred (an odd pixel left over goes below and to the right).
    // A shape within half a pixel of the client's gives the whole area; a
    // shape or client without a size gives the whole area too.
    static PictureRect fitted(int clientWidth, int clientHeight, int shapeWidth, int shapeHeight);

    // Rows between the rectangle's lower edge and the client area's.
    int bottomIn(int clientHeight) const { return clientHeight - top - height; }
    // Whether the rectangle leaves part of the client area uncovered (bars).
    bool leavesBars(int clientWidth, int clientHeight) const;
};
