/*
 * Holds the program's one network service pointer, unowned and null until set.
 */
#include "platform/network.h"

namespace tc {

namespace {
NetworkService* installed = nullptr;
}

NetworkService* networkService() { return installed; }
void setNetworkService(NetworkService* s) { installed = s; }

}  // namespace tc
