#pragma once

#include "app/support_desk/office_contact_controller.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The office's phone, e-mail and WhatsApp number: every user reads them, the office owner changes
// them. The shell's account menu and the settings hub push it as a full page.
namespace rarade {

class OfficeContactPage : public QWidget {
    Q_OBJECT
public:
    OfficeContactPage(const PageContext &context, bool arabic, QWidget *parent = nullptr);

    OfficeContactController &controller() const { return *controller_; }
    QLineEdit *field(OfficeContactController::Field field) const { return fields_[size_t(field)]; }
    // Null for everyone but the office owner.
    QPushButton *saveButton() const { return save_; }

private:
    void fill();
    void redraw();

    OfficeContactController *controller_;
    QStackedWidget *stack_;
    std::array<QLineEdit *, OfficeContactController::fieldCount> fields_ {};
    std::array<QLabel *, OfficeContactController::fieldCount> refusals_ {};
    QLabel *error_;
    QPushButton *save_ = nullptr;
};

} // namespace rarade
