/*
 * Simulates players without sound: each id maps to a Source whose state changes on request, and
 * Play, PlayOneShot and Stop also append to one event list. Time moves only through Advance, so
 * without it a started clip plays until stopped. Calls with an unknown id change nothing and
 * record nothing.
 */
#include "platform/services/RecordingAudio.h"

#include <algorithm>

namespace platform {

int RecordingAudio::CreateSource() {
    // Ids count up from 1 and are not reused, so a destroyed id, or the -1 of a moved-from
    // AudioSource, finds no source.
    const int id = m_nNextID++;
    m_sources[id] = Source{};
    return id;
}

void RecordingAudio::DestroySource(int source) {
    m_sources.erase(source);
}

void RecordingAudio::SetClip(int source, std::shared_ptr<const AudioClip> clip) {
    if (auto it = m_sources.find(source); it != m_sources.end()) {
        it->second.clip = std::move(clip);
    }
}

void RecordingAudio::SetLoop(int source, bool loop) {
    if (auto it = m_sources.find(source); it != m_sources.end()) {
        it->second.loop = loop;
    }
}

void RecordingAudio::SetVolume(int source, float volume) {
    if (auto it = m_sources.find(source); it != m_sources.end()) {
        it->second.volume = volume;
    }
}

float RecordingAudio::Volume(int source) const {
    auto it = m_sources.find(source);
    return it == m_sources.end() ? 0.0f : it->second.volume;
}

void RecordingAudio::Play(int source) {
    auto it = m_sources.find(source);
    if (it == m_sources.end()) {
        return;
    }
    Source& s = it->second;
    s.playing = s.clip != nullptr;
    // The loop flag is read here, so a later SetLoop affects only the next Play. Without a clip
    // nothing plays, yet the event is still recorded.
    s.remaining = s.loop ? -1.0f : (s.clip ? s.clip->Duration() : 0.0f);
    m_events.push_back({Kind::Play, PathOf(s), s.volume, s.loop});
}

void RecordingAudio::PlayOneShot(int source, float volume) {
    auto it = m_sources.find(source);
    if (it == m_sources.end()) {
        return;
    }
    Source& s = it->second;
    if (s.clip) {
        // Each shot keeps its own time left, so shots overlap and outlast a later Play or SetClip.
        s.shots.push_back(s.clip->Duration());
    }
    m_events.push_back({Kind::OneShot, PathOf(s), volume, false});
}

void RecordingAudio::Stop(int source) {
    auto it = m_sources.find(source);
    if (it == m_sources.end()) {
        return;
    }
    Source& s = it->second;
    s.playing = false;
    s.shots.clear();
    m_events.push_back({Kind::Stop, PathOf(s), s.volume, s.loop});
}

bool RecordingAudio::IsPlaying(int source) const {
    auto it = m_sources.find(source);
    return it != m_sources.end() && (it->second.playing || !it->second.shots.empty());
}

void RecordingAudio::Advance(float seconds) {
    for (auto& [id, s] : m_sources) {
        // Negative time marks a loop, which is never counted down. A one-second clip advanced by
        // 0.4 three times goes 0.6, 0.2, -0.2 and stops; playing is then false, so that negative
        // value is not taken for a loop.
        if (s.playing && s.remaining >= 0.0f) {
            s.remaining -= seconds;
            s.playing = s.remaining > 0.0f;
        }
        for (auto& t : s.shots) {
            t -= seconds;
        }
        std::erase_if(s.shots, [](float t) { return t <= 0.0f; });
    }
}

std::vector<std::string> RecordingAudio::PlayedPaths() const {
    std::vector<std::string> paths;
    for (const auto& e : m_events) {
        if (e.kind != Kind::Stop) {
            paths.push_back(e.path);
        }
    }
    return paths;
}

}  // namespace platform
