#pragma once

#include <QString>

class QWidget;

// The office's licences and its lawyers' cards in the employee affairs hub: each with its expiry
// date as the server sends it and at most one attached scan or PDF.
namespace rarade {

class AdministrationController;

// "license" for the licences' section, "lawyer_card" for the cards'.
QString credentialKind(int section);

// The section of the hub's section number: its "Add" action and a row per record of its kind.
QWidget *credentialSection(AdministrationController &controller, QWidget *parent);

} // namespace rarade
