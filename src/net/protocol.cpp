#include "net/protocol.h"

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

std::string event(const std::string& text) { return textMessage(Kind::Event, text); }
std::string refusal(const std::string& why) { return textMessage(Kind::Refusal, why); }
std::string bye(const std::string& why) { return textMessage(Kind::Bye, why); }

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
        r = WireReader(bytes.substr(1 + MAGIC.size()));
        int version = 0;
        r.i32(version, 0, 0x7fffffff, "the version");
        if (r.ok() && version != PROTOCOL_VERSION) {
            out.error = "the other program speaks network protocol version " + std::to_string(version) +
                        ", this one version " + std::to_string(PROTOCOL_VERSION);
            return out;
        }
        m.version = version;
        r.i8(m.side, 0, 2, "the side");
        break;
    }
    case static_cast<int>(Kind::View): {
        m.kind = Kind::View;
        int turn = 0;
        r.i32(turn, 0, 0x7fffffff, "the turn");
        if (!r.ok()) break;
        m.turn = static_cast<std::uint32_t>(turn);
        m.view = std::string(bytes.substr(5));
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
    default:
        out.error = "a message of unknown kind " + std::to_string(kind);
        return out;
    }
    r.end();
    if (!r.ok()) {
        out.error = r.error();
        return out;
    }
    out.message = std::move(m);
    return out;
}

}  // namespace tc::net
