#pragma once

class QLayout;

namespace rarade {

// Takes every piece out of layout, each retired as a redraw replaces it (see retire).
void retireAll(QLayout *layout);

} // namespace rarade
