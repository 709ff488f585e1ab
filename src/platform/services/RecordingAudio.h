#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/services/Audio.h"

namespace platform {

// The headless audio: plays nothing and records what was asked, so tests can check which
// sounds a scene played. A play lasts as long as its clip (looping ones until stopped),
// measured by Advance.
class RecordingAudio : public AudioBackend {
public:
    enum class Kind { Play, OneShot, Stop };
    struct Event {
        Kind kind;
        std::string path;  // the clip's path ("" for a source without a clip)
        float volume;
        bool loop;
    };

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
    void Advance(float seconds) override;

    const std::vector<Event>& Events() const { return m_events; }
    // The paths of every Play and OneShot in order.
    std::vector<std::string> PlayedPaths() const;
    void ClearEvents() { m_events.clear(); }

private:
    struct Source {
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        float volume = 1.0f;
        float remaining = 0.0f;  // of the main play; < 0 for a loop
        std::vector<float> shots;
        bool playing = false;
    };
    std::string PathOf(const Source& s) const { return s.clip ? s.clip->path : std::string(); }

    std::map<int, Source> m_sources;
    int m_nNextID = 1;
    std::vector<Event> m_events;
};

}  // namespace platform
