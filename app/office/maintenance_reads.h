#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/strings.h"

#include <QString>

#include <optional>

// The reads of the maintenance pages end the same way: the answer, when it has the shape the page
// reads, or the text its failure shows.
namespace rarade::maintenance {

struct ReadAnswer {
    std::optional<Json> answer;
    std::optional<QString> failure;
};

// Awaits read. A refusal shows its own text; an answer that is not an object (nor a list, where
// lists are read) the "invalidResponse" text.
Task<ReadAnswer> readAnswer(Strings strings, Task<Json> read, bool listsToo = false);

} // namespace rarade::maintenance
