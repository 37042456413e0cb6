#pragma once

#include "vt/capabilities.hpp"

namespace mensurator {

// Reads the sources from the environment, the locale's LC_CTYPE (which the program's start
// sets from the environment, once) and the terminfo database.
CapabilitySources readCapabilitySources(const EnvironmentLookup& environment,
                                        TerminalSettings settings);

}  // namespace mensurator
