#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

// The client state a request starts under: server, generation, office and token, taken at one
// instant. A request, a shared read and a cache entry belong to one context; two contexts are the
// same only when all four values are equal, so nothing crosses users, offices, servers or
// generations.
namespace rarade {

struct RequestContext {
    QString server;
    qint64 generation = 0;
    QString office;
    std::optional<QString> token;

    friend bool operator==(const RequestContext &, const RequestContext &) = default;
};

inline size_t qHash(const RequestContext &context, size_t seed = 0) noexcept
{
    return qHashMulti(seed, context.server, context.generation, context.office, context.token.has_value(),
        context.token.value_or(QString()));
}

} // namespace rarade
