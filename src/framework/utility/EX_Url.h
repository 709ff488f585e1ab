#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Query-string building for web links.
class EX_Url {
public:
    // What introduces the first pair: "?" (DEFAULT), nothing (NONE) or "&" (AND).
    enum class E_CONV_PARAM_KIND : int32_t {
        DEFAULT = 0,
        NONE = 1,
        AND = 2,
    };

    // strParam holds key, value, key, value, ...; each pair becomes key=value, pairs are
    // joined by "&", and a trailing unpaired entry is ignored. Fewer than two entries give "".
    // Values go in as they are: the callers escape them.
    static std::string ConvertParameter(E_CONV_PARAM_KIND eKind,
                                        const std::vector<std::string>& strParam);
};

std::string NameOf(EX_Url::E_CONV_PARAM_KIND eKind);
