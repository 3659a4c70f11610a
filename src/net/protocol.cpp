/*
 * Turns the messages of a network game into bytes and back. The writers put the kind in the first
 * byte and then the fields; readMessage picks a branch by that byte, checks the fields against
 * their limits and gives either a message or an error text. Views are encoded and checked by the
 * view codec, and their bytes run to the end of the message. Nothing is kept between calls, so the
 * order and width of a field must change in its writer and in readMessage together; the version in
 * the greeting keeps programs of different layouts apart.
 */
#include "net/protocol.h"

#include <algorithm>

#include "net/view_codec.h"
#include "net/wire.h"

namespace tc::net {

namespace {

constexpr std::string_view MAGIC = "TURFCLASH";

WireWriter start(Kind k) {
    WireWriter w;
    w.u8(static_cast<std::uint8_t>(k));
    return w;
}

// The top bit is dropped because the field is signed on the wire and readMessage takes only 0 to
// 0x7fffffff: 0x80000000 goes out as 0.
void turnNumber(WireWriter& w, std::uint32_t turn) { w.i32(static_cast<std::int32_t>(turn & 0x7fffffffu)); }

std::string textMessage(Kind k, const std::string& text) {
    WireWriter w = start(k);
    w.str(text);
    return w.bytes();
}

}  // namespace

std::string greeting(int side, int version) {
    WireWriter w = start(Kind::Greeting);
    for (char c : MAGIC) w.u8(static_cast<std::uint8_t>(c));
    w.i32(version);
    w.u8(static_cast<std::uint8_t>(side));
    return w.bytes();
}

std::string viewMessage(std::uint32_t turn, const computer::SideView& v) {
    WireWriter w = start(Kind::View);
    turnNumber(w, turn);
    std::string out = w.bytes();
    return out + encodeView(v);
}

std::string showMessage(const computer::SideView& v) {
    WireWriter w = start(Kind::Show);
    return w.bytes() + encodeView(v);
}

std::string event(const std::string& text) { return textMessage(Kind::Event, text); }
std::string sound(const std::string& name) { return textMessage(Kind::Sound, name); }
std::string refusal(const std::string& why) { return textMessage(Kind::Refusal, why); }
std::string bye(const std::string& why) { return textMessage(Kind::Bye, why); }

const char* recordSuffix(int file) {
    static const char* const SUFFIX[RECORD_FILES] = {"_game.txt", "_rNumbers.txt", "_boxScore.txt"};
    return file >= 0 && file < RECORD_FILES ? SUFFIX[file] : "";
}

std::string record(const std::string& name, RecordFile file, std::uint32_t size, std::uint32_t offset,
                   const std::string& piece) {
    WireWriter w = start(Kind::Record);
    w.u8(static_cast<std::uint8_t>(file));
    w.i32(static_cast<std::int32_t>(size));
    w.i32(static_cast<std::int32_t>(offset));
    // The length fits its single byte because the name is cut to 160 bytes. With a full name and a
    // piece of RECORD_PIECE the message is 1 + 1 + 4 + 4 + 1 + 160 + 12288 = 12459 bytes, below
    // MAX_MESSAGE.
    w.u8(static_cast<std::uint8_t>(std::min(name.size(), MAX_NAME)));
    w.raw(name.substr(0, MAX_NAME));
    w.raw(piece);
    return w.bytes();
}

std::vector<std::string> records(const std::string& name, RecordFile file, const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t at = 0;
    // The test comes last so that an empty file still yields a piece, without which the receiver
    // would never count it as whole. A file of 30000 bytes gives pieces at 0, 12288 and 24576, the
    // last of 5424 bytes.
    do {
        const std::size_t n = std::min(RECORD_PIECE, bytes.size() - at);
        out.push_back(record(name, file, static_cast<std::uint32_t>(bytes.size()),
                             static_cast<std::uint32_t>(at), bytes.substr(at, n)));
        at += n;
    } while (at < bytes.size());
    return out;
}

std::string action(std::uint32_t turn, const computer::Choice& c) {
    WireWriter w = start(Kind::Action);
    turnNumber(w, turn);
    w.u8(c.press ? 1 : 0);
    if (c.press) {
        w.str(c.label);
    } else {
        w.u8(static_cast<std::uint8_t>(c.col));
        w.u8(static_cast<std::uint8_t>(c.row));
        w.u8(c.right ? 1 : 0);
    }
    return w.bytes();
}

Read readMessage(std::string_view bytes) {
    Read out;
    if (bytes.empty()) {
        out.error = "an empty message";
        return out;
    }
    if (bytes.size() > MAX_MESSAGE) {
        out.error = "a message of " + std::to_string(bytes.size()) + " bytes (at most " +
                    std::to_string(MAX_MESSAGE) + ")";
        return out;
    }
    const int kind = static_cast<std::uint8_t>(bytes[0]);
    WireReader r(bytes.substr(1));
    Message m;
    switch (kind) {
    case static_cast<int>(Kind::Greeting): {
        m.kind = Kind::Greeting;
        if (bytes.substr(1, MAGIC.size()) != MAGIC) {
            out.error = "not a TURFCLASH program";
            return out;
        }
        // The reader starts again after the magic. The comparison above has shown that at least 10
        // bytes are there, so the cut cannot go out of range.
        r = WireReader(bytes.substr(1 + MAGIC.size()));
        int version = 0;
        r.i32(version, 0, 0x7fffffff, "the version");
        // Judged before the side is read, so that a program of another version is met with both
        // version numbers and not with a complaint about a later field.
        if (r.ok() && version != PROTOCOL_VERSION) {
            out.error = "the other program speaks network protocol version " + std::to_string(version) +
                        ", this one version " + std::to_string(PROTOCOL_VERSION);
            return out;
        }
        m.version = version;
        r.i8(m.side, 0, 2, "the side");
        break;
    }
    case static_cast<int>(Kind::View):
    case static_cast<int>(Kind::Show): {
        m.kind = static_cast<Kind>(kind);
        std::size_t at = 1;
        if (m.kind == Kind::View) {
            int turn = 0;
            r.i32(turn, 0, 0x7fffffff, "the turn");
            if (!r.ok()) break;
            m.turn = static_cast<std::uint32_t>(turn);
            // One byte of kind and four of turn precede the view; a Show has no turn, so its view
            // begins at 1.
            at = 5;
        }
        m.view = std::string(bytes.substr(at));
        // Decoded only to check the bytes and learn the side. The result is dropped and the
        // message carries the bytes, which playAsGuest decodes again into its own screen.
        Global scratch;
        std::string why;
        if (!decodeView(m.view, scratch, m.side, why)) {
            out.error = why;
            return out;
        }
        // The view's reader has read the rest, to its last byte.
        out.message = std::move(m);
        return out;
    }
    case static_cast<int>(Kind::Event):
    case static_cast<int>(Kind::Refusal):
    case static_cast<int>(Kind::Bye):
        m.kind = static_cast<Kind>(kind);
        r.str(m.text, MAX_TEXT);
        break;
    case static_cast<int>(Kind::Sound):
        m.kind = Kind::Sound;
        r.str(m.text, MAX_SOUND);
        if (r.ok() && (m.text.empty() || !std::all_of(m.text.begin(), m.text.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                  c == '_';
                       })))
            r.fail("a sound's name of other than letters, digits and \"_\"");
        break;
    case static_cast<int>(Kind::Action): {
        m.kind = Kind::Action;
        int turn = 0;
        r.i32(turn, 0, 0x7fffffff, "the turn");
        m.turn = static_cast<std::uint32_t>(turn);
        r.boolean(m.choice.press);
        if (m.choice.press) {
            r.str(m.choice.label, MAX_LABEL);
            if (r.ok() && m.choice.label.empty()) r.fail("a button without a label");
        } else {
            r.i8(m.choice.col, 0, 21, "the column");
            r.i8(m.choice.row, 1, 15, "the row");
            r.boolean(m.choice.right);
        }
        break;
    }
    case static_cast<int>(Kind::Record): {
        m.kind = Kind::Record;
        int size = 0, offset = 0;
        r.i8(m.file, 0, RECORD_FILES - 1, "the file");
        r.i32(size, 0, static_cast<int>(MAX_RECORD_FILE), "the file's size");
        r.i32(offset, 0, static_cast<int>(MAX_RECORD_FILE), "the piece's place");
        r.str(m.name, MAX_NAME);
        r.rest(m.piece);
        m.size = static_cast<std::uint32_t>(size);
        m.offset = static_cast<std::uint32_t>(offset);
        if (r.ok() && m.name.empty()) r.fail("a record without the game's name");
        if (r.ok() && static_cast<std::size_t>(offset) + m.piece.size() > static_cast<std::size_t>(size))
            r.fail("a piece beyond the end of its file");
        // An empty piece moves the file no further, so it is allowed just for a file of size 0,
        // which records sends as one such piece.
        if (r.ok() && m.piece.empty() && size != 0) r.fail("an empty piece of a file");
        break;
    }
    default:
        out.error = "a message of unknown kind " + std::to_string(kind);
        return out;
    }
    r.end();
    // A failed field does not return at once: its branch runs on or breaks, and the failure comes
    // out here, before the message is handed over.
    if (!r.ok()) {
        out.error = r.error();
        return out;
    }
    out.message = std::move(m);
    return out;
}

}  // namespace tc::net
