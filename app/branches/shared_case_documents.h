#pragma once

#include <QDialog>

class QBoxLayout;
class QPushButton;
#include <QString>

#include <functional>
#include <vector>

// The other office's documents of a shared case, each downloaded or printed.
namespace rarade {

// One shared document as the dialog draws it.
struct SharedDocument {
    QString id;
    QString name;
    // Its media type is exactly "application/pdf": it may be printed.
    bool pdf = false;

    bool operator==(const SharedDocument &) const = default;
};

// "المستندات المشتركة": one line per document with its download and, for a PDF, print button. It
// stays open while an action runs; "إغلاق" closes it.
// A dialog's list in a scroll area that grows with it up to a third of the screen.
QWidget *scrollingList(QWidget *list, QWidget *parent);

// The foot of these dialogs: the dismissing button, which rejects, then the accepting one when
// given, which accepts, at the end of the line.
void dialogFoot(QDialog *dialog, QBoxLayout *column, const char *dismiss, const char *dismissName,
    QPushButton *accepting = nullptr);

class SharedDocumentsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 520;

    using Action = std::function<void(const SharedDocument &document, bool print)>;
    SharedDocumentsDialog(const std::vector<SharedDocument> &documents, Action action, QWidget *parent);
};

} // namespace rarade
