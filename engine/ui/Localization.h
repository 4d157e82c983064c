#pragma once
// Texts by term from a translation table: data/Localization/<Language>.json holds
//   {"terms": {"UI/Play": "Play", "NotEnoughtCoin": "Not enough coins", ...}}
// A table that is not of that shape is refused whole, with one error naming the file, and the
// previous table stays. A term missing from the table shows as the term itself and is logged
// once. Texts may hold named parameters "{COINS}" that LocalizedText (or ApplyParameters) fills.

#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/runtime/Event.h"

namespace engine::ui {

class Localization {
 public:
  using Parameters = std::map<std::string, std::string, std::less<>>;
  static constexpr const char* kDefaultLanguage = "English";

  // Reads the resource "Localization/<language>". false with *error set on any fault.
  static bool Load(std::string_view language, std::string* error = nullptr);
  // fileName names the source in errors.
  static bool LoadFromJson(const nlohmann::json& doc, std::string_view language, std::string_view fileName,
                           std::string* error = nullptr);

  // Loads the default language on first use when nothing was loaded.
  static const std::string* Find(std::string_view term);
  static bool HasTerm(std::string_view term) { return Find(term) != nullptr; }
  static std::string GetTranslation(std::string_view term);

  // Replaces every {NAME} whose NAME is a parameter; anything else stays as written.
  static std::string ApplyParameters(std::string_view text, const Parameters& parameters);

  static const std::string& currentLanguage();
  static int termCount();
  // Raised after a table loads, so shown texts follow a language change.
  static runtime::Event<>& onLanguageChanged();

  static void Reset();
};

}  // namespace engine::ui
