// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/distance_field.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gen {

namespace {

// Turns a coverage mask into signed distances in pixels and answers lookups between pixel centres.
// The constructor splits the mask into inside and outside pixels, runs distanceTo once for each
// set and merges the two results; distanceTo applies transformLine down the columns, then along
// the rows. After that distance_ is only read: sample blends four values from at, which also
// covers points beyond the mask.
const float kFar = 1e10f;

// Exact squared Euclidean distance transform of one line (Felzenszwalb and
// Huttenlocher): f holds 0 at feature pixels and a huge value elsewhere.
void transformLine(const std::vector<double>& f, int n, std::vector<double>& d, std::vector<int>& v,
                   std::vector<double>& z) {
    const double inf = std::numeric_limits<double>::infinity();
    int k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    for (int q = 1; q < n; ++q) {
        // Where the parabola of q meets that of the last kept pixel; v lists the kept pixels and z
        // where each takes over. Two features at 0 and 4 give (16 - 0) / 8 = 2, halfway.
        double s = ((f[q] + double(q) * q) - (f[v[k]] + double(v[k]) * v[k])) / (2.0 * (q - v[k]));
        // z[0] is minus infinity, so this stops before k drops below 0.
        while (s <= z[k]) {
            --k;
            s = ((f[q] + double(q) * q) - (f[v[k]] + double(v[k]) * v[k])) / (2.0 * (q - v[k]));
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = inf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        double dq = q - v[k];
        d[q] = dq * dq + f[v[k]];
    }
}

// Distance from every pixel to the nearest pixel where `feature` is set.
std::vector<float> distanceTo(const std::vector<char>& feature, int w, int h) {
    // Must stay finite: with infinity, two empty pixels would make s in transformLine infinity
    // minus infinity, which is NaN.
    const double far = 1e12;
    std::vector<double> grid(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = feature[i] ? 0.0 : far;
    int n = std::max(w, h);
    std::vector<double> f(n), d(n), z(n + 1);
    std::vector<int> v(n);
    // Squared distances add up over the passes: a feature 4 rows and 3 columns away gives 16 here,
    // then 16 + 9 = 25 in the row pass, whose root is 5.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[y] = grid[static_cast<std::size_t>(y) * w + x];
        transformLine(f, h, d, v, z);
        for (int y = 0; y < h; ++y) grid[static_cast<std::size_t>(y) * w + x] = d[y];
    }
    std::vector<float> out(grid.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) f[x] = grid[static_cast<std::size_t>(y) * w + x];
        transformLine(f, w, d, v, z);
        for (int x = 0; x < w; ++x) out[static_cast<std::size_t>(y) * w + x] = static_cast<float>(std::sqrt(d[x]));
    }
    return out;
}

}  // namespace

DistanceField::DistanceField(const Mask& mask) : width_(mask.width), height_(mask.height) {
    std::size_t n = static_cast<std::size_t>(width_) * height_;
    std::vector<char> inside(n), outside(n);
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        inside[i] = mask.coverage[i] >= 128;
        outside[i] = !inside[i];
        any = any || inside[i];
    }
    distance_.assign(n, kFar);
    if (!any || n == 0) return;
    std::vector<float> toInside = distanceTo(inside, width_, height_);
    std::vector<float> toOutside = distanceTo(outside, width_, height_);
    for (std::size_t i = 0; i < n; ++i) {
        // The coverage moves the edge within the pixel for a smoother contour.
        float shift = (mask.coverage[i] / 255.0f - 0.5f);
        distance_[i] = inside[i] ? -(toOutside[i] - 0.5f) - shift : (toInside[i] - 0.5f) - shift;
    }
}

float DistanceField::at(int i, int j) const {
    if (i < 0 || j < 0 || i >= width_ || j >= height_) {
        // Outside the mask: at least the distance to its border.
        int di = i < 0 ? -i : (i >= width_ ? i - width_ + 1 : 0);
        int dj = j < 0 ? -j : (j >= height_ ? j - height_ + 1 : 0);
        // The clamped indices lie inside, so this recurses only once; it needs a non-empty mask,
        // which sample checks first.
        float edge = at(std::clamp(i, 0, width_ - 1), std::clamp(j, 0, height_ - 1));
        return std::max(edge, 0.0f) + std::hypot(static_cast<float>(di), static_cast<float>(dj));
    }
    return distance_[static_cast<std::size_t>(j) * width_ + i];
}

float DistanceField::sample(float x, float y) const {
    if (width_ == 0 || height_ == 0) return kFar;
    // Centres lie at i + 0.5, so x = 3.5 gives i = 3 and tx = 0: column 3 alone counts.
    float fx = x - 0.5f, fy = y - 0.5f;
    int i = static_cast<int>(std::floor(fx)), j = static_cast<int>(std::floor(fy));
    float tx = fx - i, ty = fy - j;
    float a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

}  // namespace gen
