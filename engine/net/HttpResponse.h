#pragma once
// What a finished request hands its completion.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::net {

struct HttpResponse {
  int status = 0;                      // HTTP status code; 0 when no reply arrived
  std::string body;                    // reply text as received
  std::optional<nlohmann::json> json;  // the body parsed, when it is valid JSON
  // One line, empty when a 2xx reply arrived: "timeout", "connection refused", "http status 404",
  // "https is not supported (use http)", ...
  std::string error;

  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

}  // namespace engine::net
