#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// A private book as the server indexed it: its analysis, its text searched ten pages at a time, and
// its retained PDF. Only the latest search or page turn may change what is shown.
namespace rarade {

class RecordListModel;

class PrivateBookReadingController : public PageController {
    Q_OBJECT

public:
    static constexpr int pageSize = 10;
    static constexpr qint64 maxPages = 1000;

    PrivateBookReadingController(PageContext context, Json book, QObject *parent = nullptr);
    ~PrivateBookReadingController() override;

    const Json &book() const { return book_; }
    // The matching pages of the shown result page: "page" and "text" of each.
    RecordListModel &items() const { return *items_; }
    int page() const { return page_; }
    qint64 total() const { return total_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &errorText() const { return errorText_; }
    // (total + 9) / 10, held to 1 … 1000.
    qint64 pageCount() const;
    bool canGoBack() const { return !busy_ && page_ > 1; }
    bool canGoOn() const { return !busy_ && qint64(page_) * pageSize < total_; }

    // The search text as typed; read by each load.
    void setQuery(const QString &text) { query_ = text; }
    // From the first result page.
    void search();
    void previous();
    void next();
    void original();

private:
    Task<> load();
    void start();

    Json book_;
    std::unique_ptr<RecordListModel> items_;
    QString query_;
    int page_ = 1;
    qint64 total_ = 0;
    quint64 generation_ = 0;
    bool busy_ = true;
    std::optional<QString> errorText_;
};

class PrivateBookReadingPage : public QWidget {
    Q_OBJECT

public:
    PrivateBookReadingPage(const PageContext &context, Json book, QWidget *parent = nullptr);
    ~PrivateBookReadingPage() override;

    PrivateBookReadingController &controller() const { return *controller_; }

private:
    void present();
    void rebuildItems();
    QWidget *itemCard(int row, QWidget *parent);

    PrivateBookReadingController *controller_;
    QScrollArea *scroll_;
    QLineEdit *field_;
    QPushButton *searchButton_;
    QProgressBar *progress_;
    QLabel *error_;
    QLabel *none_;
    QVBoxLayout *itemsHolder_;
    QWidget *itemsBox_ = nullptr;
    QPushButton *previous_;
    QLabel *pages_;
    QPushButton *next_;
};

} // namespace rarade
