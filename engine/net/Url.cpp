#include "engine/net/Url.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine::net {

namespace {

std::optional<Url> Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return std::nullopt;
}

bool IsHostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text, std::string* error) {
  if (text.empty()) return Fail(error, "invalid url: empty");
  if (text.size() > 8192) return Fail(error, "invalid url: too long");
  for (char c : text) {
    // The cast matters where char is signed: without it bytes from 0x80 up would be negative and
    // count as control characters.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
      return Fail(error, "invalid url: contains spaces or control characters");
    }
  }
  size_t schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos) return Fail(error, "invalid url: missing http://");
  std::string scheme = Lower(text.substr(0, schemeEnd));
  if (scheme == "https") return Fail(error, "https is not supported (use http)");
  if (scheme != "http") return Fail(error, "unsupported url scheme: " + scheme.substr(0, 16));

  std::string_view rest = text.substr(schemeEnd + 3);
  size_t fragment = rest.find('#');
  if (fragment != std::string_view::npos) rest = rest.substr(0, fragment);
  size_t pathStart = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, pathStart);
  std::string_view path = pathStart == std::string_view::npos ? std::string_view{} : rest.substr(pathStart);
  if (authority.find('@') != std::string_view::npos)
    return Fail(error, "invalid url: user info is not supported");

  Url url;
  std::string_view portText;
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return Fail(error, "invalid url: unclosed [ in host");
    // The brackets are dropped: "[::1]:8080" gives host "::1" and port text "8080". Only the
    // character set is checked here, not the form of the address.
    std::string_view inner = authority.substr(1, close - 1);
    bool ok = !inner.empty() && std::all_of(inner.begin(), inner.end(), [](char c) {
      return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
    });
    if (!ok) return Fail(error, "invalid url: bad IPv6 address");
    url.host = std::string(inner);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return Fail(error, "invalid url: junk after host");
      portText = after.substr(1);
      if (portText.empty()) return Fail(error, "invalid url: empty port");
    }
  } else {
    size_t colon = authority.find(':');
    std::string_view host = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
      portText = authority.substr(colon + 1);
      if (portText.empty()) return Fail(error, "invalid url: empty port");
    }
    if (host.empty()) return Fail(error, "invalid url: missing host");
    if (host.size() > 253 || !std::all_of(host.begin(), host.end(), IsHostChar)) {
      return Fail(error, "invalid url: bad host name");
    }
    url.host = Lower(host);
  }
  if (!portText.empty()) {
    int port = 0;
    // from_chars stops at the first character that is not a digit, so "80a" parses as 80 but end
    // falls short and it is refused; a number too big for int sets ec. Without port text this
    // block is skipped and url.port keeps its initial value.
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (ec != std::errc{} || end != portText.data() + portText.size() || port < 1 || port > 65535) {
      return Fail(error, "invalid url: port must be 1 to 65535");
    }
    url.port = port;
  }
  if (path.empty()) {
    url.path = "/";
  } else if (path.front() == '?') {
    // A request path must start with a slash, even when the URL has only a query.
    url.path = "/" + std::string(path);
  } else {
    url.path = std::string(path);
  }
  return url;
}

}  // namespace engine::net
