#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/documents/bulk_document_link_files.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

// Several picked files, each given its client by a search on the server and one of that client's
// cases, then uploaded into their cases one after another. Each row keeps one idempotency key for
// every attempt, so a row sent again is the same write to the server; each row's generation makes
// its latest search or client choice win over answers still on their way.
namespace rarade::documents {

struct BulkDocumentLinkOptions {
    // Null: the platform's picker of the manual file kinds (pdf, docx, png, jpg, jpeg).
    PickFiles pickFiles;
};

class BulkDocumentLinkController : public PageController {
    Q_OBJECT
public:
    static constexpr qint64 maxBytes = 20'971'520;
    static constexpr Milliseconds searchDelay { 350 };

    // A client a search found, as its button shows it.
    struct Client {
        QString id;
        QString name;
        QString phone;
        bool operator==(const Client &) const = default;
    };
    // One of the chosen client's cases, as the case list shows it.
    struct Case {
        QString id;
        QString number;
        QString court;
        QString status;
        bool operator==(const Case &) const = default;
    };

    struct Row {
        PickedFile file;
        // The text typed in the row's search field.
        QString search;
        TimerHandle searchTimer;
        // The idempotency key of every upload of the row, and its identity on screen.
        QString key;
        std::vector<Client> clients;
        std::vector<Case> cases;
        std::optional<QString> clientId;
        std::optional<QString> caseId;
        std::optional<QString> clientName;
        std::optional<QString> error;
        bool searching = false;
        bool loadingCases = false;
        bool uploaded = false;
        quint64 generation = 0;

        bool assigned() const { return caseId && !uploaded; }
    };

    explicit BulkDocumentLinkController(
        PageContext context, BulkDocumentLinkOptions options = {}, QObject *parent = nullptr);

    const std::vector<std::unique_ptr<Row>> &rows() const { return rows_; }
    const Row *row(const QString &key) const;
    bool uploading() const { return uploading_; }
    bool stopRequested() const { return stop_; }
    const std::optional<QString> &error() const { return error_; }
    int assigned() const;
    int attached() const;

    // Opens the picker over parent and adds the new files as rows.
    void chooseFiles(QWidget *parent);
    // A keystroke in the row's search field: the row starts afresh and searches 350 ms after the
    // last keystroke once the text has two characters.
    void type(const QString &key, const QString &text);
    // Enter or the arrow: searches now, a single character being enough.
    void findClients(const QString &key);
    void chooseClient(const QString &key, const Client &client);
    void chooseCase(const QString &key, const QString &caseId);
    void uploadAssigned();
    // Ends the run once the file being sent is done.
    void requestStop();

private:
    // A list read's records, or the text of its failure.
    struct Listed {
        std::vector<Json> items;
        std::optional<QString> failure;
    };

    Row *find(const QString &key);
    Task<Listed> readList(QString path, url::QueryItems query);
    void cancelSearch(Row &row);
    Task<> chooseNow(QWidget *parent);
    Task<> searchNow(QString key);
    Task<> casesNow(QString key, quint64 generation, QString clientId);
    Task<> uploadNow();
    Task<> uploadRow(QString key);

    BulkDocumentLinkOptions options_;
    std::vector<std::unique_ptr<Row>> rows_;
    bool uploading_ = false;
    bool stop_ = false;
    std::optional<QString> error_;
};

} // namespace rarade::documents
