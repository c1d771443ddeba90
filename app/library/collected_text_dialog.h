#pragma once

#include "app/core/json.h"
#include "app/library/collected_text_controller.h"
#include "app/ui/page/page_context.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// An entry's extracted text in a dialog: its publisher, notices and citations over the text, read
// window by window, and the actions to its original PDF and the ministry's copy.
namespace rarade::library {

class CollectedTextDialog : public QDialog {
    Q_OBJECT
public:
    CollectedTextDialog(
        const PageContext &context, Json entry, LibraryReadOptions options = {}, QWidget *parent = nullptr);

    CollectedTextController &controller() const { return *controller_; }
    // The citation lines as shown, in order.
    QStringList citationLines() const;
    // "author" to "file_size_mb" as "label: value", for a book or reference.
    QStringList metadataItems() const;
    // The action buttons in order.
    QList<QPushButton *> actions() const;

private:
    void refresh();

    CollectedTextController *controller_;
    bool arabic_;
    QLabel *text_;
    QLabel *error_;
    QProgressBar *progress_;
    QScrollArea *scroll_;
    QLabel *position_;
    QPushButton *previous_, *next_;
    QPushButton *preview_ = nullptr;
    QList<QPushButton *> actions_;
    QStringList citations_, metadata_;
    qint64 shownOffset_ = -1;
};

// "Title — Author — Edition: 2 — Volume: 1 — Page: 4", the parts present and not empty.

} // namespace rarade::library
