#pragma once

#include "app/documents/import/smart_import_review_controller.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

class QVBoxLayout;

namespace rarade::documents {

// The initial import review: consent, staging of picked files or the owner's office folder, the
// saved batches, the candidates of the selected batch with their actions, a folder transfer's
// progress and the unverified results of a power-of-attorney inspection. Drawn again from the
// controller's state on every change.
class SmartImportReviewPage : public QWidget {
    Q_OBJECT
public:
    explicit SmartImportReviewPage(
        const PageContext &context, SmartImportReviewOptions options = {}, QWidget *parent = nullptr);

    SmartImportReviewController &controller() const { return *controller_; }

private:
    void rebuild();

    SmartImportReviewController *controller_;
    bool arabic_;
    QWidget *content_;
    QVBoxLayout *column_;
};

} // namespace rarade::documents
