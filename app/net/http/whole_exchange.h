#pragma once

#include "app/core/clock.h"
#include "app/net/http/http.h"

#include <exception>
#include <string>

// One request and its whole answer, read into memory under one time limit and a byte cap: the
// request road, the saved-session resumption and the diagnostic calls all need exactly this, and
// all must free the connection and the gate's slot the moment they give up.
namespace rarade {

struct WholeAnswer {
    int status = 0;
    QByteArray body;
};

struct ExchangeLimits {
    // From handing the request over until the last body byte: head and body together.
    Milliseconds within;
    qint64 maxBytes = 0;
    // The TimeoutError's text when `within` runs out.
    std::string timeoutMessage;
    // Thrown when the body passes maxBytes; null: readAll's own FormatError.
    std::exception_ptr tooLarge;
};

// Sends request through client and reads the whole answer within limits. Every way out other
// than the answer (the limit, a failure, the cap) aborts the request wherever it is. The request's
// own abort signal still ends the exchange; the exchange never fires it, since the caller may share
// it with other work.
Task<WholeAnswer> exchangeWhole(
    HttpTransport &client, HttpRequest request, ExchangeLimits limits, TimerSource &timers);

} // namespace rarade
