// The one reader of network messages: every message written is read back as written, and bad
// bytes (too long, unknown, out of range, cut short, another version) are refused with a reason,
// never taken and never a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computer/view.h"
#include "net/protocol.h"
#include "net/wire.h"
#include "state/global.h"

namespace tc {
namespace {

using computer::clicking;
using computer::pressing;
using net::Kind;

// A game at the offense's lineup, enough for a view message.
Global someGame() {
    // Only what a view message needs is set, the rest stays as Global starts. redOnOffense makes
    // side 1 the offense and side 2 the defense, so the tests can build a view of either kind from
    // this one game.
    Global g;
    g.setOffense = true;
    g.redOnOffense = true;
    g.down = 1;
    // Rows run from 1 to 15 and wrap: m = 14 gives row 15, m = 15 gives row 1 again. They have to
    // stay in that range, because the reader refuses a man on row 16 and each test that starts
    // from a valid view would then fail for the wrong reason.
    for (int m = 1; m <= MEN; ++m) {
        g.manRow[m] = 1 + m % 15;
        g.manCol[m] = m < 12 ? 5 : 6;
        g.onField[m] = g.onFieldPending[m] = true;
    }
    return g;
}

TEST(Protocol, EveryMessageReadsBackAsWritten) {
    const computer::SideView view(someGame(), 2);
    struct Case {
        std::string bytes;
        Kind kind;
    };
    // The checks after the loop pick these cases by position, so a new case belongs at the end, or
    // the indexes below must move with it. The clicks use the outermost squares, columns 0 and 21
    // and rows 1 and 15; the first values past most of these limits are refused in the bad-message
    // test.
    const std::vector<Case> cases = {
        {net::greeting(2), Kind::Greeting},
        {net::greeting(0), Kind::Greeting},
        {net::viewMessage(77, view), Kind::View},
        {net::event("Run Play"), Kind::Event},
        {net::action(78, pressing("Click When Done")), Kind::Action},
        {net::action(79, clicking(21, 15, true)), Kind::Action},
        {net::action(80, clicking(0, 1, false)), Kind::Action},
        {net::refusal("not your turn"), Kind::Refusal},
        {net::bye("EXIT"), Kind::Bye},
        {net::showMessage(view), Kind::Show},
        {net::sound("touchdown_RED"), Kind::Sound},
    };
    for (const Case& c : cases) {
        const net::Read r = net::readMessage(c.bytes);
        // ASSERT leaves the test here when a message is refused; the next line would otherwise
        // read an empty optional.
        ASSERT_TRUE(r.message) << r.error;
        EXPECT_EQ(r.message->kind, c.kind);
    }
    EXPECT_EQ(net::readMessage(cases[0].bytes).message->side, 2);
    // Compared with the constant, so a new protocol version needs no edit here. The guest screen
    // test spells the version out in its expected text and does need one.
    EXPECT_EQ(net::readMessage(cases[0].bytes).message->version, net::PROTOCOL_VERSION);
    // A copy, since the Read it comes from is a temporary gone at the end of this statement. It is
    // kept for the comparison with the shown view below.
    const net::Message v = *net::readMessage(cases[2].bytes).message;
    EXPECT_EQ(v.turn, 77u);
    EXPECT_EQ(v.side, 2);
    EXPECT_EQ(net::readMessage(cases[3].bytes).message->text, "Run Play");
    const net::Message press = *net::readMessage(cases[4].bytes).message;
    EXPECT_EQ(press.turn, 78u);
    EXPECT_EQ(press.choice, pressing("Click When Done"));
    EXPECT_EQ(net::readMessage(cases[5].bytes).message->choice, clicking(21, 15, true));
    EXPECT_EQ(net::readMessage(cases[6].bytes).message->choice, clicking(0, 1, false));
    EXPECT_EQ(net::readMessage(cases[8].bytes).message->text, "EXIT");
    // A view to show carries the same view as one to answer, without a number.
    const net::Message shown = *net::readMessage(cases[9].bytes).message;
    EXPECT_EQ(shown.side, 2);
    EXPECT_EQ(shown.view, v.view);
    EXPECT_EQ(net::readMessage(cases[10].bytes).message->text, "touchdown_RED");
}

TEST(Protocol, EveryMessageCutShortIsRefused) {
    const computer::SideView view(someGame(), 1);
    for (const std::string& whole :
         {net::greeting(1), net::viewMessage(3, view), net::event("Pass Play"),
          net::action(4, pressing("H")), net::action(5, clicking(7, 9, false)), net::bye("x"),
          net::showMessage(view), net::sound("swish")}) {
        // n stops one short of the whole size, so each proper prefix is tried, from the empty
        // message to the one lacking only its last byte.
        for (std::size_t n = 0; n < whole.size(); ++n) {
            const net::Read r = net::readMessage(std::string_view(whole).substr(0, n));
            EXPECT_FALSE(r.message) << "cut at " << n << " of " << whole.size();
            EXPECT_FALSE(r.error.empty());
        }
    }
}

// A valid message with one byte put in its place.
std::string patched(std::string bytes, std::size_t at, char value) {
    // at() throws when the position is past the end, so a wrong offset in a case fails the test
    // instead of writing outside the string. The string is taken by value and the caller's message
    // stays valid for the next case.
    bytes.at(at) = value;
    return bytes;
}

TEST(Protocol, BadMessagesAreRefusedWithAReason) {
    const std::string view = net::viewMessage(1, computer::SideView(someGame(), 1));
    const std::string click = net::action(9, clicking(7, 9, false));
    // Kind, turn (4 bytes), press flag, column, row, right flag.
    const std::size_t colAt = 6, rowAt = 7, rightAt = 8;
    // Kind, turn, side, then the first man's row (man 0's slot, then man 1's).
    const std::size_t man1RowAt = 1 + 4 + 1 + 4;
    // Kind, file, size (4 bytes), offset (4 bytes), name's length, name, piece.
    const std::string piece = net::records("Friday", net::RecordFile::Game, "abc")[0];
    // Numbers travel lowest byte first. With the three-byte piece "abc", putting 2 at sizeAt makes
    // the file's size 2, smaller than its piece; putting 1 at offsetAt makes the piece end at 1 +
    // 3 = 4, past the size of 3. The byte at sizeAt + 3 is the size's highest, so 0x7f there makes
    // it huge. Byte 10, just before the name, holds the name's length.
    const std::size_t fileAt = 1, sizeAt = 2, offsetAt = 6, nameAt = 11;
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;  // a part of the refusal's text
    };
    // Most cases spoil a valid message in one place, so the refusal can only come from that place.
    // The text that is too long is put together by hand, as kind, length and letters, because
    // net::event cuts a long text itself and could not produce it. The escapes are octal: '\12' is
    // kind 10.
    const std::vector<Case> cases = {
        {"empty", "", "empty"},
        {"oversize", std::string(1, '\3') + std::string(net::MAX_MESSAGE, 'a'), "at most"},
        {"unknown kind 0", std::string(1, '\0') + "abc", "unknown kind 0"},
        {"unknown kind 10", std::string(1, '\12'), "unknown kind 10"},
        {"unknown kind 255", std::string(1, '\xff') + net::bye("x").substr(1), "unknown kind 255"},
        {"another version", net::greeting(1, net::PROTOCOL_VERSION + 1),
         "version " + std::to_string(net::PROTOCOL_VERSION + 1) + ", this one version " +
             std::to_string(net::PROTOCOL_VERSION)},
        {"not our program", patched(net::greeting(1), 1, 'X'), "not a TURFCLASH program"},
        {"greeting side 3", patched(net::greeting(1), net::greeting(1).size() - 1, 3), "side"},
        {"column 22", patched(click, colAt, 22), "column"},
        {"row 0", patched(click, rowAt, 0), "row"},
        {"row 16", patched(click, rowAt, 16), "row"},
        {"right flag 2", patched(click, rightAt, 2), "flag"},
        {"press flag 2", patched(click, 5, 2), "flag"},
        {"negative turn", patched(click, 4, '\x80'), "turn"},
        {"empty label", net::action(1, pressing("")), "label"},
        {"label too long", net::action(1, pressing(std::string(net::MAX_LABEL + 1, 'Q'))), "longer"},
        {"control character", net::event("Run\nPlay"), "printable"},
        {"text too long", std::string(1, '\3') + std::string(1, char(net::MAX_TEXT + 1)) +
                              std::string(net::MAX_TEXT + 1, 'a'), "longer"},
        {"bytes after the end", net::bye("x") + "y", "after"},
        {"view side 3", patched(view, 5, 3), "side"},
        {"view man row 16", patched(view, man1RowAt + 4, 16), "out of range"},
        {"view flag 2", patched(view, view.size() - 1, 2), "flag"},
        {"shown view side 0", patched(net::showMessage(computer::SideView(someGame(), 1)), 1, 0), "side"},
        {"sound without a name", net::sound(""), "sound"},
        {"sound with a blank", net::sound("end turn"), "sound"},
        {"sound name too long", net::sound(std::string(net::MAX_SOUND + 1, 'a')), "longer"},
        {"record file 3", patched(piece, fileAt, 3), "the file"},
        {"record bigger than a file may be", patched(piece, sizeAt + 3, 0x7f), "size"},
        {"record piece beyond its file", patched(piece, sizeAt, 2), "beyond"},
        {"record piece placed beyond", patched(piece, offsetAt, 1), "beyond"},
        {"record without a name", net::records("", net::RecordFile::Game, "abc")[0], "name"},
        {"record name with a control character", patched(piece, nameAt, '\n'), "printable"},
        {"text not UTF-8", net::event("Run \xc3("), "UTF-8"},
        {"record name longer than its message", patched(piece, nameAt - 1, 100), "ends too soon"},
    };
    for (const Case& c : cases) {
        const net::Read r = net::readMessage(c.bytes);
        EXPECT_FALSE(r.message) << c.what;
        // Looking for the reason, and not just for a refusal, shows that the intended check caught
        // the message and not an earlier one. EXPECT lets the remaining cases run after a failure.
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST(Protocol, TextsAreAnyLettersAndALongOneIsCutOnAWholeCharacter) {
    // A window's line may hold a game's name or a dash: it reaches the guest as written.
    const std::string line = "RED wins the match 3 \u2013 1: \u00abFr\u00f6hlich\u00bb";
    // value_or puts an empty message in place of a refused one, so a refusal shows as a text that
    // differs and not as a read of an empty optional.
    EXPECT_EQ(net::readMessage(net::event(line)).message.value_or(net::Message{}).text, line);
    // Cut at the most bytes a text carries, never inside a character.
    const std::string dashes = std::string(net::MAX_TEXT - 1, 'a') + "\u2013\u2013";
    const net::Read r = net::readMessage(net::event(dashes));
    ASSERT_TRUE(r.message) << r.error;
    // After the letters one byte of room is left and a dash takes three in UTF-8, so the first
    // dash is dropped whole. A cut after its first byte would leave broken UTF-8, which the reader
    // refuses.
    EXPECT_EQ(r.message->text, std::string(net::MAX_TEXT - 1, 'a'));
}

TEST(Protocol, AFileIsSentInPiecesThatReadBackWhole) {
    std::string file;
    // Growing the file to at least 100 bytes past two full pieces forces a short third one. The
    // "\r\n" endings would show up any change of line ends on the way.
    for (int i = 0; file.size() < 2 * net::RECORD_PIECE + 100; ++i) file += "line " + std::to_string(i) + "\r\n";
    // The zero byte is built by count, since a literal starting with it would be taken as an empty
    // C string and add nothing.
    file += std::string(1, '\0') + "\xff";  // any byte travels
    struct Case {
        std::string bytes;
        std::size_t pieces;
    };
    // An empty file still makes one message, so the receiver hears of it, and a file of exactly
    // one piece is not followed by an empty second one.
    for (const Case& c : {Case{file, 3}, Case{"", 1}, Case{std::string(net::RECORD_PIECE, 'x'), 1}}) {
        const std::vector<std::string> msgs = net::records("Friday match \xe2\x80\x94 game 2", net::RecordFile::Draws, c.bytes);
        ASSERT_EQ(msgs.size(), c.pieces);
        std::string back;
        for (const std::string& m : msgs) {
            EXPECT_LE(m.size(), net::MAX_MESSAGE);
            const net::Read r = net::readMessage(m);
            ASSERT_TRUE(r.message) << r.error;
            EXPECT_EQ(r.message->kind, Kind::Record);
            EXPECT_EQ(r.message->name, "Friday match \xe2\x80\x94 game 2");
            EXPECT_EQ(r.message->file, static_cast<int>(net::RecordFile::Draws));
            // Each piece carries the size of the whole file, not its own length.
            EXPECT_EQ(r.message->size, c.bytes.size());
            // back holds what the earlier pieces brought, so its size is where this piece must
            // start. The check has to come before the piece is added.
            EXPECT_EQ(r.message->offset, back.size());
            back += r.message->piece;
        }
        EXPECT_EQ(back, c.bytes);
    }
}

TEST(Protocol, AnyByteStringIsReadWithoutACrash) {
    // Every two-byte message and a sweep of one-byte changes to a view: each gets a message or a
    // reason, never both, never neither.
    std::vector<std::string> inputs;
    // The first byte takes all 256 values and the second each fifth one from 0 to 255, which is 52
    // values and 13,312 messages.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; b += 5) inputs.push_back({char(a), char(b)});
    const std::string view = net::viewMessage(1, computer::SideView(someGame(), 1));
    // The step of 7 keeps the sweep small while still reaching positions all along the view. The
    // values include ones at and just past the limits of flags, sides, rows and columns.
    for (std::size_t at = 0; at < view.size(); at += 7)
        for (int v : {0, 1, 2, 16, 22, 127, 200, 255}) inputs.push_back(patched(view, at, char(v)));
    for (const std::string& in : inputs) {
        const net::Read r = net::readMessage(in);
        // Two bools that must differ: a message with no error gives true and false and passes,
        // while a message with an error gives true twice and fails, as does neither with false
        // twice.
        EXPECT_NE(r.message.has_value(), !r.error.empty());
    }
}

}  // namespace
}  // namespace tc
