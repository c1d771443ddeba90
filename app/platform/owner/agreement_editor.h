#pragma once

#include "app/platform/owner/agreement_editor_controller.h"

#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The platform's usage agreement as its owner keeps it: the legal operator's details, the preview
// the server makes of the draft, and the publication of exactly that preview once the owner has
// ticked that it was reviewed. Opened from the owner's home by name.
namespace rarade {

class AgreementEditor : public QWidget {
    Q_OBJECT
public:
    explicit AgreementEditor(const PageContext &context, QWidget *parent = nullptr);

    AgreementEditorController &controller() const { return *controller_; }
    QPushButton *refreshButton() const { return refresh_; }
    QLineEdit *input(size_t field) const { return inputs_[field]; }
    QPushButton *saveButton() const { return save_; }
    QPlainTextEdit *preview() const { return preview_; }
    QCheckBox *confirmBox() const { return confirm_; }
    QPushButton *publishButton() const { return publish_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();

    PageContext context_;
    AgreementEditorController *controller_;
    QPushButton *refresh_;
    QProgressBar *busy_;
    QLabel *message_;
    QWidget *recordPart_;
    QLabel *status_;
    std::array<QLineEdit *, agreement_editor::fieldCount> inputs_ {};
    QPushButton *save_;
    QWidget *previewPart_;
    QPlainTextEdit *preview_;
    QCheckBox *confirm_;
    QPushButton *publish_;
};

} // namespace rarade
