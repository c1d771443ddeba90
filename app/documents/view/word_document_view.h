#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// What the document preview shows for a Word document, which cannot be drawn here: it opens the
// document in the desktop's editor when it first appears and again from its button, and for a
// document the user may edit it shows where the automatic saving of its Word copy stands.
namespace rarade {

class PageContext;
class WordDocumentViewController;

class WordDocumentView : public QWidget {
    Q_OBJECT

public:
    // name: the file name to open a reading copy under; writable: whether the opener allows
    // editing; document: the record ("id", "version", "shared_read_only", "source" are read).
    WordDocumentView(const PageContext &context, QByteArray bytes, QString name, bool writable, Json document,
        QWidget *parent = nullptr);

    WordDocumentViewController &controller() const { return *controller_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    WordDocumentViewController *controller_;
    bool shown_ = false;
    QPushButton *open_;
    QProgressBar *spinner_;
    QLabel *stateLine_ = nullptr;
    QPushButton *stop_ = nullptr;
    QLabel *error_;
};

// Asks whether to stop following a file whose edits are not on the server; true to stop.
Task<bool> confirmLetGoOfWordEdits(QWidget *over, const PageContext &context);

} // namespace rarade
