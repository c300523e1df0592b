#pragma once
/// libcurl, opened the first time the game speaks to the network or reads a web address, not at
/// every start: the library and the TLS, name and compression libraries it pulls in cost the start
/// a good part of its time. Private to platform/services.
#include <curl/curl.h>

namespace hurtle {

struct CurlLibrary {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
  decltype(&curl_url) url;
  decltype(&curl_url_cleanup) url_cleanup;
  decltype(&curl_url_get) url_get;
  decltype(&curl_url_set) url_set;
  decltype(&curl_free) free;

  /// The library with curl_global_init done, loaded on the first call (from any thread); null
  /// when it is not installed, which is logged once.
  static const CurlLibrary* Get();
};

}  // namespace hurtle
