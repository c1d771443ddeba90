#pragma once

#include <QString>

// The office name and address that head every page of a calculator report. The hub owns one for as
// long as it is open and hands it by reference to every calculator; the report actions overwrite
// it after each confirmed office dialog, so the next export of any calculator offers it again. It
// is never written to disk or sent anywhere.
namespace rarade {

struct CalculatorOfficeIdentity {
    QString officeName;
    QString officeAddress;
};

} // namespace rarade
