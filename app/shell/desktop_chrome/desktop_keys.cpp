/*
 * Judges a key press by the widget in focus, the key and its modifiers, without reading what the
 * field holds.
 */
#include "app/shell/desktop_chrome/desktop_keys.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace rarade {

namespace {

// qobject_cast gives null for a widget of another class, so the tests fall through to false for
// anything that is not one of these fields.
bool editableText(const QWidget *widget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(widget)) {
        return !line->isReadOnly();
    }
    if (const auto *text = qobject_cast<const QTextEdit *>(widget)) {
        return !text->isReadOnly();
    }
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget)) {
        return !plain->isReadOnly();
    }
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget)) {
        return !spin->isReadOnly();
    }
    return false;
}

} // namespace

bool insideEditableText(const QWidget *widget)
{
    // The focus often sits on a part of the field (a text edit's viewport, a spin box's line edit).
    for (const QWidget *at = widget; at != nullptr; at = at->parentWidget()) {
        if (editableText(at)) {
            return true;
        }
    }
    return false;
}

QString desktopKeyActivity(const QWidget *focused, const QKeyEvent &event, bool platformOwner)
{
    // Only the press counts; taking the release as well would report each key twice.
    if (platformOwner || event.type() != QEvent::KeyPress || !insideEditableText(focused)) {
        return {};
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    // With Ctrl or Meta held the key is a shortcut, even if the event carries text.
    if (!control && !modifiers.testFlag(Qt::MetaModifier)) {
        const QString text = event.text();
        for (const QChar ch : text) {
            // Enter (13), Tab (9), Backspace (8) and Delete (127) also arrive as text but are no
            // typed characters. Backspace and Delete then reach the test for edits below.
            if (ch.unicode() >= 32 && ch.unicode() != 127) {
                return QStringLiteral("typing");
            }
        }
    }
    const int key = event.key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete
        || (control && (key == Qt::Key_V || key == Qt::Key_X || key == Qt::Key_Z))) {
        return QStringLiteral("edit");
    }
    return {};
}

} // namespace rarade
