/*
 * Turns a compiler-encoded type name into a short class name, falling back to the raw name when
 * demangling fails.
 */
#include "framework/singleton/TypeName.h"

#include <cxxabi.h>

#include <cstddef>
#include <cstdlib>
#include <memory>

std::string SingletonTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it must be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name =
        (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
    // The class's own name, without the namespaces around it (template arguments kept).
    const std::size_t templateStart = name.find('<');
    // Searching back from '<' ignores scopes inside the arguments: "a::Foo<b::Bar>" becomes
    // "Foo<b::Bar>". Without a '<', npos makes rfind search the whole name.
    const std::size_t lastScope = name.rfind("::", templateStart);
    if (lastScope != std::string::npos) {
        name.erase(0, lastScope + 2);
    }
    return name;
}
