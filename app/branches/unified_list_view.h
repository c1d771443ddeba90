#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// What the linked-branch views share under their own texts: the search field (for a searched view),
// the progress bar, the failure text, one card per row and the two page buttons.
namespace rarade {

class UnifiedListController;

class UnifiedListView : public QWidget {
    Q_OBJECT
public:
    // card: the card of a row of the controller's model.
    using CardMaker = std::function<QWidget *(int row, QWidget *parent)>;

    UnifiedListView(UnifiedListController &controller, CardMaker card, QWidget *parent = nullptr);

    // Null for a view without search.
    QLineEdit *searchField() const { return search_; }
    QPushButton *previousButton() const { return previous_; }
    QPushButton *nextButton() const { return next_; }
    QLabel *errorText() const { return error_; }
    QWidget *rowsWidget() const { return rows_; }

protected:
    // The first showing loads the first page.
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    void redrawRows();

    UnifiedListController &controller_;
    CardMaker card_;
    QLineEdit *search_ = nullptr;
    QProgressBar *busy_;
    QLabel *error_;
    QWidget *rows_;
    QVBoxLayout *rowColumn_;
    QPushButton *previous_;
    QPushButton *next_;
    bool started_ = false;
};

} // namespace rarade
