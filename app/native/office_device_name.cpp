/*
 * Makes a device name in two steps: the host name is cleaned within the unit limit, and the
 * placeholder replaces an empty result.
 */
#include "app/native/office_device_name.h"

#include "app/core/display_text.h"

#include <QSysInfo>

namespace rarade::native {

QString officeDeviceNameFrom(const QString &hostName)
{
    const QString name = cleanDisplayName(hostName, maxDeviceNameUnits);
    return name.isEmpty() ? QString::fromLatin1(placeholderDeviceName) : name;
}

QString defaultOfficeDeviceName()
{
    return officeDeviceNameFrom(QSysInfo::machineHostName());
}

} // namespace rarade::native
