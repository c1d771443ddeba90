#pragma once

class QScrollArea;
class QWidget;

namespace rarade {

// A frameless area scrolling its content up and down.
QScrollArea *plainScroll(QWidget *parent);

} // namespace rarade
