// Two ends of one connection in this process, for tests of the network game. Messages sent on
// one end are received on the other, in order; each end may be used from its own thread.
#pragma once

#include <memory>
#include <utility>

#include "platform/connection.h"

namespace tc::headless {

std::pair<std::unique_ptr<Connection>, std::unique_ptr<Connection>> connectedPair();

}  // namespace tc::headless
