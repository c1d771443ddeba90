#pragma once

#include "app/core/task.h"
#include "app/templates/template_preview_content.h"
#include "app/ui/page/page_result.h"

#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

// The page on which a lawyer reads a template as the server filled it, with the fields left blank,
// the server's warnings, the values to review and where each filled value came from, and answers
// back or approve. It talks to no server and needs no session: it runs as the whole of the preview
// process or as a page over the application, and the decision goes to whoever opened it.
namespace rarade::templates {

class TemplatePreviewWindow : public QWidget, public PageResult {
    Q_OBJECT

public:
    // Takes the decision, true for approve; called once.
    using Decision = std::function<Task<>(bool approve)>;

    TemplatePreviewWindow(TemplatePreviewContent preview, Decision onDecision, QWidget *parent = nullptr);

    bool decided() const { return decided_; }
    bool arabic() const { return arabic_; }

protected:
    // The page colour, painted rather than filled: the window beneath still receives its own
    // paint, which the launcher waits for.
    void paintEvent(QPaintEvent *event) override;

private:
    void decide(bool approve);

    Decision onDecision_;
    bool arabic_;
    bool decided_ = false;
    QPushButton *back_;
    QPushButton *approve_ = nullptr;
};

} // namespace rarade::templates
