#pragma once
// An http URL split into the parts a request needs. Only plain http is supported; anything else
// is refused with a one-line reason.

#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

struct Url {
  std::string host;  // name or address; IPv6 without brackets
  int port = 80;
  std::string path = "/";  // with the query, never empty

  // "http://host[:port][/path][?query]". Returns nothing and sets *error when the text is not
  // such a URL (https, other schemes, user info, bad ports, spaces or control characters).
  static std::optional<Url> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace engine::net
