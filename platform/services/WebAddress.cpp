#include "platform/services/WebAddress.h"

#include <fmt/format.h>

namespace hurtle {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Where the part after "scheme://" begins, or npos when the scheme is not http(s).
std::size_t AfterScheme(std::string_view address) {
  if (StartsWithNoCase(address, "http://")) return 7;
  if (StartsWithNoCase(address, "https://")) return 8;
  return std::string_view::npos;
}

// "host[:port]", without any "user:password@".
std::string_view Authority(std::string_view address, std::size_t start) {
  std::string_view rest = address.substr(start);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  return authority;
}

}  // namespace

bool WebAddress::IsHttp(std::string_view address) {
  std::size_t start = AfterScheme(address);
  if (start == std::string_view::npos) return false;
  for (char c : address) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  std::string_view host = Authority(address, start);
  if (!host.empty() && host.front() == '[') {
    std::size_t close = host.find(']');
    return close != std::string_view::npos && close > 1;
  }
  return !host.substr(0, host.find(':')).empty();
}

std::string WebAddress::ForLog(std::string_view address) {
  std::size_t start = AfterScheme(address);
  if (start == std::string_view::npos) {
    std::string_view scheme = address.substr(0, std::min<std::size_t>(address.find(':'), 16));
    return fmt::format("{:?}", std::string(scheme) + ":...");
  }
  return fmt::format("{:?}", std::string(address.substr(0, start)) + std::string(Authority(address, start)));
}

}  // namespace hurtle
