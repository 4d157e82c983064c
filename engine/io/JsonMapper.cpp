#include "engine/io/JsonMapper.h"

namespace engine::io::json_detail {

std::string ParseErrorLine(std::string_view context, const char* what) {
  std::string_view text = what ? what : "parse error";
  // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> "parse error at ..."
  if (!text.empty() && text.front() == '[') {
    auto close = text.find("] ");
    if (close != std::string_view::npos) text.remove_prefix(close + 2);
  }
  std::string line;
  if (!context.empty()) {
    line.append(context);
    line += ": ";
  }
  line.append(text);
  // Keep the report on one line even when the library quotes a newline it read.
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

}  // namespace engine::io::json_detail
