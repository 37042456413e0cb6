#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vt/capabilities.hpp"

namespace mensurator {

// A compiled terminfo entry (the bytes of a file under /usr/share/terminfo); nullopt when the
// bytes are not one.
std::optional<TerminfoEntry> terminfoFromCompiled(std::string_view compiled);
// The entry of a terminal name in the system's terminfo database; nullopt when there is none.
std::optional<TerminfoEntry> terminfoFor(const std::string& terminalName);

}  // namespace mensurator
