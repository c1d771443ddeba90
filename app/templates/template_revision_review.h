#pragma once

#include "app/core/json.h"
#include "app/ui/page/page_result.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// The full page on which one revision of a template is read, opened in Word and in the independent
// preview, and approved for case use by a manager. It closes itself after an approval; the library
// that pushed it loads again then.
namespace rarade {
class PageContext;
}

namespace rarade::templates {

class TemplateRevisionReviewController;

class TemplateRevisionReview : public QWidget, public PageResult {
    Q_OBJECT

public:
    // editAction opens the draft editor on this revision (the library's edit).
    TemplateRevisionReview(const PageContext &context, Json revision, bool canManage,
        std::function<void()> editAction, QWidget *parent = nullptr);

    TemplateRevisionReviewController &controller() const { return *controller_; }

private:
    void refresh();

    TemplateRevisionReviewController *controller_;
    std::function<void()> editAction_;
    QPushButton *word_;
    QPushButton *preview_;
    QPushButton *edit_ = nullptr;
    QCheckBox *reviewed_ = nullptr;
    QPushButton *approve_ = nullptr;
    QLabel *message_;
};

} // namespace rarade::templates
