/*
 * Every call answers at once with an empty result, except adapters(), which throws because the
 * inventory asks for it first and so stops there.
 */
#include "app/native/office_device_backend.h"

#include "app/core/errors.h"

namespace rarade::native {

namespace {

class SilentBackend final : public OfficeDeviceBackend {
public:
    QList<ListedInterface> interfaces() override { return {}; }
    QList<AdapterAddress> adapters() override
    {
        // An empty list would instead yield an inventory marked available with no devices.
        throw StateError("Office device inventory is off in this run");
    }
    QList<NeighbourEntry> neighbours() override { return {}; }
    std::unique_ptr<OfficeEchoProbe> openEchoProbe() override { return nullptr; }
    Task<QString> reverseName(quint32) override { co_return QString(); }
    QString localName() override { return QString(); }
};

} // namespace

std::shared_ptr<OfficeDeviceBackend> silentOfficeDevices()
{
    return std::make_shared<SilentBackend>();
}

} // namespace rarade::native
