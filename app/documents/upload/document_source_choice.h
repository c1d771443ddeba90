#pragma once

#include "app/core/task.h"

#include <optional>

class QWidget;

namespace rarade {

// Where a new document comes from, in the order the choice lists them.
enum class DocumentSource { device, phone, template_ };

// The choice over parent: the chosen source, none when cancelled.
Task<std::optional<DocumentSource>> chooseDocumentSource(QWidget *parent, bool arabic);

} // namespace rarade
