#pragma once
// Whether the device can reach the internet. There is no probing: the network counts as reachable
// unless it is forced offline, which tests and the headless game do to play without a network.
// HttpClient fails requests at once while forced offline.

#include <cstdint>

namespace engine::net {

enum class NetworkReachability : int32_t { NotReachable = 0, ViaCarrierData = 1, ViaLocalArea = 2 };

class Network {
 public:
  static NetworkReachability Reachability();
  static bool IsReachable() { return Reachability() != NetworkReachability::NotReachable; }
  // Thread-safe.
  static void SetForcedOffline(bool offline);
  static bool forcedOffline();
};

}  // namespace engine::net
