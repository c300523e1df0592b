/*
 * Performs one blocking HTTP transfer with curl's easy interface. Perform sets up a fresh handle,
 * OnData collects the answer up to a size limit and OnProgress watches the cancel flag. The
 * outcome is either an answer with its status or an error text.
 */
#include "platform/services/CurlTransfer.h"

#include <memory>

#include "platform/services/CurlLibrary.h"

namespace hurtle {

namespace {

struct Sink {
  std::string* body;
  std::size_t max;
  bool tooLarge = false;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  std::size_t n = size * count;
  // Checked before appending, so the body never exceeds max. With max 10 and 6 bytes held, a chunk
  // of 4 fits and a chunk of 5 ends the transfer.
  if (sink->body->size() + n > sink->max) {
    sink->tooLarge = true;
    return 0;  // ends the transfer
  }
  sink->body->append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* cancel = static_cast<const std::atomic<bool>*>(user);
  // Anything but 0 makes curl abort; without a flag the transfer cannot be cancelled.
  return cancel && cancel->load() ? 1 : 0;
}

}  // namespace

CurlTransfer::Result CurlTransfer::Perform(const Request& request) {
  Result result;
  const CurlLibrary* lib = CurlLibrary::Get();
  if (!lib) {
    result.error = "libcurl is not installed";
    return result;
  }
  std::unique_ptr<CURL, void (*)(CURL*)> curl(lib->easy_init(), lib->easy_cleanup);
  if (!curl) {
    result.error = "curl could not start";
    return result;
  }
  CURL* c = curl.get();
  char errorText[CURL_ERROR_SIZE] = {};
  // Data goes straight into the result, so a transfer that breaks off can leave a partial body
  // there.
  Sink sink{&result.body, request.maxBodyBytes};
  lib->easy_setopt(c, CURLOPT_URL, request.url.c_str());
  lib->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  lib->easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  lib->easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  lib->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for name look-ups
  lib->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, request.connectTimeoutSeconds);
  lib->easy_setopt(c, CURLOPT_TIMEOUT, request.timeoutSeconds);
  lib->easy_setopt(c, CURLOPT_USERAGENT, "hurtle");
  lib->easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  lib->easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
  lib->easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  // Curl calls the progress function only with this switched off; cancelling depends on it.
  lib->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  lib->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  lib->easy_setopt(c, CURLOPT_XFERINFODATA, request.cancel);
  // Curl does not copy the header list, so it has to live until the transfer is over.
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(nullptr, lib->slist_free_all);
  // An empty body leaves curl's default method, GET.
  if (!request.postBody.empty()) {
    headers.reset(lib->slist_append(nullptr, ("Content-Type: " + request.contentType).c_str()));
    lib->easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // Curl keeps only the pointer; the explicit size lets the body contain zero bytes.
    lib->easy_setopt(c, CURLOPT_POSTFIELDS, request.postBody.data());
    lib->easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.postBody.size()));
  }

  CURLcode code = lib->easy_perform(c);
  // Any complete HTTP answer counts, so a 404 arrives as answered with status 404.
  if (code == CURLE_OK) {
    result.answered = true;
    lib->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  } else if (sink.tooLarge) {
    // Tested before the general case, since curl itself would report only a write error.
    result.error = "the answer is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
  } else {
    result.error = errorText[0] ? errorText : lib->easy_strerror(code);
  }
  return result;
}

}  // namespace hurtle
