#pragma once

#include "app/core/json.h"
#include "app/ui/strings.h"

#include <QDialog>
#include <QString>

class QAbstractButton;
class QVBoxLayout;

// The small dialogs a record opens: a title, scrollable content and a row of buttons, each closing
// the dialog with its name.
namespace rarade {

class RecordDialog : public QDialog {
    Q_OBJECT
public:
    RecordDialog(const QString &title, int width, QWidget *parent = nullptr);
    QVBoxLayout *content() const { return content_; }
    // A text line of the content; selectable for the record's own texts.
    void addLine(const QString &text, bool selectable = false, bool bold = false);
    // The button named `name`; the emphasised one is the default.
    void addButton(const QString &name, const QString &text, bool emphasised = false);
    // A button of the content that closes the dialog with `name`.
    void addChoice(QAbstractButton *button, const QString &name);
    // The name of the button that closed the dialog; empty when dismissed.
    const QString &chosen() const { return chosen_; }

private:
    QVBoxLayout *content_;
    QWidget *buttons_;
    QString chosen_;
};

} // namespace rarade
