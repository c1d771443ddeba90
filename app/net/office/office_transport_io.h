#pragma once

#include "app/net/http/http.h"

#include <memory>

// The office transport the API client uses when none is injected.
namespace rarade {

std::unique_ptr<HttpTransport> createOfficeTransport();

} // namespace rarade
