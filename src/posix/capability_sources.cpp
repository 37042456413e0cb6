#include "posix/capability_sources.hpp"

#include <langinfo.h>

#include "posix/terminfo.hpp"

namespace mensurator {

CapabilitySources readCapabilitySources(const EnvironmentLookup& environment,
                                        TerminalSettings settings) {
    CapabilitySources sources;
    const char* term = environment("TERM");
    const char* colourTerm = environment("COLORTERM");
    sources.terminalName = term == nullptr ? "" : term;
    sources.colourTerm = colourTerm == nullptr ? "" : colourTerm;
    const char* codeset = ::nl_langinfo(CODESET);
    sources.codeset = codeset == nullptr ? "" : codeset;
    sources.terminfo = terminfoFor(sources.terminalName, terminfoDirectories(environment));
    sources.settings = settingsWithEnvironment(settings, environment);
    return sources;
}

}  // namespace mensurator
