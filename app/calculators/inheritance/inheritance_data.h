#pragma once

#include "app/core/json.h"

#include <string>
#include <vector>

// The two constant tables of the inheritance calculator: the default case and the distant-kindred
// table. Both are decoded from their JSON text on first use and shared, read-only, for the life of
// the process.
namespace rarade {

// One relation of the distant kindred (relatives who are neither fixed-share heirs nor agnates).
struct DhawiRow {
    std::string key; // the answers-map key that holds the count
    std::string label; // the Arabic name the result rows carry
    int klass = 0; // the legal class, 1..4
    int strength = 0; // within the class: 1 full, 2 paternal, 3 maternal (lower is stronger)
    std::string side; // "" for classes 1 and 2, "mother" or "father" for classes 3 and 4
    std::string refs; // the article numbers the rows cite
};

// The default answers map: a married man survived by one wife, his mother, one full brother and one
// paternal half-brother, estate 72000 rials. Take a cloneKin of it; never change it.
const Json &inheritanceDefaults();

// The 18 distant-kindred relations in the order the questionnaire lists them and the engine writes
// their rows.
const std::vector<DhawiRow> &inheritanceDhawi();

} // namespace rarade
