/*
 * Declares the support page widget, which owns its controller as a child and keeps no record data
 * of its own. Some members point to widgets made once and then updated in place; others pair a
 * section's container with the column whose cards rebuild() replaces. The accessors lend out
 * pointers that the page goes on owning.
 */
#pragma once

#include "app/support_desk/support_center_controller.h"
#include "app/ui/page/page_context.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The support centre: an office user's own complaints and suggestions, or with `central` the
// support staff's queue with its figures, the solutions under review and the support delegations.
namespace rarade {

class Pager;
class WrappingRow;

class SupportCenter : public QWidget {
    Q_OBJECT
public:
    SupportCenter(const PageContext &context, bool central, SupportCenterOptions options = {},
        QWidget *parent = nullptr);

    SupportCenterController &controller() const { return *controller_; }
    QLineEdit *searchField() const { return search_; }
    QToolButton *refreshButton() const { return refresh_; }
    Pager *pager() const { return pager_; }
    QLabel *errorText() const { return error_; }
    WrappingRow *actions() const { return actions_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // One filter drop-down: "all" first, then the codes by their catalog labels.
    QWidget *_filter(const QString &labelKey, const std::optional<QString> &current, const QStringList &codes,
        std::function<void(std::optional<QString>)> onChange, const QString &labelPrefix = {});
    // Adds the button to actions_, which must therefore be set first.
    QPushButton *actionButton(const char *key, const char *variant);
    // Updates existing widgets, whereas rebuild() replaces the cards and then calls this.
    void refresh();
    void rebuild();
    void rebuildFigures();
    void rebuildTickets();
    void rebuildSolutions();
    void rebuildReviews();
    void rebuildGrants();
    void rebuildDiagnostics();

    PageContext context_;
    SupportCenterController *controller_;
    WrappingRow *actions_;
    // Null on the central page, and without the support.write permission; the same holds for
    // newSuggestion_.
    QPushButton *newComplaint_ = nullptr;
    QPushButton *newSuggestion_ = nullptr;
    // Set on the central page together with maintenance_, delegate_ and health_; otherwise the
    // four are null.
    QPushButton *newKnowledge_ = nullptr;
    QPushButton *maintenance_ = nullptr;
    QPushButton *delegate_ = nullptr;
    QPushButton *diagnose_;
    QPushButton *health_ = nullptr;
    QToolButton *refresh_;
    // The widget is shown or hidden as a whole, while its column is emptied and refilled; the
    // sections below work alike.
    QWidget *figures_;
    QVBoxLayout *figuresColumn_;
    QProgressBar *diagnosing_;
    QLabel *error_;
    QWidget *report_;
    QVBoxLayout *reportColumn_;
    QWidget *healthCard_;
    QVBoxLayout *healthColumn_;
    QLineEdit *search_;
    QProgressBar *busy_;
    QWidget *tickets_;
    QVBoxLayout *ticketsColumn_;
    QLabel *noTickets_;
    Pager *pager_;
    QWidget *solutions_;
    QVBoxLayout *solutionsColumn_;
    QWidget *reviews_;
    QVBoxLayout *reviewsColumn_;
    QWidget *grants_;
    QVBoxLayout *grantsColumn_;
    QWidget *history_;
    QVBoxLayout *historyColumn_;
};

} // namespace rarade
