#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace rarade {

// The small dialogs a record opens: a title, scrollable content and a row of buttons, each closing
// the dialog with its name.
class RecordDialog : public QDialog {
    Q_OBJECT
public:
    RecordDialog(const QString &title, int width, QWidget *parent = nullptr);
    QVBoxLayout *content() const { return content_; }
    // A text line of the content; selectable for the record's own texts.
    void addLine(const QString &text, bool selectable = false, bool bold = false);
    struct Line {
        QString text;
        bool selectable = false;
        bool bold = false;
    };
    // Lines of a server's list, which may run long: laid out as the reader scrolls to them.
    void addLines(std::vector<Line> lines);
    // The button named `name`; the emphasised one is the default.
    void addButton(const QString &name, const QString &text, bool emphasised = false);
    // A button of the content that closes the dialog with `name`.
    void addChoice(QAbstractButton *button, const QString &name);
    // The name of the button that closed the dialog; empty when dismissed.
    const QString &chosen() const { return chosen_; }

private:
    QLabel *makeLine(const QString &text, bool selectable, bool bold) const;

    QScrollArea *scroll_;
    QVBoxLayout *content_;
    QWidget *buttons_;
    QString chosen_;
};

} // namespace rarade
