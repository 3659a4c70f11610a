// The network game's one reader of messages: any bytes a peer sends get a message or a reason.
// A message taken is written again as it was read (nothing half-read or left over).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "computer/view.h"
#include "net/protocol.h"
#include "net/view_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tc;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const net::Read r = net::readMessage(bytes);
    if (r.message.has_value() == !r.error.empty()) std::abort();
    if (!r.message) return 0;
    const net::Message& m = *r.message;
    std::string again;
    switch (m.kind) {
    case net::Kind::Greeting: again = net::greeting(m.side, m.version); break;
    case net::Kind::Event: again = net::event(m.text); break;
    case net::Kind::Refusal: again = net::refusal(m.text); break;
    case net::Kind::Bye: again = net::bye(m.text); break;
    case net::Kind::Sound: again = net::sound(m.text); break;
    case net::Kind::Action: again = net::action(m.turn, m.choice); break;
    case net::Kind::Record:
        again = net::record(m.name, static_cast<net::RecordFile>(m.file), m.size, m.offset, m.piece);
        break;
    case net::Kind::View:
    case net::Kind::Show: {
        Global g;
        int side = 0;
        std::string error;
        if (!net::decodeView(m.view, g, side, error)) std::abort();
        // The side's view of the game read; where it hides nothing more (a view as a view makes
        // it, not a state no view makes), it is written as the bytes it came from.
        const computer::SideView view(g, side);
        if (view.world(computer::CallGuess{}) != g) return 0;
        again = m.kind == net::Kind::View ? net::viewMessage(m.turn, view) : net::showMessage(view);
        break;
    }
    }
    if (again != bytes) std::abort();
    return 0;
}
