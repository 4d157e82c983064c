/*
 * Derives reachability from one process-wide atomic flag, so any thread may flip it; the answer is
 * ViaLocalArea or NotReachable, never ViaCarrierData.
 */
#include "engine/net/Network.h"

#include <atomic>

namespace engine::net {

namespace {
std::atomic<bool> gForcedOffline{false};
}

NetworkReachability Network::Reachability() {
  return gForcedOffline.load() ? NetworkReachability::NotReachable : NetworkReachability::ViaLocalArea;
}

void Network::SetForcedOffline(bool offline) {
  gForcedOffline.store(offline);
}

bool Network::forcedOffline() {
  return gForcedOffline.load();
}

}  // namespace engine::net
