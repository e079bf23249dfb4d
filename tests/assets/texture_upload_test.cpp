// SPDX-License-Identifier: GPL-3.0-or-later
// Every upload takes exactly the record's pixels: pictures of many sizes and
// depths (rows that are not a multiple of 4 bytes above all) are uploaded
// and mip level 0 is read back from GL.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/asset_files.h"
#include "assets/model_object.h"
#include "assets/texture.h"
#include "assets/texture_upload.h"
#include "support/gl_test.h"

namespace {

using fx::Bytes;

// A picture file and how a user uploads it.
struct Picture {
    const char* name;
    std::string file;  // relative, in the scratch folder
    GLint internalFormat;
    bool flat;  // one colour, which GLU's resampling to powers of two keeps
};

// Pixel i of a picture whose pixels all differ from their neighbours.
std::uint8_t patternByte(std::size_t i) { return static_cast<std::uint8_t>(i * 37 + i / 7 + 11); }

std::string tgaFile(const std::string& name, unsigned type, unsigned bits, int w, int h, bool flat) {
    fx::Tga tga;
    tga.imageType = type;
    tga.bits = bits;
    tga.width = w;
    tga.height = h;
    std::size_t n = static_cast<std::size_t>(w) * h * (bits / 8);
    for (std::size_t i = 0; i < n; ++i)
        tga.data.push_back(flat ? static_cast<std::uint8_t>(40 + 60 * (i % (bits / 8))) : patternByte(i));
    return fx::writeScratch(name, tga.bytes());
}

std::string bmpFile(const std::string& name, int w, int h) {
    fx::Bmp bmp;
    bmp.width = w;
    bmp.height = h;
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h * 3; ++i) bmp.rgb.push_back(patternByte(i));
    return fx::writeScratch(name, bmp.bytes());
}

// What level 0 must hold, as RGBA: the record's pixels as the internal
// format keeps them.
std::vector<std::uint8_t> expectedRgba(const Texture& t, GLint internalFormat) {
    std::size_t n = static_cast<std::size_t>(t.uploadWidth()) * t.uploadHeight();
    std::vector<std::uint8_t> out(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t* d = &out[i * 4];
        switch (t.pixelFormat()) {
        case render::PixelLayout::Luminance:
            d[0] = d[1] = d[2] = t.pixels[i], d[3] = 255;
            break;
        case render::PixelLayout::LuminanceAlpha:
            d[0] = d[1] = d[2] = t.pixels[i * 2], d[3] = t.pixels[i * 2 + 1];
            break;
        case render::PixelLayout::Rgb:
            d[0] = t.pixels[i * 3], d[1] = t.pixels[i * 3 + 1], d[2] = t.pixels[i * 3 + 2], d[3] = 255;
            break;
        default:
            for (int c = 0; c < 4; ++c) d[c] = t.pixels[i * 4 + c];
        }
        if (internalFormat == GL_RGB) d[3] = 255;
    }
    return out;
}

// Level 0 of the bound texture as RGBA, with its size.
std::vector<std::uint8_t> levelZero(int& width, int& height) {
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

class TextureUploadTest : public vxtest::GLTest {};

TEST_F(TextureUploadTest, LevelZeroHoldsExactlyTheRecordsPixels) {
    const Picture pictures[] = {
        {"24-bit 2 x 2 (rows of 6 bytes)", tgaFile("rgb2x2.tga", 2, 24, 2, 2, false), GL_RGB, false},
        {"24-bit 1 x 256", tgaFile("rgb1x256.tga", 2, 24, 1, 256, false), GL_RGB, false},
        {"24-bit 2 x 1024, tall and narrow", tgaFile("rgb2x1024.tga", 2, 24, 2, 1024, false), GL_RGB, false},
        {"24-bit 64 x 32 (rows a multiple of 4)", tgaFile("rgb64x32.tga", 2, 24, 64, 32, false), GL_RGB, false},
        {"24-bit 5 x 7, resampled", tgaFile("rgb5x7.tga", 2, 24, 5, 7, true), GL_RGB, true},
        {"24-bit 33 x 3, resampled", tgaFile("rgb33x3.tga", 2, 24, 33, 3, true), GL_RGB, true},
        {"8-bit grey 2 x 8", tgaFile("grey2x8.tga", 3, 8, 2, 8, false), GL_RGB, false},
        {"8-bit grey 1 x 512", tgaFile("grey1x512.tga", 3, 8, 1, 512, false), GL_RGB, false},
        {"8-bit grey 5 x 3, resampled", tgaFile("grey5x3.tga", 3, 8, 5, 3, true), GL_RGB, true},
        {"16-bit grey and alpha 1 x 4", tgaFile("greya1x4.tga", 3, 16, 1, 4, false), GL_RGBA, false},
        {"32-bit 2 x 2", tgaFile("rgba2x2.tga", 2, 32, 2, 2, false), GL_RGBA, false},
        {"32-bit 3 x 5, resampled", tgaFile("rgba3x5.tga", 2, 32, 3, 5, true), GL_RGB, true},
        {"BMP 2 x 4", bmpFile("bmp2x4.bmp", 2, 4), GL_RGBA, false},
        {"BMP 1 x 128", bmpFile("bmp1x128.bmp", 1, 128), GL_RGBA, false},
    };
    // A user that left another alignment behind does not change the upload;
    // a filter that reads no mipmaps gets level 0 alone, unless GLU had to
    // resample the picture (then it builds them all the same).
    for (GLint callerAlignment : {4, 8, 2}) {
        for (render::Filter minFilter : {render::Filter::LinearMipmapLinear, render::Filter::Linear}) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, callerAlignment);
            for (const Picture& p : pictures) {
                SCOPED_TRACE(testing::Message() << p.name << ", caller's alignment " << callerAlignment << ", filter "
                                                << static_cast<int>(minFilter));
                Texture t;
                t.load(p.file.c_str());
                ASSERT_NE(t.pixels, nullptr);
                const TextureUpload how{p.internalFormat == GL_RGBA, minFilter, render::Filter::Linear,
                                        render::Wrap::Repeat};
                ASSERT_TRUE(how.upload(t));
                GLint alignment = 0;
                glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
                EXPECT_EQ(alignment, callerAlignment);  // given back
                GLint levelOneWidth = 0;
                glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelOneWidth);
                EXPECT_EQ(levelOneWidth > 0, minFilter != render::Filter::Linear || p.flat);

                int w = 0, h = 0;
                std::vector<std::uint8_t> got = levelZero(w, h);
                std::vector<std::uint8_t> want = expectedRgba(t, p.internalFormat);
                if (p.flat) {
                    // GLU resamples to powers of two; every texel keeps the one colour.
                    ASSERT_GT(w * h, 0);
                    for (std::size_t i = 0; i < got.size(); ++i)
                        ASSERT_NEAR(got[i], want[i % 4], 1) << "texel " << i / 4 << " channel " << i % 4;
                } else {
                    ASSERT_EQ(w, t.uploadWidth());
                    ASSERT_EQ(h, t.uploadHeight());
                    ASSERT_EQ(got, want);
                }
            }
        }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// GLU resamples pictures whose sides are not powers of two and reads past
