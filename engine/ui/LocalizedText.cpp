/*
 * Shows a term's translation, with its parameters filled in, in a Text component. Changes to the
 * term or parameters and, while enabled, changes of language all end in Refresh, which builds the
 * string anew.
 */
#include "engine/ui/LocalizedText.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void LocalizedText::SetTerm(std::string term) {
  term_ = std::move(term);
  Refresh();
}

void LocalizedText::SetParameter(std::string_view name, std::string value) {
  auto it = parameters_.find(name);
  if (it != parameters_.end()) {
    if (it->second == value) return;
    it->second = std::move(value);
  } else {
    parameters_.emplace(std::string(name), std::move(value));
  }
  Refresh();
}

std::string_view LocalizedText::GetParameter(std::string_view name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? std::string_view{} : std::string_view(it->second);
}

void LocalizedText::ClearParameters() {
  parameters_.clear();
  Refresh();
}

void LocalizedText::Refresh() {
  // Without a term the Text keeps whatever it already shows.
  if (term_.empty()) return;
  if (!text) text = GetComponent<Text>();
  shown_ = Localization::ApplyParameters(Localization::GetTranslation(term_), parameters_);
  if (text && !text->IsDestroyed()) text->SetText(shown_);
}

void LocalizedText::OnEnable() {
  // Zero means not subscribed, which prevents a second subscription. The callback holds this, so
  // OnDisable has to remove it.
  if (subscription_ == 0) subscription_ = Localization::onLanguageChanged().Subscribe([this] { Refresh(); });
  Refresh();
}

void LocalizedText::OnDisable() {
  if (subscription_ != 0) Localization::onLanguageChanged().Unsubscribe(subscription_);
  subscription_ = 0;
}

}  // namespace engine::ui
