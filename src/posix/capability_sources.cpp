/*
 * Collects what the environment, the locale and the terminfo database tell about the terminal into
 * one value, deciding nothing from it here.
 */
#include "posix/capability_sources.hpp"

#include "posix/locale_charset.hpp"
#include "posix/terminfo.hpp"

namespace mensurator {

CapabilitySources readCapabilitySources(const EnvironmentLookup& environment,
                                        TerminalSettings settings) {
    CapabilitySources sources;
    const char* term = environment("TERM");
    const char* colourTerm = environment("COLORTERM");
    sources.terminalName = term == nullptr ? "" : term;
    sources.colourTerm = colourTerm == nullptr ? "" : colourTerm;
    sources.codeset = localeCodeset();
    // The lookup goes by the name stored above, so terminalName has to be filled first.
    sources.terminfo = terminfoFor(sources.terminalName, terminfoDirectories(environment));
    sources.settings = settingsWithEnvironment(settings, environment);
    return sources;
}

}  // namespace mensurator
