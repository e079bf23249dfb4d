// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sound_system.h"

#include <algorithm>
#include <memory>
#include <cmath>
#include <string>
#include <vector>

#include "audio/wave_file.h"
#include "audio/wave_stream.h"

namespace {

const char* const kCaption = "ERROR!";

// Hundredths of a decibel to linear gain; -9600 and below is silence.
float gainOf(int volume) {
    if (volume <= -9600) return 0.0f;
    volume = std::min(volume, 0);
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

// Music: checks the file and hands the output a stream of it, decoded as
// it plays, so that a long piece costs a few blocks, not its whole length.
platform::AudioBuffer* openStream(platform::AudioDevice* device, const char* path, std::string& refusal) {
    auto stream = std::make_unique<WaveStream>();
    const WaveFile::Result read = stream->open(platform::audioFilePath(device, path));
    if (read != WaveFile::Result::Ok) {
        if (read != WaveFile::Result::Missing) refusal = stream->wave().refusal();
        return nullptr;
    }
    const WaveFile& wave = stream->wave();
    if (wave.frames() == 0) {
        refusal = "holds no samples";
        return nullptr;
    }
    const std::size_t frames = wave.frames();
    const int channels = wave.outputChannels(false), rate = wave.sampleRate;
    platform::AudioBuffer* segment = platform::createAudioStream(device, std::move(stream), frames, channels, rate);
    if (!segment) refusal = "could not be handed to the sound output";
    return segment;
}

// A 3D sound: decodes the file mixed down to one channel, so that it can be
// placed, and hands its samples to the output; its copies overlap, each at
// its own place in the samples. Music streams instead (openStream). Null
// otherwise, with the refusal in words that follow the file's name; empty
// when nothing is there.
platform::AudioBuffer* readSegment(platform::AudioDevice* device, const char* path, bool is3D, std::string& refusal) {
    if (!is3D) return openStream(device, path, refusal);
    std::vector<std::int16_t> samples;
    WaveFile wave;
    const WaveFile::Result read = wave.readFile(platform::audioFilePath(device, path), is3D, samples);
    if (read != WaveFile::Result::Ok) {
        if (read != WaveFile::Result::Missing) refusal = wave.refusal();
        return nullptr;
    }
    if (samples.empty()) {
        refusal = "holds no samples";
        return nullptr;
    }
    platform::AudioBuffer* segment = platform::createAudioBuffer(device, samples.data(), samples.size(),
                                                                 wave.outputChannels(is3D), wave.sampleRate, is3D);
    if (!segment) refusal = "could not be handed to the sound output";
    return segment;
}

}  // namespace

SoundSystem::~SoundSystem() { shutdown(); }

bool SoundSystem::fail(platform::Window* window, const char* text) {
    platform::messageBox(window, text, kCaption);
    platform::closeAudioDevice(device);
    device = nullptr;
    return false;
}

bool SoundSystem::init(platform::Window* window) {
    shutdown();
    // The output device holds every decoded sound: it is what loads them.
    device = platform::openAudioDevice();
    if (!device) return fail(window, "Unable to create the IDirectMusicLoader8 object!\nPress OK to exit");
    // The mixer that plays them.
    if (!platform::createAudioContext(device))
        return fail(window, "Unable to create the IDirectMusicPerformance8 object!\nPress OK to exit");
    // The channels of 3D sounds.
    if (!platform::createEffectSources(device, kChannels3D))
        return fail(window, "Unable to create standard 3D audiopath! Press OK to exit");
    // The music channel.
    if (!platform::createMusicSource(device))
        return fail(window, "Unable to retrieve default audiopath! Press OK to exit");
    // The listener stays at the origin for the whole run.
    if (!platform::placeListener(device, 0.0f, 0.0f, 0.0f))
        return fail(window, "Unable to retrieve the listener! Press OK to exit");
    platform::setAudioSearchDirectory(device);
    return true;
}

platform::AudioBuffer* SoundSystem::loadSegment(const char* path, bool is3D, std::string& message) {
    std::string refusal;
    platform::AudioBuffer* segment = path ? readSegment(device, path, is3D, refusal) : nullptr;
    if (!segment) {
        // A file that is there but refused names its cause instead.
        message = refusal.empty() ? std::string("Audio file not found! Press OK to exit")
                                  : "Audio file " + std::string(path) + " " + refusal + "! Press OK to exit";
        platform::messageBox(nullptr, message.c_str(), kCaption);
    }
    return segment;
}

platform::AudioEmitter* SoundSystem::create3DBuffer() {
    platform::AudioEmitter* emitter = platform::createAudioEmitter(device);
    if (!emitter)
        platform::messageBox(nullptr, "Unable to retrieve 3D buffer from audiopath! Press OK to exit", kCaption);
    return emitter;
}

Sound* SoundSystem::loadSound(const char* path, bool is3D) {
    auto* sound = new Sound;
    if (!device) return sound;  // no output (init failed or not run): a silent sound
    std::string message;
    sound->segment = loadSegment(path, is3D, message);
    if (!sound->segment) {
        delete sound;
        throw SoundFailure(message);
    }
    if (is3D) {
        sound->buffer3D = create3DBuffer();
        if (!sound->buffer3D) {
            delete sound;
            throw SoundFailure("Unable to retrieve 3D buffer from audiopath! Press OK to exit");
        }
        sound->is3D = true;
    }
    return sound;
}

void SoundSystem::play(Sound* sound, int repeats) {
    if (!sound || !sound->segment) return;
    if (sound->is3D)
        platform::playEffect(sound->segment, sound->buffer3D, repeats);
    else
        platform::playMusic(sound->segment, repeats);
}

void SoundSystem::stop(Sound* sound) {
    if (sound) platform::stopAudioBuffer(sound->segment);
}

void SoundSystem::setMusicVolume(int volume, int duration) { platform::fadeMusic(device, gainOf(volume), duration); }

void SoundSystem::shutdown() {
    if (!device) return;
    platform::stopAllAudio(device);
    platform::closeAudioDevice(device);
    device = nullptr;
}
