#include "cli/CommandModule.h"

#include <dlfcn.h>

#include <cstdio>

#include "cli/CommandArguments.h"

namespace fa {

int runModuleCommand(std::string_view name, const std::vector<std::string>& args) {
  const std::string path = runDirectory() + "/fixed-assets-cli-" + std::string(name) + ".so";
  // The module stays loaded until the process ends: what it leaves behind
  // (Qt's application object, its threads) may still refer to its code.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  using Entry = int (*)(const std::vector<std::string>*);
  Entry entry = module ? reinterpret_cast<Entry>(dlsym(module, "faRunModuleCommand")) : nullptr;
  if (entry == nullptr) {
    std::fprintf(stderr, "fixed-assets-cli %.*s: cannot load %s: %s\n",
                 static_cast<int>(name.size()), name.data(), path.c_str(), dlerror());
    return 2;
  }
  return entry(&args);
}

}  // namespace fa
