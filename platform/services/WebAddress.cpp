#include "platform/services/WebAddress.h"

#include <fmt/format.h>

#include <memory>
#include <optional>

#include "platform/services/CurlLibrary.h"

namespace hurtle {

namespace {

struct Parts {
  std::string scheme, host, port;
};

struct UrlDeleter {
  void operator()(CURLU* u) const { CurlLibrary::Get()->url_cleanup(u); }
};

std::string Part(const CurlLibrary& curl, CURLU* u, CURLUPart part) {
  char* text = nullptr;
  if (curl.url_get(u, part, &text, 0) != CURLUE_OK || !text) return {};
  std::string out(text);
  curl.free(text);
  return out;
}

// The address split by curl's URL parser, the one the game's own requests go through. An address
// that curl and a browser would read as two different hosts is refused: a backslash is a path
// separator to a browser ("http://a.example\@b.example" goes to a.example) but part of the user name
// to curl (b.example). Spaces and control characters are refused too.
std::optional<Parts> Parse(std::string_view address) {
  for (char c : address) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') return std::nullopt;
  }
  // Without libcurl nothing is fetched, so no address is taken either.
  const CurlLibrary* curl = CurlLibrary::Get();
  if (!curl) return std::nullopt;
  std::unique_ptr<CURLU, UrlDeleter> u(curl->url());
  if (!u || curl->url_set(u.get(), CURLUPART_URL, std::string(address).c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return std::nullopt;
  Parts p{Part(*curl, u.get(), CURLUPART_SCHEME), Part(*curl, u.get(), CURLUPART_HOST), Part(*curl, u.get(), CURLUPART_PORT)};
  for (char& c : p.scheme)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return p;
}

bool IsHttpScheme(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

}  // namespace

// "scheme://" followed by the host itself: forms that parsers repair in their own ways ("http:/host",
// "https:///host") are not taken.
static bool PlainAuthority(std::string_view address, const std::string& scheme) {
  const std::size_t at = scheme.size();
  return address.substr(at, 3) == "://" && address.size() > at + 3 && address[at + 3] != '/';
}

bool WebAddress::IsHttp(std::string_view address) {
  const auto p = Parse(address);
  return p && IsHttpScheme(p->scheme) && PlainAuthority(address, p->scheme) && !p->host.empty() && p->host != "[]";
}

std::string WebAddress::ForLog(std::string_view address) {
  const auto p = Parse(address);
  if (p && IsHttpScheme(p->scheme) && !p->host.empty())
    return fmt::format("{:?}", p->scheme + "://" + p->host + (p->port.empty() ? "" : ":" + p->port));
  // Not an address the game follows: its scheme at most, so nothing it carries reaches the log.
  std::string_view scheme = address.substr(0, std::min<std::size_t>(address.find(':'), 16));
  if (address.find('\\') != std::string_view::npos) return fmt::format("{:?}", std::string(scheme) + ":... (unclear host)");
  return fmt::format("{:?}", std::string(scheme) + ":...");
}

}  // namespace hurtle
