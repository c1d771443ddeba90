#pragma once

#include <QString>

// The artwork of the filter chips of the work registers.
namespace rarade::shortcut_filter {

// The artwork name for a work filter key, compared exactly; "card_index_dividers" for any other.
QString workFilterArtwork(const QString &key);

} // namespace rarade::shortcut_filter
