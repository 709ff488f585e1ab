#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/services/Audio.h"

namespace platform::sdl {

// Audio through SDL_mixer: every play takes a free mixer channel; a source remembers the
// channels it started so that its volume, stop and is-playing reach all of them.
class MixerAudio : public AudioBackend {
public:
    // Opens the audio device; none (with an error line) when there is no device.
    static std::unique_ptr<MixerAudio> Open();
    ~MixerAudio() override;

    int CreateSource() override;
    void DestroySource(int source) override;
    void SetClip(int source, std::shared_ptr<const AudioClip> clip) override;
    void SetLoop(int source, bool loop) override;
    void SetVolume(int source, float volume) override;
    float Volume(int source) const override;
    void Play(int source) override;
    void PlayOneShot(int source, float volume) override;
    void Stop(int source) override;
    bool IsPlaying(int source) const override;

private:
    MixerAudio() = default;

    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    struct Source {
        std::shared_ptr<const AudioClip> clip;
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
        bool loop = false;
        float volume = 1.0f;
        int mainChannel = -1;
        std::vector<int> shotChannels;
    };
    bool Owns(const Source& s, int channel) const;
    int Start(Source& s, bool loop, float volume);

    std::map<int, Source> m_sources;
    int m_nNextID = 1;
};

}  // namespace platform::sdl
