#pragma once

#include "app/core/json.h"

#include <QString>

#include <vector>

// What the disputes dialog draws of each of a link's ownership disputes; the disputes' flows are
// the branch linking controller's.
namespace rarade {

class Strings;

struct DisputeRow {
    QString id;
    // The status's label.
    QString status;
    // The reason, or the notice that its details are withheld.
    QString reason;
    // Open: the dialog offers its steps.
    bool open = false;
    // A resolution consent is there to review.
    bool reviewable = false;

    static DisputeRow of(const Strings &strings, const Json &dispute);
};

} // namespace rarade
