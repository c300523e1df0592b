/*
 * Opens libcurl at run time and fills one table of function pointers. Get runs Open once and hands
 * every caller the same result. Code that uses the network checks that one pointer for null and
 * then calls through the table.
 */
#include "platform/services/CurlLibrary.h"

#include <dlfcn.h>

#include "platform/core/Log.h"
#include "platform/services/LibrarySymbols.h"

namespace hurtle {

namespace {

const CurlLibrary* Open() {
  // The runtime's name of the library the game is built against, then the GnuTLS build of it.
  void* library = nullptr;
  // The first name that loads wins. RTLD_NOW resolves the library's functions here instead of at
  // their first call, and RTLD_LOCAL keeps its symbols out of later libraries' look-ups.
  for (const char* soname : {"libcurl.so.4", "libcurl-gnutls.so.4"})
    if ((library = dlopen(soname, RTLD_NOW | RTLD_LOCAL))) break;
  if (!library) {
    Log::Error("network: libcurl could not be loaded ({}); the game stays offline", dlerror());
    return nullptr;
  }
  // Static, because the returned pointer is used for the rest of the run; the library stays open
  // for the same reason.
  static CurlLibrary curl{};
  // The chain stops at the first failed binding, and a partly filled table is never returned.
  const bool all = BindSymbol(library, "curl_global_init", curl.global_init) && BindSymbol(library, "curl_easy_init", curl.easy_init) &&
                   BindSymbol(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                   BindSymbol(library, "curl_easy_setopt", curl.easy_setopt) &&
                   BindSymbol(library, "curl_easy_perform", curl.easy_perform) &&
                   BindSymbol(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                   BindSymbol(library, "curl_easy_strerror", curl.easy_strerror) &&
                   BindSymbol(library, "curl_slist_append", curl.slist_append) &&
                   BindSymbol(library, "curl_slist_free_all", curl.slist_free_all) && BindSymbol(library, "curl_url", curl.url) &&
                   BindSymbol(library, "curl_url_cleanup", curl.url_cleanup) && BindSymbol(library, "curl_url_get", curl.url_get) &&
                   BindSymbol(library, "curl_url_set", curl.url_set) && BindSymbol(library, "curl_free", curl.free);
  if (!all) {
    Log::Error("network: the libcurl found is too old (a function is missing); the game stays offline");
    return nullptr;
  }
  curl.global_init(CURL_GLOBAL_DEFAULT);
  return &curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  // A null result is kept as well, so a failed load is not tried again in this run.
  static const CurlLibrary* const library = Open();  // thread-safe: the first caller opens it
  return library;
}

}  // namespace hurtle
