#pragma once

#include "app/ui/page/page_context.h"
#include "app/ui/page/page_result.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace rarade {

class OfficeJoinLinkController;

// "Join an existing office" on the sign-in side: the owner's invitation link pasted, checked with
// the office, and the office's name shown for the employee to confirm. Confirming ends the page
// with the office's answer, which the sign-in page fills its fields from.
class OfficeJoinLinkPage : public QWidget, public PageResult {
    Q_OBJECT

public:
    explicit OfficeJoinLinkPage(const PageContext &context, QWidget *parent = nullptr);

    OfficeJoinLinkController &controller() const { return *controller_; }
    // The bar's title of the page.
    static QString title(bool arabic);

private:
    void refresh();

    OfficeJoinLinkController *controller_;
    QPlainTextEdit *link_;
    QPushButton *check_;
    QLabel *error_;
    QWidget *office_;
    QLabel *officeName_;
    QLabel *officeEmail_;
};

} // namespace rarade
