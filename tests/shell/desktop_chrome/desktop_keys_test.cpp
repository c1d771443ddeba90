/*
 * Checks how desktopKeyActivity names the activity behind one key event. It is called directly
 * with a widget, an event and a platform-owner flag, so the window is never shown and no real
 * focus is needed. One table holds the cases: each row gives a way to reach the widget, the event,
 * the flag and the expected word, and one loop runs them against a single set of fields.
 */
#include "app/shell/desktop_chrome/desktop_keys.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace rarade {
namespace {

// The fields a key can land in, all in one window.
struct Fields {
    // Declared before the fields because members are initialised in this order and each field
    // takes the window as its parent. The window then owns the fields and deletes them, so the raw
    // pointers need no delete.
    QWidget window;
    QLineEdit *line = new QLineEdit(&window);
    QLineEdit *readOnlyLine = new QLineEdit(&window);
    QTextEdit *text = new QTextEdit(&window);
    QPlainTextEdit *readOnlyPlain = new QPlainTextEdit(&window);
    QSpinBox *spin = new QSpinBox(&window);
    QLabel *label = new QLabel(QStringLiteral("label"), &window);

    Fields()
    {
        readOnlyLine->setReadOnly(true);
        readOnlyPlain->setReadOnly(true);
    }
};

// The text is what the key would insert. With Ctrl and a letter it is the control character of the
// letter's place in the alphabet: V is the 22nd letter, so 0x16.
QKeyEvent press(int key, Qt::KeyboardModifiers modifiers, const char *text)
{
    return QKeyEvent(QEvent::KeyPress, key, modifiers, QString::fromLatin1(text));
}

// The modifiers matter as well as the text: Meta with A carries the same "a" as the plain key. The
// last row repeats the first one's Ctrl+V and changes just the owner flag.
TEST(DesktopKeysTest, KeysInEditableFieldsTellTypingOrEditing)
{
    Fields fields;
    struct Case {
        const char *name;
        // A function, so that inner widgets such as a viewport or the spin box's line edit are
        // looked up when the row is checked.
        std::function<const QWidget *()> focused;
        QKeyEvent event;
        bool platformOwner;
        const char *activity;
    };
    const auto line = [&] { return fields.line; };
    const Case cases[] = {
        { "Ctrl+V in a line edit", line, press(Qt::Key_V, Qt::ControlModifier, "\x16"), false, "edit" },
        { "Ctrl+X", line, press(Qt::Key_X, Qt::ControlModifier, "\x18"), false, "edit" },
        { "Ctrl+Z", line, press(Qt::Key_Z, Qt::ControlModifier, "\x1a"), false, "edit" },
        { "the letter a", line, press(Qt::Key_A, Qt::NoModifier, "a"), false, "typing" },
        { "a capital with Shift", line, press(Qt::Key_A, Qt::ShiftModifier, "A"), false, "typing" },
        { "a space", line, press(Qt::Key_Space, Qt::NoModifier, " "), false, "typing" },
        { "Ctrl+A", line, press(Qt::Key_A, Qt::ControlModifier, "\x01"), false, "" },
        { "Meta with a letter", line, press(Qt::Key_A, Qt::MetaModifier, "a"), false, "" },
        { "Backspace", line, press(Qt::Key_Backspace, Qt::NoModifier, "\b"), false, "edit" },
        { "Delete", line, press(Qt::Key_Delete, Qt::NoModifier, "\x7f"), false, "edit" },
        { "an arrow", line, press(Qt::Key_Left, Qt::NoModifier, ""), false, "" },
        { "a release", line, QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")),
            false, "" },
        { "a read-only line edit", [&] { return fields.readOnlyLine; }, press(Qt::Key_A, Qt::NoModifier, "a"),
            false, "" },
        { "a read-only plain text edit", [&] { return fields.readOnlyPlain; },
            press(Qt::Key_Backspace, Qt::NoModifier, "\b"), false, "" },
        { "a text edit's viewport", [&] { return fields.text->viewport(); },
            press(Qt::Key_A, Qt::NoModifier, "a"), false, "typing" },
        { "a spin box's own line edit", [&] { return fields.spin->findChild<QLineEdit *>(); },
            press(Qt::Key_1, Qt::NoModifier, "1"), false, "typing" },
        { "outside a text field", [&] { return fields.label; }, press(Qt::Key_A, Qt::NoModifier, "a"), false,
            "" },
        { "no focus at all", [] { return nullptr; }, press(Qt::Key_A, Qt::NoModifier, "a"), false, "" },
        { "the platform owner", line, press(Qt::Key_V, Qt::ControlModifier, "\x16"), true, "" },
    };
    for (const Case &c : cases) {
        // A failed expectation does not stop the loop, so the name tells which row it was.
        EXPECT_EQ(desktopKeyActivity(c.focused(), c.event, c.platformOwner), QString::fromLatin1(c.activity))
            << c.name;
    }
}

} // namespace
} // namespace rarade
