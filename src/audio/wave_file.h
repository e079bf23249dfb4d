// SPDX-License-Identifier: GPL-3.0-or-later
// A RIFF/WAVE sound file, decoded to the signed 16-bit samples every audio
// output takes. Plain C++, no platform call: the sound system reads its
// files with it and hands the samples to the output.
//
// What is read: PCM of 8 (unsigned), 16, 24 or 32 bits (signed,
// little-endian), IEEE float of 32 or 64 bits, mu-law and A-law (8 bits);
// each as its plain format tag or as the extensible tag 0xFFFE whose whole
// 16-byte sub-format GUID names it; 1 to 8 channels at any sample rate above
// 0. Chunks may come in any order and unknown chunks are skipped.
//
// What comes out: one channel when mono is asked for (the channels
// averaged), else the file's one or two channels; three to eight channels
// are mixed down to stereo by where their speakers stand (the channel mask
// of an extensible file, else the usual order for that count: front left
// and right, centre, low frequency, back, side), each side divided by the
// sum of its weights so that the mix never clips. Float samples are clipped
// to -1 .. 1 (not-a-number is silence); wider samples are rounded to 16 bits.
//
// Every chunk size is checked against the bytes there before it is used: a
// chunk (the data chunk above all) that claims more bytes than the file
// holds makes the file damaged, refused instead of reserving what it claims.
// The RIFF size in the header is not trusted. A last sample frame that is
// cut short is dropped. A file on disk is read a block at a time: only the
// decoded samples are held, never the file's own bytes as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

class WaveFile {
public:
    enum class Result { Ok, Missing, Unreadable, TooLarge, NotWave, Damaged, Unsupported };
    enum class Encoding { None, Pcm, Float, MuLaw, ALaw };

    // Largest file read from disk: some 24 times the game's longest piece
    // of music, 12 minutes of 44.1 kHz 16-bit stereo.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t(128) << 20;
    static constexpr int kMaxChannels = 8;

    // Decodes a whole file held in bytes[0, size) into samples (interleaved,
    // outputChannels(mono) of them a frame); the bytes are not kept. On a
    // refusal the record and the samples are left empty (every field 0) and
    // refusal() tells why. May be called again on the same record.
    Result read(const std::uint8_t* bytes, std::size_t size, bool mono, std::vector<std::int16_t>& samples);
    // The same for a file on disk. Missing when nothing is there; Unreadable
    // for what is not a regular file (a folder, a device, a pipe) or fails
    // to read; TooLarge beyond kMaxFileBytes, before anything is read.
    Result readFile(const std::filesystem::path& path, bool mono, std::vector<std::int16_t>& samples);
    // Reads only the head of a file on disk (its format and where its
    // samples lie), refusing what readFile refuses before it decodes; a
    // stream then decodes the samples a block at a time (wave_stream.h).
    // On Ok the file is left open in `file`, for the caller to close.
    Result readHead(const std::filesystem::path& path, std::FILE*& file);

    // Decodes `count` whole frames as stored in bytes (frameBytes() each)
    // into out, outputChannels(mono) samples a frame, as read does.
    void decodeFrames(const std::uint8_t* bytes, std::size_t count, bool mono, std::int16_t* out) const;
    std::size_t frameBytes() const { return static_cast<std::size_t>(channels) * (bitsPerSample / 8); }
    std::uint64_t dataOffset() const { return dataOffset_; }

    // Why the last read refused its file, as words that follow the file's
    // name ("is not a RIFF WAVE file"); empty after a success.
    const std::string& refusal() const { return refusal_; }

    std::size_t frames() const { return frames_; }
    // Channels of the decoded samples: 1 for mono, else 1 or 2.
    int outputChannels(bool mono) const { return mono ? 1 : (channels > 2 ? 2 : channels); }

    // The file's format, as stored.
    int channels = 0;       // 1 to 8
    int sampleRate = 0;     // frames per second
    int bitsPerSample = 0;  // 8, 16, 24, 32 or 64
    Encoding encoding = Encoding::None;
    std::uint32_t channelMask = 0;  // the speakers of the channels, in order; 0: the usual ones

    class Source;  // where the bytes come from: memory or an open file

private:
    Result decode(Source& source, bool mono, std::vector<std::int16_t>& samples);
    Result openFile(const std::filesystem::path& path, std::FILE*& file, std::uint64_t& size);
    Result readChunks(Source& source);
    Result readFormat(const std::uint8_t* body, std::size_t size);
    Result refuse(Result result, const std::string& why);
    void clear();

    std::uint64_t dataOffset_ = 0;  // where the samples start in the file
    std::size_t frames_ = 0;
    std::string refusal_;
};
