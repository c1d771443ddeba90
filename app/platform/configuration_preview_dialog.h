#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/platform/configuration_vocabulary.h"
#include "app/ui/page/page_context.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The owner's review of a stage the server computed: what it changes, for whom, when, how it rolls
// back and its hash. It approves only a stage that is complete, bound to its authenticator scope,
// unexpired, free of conflicts and confirmed by the owner; it sends nothing itself.
namespace rarade {

class ConfigurationPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ConfigurationPreviewDialog(const PageContext &context, const Json &stage, QWidget *parent);

    // Opens the dialog over host and completes with true only when the owner applies.
    static Task<bool> review(QWidget *host, const PageContext &context, const Json &stage);

    QCheckBox *confirmation() const { return confirm_; }
    QPushButton *applyButton() const { return apply_; }

    void accept() override;

private:
    // Judges the stage again at the present instant and sets what may be pressed.
    void refresh();

    PageContext context_;
    ConfigurationStageView view_;
    // The owner's confirmation; false with each dialog.
    bool confirmed_ = false;
    QLabel *invalid_;
    QCheckBox *confirm_;
    QPushButton *apply_;
};

} // namespace rarade
