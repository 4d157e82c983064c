#pragma once
// A loaded scene: a name and the root objects created while it was being built.

#include <string>
#include <vector>

namespace engine::runtime {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class SceneManager;
  std::string name_;
  int handle_;
  bool loaded_ = true;
};

}  // namespace engine::runtime
