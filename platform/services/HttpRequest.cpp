/*
 * Stores a transfer's result and derives the outcome from its status: 0, below 400 (such as 302),
 * or higher.
 */
#include "platform/services/HttpRequest.h"

namespace hurtle {

void HttpRequest::Finish(long status, std::string body, std::string error) {
  status_ = status;
  body_ = std::move(body);
  error_ = std::move(error);
  if (status == 0) {
    outcome_ = HttpOutcome::ConnectionError;
  } else {
    outcome_ = status >= 400 ? HttpOutcome::HttpError : HttpOutcome::Succeeded;
  }
}

}  // namespace hurtle
