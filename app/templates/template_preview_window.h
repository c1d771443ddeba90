#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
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

// The texts of the window, apart from the widgets that show them.
namespace preview_text {

// The language of the record: only "arabic" false gives English.
bool arabic(const Json &preview);
// A field key under its Arabic label in Arabic (the key itself where it has none), as it is in
// English.
QString fieldLabel(const QString &key, bool arabic);
// The line of the keys left blank; empty for an empty or absent list.
QString missingFields(const Json &keys, bool arabic);
// The second line of a needs-review option: its name, its page, then its quote on a line of its own.
QString optionDetail(const Json &option, bool arabic);
// The second line of a field's source entry.
QString sourceDetail(const Json &entry, bool arabic);
// A JSON value shown as text: a text as it is, a number in decimal, anything else as compact JSON
// (null as nothing).
QString valueText(const Json &value);

} // namespace preview_text

class TemplatePreviewWindow : public QWidget, public PageResult {
    Q_OBJECT

public:
    // Takes the decision, true for approve; called once.
    using Decision = std::function<Task<>(bool approve)>;

    TemplatePreviewWindow(Json preview, Decision onDecision, QWidget *parent = nullptr);

    bool decided() const { return decided_; }
    bool arabic() const { return arabic_; }

protected:
    // The page colour, painted rather than filled: the window beneath still receives its own
    // paint, which the launcher waits for.
    void paintEvent(QPaintEvent *event) override;

private:
    void decide(bool approve);

    Json preview_;
    Decision onDecision_;
    bool arabic_;
    bool decided_ = false;
    QPushButton *back_;
    QPushButton *approve_ = nullptr;
};

} // namespace rarade::templates
