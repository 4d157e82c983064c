/*
 * Serves translated texts from one table shared by the whole program. Load turns a language name
 * into a resource and hands the parsed document to LoadFromJson, which checks all of it before
 * replacing the table and raising the change event. Lookups go through Find, which loads the
 * default language if no load has been tried yet; GetTranslation adds the fallback to the term
 * itself. ApplyParameters works on the text alone and never touches the table.
 */
#include "engine/ui/Localization.h"

#include <set>

#include "engine/io/Resources.h"
#include "engine/runtime/Log.h"

namespace engine::ui {

namespace {

struct Table {
  std::string language;
  std::map<std::string, std::string, std::less<>> terms;
  bool attempted = false;  // a load was tried (lazy loading tries once)
  std::set<std::string, std::less<>> reportedMissing;
  runtime::Event<> changed;
};

Table& T() {
  // Never destroyed: components may reach it from their destructors at exit.
  static Table* t = new Table;
  return *t;
}

bool Fail(std::string* error, std::string message) {
  runtime::Log::Error(message);
  if (error) *error = std::move(message);
  return false;
}

constexpr std::size_t kMaxTerms = 100000;
constexpr std::size_t kMaxTextBytes = 64 * 1024;

}  // namespace

bool Localization::Load(std::string_view language, std::string* error) {
  // Set before the outcome is known, so after a failed load Find does not try the default language
  // again on every lookup.
  T().attempted = true;
  std::string path = "Localization/" + std::string(language);
  if (language.empty() || !io::Resources::IsValidPath(path)) {
    return Fail(error, "Localization: invalid language name '" + std::string(language.substr(0, 40)) + "'");
  }
  std::string loadError;
  auto doc = io::Resources::LoadJsonShared(path, &loadError);
  if (!doc) return Fail(error, "Localization: " + loadError);
  return LoadFromJson(*doc, language, path + ".json", error);
}

bool Localization::LoadFromJson(const nlohmann::json& doc, std::string_view language,
                                std::string_view fileName, std::string* error) {
  T().attempted = true;
  std::string file(fileName);
  if (!doc.is_object())
    return Fail(error, file + ": the table must be a JSON object with a \"terms\" object");
  auto it = doc.find("terms");
  if (it == doc.end() || !it->is_object())
    return Fail(error, file + ": \"terms\" must be an object of strings");
  if (it->size() > kMaxTerms) return Fail(error, file + ": too many terms");
  // Filled on the side, so that a bad entry halfway through returns without having touched the
  // current table.
  std::map<std::string, std::string, std::less<>> terms;
  for (auto& [term, value] : it->items()) {
    if (term.empty()) return Fail(error, file + ": a term has an empty name");
    if (!value.is_string())
      return Fail(error, file + ": term \"" + term.substr(0, 60) + "\" is not a string");
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() > kMaxTextBytes)
      return Fail(error, file + ": term \"" + term.substr(0, 60) + "\" is too long");
    terms.emplace(term, text);
  }
  Table& t = T();
  t.terms = std::move(terms);
  t.language = std::string(language);
  // A term missing from the previous language may be reported again for this one.
  t.reportedMissing.clear();
  // Raised last, because listeners look their terms up again and must find the new table in place.
  t.changed.Invoke();
  return true;
}

const std::string* Localization::Find(std::string_view term) {
  Table& t = T();
  if (!t.attempted) Load(kDefaultLanguage);
  auto it = t.terms.find(term);
  // Points into the table, so the result is good only until the next successful load or Reset.
  return it == t.terms.end() ? nullptr : &it->second;
}

std::string Localization::GetTranslation(std::string_view term) {
  if (const std::string* s = Find(term)) return *s;
  Table& t = T();
  // insert reports true only for a term not yet in the set, which limits the warning to once per
  // table.
  if (t.reportedMissing.insert(std::string(term)).second) {
    runtime::Log::Warning("Localization: no text for term '", term, "' in ",
                          t.language.empty() ? "(no table)" : t.language);
  }
  return std::string(term);
}

std::string Localization::ApplyParameters(std::string_view text, const Parameters& parameters) {
  if (parameters.empty() || text.find('{') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  // With COINS as 5, "{A{COINS}" gives "{A5": the name "A{COINS" is unknown, so only its brace is
  // copied and the search resumes at the A. Inserted values are not scanned again, so a value
  // holding braces cannot expand further.
  while (i < text.size()) {
    std::size_t open = text.find('{', i);
    if (open == std::string_view::npos) break;
    std::size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos) break;
    out.append(text.substr(i, open - i));
    std::string_view name = text.substr(open + 1, close - open - 1);
    auto p = parameters.find(name);
    if (p != parameters.end()) {
      out += p->second;
      i = close + 1;
    } else {
      out += '{';  // not a parameter: keep it and look again after the brace
      i = open + 1;
    }
  }
  // Copies what follows the last replacement, including a brace that is never closed.
  out.append(text.substr(i));
  return out;
}

const std::string& Localization::currentLanguage() {
  return T().language;
}

int Localization::termCount() {
  return static_cast<int>(T().terms.size());
}

runtime::Event<>& Localization::onLanguageChanged() {
  return T().changed;
}

void Localization::Reset() {
  Table& t = T();
  t.language.clear();
  t.terms.clear();
  // Lets the next Find load the default language again.
  t.attempted = false;
  t.reportedMissing.clear();
  t.changed.Clear();
}

}  // namespace engine::ui
