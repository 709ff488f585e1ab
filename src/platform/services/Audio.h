#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A sound in memory: 16-bit signed stereo samples, interleaved, at 44100 Hz.
struct AudioClip {
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int CHANNELS = 2;

    std::string path;
    std::vector<int16_t> samples;

    float Duration() const { return static_cast<float>(samples.size()) / (SAMPLE_RATE * CHANNELS); }
};

// The device that plays clips. A source is one non-positional player: it holds a clip, loops
// or not, has a volume in 0..1, plays from the beginning, can fire overlapping one-shot plays
// and stops all of its plays at once.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual int CreateSource() = 0;
    virtual void DestroySource(int source) = 0;
    virtual void SetClip(int source, std::shared_ptr<const AudioClip> clip) = 0;
    virtual void SetLoop(int source, bool loop) = 0;
    virtual void SetVolume(int source, float volume) = 0;
    virtual float Volume(int source) const = 0;
    virtual void Play(int source) = 0;
    virtual void PlayOneShot(int source, float volume) = 0;
    virtual void Stop(int source) = 0;
    virtual bool IsPlaying(int source) const = 0;
    // The frame loop calls this once per frame (backends that count time use it).
    virtual void Advance(float /*seconds*/) {}
};

// The process-wide audio: the backend in use (silent recording one until a real one is set)
// and the library of clips known by resource path ("Sound/SE/2D/decide").
class Audio {
public:
    static AudioBackend& Backend();
    static void SetBackend(std::unique_ptr<AudioBackend> backend);

    static void RegisterClip(std::shared_ptr<const AudioClip> clip);
    // The clip of that path, or none (a missing resource plays silence).
    static std::shared_ptr<const AudioClip> FindClip(const std::string& path);
    static void ClearClips();
};

// An owned source of the current backend; destroys it when it goes.
class AudioSource {
public:
    AudioSource();
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    AudioSource(AudioSource&& other) noexcept;
    AudioSource& operator=(AudioSource&& other) noexcept;

    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return m_clip; }
    void SetLoop(bool loop);
    bool Loop() const { return m_bLoop; }
    void SetVolume(float volume);
    float Volume() const;
    void Play();
    void PlayOneShot(float volume);
    void Stop();
    bool IsPlaying() const;

private:
    int m_nID = -1;
    bool m_bLoop = false;
    std::shared_ptr<const AudioClip> m_clip;
};

}  // namespace platform
