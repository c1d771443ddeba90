/*
 * Builds a default-constructed office transport and passes ownership to the caller.
 */
#include "app/net/office/office_transport_io.h"

#include "app/net/office/office_transport.h"

namespace rarade {

std::unique_ptr<HttpTransport> createOfficeTransport()
{
    return std::make_unique<OfficeTransport>();
}

} // namespace rarade
