// The key decoder under arbitrary bytes and time steps. Every key it gives is one of the
// KeyPress forms (one non-NUL character, or NUL and a non-zero scan code); the queues never
// hold more than their bounds; once expired, a pending sequence never leaves a deadline that
// has already passed (the host would spin); and bytes fed one at a time decode exactly as the
// same bytes fed in the chunks the input gives.

#include <chrono>
#include <string>
#include <vector>

#include "fuzz_check.hpp"
#include "vt/key_decoder.hpp"

namespace mensurator::fuzzing {
namespace {

using std::chrono::milliseconds;

// What one input asks for: each step is a header byte, whose top two bits choose the action
// and whose low six bits give a length or a time, then that many bytes for a feed. The last
// action toggles the kitty protocol, or with bit 5 set floods: the last chunk fed, fed again
// until twice the queue's bound in bytes, so that a short input can fill the queue.
enum class Step : std::uint8_t { Feed, Wait, WaitPastDeadline, KittyOrFlood };
constexpr int FloodBit = 0x20;
// Enough bytes to overfill the key queue, once per input: more only slows the fuzzer.
constexpr std::size_t FloodBytes = 2 * KeyDecoder::MaxQueuedKeys;

struct Decoded {
    std::vector<KeyPress> keys;
    std::vector<TerminalReply> replies;
    int repaints = 0;
};

void requireValidKey(const KeyPress& key) {
    require(key.size() == 1 || key.size() == 2, "a key is one or two characters");
    if (key.size() == 1) {
        require(key[0] != '\0', "a one-character key is not NUL");
    } else {
        require(key[0] == '\0' && key[1] != '\0', "a two-character key is NUL and a scan code");
    }
}

void drain(KeyDecoder& decoder, Decoded& out) {
    std::size_t keys = 0;
    while (std::optional<KeyPress> key = decoder.nextKey()) {
        requireValidKey(*key);
        out.keys.push_back(std::move(*key));
        ++keys;
    }
    require(keys <= KeyDecoder::MaxQueuedKeys, "the key queue stays within its bound");
    std::size_t replies = 0;
    while (std::optional<TerminalReply> reply = decoder.nextReply()) {
        out.replies.push_back(*reply);
        ++replies;
    }
    require(replies <= KeyDecoder::MaxQueuedReplies, "the reply queue stays within its bound");
    while (decoder.nextHostEvent()) {
        ++out.repaints;
    }
}

void requireNoPassedDeadline(const KeyDecoder& decoder, Clock::time_point now) {
    const std::optional<Clock::time_point> due = decoder.deadline();
    require(!due || *due > now, "no deadline in the past after expiring");
}

// The same input through two decoders: one fed each chunk whole, one fed byte by byte.
struct Pair {
    KeyDecoder whole;
    KeyDecoder byByte;
    Decoded wholeOut;
    Decoded byByteOut;
    Clock::time_point now{std::chrono::seconds(1000)};

    void feed(std::string_view bytes) {
        whole.feed(bytes, now);
        for (const char c : bytes) {
            byByte.feed(std::string_view(&c, 1), now);
        }
    }
    void expireBoth() {
        for (KeyDecoder* decoder : {&whole, &byByte}) {
            decoder->expire(now);
            decoder->expire(now);  // a paste timeout may follow a sequence's at the same time
            requireNoPassedDeadline(*decoder, now);
        }
    }
    void drainBoth() {
        drain(whole, wholeOut);
        drain(byByte, byByteOut);
    }
};

}  // namespace
}  // namespace mensurator::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mensurator;
    using namespace mensurator::fuzzing;
    FuzzInput input(data, size);
    Pair pair;
    bool kitty = false;
    std::string_view lastChunk;
    std::size_t floodLeft = FloodBytes;
    while (!input.empty()) {
        const std::uint8_t header = input.byte();
        const auto step = static_cast<Step>(header >> 6);
        const int amount = header & 0x3F;
        switch (step) {
            case Step::Feed:
                lastChunk = input.take(static_cast<std::size_t>(amount) + 1);
                pair.feed(lastChunk);
                break;
            case Step::Wait:
                pair.now += milliseconds(amount);
                pair.expireBoth();
                break;
            case Step::WaitPastDeadline:
                pair.now += KeyDecoder::PasteTimeout + milliseconds(amount);
                pair.expireBoth();
                break;
            case Step::KittyOrFlood:
                if ((amount & FloodBit) != 0) {
                    while (!lastChunk.empty() && floodLeft >= lastChunk.size()) {
                        pair.feed(lastChunk);
                        floodLeft -= lastChunk.size();
                    }
                } else {
                    kitty = !kitty;
                    pair.whole.setKittyMode(kitty);
                    pair.byByte.setKittyMode(kitty);
                }
                break;
        }
        // Draining only now and then lets a flood reach the queue's bound.
        if (amount % 4 == 0) {
            pair.drainBoth();
        }
    }
    pair.now += KeyDecoder::PasteTimeout;
    pair.expireBoth();
    pair.drainBoth();
    require(pair.whole.deadline() == std::nullopt, "nothing is pending at the end");
    require(pair.wholeOut.keys == pair.byByteOut.keys, "a chunk decodes as its bytes one by one");
    require(pair.wholeOut.replies == pair.byByteOut.replies, "replies do not depend on chunks");
    require(pair.wholeOut.repaints == pair.byByteOut.repaints, "repaints do not depend on chunks");
    return 0;
}
