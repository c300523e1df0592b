// Bytes as a template file, parsed and validated the way the game loads one from assets/Resources:
// every component type of the engine and the game registered, the project's layer names read, and
// a copy built in a scratch scene (Template::FromText does that). Nested copies load the real
// templates they name.
//
// Besides the sanitizers, the loader's promise is checked: a refused file always says why, starting
// with the name of the file it was given (real templates that it copies are valid already).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Registration.h"
#include "platform/core/Log.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"

namespace {

constexpr const char* kName = "Fuzz/Input";

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "template_fuzzer: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hurtle::Log::SetStderr(false);
  hurtle::LoadProjectSettings();
  hurtle::RegisterAllTypes(hurtle::TypeRegistry::Get());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto t = hurtle::Template::FromText(text, kName, error);
  if (!t) {
    if (!error.starts_with(std::string(kName) + ": "))
      Broken("a refusal that does not name the file: \"" + error + "\"");
    return 0;
  }
  if (t->name() != kName) Broken("an accepted template lost its name: " + t->name());
  return 0;
}
