#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_context.h"
#include "app/ui/page/page_controller.h"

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

// The judgment entered so far: none, or {"decision", "judgment_date" (office day), "filing_kind"?}.
class JudgmentEditorController : public PageController {
public:
    using PageController::PageController;

    const std::optional<Json> &judgment() const { return judgment_; }
    // Asks for the judgment over `over`, preset from the current one; a dismissed form changes
    // nothing.
    Task<> edit(QWidget *over);
    // Replaces the judgment (none removes it) and tells the owner.
    void update(std::optional<Json> judgment);

    std::function<void(const std::optional<Json> &)> onChanged;

private:
    std::optional<Json> judgment_;
};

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

// The orders live in the owner's list; the editor adds to it and removes from it in place.
using UrgentOrders = std::shared_ptr<std::vector<Json>>;

class CourtOrderEditorController : public PageController {
public:
    CourtOrderEditorController(PageContext context, UrgentOrders orders, QObject *parent = nullptr);

    static constexpr int maxOrders = 12;

    const std::vector<Json> &orders() const { return *orders_; }
    bool canAdd() const { return int(orders_->size()) < maxOrders; }
    // Asks for one order over `over` and appends it; a dismissed form adds nothing.
    Task<> add(QWidget *over);
    void remove(int index);

private:
    UrgentOrders orders_;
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
