#pragma once

#include "app/case_page/judgment_editors_controller.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The judgment and the urgent court orders a hearing decision or a task completion records with
// its write. Neither editor sends anything: the dialog that holds them reads what they collected
// when it sends its own request.
namespace rarade::case_deadline_panel {

class JudgmentEditor : public QWidget {
    Q_OBJECT
public:
    // onChanged hears every new judgment, and none when it is removed.
    JudgmentEditor(const PageContext &context, std::function<void(const std::optional<Json> &)> onChanged,
        QWidget *parent = nullptr);

    JudgmentEditorController *state() const { return state_; }
    // "gavel" while no judgment is set, "check" once one is.
    QString mark() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    JudgmentEditorController *state_;
    QPushButton *button_;
    QWidget *row_;
    QLabel *text_;
    QLabel *date_;
};

class CourtOrderEditor : public QWidget {
    Q_OBJECT
public:
    CourtOrderEditor(const PageContext &context, UrgentOrders orders, QWidget *parent = nullptr);

    CourtOrderEditorController *state() const { return state_; }
    QPushButton *addButton() const { return add_; }

private:
    void refresh();

    CourtOrderEditorController *state_;
    QVBoxLayout *rows_;
    QPushButton *add_;
};

} // namespace rarade::case_deadline_panel
