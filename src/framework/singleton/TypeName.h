#pragma once

#include <string>
#include <typeinfo>

// The readable name of a class ("VariableManager") for the singletons' log lines.
std::string SingletonTypeName(const std::type_info& type);
