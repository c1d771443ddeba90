#pragma once

#include "app/net/office/office_library_router.h"

namespace rarade {

// The public demo office's node, for the intercom alone: its state lists three of the demo's
// colleagues, two online, and no calls; every other intercom request is refused as the demo
// refuses writes. Everything else goes to the demo office itself.
class DemoIntercomNode final : public OfficeLibraryRouter {
public:
    Task<std::optional<NodeResponse>> get(QString, QString, QString, HttpHeaders, GetOptions) override;
    Task<std::optional<NodeResponse>> mutate(
        QString, QString, QString, QString, HttpHeaders, QByteArray) override;
    Task<NodeResponse> intercom(QString, QString, QString method, QString path, HttpHeaders, QByteArray,
        std::optional<url::QueryItems>) override;
    void clearWriteTargets() override { }
};

} // namespace rarade
