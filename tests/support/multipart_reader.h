#pragma once

#include "tests/support/fake_office_server.h"

#include <QByteArray>

#include <map>

// The parts of a multipart/form-data body by their names, as the fake server received them.
namespace rarade::test {

// Each part's bytes by its "name", read between the boundary's delimiters.
std::map<QByteArray, QByteArray> parseMultipart(const QByteArray &body, const QByteArray &boundary);
// The same for a request, its boundary taken from its Content-Type; empty when it has none.
std::map<QByteArray, QByteArray> multipartFields(const FakeRequest &request);

} // namespace rarade::test
