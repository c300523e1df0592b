#pragma once
/// Binding a function of a library opened with dlopen to a typed pointer. Private to platform/services.
#include <dlfcn.h>

namespace hurtle {

/// `out` = the function `name` of `library` (or of the libraries it needs); false when missing.
template <class Fn>
bool BindSymbol(void* library, const char* name, Fn& out) {
  out = reinterpret_cast<Fn>(dlsym(library, name));
  return out != nullptr;
}

}  // namespace hurtle
