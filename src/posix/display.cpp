#include "posix/display.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "vt/sequences.hpp"

namespace mensurator {

TerminalDisplay::TerminalDisplay(TerminalSession& session, const TextScreen& screen,
                                 idle::Clock::time_point blinkOrigin, RenderOptions options)
    : session_(session),
      screen_(screen),
      renderer_(std::move(options)),
      blinkOrigin_(blinkOrigin),
      size_(session.windowSize()),
      bellsSounded_(screen.bellCount()) {
    renderer_.setWindowColumns(size_.columns);
}

// A new size decides anew how far an erase may reach. A frame already under way when the
// window changed was made for the old width: the repaint that follows starts by clearing the
// whole window, whatever that frame's erases painted.
void TerminalDisplay::takeNewSize() {
    repaintAll_ = true;
    size_ = session_.windowSize();
    renderer_.setWindowColumns(size_.columns);
}

void TerminalDisplay::takeTerminalEvents() {
    if (session_.resumeIfPending()) {
        takeNewSize();
    }
    // Even a resize back to the same size may have cost the terminal part of its contents.
    if (session_.takeResize()) {
        takeNewSize();
    }
}

bool TerminalDisplay::nothingNewSinceLastFrame() const {
    return !repaintAll_ && screen_.generation() == framedGeneration_ &&
           screen_.bellCount() == bellsSounded_;
}

bool TerminalDisplay::blinkingCellsShown() const {
    return fitsScreen(size_) && renderer_.hasBlinkingCells(screen_);
}

void TerminalDisplay::frameInto(bool blinkOn, std::string& out) {
    framedGeneration_ = screen_.generation();
    framedBlinkOn_ = blinkOn;
    if (!fitsScreen(size_)) {
        if (repaintAll_) {
            repaintAll_ = false;
            renderer_.invalidate();
            out += tooSmallNotice(size_);
        }
        return;
    }
    if (repaintAll_) {
        repaintAll_ = false;
        out += clearWindow(size_.rows);
        renderer_.invalidate();
    }
    // The renderer itself answers an unchanged screen in an unchanged blink phase with
    // nothing, without comparing cells.
    renderer_.renderInto(screen_, blinkOn, out);
}

void TerminalDisplay::appendBells(std::string& out) {
    const std::uint64_t rung = screen_.bellCount();
    out.append(static_cast<std::size_t>(rung - bellsSounded_), Bell);
    bellsSounded_ = rung;
}

// `now` gives the time; it is asked only when the answer can change what the terminal shows.
template <class Now>
void TerminalDisplay::presentAt(Now now) {
    takeTerminalEvents();
    if (!session_.showing()) {
        // Bells rung while the terminal is the shell's are not saved up for later.
        bellsSounded_ = screen_.bellCount();
        return;
    }
    // With nothing new and no blinking cells on show, a turn of the blink phase would draw
    // nothing either.
    const bool nothingNew = nothingNewSinceLastFrame();
    if (nothingNew && !blinkingCellsShown()) {
        return;
    }
    const bool blinkOn = idle::blinkOnAt(blinkOrigin_, now());
    if (nothingNew && blinkOn == framedBlinkOn_) {
        return;
    }
    // One buffer for every frame: its room stays from one to the next.
    frameBytes_.clear();
    frameInto(blinkOn, frameBytes_);
    appendBells(frameBytes_);
    if (!frameBytes_.empty()) {
        session_.send(frameBytes_);
    }
}

void TerminalDisplay::present(idle::Clock::time_point now) {
    presentAt([now] { return now; });
}

void TerminalDisplay::present() {
    presentAt([] { return idle::Clock::now(); });
}

void TerminalDisplay::presentFinal(idle::Clock::time_point now) {
    present(now);
    if (!session_.showing()) {
        return;
    }
    if (fitsScreen(size_)) {
        const int column = std::min(screen_.cursorColumn(), TextScreen::Columns);
        session_.send(cursorTo(screen_.cursorRow(), column));
    } else {
        // The notice would outlive the program; leave an empty window instead.
        session_.send(clearWindow(size_.rows));
    }
}

bool TerminalDisplay::showingNotice() const {
    return session_.showing() && !fitsScreen(size_);
}

void TerminalDisplay::useSynchronizedOutput() {
    renderer_.setSynchronizedOutput(true);
    session_.switchOn(modesOf({HostMode::SynchronizedOutput}));
}

std::optional<idle::Clock::time_point> TerminalDisplay::nextBlinkToggle(
    idle::Clock::time_point now) const {
    if (!session_.showing() || !fitsScreen(size_) || !renderer_.hasBlinkingCells(screen_)) {
        return std::nullopt;
    }
    return idle::nextBlinkToggle(blinkOrigin_, now);
}

}  // namespace mensurator
