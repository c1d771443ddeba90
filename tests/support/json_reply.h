#pragma once

#include "app/core/json.h"
#include "tests/support/fake_office_server.h"

#include <nlohmann/json.hpp>

#include <QByteArray>

// The fake server's answer with a JSON body: raw JSON text as given, or a value written the way the
// client writes it (key order and 3.0 kept).
namespace rarade::test {

inline FakeReply jsonReply(QByteArray body, int status = 200)
{
    FakeReply reply;
    reply.status = status;
    reply.headers = { { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") } };
    reply.body = std::move(body);
    return reply;
}

inline FakeReply jsonReply(const char *body, int status = 200)
{
    return jsonReply(QByteArray(body), status);
}

inline FakeReply jsonReply(const Json &body, int status = 200)
{
    return jsonReply(json::compact(body), status);
}

} // namespace rarade::test
