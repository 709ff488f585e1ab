/*
 * Plays clips through SDL_mixer, with all sources sharing a fixed pool of channels. A source holds
 * its clip, a chunk that points into the clip's samples, one main channel and a list of one-shot
 * channels. Start takes whatever channel is free, so a remembered number may later carry another
 * source's sound; Owns checks for this before a channel is touched or reported as playing.
 */
#include "platform/sdl/MixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace platform::sdl {
namespace {

constexpr int kChannels = 48;

// With SDL_mixer's maximum of 128, 0.5 gives 64.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("SDL audio: ") + SDL_GetError());
        return nullptr;
    }
    // The device is opened with the clips' own rate and channel count and 16-bit samples, so
    // SetClip can pass raw samples without conversion.
    if (Mix_OpenAudio(AudioClip::SAMPLE_RATE, AUDIO_S16SYS, AudioClip::CHANNELS, 1024) != 0) {
        Log::Error(std::string("Mix_OpenAudio: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudio>(new MixerAudio());
}

MixerAudio::~MixerAudio() {
    // Playback stops before the sources go, because channels read samples that the sources keep
    // alive.
    Mix_HaltChannel(-1);
    m_sources.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudio::CreateSource() {
    const int id = m_nNextID++;
    m_sources[id];
    return id;
}

void MixerAudio::DestroySource(int source) {
    Stop(source);
    m_sources.erase(source);
}

void MixerAudio::SetClip(int source, std::shared_ptr<const AudioClip> clip) {
    auto it = m_sources.find(source);
    if (it == m_sources.end()) {
        return;
    }
    Stop(source);
    Source& s = it->second;
    // The chunk goes before the clip it points into. A null or empty clip leaves no chunk, and
    // Start then returns -1.
    s.chunk.reset();
    s.clip = std::move(clip);
    if (s.clip && !s.clip->samples.empty()) {
        // The chunk borrows the clip's samples; the source keeps the clip alive.
        auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(s.clip->samples.data()));
        s.chunk.reset(Mix_QuickLoad_RAW(
            bytes, static_cast<Uint32>(s.clip->samples.size() * sizeof(int16_t))));
    }
}

// Read by the next Play; a sound already running keeps its setting.
void MixerAudio::SetLoop(int source, bool loop) {
    if (auto it = m_sources.find(source); it != m_sources.end()) {
        it->second.loop = loop;
    }
}

bool MixerAudio::Owns(const Source& s, int channel) const {
    return channel >= 0 && s.chunk && Mix_Playing(channel) &&
           Mix_GetChunk(channel) == s.chunk.get();
}

void MixerAudio::SetVolume(int source, float volume) {
    auto it = m_sources.find(source);
    if (it == m_sources.end()) {
        return;
    }
    // Only the main channel follows; one-shots keep the volume they were started with. The stored
    // value is unclamped, so Volume returns it as given.
    it->second.volume = volume;
    if (Owns(it->second, it->second.mainChannel)) {
        Mix_Volume(it->second.mainChannel, MixVolume(volume));
    }
}

float MixerAudio::Volume(int source) const {
    auto it = m_sources.find(source);
    return it == m_sources.end() ? 0.0f : it->second.volume;
}

int MixerAudio::Start(Source& s, bool loop, float volume) {
    if (!s.chunk) {
        return -1;
    }
    const int channel = Mix_PlayChannel(-1, s.chunk.get(), loop ? -1 : 0);
    if (channel >= 0) {
        // A channel keeps its last volume, so it is set on every start; the number is known only
        // once playing has begun.
        Mix_Volume(channel, MixVolume(volume));
    }
    return channel;
}

void MixerAudio::Play(int source) {
    auto it = m_sources.find(source);
    if (it == m_sources.end()) {
        return;
    }
    Source& s = it->second;
    // A repeated Play restarts the main sound and leaves one-shots running.
    if (Owns(s, s.mainChannel)) {
        Mix_HaltChannel(s.mainChannel);
    }
    s.mainChannel = Start(s, s.loop, s.volume);
}

void MixerAudio::PlayOneShot(int source, float volume) {
    auto it = m_sources.find(source);
    if (it == m_sources.end()) {
        return;
    }
    Source& s = it->second;
    // Ended shots are dropped here, which keeps the list from growing with every shot played.
    std::erase_if(s.shotChannels, [&](int c) { return !Owns(s, c); });
    if (const int channel = Start(s, false, volume); channel >= 0) {
        s.shotChannels.push_back(channel);
    }
}

void MixerAudio::Stop(int source) {
    auto it = m_sources.find(source);
    if (it == m_sources.end()) {
        return;
    }
    Source& s = it->second;
    if (Owns(s, s.mainChannel)) {
        Mix_HaltChannel(s.mainChannel);
    }
    for (int c : s.shotChannels) {
        if (Owns(s, c)) {
            Mix_HaltChannel(c);
        }
    }
    s.mainChannel = -1;
    s.shotChannels.clear();
}

// Ended shots may still be listed, since only PlayOneShot and Stop clear them; Owns filters them
// out.
bool MixerAudio::IsPlaying(int source) const {
    auto it = m_sources.find(source);
    if (it == m_sources.end()) {
        return false;
    }
    const Source& s = it->second;
    return Owns(s, s.mainChannel) || std::any_of(s.shotChannels.begin(), s.shotChannels.end(),
                                                 [&](int c) { return Owns(s, c); });
}

}  // namespace platform::sdl
