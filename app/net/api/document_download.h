#pragma once

#include "app/net/api/api_failure.h"

#include <exception>

// What the document transfers share.
namespace rarade {

// What a transfer's caller sees of a failure that is not an ApiFailure: the network's own kinds,
// anything else (a malformed answer, a local format error) plain "offline".
ApiFailure transferOffline(std::exception_ptr error);

} // namespace rarade
