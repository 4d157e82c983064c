/*
 * Checks Url::Parse with two tables, one of texts that must be accepted with their host, port and
 * path, and one of texts that must be refused with an exact reason. Each row runs under a
 * SCOPED_TRACE, so a failure shows the input it belongs to.
 */
#include "engine/net/Url.h"

#include <gtest/gtest.h>

namespace engine::net {
namespace {

TEST(UrlTest, ParsesHttpUrls) {
  struct Case {
    const char* text;
    const char* host;
    int port;
    const char* path;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/data/get", "127.0.0.1", 8080, "/data/get"},
      {"http://Example.COM", "example.com", 80, "/"},
      {"HTTP://localhost:1/", "localhost", 1, "/"},
      {"http://host?x=1", "host", 80, "/?x=1"},
      {"http://host/a/b?x=1&y=2#frag", "host", 80, "/a/b?x=1&y=2"},
      {"http://[::1]:9000/p", "::1", 9000, "/p"},
      {"http://my-server_2.local:65535/", "my-server_2.local", 65535, "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto url = Url::Parse(c.text, &error);
    ASSERT_TRUE(url.has_value()) << error;
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->path, c.path);
  }
}

TEST(UrlTest, RefusesWithAReason) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Ports 0 and 65536 lie just outside the range and share their message with "80x", while a colon
  // with nothing after it has its own.
  const Case cases[] = {
      {"", "invalid url: empty"},
      {"https://host/", "https is not supported (use http)"},
      {"ws://host/", "unsupported url scheme: ws"},
      {"host:80/path", "invalid url: missing http://"},
      {"http:///path", "invalid url: missing host"},
      {"http://host:0/", "invalid url: port must be 1 to 65535"},
      {"http://host:65536/", "invalid url: port must be 1 to 65535"},
      {"http://host:80x/", "invalid url: port must be 1 to 65535"},
      {"http://host:/", "invalid url: empty port"},
      {"http://user:pw@host/", "invalid url: user info is not supported"},
      {"http://ho st/", "invalid url: contains spaces or control characters"},
      {"http://host/\r\nX: y", "invalid url: contains spaces or control characters"},
      {"http://ho$t/", "invalid url: bad host name"},
      {"http://[::1/", "invalid url: unclosed [ in host"},
      {"http://[zz]/", "invalid url: bad IPv6 address"},
      {"http://[::1]x/", "invalid url: junk after host"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(Url::Parse(c.text, &error).has_value());
    EXPECT_EQ(error, c.error);
  }
  // The error pointer is optional.
  EXPECT_FALSE(Url::Parse(std::string(9000, 'a')).has_value());
}

}  // namespace
}  // namespace engine::net
