#pragma once
// Keeps a Text showing the translation of a term, with named parameters filled in:
//   term "UpgradePrice" = "Upgrade {value0}<sprite={value1}>", SetParameter("value0", "120").
// The text follows term, parameter and language changes.

#include <string>
#include <string_view>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/ui/Localization.h"

namespace engine::ui {

class Text;

class LocalizedText : public runtime::Component {
 public:
  Text* text = nullptr;  // the object's own Text when left empty

  template <class V>
  void Visit(V& v) {
    v("term", term_);
    v("text", text);
  }

  const std::string& term() const { return term_; }
  void SetTerm(std::string term);
  void SetParameter(std::string_view name, std::string value);
  // The value of a parameter, or empty.
  std::string_view GetParameter(std::string_view name) const;
  const Localization::Parameters& parameters() const { return parameters_; }
  void ClearParameters();
  // What the Text was last given.
  const std::string& shownText() const { return shown_; }
  void Refresh();

  void Start() override { Refresh(); }  // designer fields arrive after OnEnable
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string term_;
  Localization::Parameters parameters_;
  std::string shown_;
  runtime::Event<>::Token subscription_ = 0;
};

}  // namespace engine::ui
