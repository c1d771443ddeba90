#pragma once

#include "app/core/json.h"
#include "app/office/device_applicant_figures.h"

#include <QString>
#include <QWidget>

// Who asks to join the office and from which device: the heading of a device row, a registration
// request and the decisions taken on them. The owner approves a person and a machine at once, so
// both are named before any button.
namespace rarade {

// The name in the title style, a chip with the device's kind, and the serial line when there is
// one, wrapping as the width ends.
class DeviceApplicantHeader : public QWidget {
    Q_OBJECT
public:
    DeviceApplicantHeader(const DeviceApplicant &applicant, bool arabic, QWidget *parent = nullptr);
    DeviceApplicantHeader(const Json &record, bool arabic, QWidget *parent = nullptr);

    const DeviceApplicant &applicant() const { return applicant_; }

private:
    DeviceApplicant applicant_;
};

} // namespace rarade
