// The messages two programs exchange in a network game, and the one reader every message
// received goes through. A message is the bytes of one frame of the connection: its kind, then
// its fields. The reader returns a message or a clear reason; no bytes make it throw or crash,
// and whatever it returns has every field in range.
//
//   greeting  the magic "TURFCLASH", the protocol version, the side: from the host the side
//             the guest plays (1 RED, 2 YELLOW), from the guest 0
//   view      a number (the turn to answer) and a side's view (net/view_codec.h)
//   event     a line the guest's screen shows ("Run Play", a result)
//   action    the number of the view it answers, then a button by its label or a click
//   refusal   why a message was not taken (the game goes on)
//   bye       why the game ends for the sender
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "computer/player.h"

namespace tc::net {

constexpr int PROTOCOL_VERSION = 1;
// The longest message either side sends or takes (a view is about two kilobytes).
constexpr std::size_t MAX_MESSAGE = 16384;
// The longest button label an action may carry.
constexpr std::size_t MAX_LABEL = 40;

enum class Kind : std::uint8_t { Greeting = 1, View = 2, Event = 3, Action = 4, Refusal = 5, Bye = 6 };

struct Message {
    Kind kind = Kind::Bye;
    int version = 0;       // greeting
    int side = 0;          // greeting: the guest's side (0 from the guest); view: the view's side
    std::uint32_t turn = 0;  // view, action: the number of the asking view
    std::string view;      // view: the view's bytes, checked
    std::string text;      // event, refusal, bye
    computer::Choice choice;  // action
};

std::string greeting(int side, int version = PROTOCOL_VERSION);
std::string viewMessage(std::uint32_t turn, const computer::SideView& v);
std::string event(const std::string& text);
std::string action(std::uint32_t turn, const computer::Choice& c);
std::string refusal(const std::string& why);
std::string bye(const std::string& why);

struct Read {
    std::optional<Message> message;
    std::string error;  // with no message: what is wrong with the bytes
};

// The checked reader.
Read readMessage(std::string_view bytes);

}  // namespace tc::net
