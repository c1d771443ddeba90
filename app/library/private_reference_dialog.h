#pragma once

#include "app/core/json.h"
#include "app/library/private_library_controller.h"
#include "app/library/private_reference_controller.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// One private reference read from its retained text, a window of 12,000 characters at a time, by
// offset or by a search the server places the window for, with its retained PDF and its source.
namespace rarade {

class PrivateReferenceDialog : public QDialog {
    Q_OBJECT

public:
    PrivateReferenceDialog(
        const PageContext &context, Json record, PrivateLibraryOptions options, QWidget *parent = nullptr);

    PrivateReferenceController &controller() const { return *controller_; }

private:
    void present();

    PrivateLibraryOptions options_;
    PrivateReferenceController *controller_;
    QLineEdit *field_;
    QProgressBar *progress_;
    QLabel *error_;
    QPlainTextEdit *text_;
    QPushButton *previous_;
    QLabel *position_;
    QPushButton *next_;
    QPushButton *file_ = nullptr;
};

} // namespace rarade
