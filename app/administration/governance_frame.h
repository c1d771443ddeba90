#pragma once

class QCheckBox;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QString;
class QVBoxLayout;
class QWidget;

namespace rarade {
class PageContext;
}

// The pieces the governance screens draw alike.
namespace rarade::governance {

// The thin line between the parts of a panel or dialog.
QFrame *divider(QWidget *parent);

// The column of a settings hub panel, in the context's direction: the divider that parts it from
// what stands above, then its title.
QVBoxLayout *panelColumn(
    QWidget *panel, const PageContext &context, const char *title, const char *titleName);

// A Latin name the user may copy (a hash, a serial, an id): selectable, left to right in Arabic
// too, at the reading start of parent's column.
QLabel *nameLabel(const QString &text, QWidget *parent, const char *name);

// A box to tick whose text wraps within column (a check box's own text does not): the box alone,
// named name and holding the text as its accessible name, beside a label that ticks it too.
QCheckBox *wrappingCheckBox(const QString &text, QWidget *parent, QVBoxLayout *column, const char *name);

// A modal dialog of terms to acknowledge: its title over a column 650 wide whose height alone
// scrolls. The caller fills column, then closes the frame with its buttons.
struct TermsDialog {
    QVBoxLayout *outer;
    QScrollArea *scroll;
    QWidget *content;
    QVBoxLayout *column;
};
TermsDialog termsDialog(
    QDialog *dialog, const PageContext &context, const QString &title, const char *titleName);

// Puts Cancel (rejects) and the confirming button (accepts) at the foot and fits the dialog to its
// content; Return presses neither, so nothing is confirmed that was not chosen. Gives the confirming
// button.
QPushButton *closeTermsDialog(QDialog *dialog, const TermsDialog &frame, const PageContext &context,
    const char *cancelName, const char *confirmLabel, const char *confirmName);

} // namespace rarade::governance
