#include "app/net/demo/demo_office_profile.h"

#include "app/net/demo/demo_intercom_node.h"
#include "app/net/demo/demo_office_transport.h"
#include "app/net/session/token_vault.h"

#include <nlohmann/json.hpp>

namespace rarade {

const QStringList &demoOfficePermissions(bool ownerPreview)
{
    static const QStringList permissions = {
        QStringLiteral("cases.read"),
        QStringLiteral("clients.read"),
        QStringLiteral("documents.read"),
        QStringLiteral("sessions.read"),
        QStringLiteral("tasks.read"),
        QStringLiteral("zeziv.read"),
    };
    // The owner's devices, maintenance and branches modules read the office's devices, its
    // enrollment requests, its maintenance requests and its branch links; deciding them still meets
    // the demo's refusal of writes. Employee affairs shows the owner's own record and the office's
    // staff and credentials.
    static const QStringList ownerPermissions = permissions
        + QStringList { QStringLiteral("devices.manage"), QStringLiteral("devices.read"),
              QStringLiteral("maintenance.approve"), QStringLiteral("branches.manage"),
              QStringLiteral("administration.self") };
    return ownerPreview ? ownerPermissions : permissions;
}

Json demoOfficePrincipal(bool ownerPreview)
{
    Json user = Json::object();
    user["id"] = "demo-visitor";
    user["name"] = ownerPreview ? "مالك المكتب التجريبي 00000" : "زائر المكتب التجريبي";
    user["role"] = ownerPreview ? "OFFICE_OWNER" : "LAWYER";
    user["branch"] = "main";
    Json device = Json::object();
    device["device_type"] = "computer";
    Json permissions = Json::array();
    for (const QString &permission : demoOfficePermissions(ownerPreview)) {
        permissions.push_back(json::toStd(permission));
    }
    Json principal = Json::object();
    principal["user"] = std::move(user);
    principal["device"] = std::move(device);
    principal["permissions"] = std::move(permissions);
    return principal;
}

namespace {

// The demo office is the only office there is: the sign-in page finds no other.
Task<QStringList> noOfficeServers()
{
    co_return QStringList {};
}

} // namespace

bool demoOfficeCan(const QString &permission, bool ownerPreview)
{
    return demoOfficePermissions(ownerPreview).contains(permission);
}

std::unique_ptr<ApiClient> makeDemoOfficeClient(const DemoOfficeClientOptions &options)
{
    const Clock &clock = options.clock ? *options.clock : Clock::system();
    ApiClient::Options clientOptions;
    clientOptions.client = std::make_unique<detail::DemoTransport>(clock);
    clientOptions.objectStorageClient = std::make_unique<detail::DemoTransport>(clock);
    clientOptions.directObjectStorage = false;
    clientOptions.oracleDirectDownloads = false;
    clientOptions.oracleDirectUploads = false;
    clientOptions.officeLocator = noOfficeServers;
    clientOptions.makeRouter = [](ManagedHttpClient &) { return std::make_unique<DemoIntercomNode>(); };
    clientOptions.clock = options.clock;
    clientOptions.timers = options.timers;
    auto client = std::make_unique<ApiClient>(std::make_shared<MemoryVault>(), std::move(clientOptions));
    client->setInProcessAddress(demoOfficeOrigin(), QStringLiteral("00000"));
    return client;
}

} // namespace rarade
