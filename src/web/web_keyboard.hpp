#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>

#include "console/keyboard.hpp"
#include "web/dom_key.hpp"

namespace mensurator {

// What the keyboard needs from the page around it. The program polls without pause; in a
// browser it must hand control back for the page to paint and to deliver events.
class PageLink {
  public:
    virtual ~PageLink() = default;
    // Brings the page's picture of the screen up to date.
    virtual void present() = 0;
    // Returns once a page event (a key, Alt, focus) has arrived; the browser runs meanwhile.
    virtual void waitForEvent() = 0;
    // Lets the browser paint and run its handlers, and returns as soon as it has.
    virtual void yieldBriefly() = 0;
    // The key the page has for the program now that it has drawn everything and would wait
    // (the next step of a tap), or nothing; asked after present().
    virtual std::optional<KeyPress> keyAtRest() { return std::nullopt; }
    // A monotonic clock in milliseconds.
    virtual double nowMs() = 0;
};

// The keyboard of the browser host: the page's key events go into a queue that the program
// polls. The program polls in a busy loop (a keyboard flush, which takes only the keys already
// waiting, then polls until a key), so from the second empty poll after a key a poll paints
// the screen and sleeps until the page's next event, and an idle page costs next to nothing.
// Before it sleeps it takes the page's key at rest, if there is one. A long run of keys (a
// paste) still lets the browser paint now and then.
class WebKeyboard final : public Keyboard {
  public:
    // The first empty poll after a key lets the program finish the pass that key began before
    // the page is painted and the program sleeps; a flush's polls are no empty polls.
    static constexpr int EmptyPollsBeforeWaiting = 1;
    // The longest the program runs before the browser gets a turn.
    static constexpr double LongestRunMs = 50.0;
    // Keys beyond this many waiting are dropped, as a full PC keyboard buffer drops them.
    static constexpr std::size_t QueueCapacity = 4096;

    explicit WebKeyboard(PageLink& page);

    KeyPress pollKey() override;
    // A key from the queue, if one waits: never paints, sleeps or counts an empty poll.
    KeyPress takeWaitingKey() override;
    bool isAltHeld() override { return altHeld_; }

    // The page's events. keyDown says whether the key is the program's, so that the page
    // keeps it from the browser.
    bool keyDown(const DomKey& key);
    void keyUp(std::string_view key, bool altStillHeld);
    // Pasted text arrives as typed: its printable characters, one key each.
    void paste(std::string_view text);
    // Text from an on-screen keyboard: its printable characters, and Enter for a line break.
    void type(std::string_view text);
    // Focus went elsewhere, or the page was hidden: no key is held any more.
    void focusLost();

    std::size_t waitingKeys() const { return queue_.size(); }

  private:
    void push(KeyPress key);
    void letTheBrowserRun();

    PageLink& page_;
    std::deque<KeyPress> queue_;
    bool altHeld_ = false;
    int emptyPolls_ = 0;
    double lastTurnMs_ = 0.0;
};

}  // namespace mensurator
