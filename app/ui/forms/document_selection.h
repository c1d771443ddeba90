#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// Ticking up to five office documents in a searchable list read page by page. The page that opens
// it supplies the load; ticks survive paging and new searches.
namespace rarade {

class ApiClient;

// A page of documents: {"items": [...], "total": n} for the page (from 1) and the trimmed search.
using DocumentPageLoad = std::function<Task<Json>(int page, QString search)>;

class DocumentSelectionController : public QObject {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;
    static constexpr int mostTicked = 5;

    DocumentSelectionController(DocumentPageLoad load, bool arabic, QObject *parent = nullptr);
    ~DocumentSelectionController() override;

    // Loads the current page with the current search ("Try again" too).
    void load();
    void search(const QString &text);
    void previousPage();
    void nextPage();
    void setTicked(const Json &document, bool ticked);

    bool ticked(const Json &document) const;
    // An unticked box is disabled while five are ticked; a ticked one can always be unticked.
    bool tickable(const Json &document) const;
    // The ticked documents in the order they were ticked.
    std::vector<Json> selection() const;

    bool loading() const { return loading_; }
    const std::optional<QString> &error() const { return error_; }
    const std::vector<Json> &items() const { return items_; }
    int page() const { return page_; }
    qint64 total() const { return total_; }
    qint64 pageCount() const;
    bool canGoBack() const { return !loading_ && page_ > 1; }
    bool canGoForward() const { return !loading_ && qint64(page_) * pageSize < total_; }
    QString countText() const;
    bool isArabic() const { return arabic_; }

    static QString idOf(const Json &document);
    // Kilobytes rounded up below 1 MiB, else megabytes with one decimal.
    static QString sizeText(const Json &document, bool arabic);
    // The height of the content in a window this high (no on-screen keyboard here).
    static int contentHeight(int windowHeight) { return qBound(160, windowHeight - 200, 560); }

Q_SIGNALS:
    void changed();

private:
    Task<> read(quint64 generation, int page, QString search);
    void failed(quint64 generation);

    DocumentPageLoad load_;
    bool arabic_;
    int page_ = 1;
    qint64 total_ = 0;
    quint64 generation_ = 0;
    bool loading_ = true;
    QString search_;
    std::vector<std::pair<QString, Json>> selected_;
    std::vector<Json> items_;
    std::optional<QString> error_;
};

class DocumentSelectionDialog : public QDialog {
    Q_OBJECT
public:
    DocumentSelectionDialog(DocumentPageLoad load, bool arabic, QWidget *parent = nullptr);

    DocumentSelectionController &controller() const { return *controller_; }
    // The ticked documents on "Continue"; none before, or after "Cancel".
    const std::optional<std::vector<Json>> &chosen() const { return chosen_; }
    QLineEdit *searchField() const { return field_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();

    DocumentSelectionController *controller_;
    bool started_ = false;
    std::optional<std::vector<Json>> chosen_;
    QLineEdit *field_;
    QPushButton *searchButton_;
    QStackedWidget *body_;
    QWidget *rowsPage_;
    QVBoxLayout *rows_;
    QLabel *message_;
    QPushButton *retry_;
    QPushButton *previous_;
    QLabel *pageLabel_;
    QPushButton *next_;
    QLabel *count_;
};

namespace forms {

// Opens the dialog over parent: the ticked documents on "Continue" (perhaps none), none on "Cancel".
Task<std::optional<std::vector<Json>>> selectDocuments(QWidget *parent, DocumentPageLoad load, bool arabic);
// The mailbox's load: GET "/documents" with page, page_size 20 and q.
DocumentPageLoad officeDocumentsLoad(ApiClient &api);

} // namespace forms

} // namespace rarade
