#pragma once

#include <QString>

// The few looks the pages of this layer need until the visual kit's theme takes over: one place for
// them, no colour written in a page.
namespace rarade::ui {

QString noticeStyle();
QString errorMessageStyle();
QString cardStyle();
QString subtitleStyle();

} // namespace rarade::ui
