#pragma once

#include <string>
#include <vector>

// The parts of a microblog tweet web-intent address. The result screen shares through the
// share sheet instead; these serve a link button that wants the web intent.
class Twitter {
public:
    // The configured intent address followed by GetTextParam(strText).
    static std::string GetWebIntent(const std::string& strText);
    static std::string GetTextParam(const std::string& strText);  // "?text=..."
    static std::string GetURLParam(const std::string& strURL);    // "&url=..."
    static std::string GetHashTagsParam(
        const std::vector<std::string>& strHashTags);  // "&hashtags="
    static std::string GetHashTagsParam(const std::string& strHashTag);
    // "#a #b #c".
    static std::string GetHashTagsStringForTextParam(const std::vector<std::string>& strHashTags);
    // Percent-encoding of the UTF-8 bytes; letters, digits and "-_.~" stay as they are.
    static std::string EscapeURL(const std::string& text);
};
