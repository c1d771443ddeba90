#pragma once

#include "app/core/task.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The office owner's page of who asks to join the office: the registration requests with their
// decisions, the office joining code, the devices on the office network and the way to the users
// and devices modules.
namespace rarade {

class RegistrationReviewController;

class RegistrationReviewPage : public QWidget {
    Q_OBJECT

public:
    // requestId: only that request is listed.
    RegistrationReviewPage(const PageContext &context, std::optional<QString> requestId = std::nullopt,
        QWidget *parent = nullptr);

    RegistrationReviewController &controller() const { return *controller_; }

private:
    void refresh();
    void rebuildCards();
    void rebuildInventory();
    QWidget *card(int row, QWidget *parent);
    QPushButton *button(const QString &text, const QString &name, const char *glyph, QWidget *parent);
    void start(Task<> flow);

    PageContext context_;
    RegistrationReviewController *controller_;
    QVBoxLayout *column_;
    QPushButton *refresh_;
    QProgressBar *busy_;
    QLabel *message_;
    QPushButton *showCode_;
    QPushButton *issueCode_;
    QLabel *empty_;
    QWidget *cards_ = nullptr;
    QVBoxLayout *cardsPlace_;
    QPushButton *networkToggle_;
    QProgressBar *scanning_;
    QWidget *inventory_ = nullptr;
    QVBoxLayout *inventoryPlace_;
};

} // namespace rarade
