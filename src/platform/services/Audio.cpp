/*
 * Keeps one process-wide backend and clip library, and gives each AudioSource a player inside that
 * backend. A source stores only an integer id and looks the backend up again on every call, so
 * install the backend before making sources: an id means nothing to another backend. A negative id
 * marks a source that owns nothing.
 */
#include "platform/services/Audio.h"

#include <algorithm>
#include <utility>

#include "platform/services/RecordingAudio.h"

namespace platform {
namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<RecordingAudio>();
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
};

AudioState& State() {
    static AudioState state;
    return state;
}

}  // namespace

AudioBackend& Audio::Backend() {
    return *State().backend;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    State().backend = backend ? std::move(backend) : std::make_unique<RecordingAudio>();
}

void Audio::RegisterClip(std::shared_ptr<const AudioClip> clip) {
    if (clip) {
        // std::move is only a cast until the assignment runs, so clip->path can still be read for
        // the key. A second clip with the same path replaces the first in the library; holders of
        // the old pointer keep it alive.
        State().clips[clip->path] = std::move(clip);
    }
}

std::shared_ptr<const AudioClip> Audio::FindClip(const std::string& path) {
    auto& clips = State().clips;
    auto it = clips.find(path);
    return it == clips.end() ? nullptr : it->second;
}

void Audio::ClearClips() {
    State().clips.clear();
}

AudioSource::AudioSource() : m_nID(Audio::Backend().CreateSource()) {}

AudioSource::~AudioSource() {
    if (m_nID >= 0) {
        Audio::Backend().DestroySource(m_nID);
    }
}

AudioSource::AudioSource(AudioSource&& other) noexcept
    : m_nID(std::exchange(other.m_nID, -1)),
      m_bLoop(other.m_bLoop),
      m_clip(std::move(other.m_clip)) {}

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
    if (this != &other) {
        if (m_nID >= 0) {
            Audio::Backend().DestroySource(m_nID);
        }
        m_nID = std::exchange(other.m_nID, -1);
        m_bLoop = other.m_bLoop;
        m_clip = std::move(other.m_clip);
    }
    return *this;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    m_clip = clip;
    Audio::Backend().SetClip(m_nID, std::move(clip));
}

void AudioSource::SetLoop(bool loop) {
    m_bLoop = loop;
    Audio::Backend().SetLoop(m_nID, loop);
}

void AudioSource::SetVolume(float volume) {
    // Out-of-range values are clamped before the backend sees them: 1.5 becomes 1.0 and -0.2
    // becomes 0.0.
    Audio::Backend().SetVolume(m_nID, std::clamp(volume, 0.0f, 1.0f));
}

float AudioSource::Volume() const {
    return Audio::Backend().Volume(m_nID);
}
void AudioSource::Play() {
    Audio::Backend().Play(m_nID);
}
void AudioSource::PlayOneShot(float volume) {
    Audio::Backend().PlayOneShot(m_nID, std::clamp(volume, 0.0f, 1.0f));
}
void AudioSource::Stop() {
    Audio::Backend().Stop(m_nID);
}
bool AudioSource::IsPlaying() const {
    return Audio::Backend().IsPlaying(m_nID);
}

}  // namespace platform
