#include "cli/CommandModule.h"

#include <dlfcn.h>

#include <cstdio>

#include "cli/CommandArguments.h"

namespace fa {

void* moduleFunction(std::string_view name, const char* function, std::string& error) {
  const std::string path = runDirectory() + "/fixed-assets-cli-" + std::string(name) + ".so";
  // The module stays loaded until the process ends: what it leaves behind
  // (Qt's application object, its threads) may still refer to its code.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* found = module ? dlsym(module, function) : nullptr;
  if (found == nullptr) {
    const char* why = dlerror();
    error = "无法载入 " + path + "：" + (why != nullptr ? why : "其中没有所需的函数");
  }
  return found;
}

int runModuleCommand(std::string_view name, const std::vector<std::string>& args) {
  std::string error;
  using Entry = int (*)(const std::vector<std::string>*);
  const auto entry = reinterpret_cast<Entry>(moduleFunction(name, "faRunModuleCommand", error));
  if (entry == nullptr) {
    return fail(name, error);
  }
  return entry(&args);
}

}  // namespace fa
