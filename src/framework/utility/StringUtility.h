#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Color.h"

// Rich-text building: fills the "%s" templates of the text tables and writes the colour and
// size tags of the text renderer.
class StringUtility {
public:
    static inline const std::string COLOR_TAG_END = "</color>";
    static inline const std::string SIZE_TAG_END = "</size>";

    // Copies strInput, replacing "%s" by the next option, "%c" + letter by a colour tag
    // ("-" closes it; a grey, b blue, g green, k black, r red, w white, y yellow) and "%%" by
    // "%". Broken templates (an unknown letter or code, too few options, a trailing "%") write
    // an error line and the offending code is left out; the rest is still converted.
    static std::string Convert(const std::string& strInput,
                               const std::vector<std::string>& strOption);

    // RRGGBBAA in upper-case hexadecimal; each component * 255, truncated, limited to 0..255.
    static std::string ColorToText(const platform::Color& color);
    static std::string ColorTagHead(const platform::Color& color);
    static std::string ModifyColor(const std::string& input, const platform::Color& color);

    static std::string SizeTagHead(int32_t nSize);
    static std::string ModifySize(const std::string& input, int32_t nSize);

    // Text from outside (another player's name, a chat line, a room name) made safe to put
    // into markup: every '<' becomes the full-width '＜', so no tag of the text renderer can
    // start inside it and the text reads the same.
    static std::string EscapeTags(const std::string& text);
};
