#pragma once

#include "app/administration/governance_panel_controller.h"
#include "app/administration/reviewed_agreements_panel_controller.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The platform owner's agreement versions that branch consents rest on: drafting a version from
// the server's template, and recording a human legal review of a draft under a proof.
namespace rarade {

// Cancel reject.
class QualifiedZezivReviewDialog : public QDialog {
    Q_OBJECT
public:
    QualifiedZezivReviewDialog(
        const PageContext &context, ReviewedVersion version, QWidget *parent = nullptr);

    QCheckBox *humanReview() const { return human_; }
    QCheckBox *omanReview() const { return oman_; }
    QPushButton *confirmButton() const { return confirm_; }

private:
    QCheckBox *human_;
    QCheckBox *oman_;
    QPushButton *confirm_;
};

class ReviewedAgreementsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReviewedAgreementsPanel(const PageContext &context, QWidget *parent = nullptr);

    ReviewedAgreementsPanelController &controller() const { return *controller_; }
    QPushButton *draftButton() const { return draft_; }
    QLabel *error() const { return error_; }
    // The row widgets, in the list's order.
    const std::vector<QWidget *> &rows() const { return rows_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();

    PageContext context_;
    ReviewedAgreementsPanelController *controller_;
    QPushButton *draft_;
    QLabel *error_;
    QVBoxLayout *list_;
    std::vector<QWidget *> rows_;
};

} // namespace rarade
