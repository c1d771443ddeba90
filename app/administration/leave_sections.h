#pragma once

class QWidget;

// The leave sections of the employee affairs hub, drawn from its controller: the member's own
// balance and requests, the staff's requests a server page at a time, and the official holidays.
namespace rarade {

class AdministrationController;

QWidget *ownLeaveSection(AdministrationController &controller, QWidget *parent);
QWidget *staffRequestsSection(AdministrationController &controller, QWidget *parent);
QWidget *holidaysSection(AdministrationController &controller, QWidget *parent);

} // namespace rarade
