// SPDX-License-Identifier: GPL-3.0-or-later
// Bounds-checked reading of little-endian binary files held in one buffer.
// Every read past the end fails instead of touching memory outside the
// buffer; the failure is sticky, so a reader can check ok() once after a
// run of fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit ByteReader(const std::vector<std::uint8_t>& bytes) : data_(bytes.data()), size_(bytes.size()) {}

    // Reads a whole file into bytes; false (bytes empty) when it cannot be
    // opened or read, is not a regular file (a folder, a device, a pipe) or
    // holds more than maxBytes.
    static bool readFile(const char* path, std::vector<std::uint8_t>& bytes, std::uint64_t maxBytes);

    bool ok() const { return ok_; }
    void fail() { ok_ = false; }
    std::size_t size() const { return size_; }
    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return ok_ ? size_ - pos_ : 0; }
    // True when n more bytes can be read from here.
    bool has(std::size_t n) const { return ok_ && n <= size_ - pos_; }
    // True when count records of recordSize bytes can be read from here.
    bool hasRecords(std::size_t count, std::size_t recordSize) const {
        return ok_ && (recordSize == 0 || count <= (size_ - pos_) / recordSize);
    }
    const std::uint8_t* here() const { return data_ + pos_; }

    bool seek(std::size_t offset) {
        if (!ok_ || offset > size_) return ok_ = false;
        pos_ = offset;
        return true;
    }
    bool skip(std::size_t n) {
        if (!has(n)) return ok_ = false;
        pos_ += n;
        return true;
    }
    bool bytes(void* out, std::size_t n) {
        if (!has(n)) {
            ok_ = false;
            std::memset(out, 0, n);
            return false;
        }
        std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }

    std::uint8_t u8() {
        if (!has(1)) return fail0<std::uint8_t>();
        return data_[pos_++];
    }
    std::int8_t s8() { return static_cast<std::int8_t>(u8()); }
    std::uint16_t u16() {
        if (!has(2)) return fail0<std::uint16_t>();
        std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32() {
        if (!has(4)) return fail0<std::uint32_t>();
        std::uint32_t v = static_cast<std::uint32_t>(data_[pos_]) | (static_cast<std::uint32_t>(data_[pos_ + 1]) << 8) |
                          (static_cast<std::uint32_t>(data_[pos_ + 2]) << 16) |
                          (static_cast<std::uint32_t>(data_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    }
    std::int32_t s32() { return static_cast<std::int32_t>(u32()); }
    float f32() {
        std::uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

private:
    template <typename T>
    T fail0() {
        ok_ = false;
        return T(0);
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};
