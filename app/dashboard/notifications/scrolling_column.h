#pragma once

class QScrollArea;
class QVBoxLayout;
class QWidget;

// The page body the notification choices and the push settings pages are both made of.
namespace rarade::notification_parts {

// A frameless scroll area over page's width and the spaced column inside it, which the caller fills.
QScrollArea *scrollingColumn(QWidget *page, QVBoxLayout **column);

} // namespace rarade::notification_parts
