#pragma once

#include <QString>

class QKeyEvent;
class QWidget;

namespace rarade {

// What a key event tells of the user's work while the desktop chrome is shown: "typing" for a
// character typed into an editable text field, "edit" for deleting, pasting, cutting or undoing in
// one, and "" for anything else. The platform owner's keys tell nothing.
QString desktopKeyActivity(const QWidget *focused, const QKeyEvent &event, bool platformOwner);

// Whether the widget is an editable line edit, text edit, plain text edit or spin box, or lies
// inside one.
bool insideEditableText(const QWidget *widget);

} // namespace rarade
