/*
 * Composes and logs the line for a failed check. Fail shortens the caller's signature with
 * MemberName and its path with FileName, then MessageOf joins both with the line number and
 * message.
 */
#include "framework/utility/MyAssert.h"

#include "platform/core/Log.h"

std::string MyAssert::MessageOf(std::string_view member, std::string_view file, uint32_t line,
                                std::string_view message) {
    std::string text(member);
    text += " in ";
    text += file;
    text += " at ";
    text += std::to_string(line);
    text += " line\n";
    text += message;
    return text;
}

std::string MyAssert::MemberName(std::string_view signature) {
    // Without a '(' find gives npos, and substr then keeps the whole signature.
    std::string_view name = signature.substr(0, signature.find('('));
    // Drop the return type and the qualifiers, but not the "::" inside template arguments.
    int depth = 0;
    // Moves past each space or "::" outside angle brackets, so it ends at the last name: "void
    // A<x::y>::B" leaves "B".
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ' ') {
            start = i + 1;
        } else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    name = name.substr(start);
    // Falls back to the full signature when nothing follows the last separator.
    return name.empty() ? std::string(signature) : std::string(name);
}

std::string MyAssert::FileName(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void MyAssert::Fail(std::string_view message, const std::source_location& where) {
    platform::Log::Error(MessageOf(MemberName(where.function_name()), FileName(where.file_name()),
                                   where.line(), message));
}
