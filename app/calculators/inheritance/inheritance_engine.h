#pragma once

#include "app/core/json.h"

#include <QString>

#include <optional>

// The inheritance engine under the Omani Personal Status Law: the exact fraction every share is
// computed in, the answers-map functions, the far-agnate checks and the division itself.
namespace rarade {

// An exact fraction of two signed 64-bit integers, always in lowest terms. Within the bounds of the
// answers map no numerator or denominator comes near 2^63.
class Q {
public:
    // Throws std::domain_error when the denominator is 0.
    Q(qint64 numerator, qint64 denominator = 1);

    qint64 n() const { return n_; }
    qint64 d() const { return d_; }

    Q operator+(const Q &other) const;
    Q operator-(const Q &other) const;
    // The fraction multiplied by a/b; with another fraction's denominator and numerator it divides.
    Q times(qint64 a, qint64 b) const;

    // {"n": numerator, "d": denominator}: how a share leaves the engine.
    Json toJson() const;

    friend bool operator==(const Q &, const Q &) = default;

private:
    qint64 n_;
    qint64 d_;
};

// A fresh answers map for an empty questionnaire: an unmarried man with no relatives, unconfirmed.
Json newInheritance();

// A deep copy of an answers map. Throws nlohmann's type_error when the argument is not a map.
Json cloneKin(const Json &answers);

// The first problem of the far-agnate groups and the two-ground links of an answers map, as an
// Arabic text, or nothing when they are sound.
std::optional<QString> kinValidation(const Json &answers);

// The Arabic name of one far-agnate group (reads kind, up, down and strength).
QString farKinLabel(const Json &group);

// Divides the estate an answers map (possibly partial) describes. Never throws for an answers map;
// returns either {"rows", "message": null, "mode", "initial", "notes"} or the stop
// {"rows": [], "message": text, "mode": "مراجعة"}.
Json calculateInheritance(const Json &answers);

} // namespace rarade
