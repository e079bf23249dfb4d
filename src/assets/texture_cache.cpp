// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/texture_cache.h"

#include <map>

#include "assets/texture.h"

namespace {

// One entry a file and upload; an entry whose texture is gone is dropped on
// the next ask.
std::map<std::string, std::weak_ptr<Texture>>& entries() {
    static std::map<std::string, std::weak_ptr<Texture>> map;
    return map;
}

std::string keyOf(const std::string& file, const TextureUpload& u) {
    return file + '|' + std::to_string(u.keepAlpha) + ',' + std::to_string(static_cast<int>(u.minFilter)) + ',' +
           std::to_string(static_cast<int>(u.magFilter)) + ',' + std::to_string(static_cast<int>(u.wrap));
}

}  // namespace

std::shared_ptr<Texture> TextureCache::shared(const std::string& file, const TextureUpload& upload) {
    auto& map = entries();
    for (auto it = map.begin(); it != map.end();) it = it->second.expired() ? map.erase(it) : std::next(it);

    const std::string key = keyOf(file, upload);
    if (auto found = map.find(key); found != map.end()) return found->second.lock();

    auto texture = std::make_shared<Texture>();
    texture->load(file.c_str());
    upload.upload(*texture);
    texture->freePixels();  // nothing reads a shared picture's pixels on the CPU
    if (texture->glName != 0) map[key] = texture;
    return texture;
}

int TextureCache::held() {
    int count = 0;
    for (const auto& entry : entries()) count += entry.second.expired() ? 0 : 1;
    return count;
}
