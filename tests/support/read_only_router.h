#pragma once

#include "app/net/office/office_library_router.h"

// The base of test and benchmark routers that only serve reads: the node takes no write and has no
// intercom, so those go where a router without a node sends them.
namespace rarade::test {

class ReadOnlyRouter : public OfficeLibraryRouter {
public:
    Task<std::optional<NodeResponse>> mutate(
        QString, QString, QString, QString, HttpHeaders, QByteArray) override
    {
        co_return std::nullopt;
    }
    Task<NodeResponse> intercom(
        QString, QString, QString, QString, HttpHeaders, QByteArray, std::optional<url::QueryItems>) override
    {
        throw LocalWriteUnavailable();
        co_return NodeResponse {};
    }
    void clearWriteTargets() override { }
};

} // namespace rarade::test
