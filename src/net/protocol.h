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
//   show      a side's view to show, not to answer: the game as that side sees it while the
//             other side acts, so that its screen follows the men as they move
//   sound     the name of a sound the game made (a pass thrown, a turn's end, a result)
//   record    a piece of one file of the archived game, from the host at the game's end: the
//             game's name, which file (game record, draw log, box score), the file's size, where
//             the piece begins, then the piece's bytes; the pieces of a file come in order
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "computer/player.h"

namespace tc::net {

constexpr int PROTOCOL_VERSION = 3;
// The longest message either side sends or takes (a view is about two kilobytes).
constexpr std::size_t MAX_MESSAGE = 16384;
// The longest button label an action may carry.
constexpr std::size_t MAX_LABEL = 40;

enum class Kind : std::uint8_t { Greeting = 1, View = 2, Event = 3, Action = 4, Refusal = 5, Bye = 6, Record = 7, Show = 8, Sound = 9 };

// The files of an archived game a record message carries, by number.
enum class RecordFile : std::uint8_t { Game = 0, Draws = 1, BoxScore = 2 };
constexpr int RECORD_FILES = 3;
// The name's suffix of each in the archive ("_game.txt", ...).
const char* recordSuffix(int file);
// The largest file a record carries (a long game's record is a few hundred kilobytes).
constexpr std::size_t MAX_RECORD_FILE = 16u << 20;
// The most bytes of a file one record message carries.
constexpr std::size_t RECORD_PIECE = 12288;
// The longest sound name.
constexpr std::size_t MAX_SOUND = 24;
// The longest game name (40 characters of up to 4 bytes).
constexpr std::size_t MAX_NAME = 160;

struct Message {
    Kind kind = Kind::Bye;
    int version = 0;       // greeting
    int side = 0;          // greeting: the guest's side (0 from the guest); view: the view's side
    std::uint32_t turn = 0;  // view, action: the number of the asking view
    std::string view;      // view, show: the view's bytes, checked
    std::string text;      // event, refusal, bye; sound: its name
    computer::Choice choice;  // action
    // record: the game's name, which file, its size, where this piece begins, the piece
    std::string name;
    int file = 0;
    std::uint32_t size = 0, offset = 0;
    std::string piece;
};

std::string greeting(int side, int version = PROTOCOL_VERSION);
std::string viewMessage(std::uint32_t turn, const computer::SideView& v);
std::string showMessage(const computer::SideView& v);
std::string event(const std::string& text);
// A sound's name ("touchdown_RED"): letters, digits and "_", at most MAX_SOUND.
std::string sound(const std::string& name);
std::string action(std::uint32_t turn, const computer::Choice& c);
std::string refusal(const std::string& why);
std::string bye(const std::string& why);
// One piece of a file: its bytes from offset on, of a file of size bytes.
std::string record(const std::string& name, RecordFile file, std::uint32_t size, std::uint32_t offset,
                   const std::string& piece);
// The record messages of one file: its bytes in pieces of at most RECORD_PIECE (one empty
// piece for an empty file).
std::vector<std::string> records(const std::string& name, RecordFile file, const std::string& bytes);

struct Read {
    std::optional<Message> message;
    std::string error;  // with no message: what is wrong with the bytes
};

// The checked reader.
Read readMessage(std::string_view bytes);

}  // namespace tc::net
