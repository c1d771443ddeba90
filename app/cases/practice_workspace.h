#pragma once

#include "app/cases/practice_workspace_controller.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The office's registers of execution files and, in archive mode, of historical closed cases: 20
// records a page with search and order, the add forms, an execution file's new action and its
// paged action history.
namespace rarade {

class Pager;

struct PracticeWorkspaceOptions {
    // Called once after the first frame, while the page is shown, with its state; awaited.
    std::function<Task<>(PracticeWorkspaceController &)> onReady;
    // Opens a page by name (a case, the upload flow); empty: nothing opens.
    std::function<Task<Json>(QString name, Json args)> openPage;
};

class PracticeWorkspace : public QWidget {
    Q_OBJECT
public:
    PracticeWorkspace(const PageContext &context, bool archive, PracticeWorkspaceOptions options = {},
        QWidget *parent = nullptr);

    PracticeWorkspaceController &state() const { return *state_; }
    QLineEdit *searchField() const { return search_; }
    RegisterSearch *registerSearch() const { return registerSearch_; }
    // Null without "cases.write".
    QPushButton *addButton() const { return add_; }
    Pager *pager() const { return pager_; }
    QWidget *rowsBox() const { return rowsBox_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *row(int index, QWidget *parent);

    PageContext context_;
    PracticeWorkspaceController *state_;
    PracticeWorkspaceOptions options_;
    QPushButton *add_ = nullptr;
    QLineEdit *search_;
    RegisterSearch *registerSearch_;
    QWidget *progress_;
    QLabel *error_;
    QLabel *empty_;
    QWidget *rowsBox_;
    QVBoxLayout *rowsLayout_;
    Pager *pager_;
    bool opened_ = false;
};

} // namespace rarade
