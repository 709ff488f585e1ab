/*
 * Builds the query parts of a web-intent address. Each value goes through EscapeURL before
 * EX_Url::ConvertParameter joins it to its name. Only GetWebIntent adds the base address; a caller
 * appends the other parts after the text part, which opens the query.
 */
#include "screens/Twitter.h"

#include "framework/utility/EX_Url.h"
#include "services/ServiceSettings.h"

namespace {

std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) {
        joined += (i == 0 ? "" : separator) + parts[i];
    }
    return joined;
}

}  // namespace

std::string Twitter::EscapeURL(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes from 0x80 up positive, so c >> 4 stays a valid index from 0 to
    // 15. The three bytes E3 81 82 become "%E3%81%82".
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string Twitter::GetWebIntent(const std::string& strText) {
    return ServiceSettings::Current().m_strTweetIntentURL + GetTextParam(strText);
}

std::string Twitter::GetTextParam(const std::string& strText) {
    return EX_Url::ConvertParameter(EX_Url::E_CONV_PARAM_KIND::DEFAULT,
                                    {"text", EscapeURL(strText)});
}

std::string Twitter::GetURLParam(const std::string& strURL) {
    return EX_Url::ConvertParameter(EX_Url::E_CONV_PARAM_KIND::AND, {"url", EscapeURL(strURL)});
}

std::string Twitter::GetHashTagsParam(const std::vector<std::string>& strHashTags) {
    std::vector<std::string> escaped;
    for (const std::string& tag : strHashTags) {
        // Each tag is escaped before joining, so a comma inside a tag becomes %2C and only the
        // separating commas stay literal.
        escaped.push_back(EscapeURL(tag));
    }
    return EX_Url::ConvertParameter(EX_Url::E_CONV_PARAM_KIND::AND,
                                    {"hashtags", Join(escaped, ",")});
}

std::string Twitter::GetHashTagsParam(const std::string& strHashTag) {
    return EX_Url::ConvertParameter(EX_Url::E_CONV_PARAM_KIND::AND,
                                    {"hashtags", EscapeURL(strHashTag)});
}

// The result is not escaped, since GetTextParam escapes the whole text; doing it here too would
// turn each % into %25.
std::string Twitter::GetHashTagsStringForTextParam(const std::vector<std::string>& strHashTags) {
    return "#" + Join(strHashTags, " #");
}