// their last row doing it: with the pixels ending right at a page that may
// not be read, an upload that handed GLU the record's own bytes would crash.
TEST_F(TextureUploadTest, ResampledPicturesAreNotReadPastTheirEnd) {
    struct Case {
        int width, height, sourceKind, bits;
    };
    const Case cases[] = {{32, 31, Texture::SOURCE_BMP, 0},
                          {5, 7, Texture::SOURCE_TGA, 24},
                          {33, 3, Texture::SOURCE_TGA, 24},
                          {3, 5, Texture::SOURCE_TGA, 8},
                          {7, 9, Texture::SOURCE_TGA, 32}};
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Texture t;
        t.sourceKind = c.sourceKind;
        t.bitsPerPixel = c.bits;
        t.tgaImageType = c.bits == 8 ? 3 : 2;
        t.width = c.width;
        t.height = c.height;
        const int bytes = c.sourceKind == Texture::SOURCE_BMP ? 4 : c.bits / 8;
        const std::size_t size = static_cast<std::size_t>(c.width) * c.height * bytes;
        ASSERT_LE(size, page);
        void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(pages, MAP_FAILED);
        ASSERT_EQ(mprotect(static_cast<std::uint8_t*>(pages) + page, page, PROT_NONE), 0);
        t.pixels = static_cast<std::uint8_t*>(pages) + page - size;
        std::memset(t.pixels, 90, size);
        EXPECT_TRUE(
            (TextureUpload{false, render::Filter::LinearMipmapLinear, render::Filter::Linear, render::Wrap::Repeat}
                 .upload(t)));
        t.pixels = nullptr;  // not the record's to free
        munmap(pages, 2 * page);
    }
}

TEST_F(TextureUploadTest, ModelSkinOfOddWidthUploadsItsOwnPixels) {
    tgaFile("skin.tga", 2, 24, 2, 512, false);
    fx::Ms3d model = fx::Ms3d::simple({0, 1});
    fx::Ms3d::Material material;
    material.texture = ".\\skin.tga";
    model.materials.push_back(material);
    model.groups[0].material = 0;
    std::string path = fx::writeScratch("skinned.ms3d", model.bytes());

    ModelObject m;
    ASSERT_TRUE(m.loadModel(path.c_str()));
    ASSERT_EQ(m.numMaterials, 1);
    ASSERT_NE(m.materials[0].texture, nullptr);
    ASSERT_NE(m.materials[0].texture->glName, 0u);
    EXPECT_EQ(m.materials[0].texture->pixels, nullptr);  // GL holds the picture; no copy is kept
    glBindTexture(GL_TEXTURE_2D, m.materials[0].texture->glName);
    int w = 0, h = 0;
    std::vector<std::uint8_t> got = levelZero(w, h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 512);
    Texture skin;  // the file read again, to compare with
    skin.load(m.materials[0].textureFile.c_str());
    EXPECT_EQ(got, expectedRgba(skin, GL_RGB));
}

}  // namespace
