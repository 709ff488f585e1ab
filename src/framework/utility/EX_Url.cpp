/*
 * Turns a flat list of keys and values into query text, with the kind choosing what stands before
 * the first pair; a kind outside the enumeration is logged and introduces nothing, yet the pairs
 * are still written.
 */
#include "framework/utility/EX_Url.h"

#include <cstddef>

#include "platform/core/Log.h"

namespace {

std::string Introducer(EX_Url::E_CONV_PARAM_KIND eKind) {
    switch (eKind) {
        case EX_Url::E_CONV_PARAM_KIND::DEFAULT:
            return "?";
        case EX_Url::E_CONV_PARAM_KIND::NONE:
            return "";
        case EX_Url::E_CONV_PARAM_KIND::AND:
            return "&";
    }
    platform::Log::Error(NameOf(eKind) + "は無効");
    return "";
}

}  // namespace

std::string EX_Url::ConvertParameter(E_CONV_PARAM_KIND eKind,
                                     const std::vector<std::string>& strParam) {
    if (strParam.size() < 2) {
        return "";
    }
    std::string out = Introducer(eKind);
    // Testing i + 1 keeps the value in range: {"a", "1", "b"} with DEFAULT runs once and gives
    // "?a=1".
    for (std::size_t i = 0; i + 1 < strParam.size(); i += 2) {
        if (i > 0) {
            out += "&";
        }
        out += strParam[i] + "=" + strParam[i + 1];
    }
    return out;
}

std::string NameOf(EX_Url::E_CONV_PARAM_KIND eKind) {
    switch (eKind) {
        case EX_Url::E_CONV_PARAM_KIND::DEFAULT:
            return "DEFAULT";
        case EX_Url::E_CONV_PARAM_KIND::NONE:
            return "NONE";
        case EX_Url::E_CONV_PARAM_KIND::AND:
            return "AND";
    }
    // Reached only by a value cast from outside the enumeration.
    return std::to_string(static_cast<int32_t>(eKind));
}
