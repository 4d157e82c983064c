#pragma once
// The analytics service behind the game's analytics component. A device build puts a vendor SDK
// behind this interface; desktop and headless runs use LocalAnalyticsService.

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace game {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double> value;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void SetCollectionEnabled(bool on) = 0;
  virtual void SetUserId(const std::string& id) = 0;
  virtual void SetSessionTimeoutSeconds(int seconds) = 0;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) = 0;

  // The service the game uses for this run.
  static AnalyticsService& Current();
  static void SetCurrent(std::unique_ptr<AnalyticsService> service);
};

}  // namespace game
