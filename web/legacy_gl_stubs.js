// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins for the fixed-function calls Emscripten's GL emulation lacks,
// linked only into the stand-in build (VX_WEB_LEGACY_GL) that shows the
// platform's pieces before the game draws through its shader renderer:
// display lists are never recorded (what they hold draws once, when made,
// and calling them draws nothing), attributes are not saved, mipmaps are
// level 0 only and images are scaled by their nearest pixel.
mergeInto(LibraryManager.library, {
  $vxLists: { next: 1 },
  glGenLists__deps: ['$vxLists'],
  glGenLists: function (range) { var first = vxLists.next; vxLists.next += range; return first; },
  glNewList: function () {},
  glEndList: function () {},
  glCallLists: function () {},
  glListBase: function () {},
  glDeleteLists: function () {},
  glPushAttrib: function () {},
  glPopAttrib: function () {},
  glMaterialf: function () {},
  glMaterialfv: function () {},
  gluBuild2DMipmaps__deps: ['glTexImage2D'],
  gluBuild2DMipmaps: function (target, internalFormat, width, height, format, type, pixels) {
    _glTexImage2D(target, 0, format, width, height, 0, format, type, pixels);
    return 0;
  },
  gluScaleImage: function (format, wIn, hIn, typeIn, dataIn, wOut, hOut, typeOut, dataOut) {
    var channels = format === 0x1908 ? 4 : 3;  // GL_RGBA, else GL_RGB
    for (var y = 0; y < hOut; ++y) {
      var sy = Math.floor(y * hIn / hOut);
      for (var x = 0; x < wOut; ++x) {
        var sx = Math.floor(x * wIn / wOut);
        for (var c = 0; c < channels; ++c)
          HEAPU8[dataOut + (y * wOut + x) * channels + c] = HEAPU8[dataIn + (sy * wIn + sx) * channels + c];
      }
    }
    return 0;
  },
});
