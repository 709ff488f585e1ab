#pragma once

#include <cstddef>
#include <string>

namespace roomserver {

// Every connection takes a file descriptor: with fewer allowed than max-connections, clients
// beyond the limit would wait in the listen queue until they time out, with nobody told why.
// Raises the soft limit as far as needed (and the hard limit allows); false with the reason
// when even the hard limit is too low.
bool EnsureDescriptorLimit(std::size_t maxConnections, std::string& error);

// Descriptors the server needs besides one per connection: listeners, the log, the threads.
constexpr std::size_t kSpareDescriptors = 64;

}  // namespace roomserver
