#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/documents/pages/document_pages.h"
#include "app/documents/pages/editable_document_page.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The state and the work of the page editor: it loads a document's pages (or takes page pictures),
// edits one page at a time on a worker thread, and saves the edits as a new version of the
// document (or hands the pictures back). One piece of work at a time; while it runs the editor is
// working and nothing else starts.
namespace rarade {

struct DocumentPageEditorOptions {
    // Document mode: the document record; its "id", "version" and "media_type" are read.
    std::optional<Json> document;
    // Pages mode, exactly when given: the page pictures, taken as they are.
    std::optional<QList<QByteArray>> pictures;
    // The most bytes of page pictures one PDF may give.
    qint64 maxPageBytes = 41'943'040;
    // Asks the user for a crop of the picture: left, top, right, bottom as fractions, or nothing.
    std::function<Task<std::optional<QRectF>>(QByteArray picture)> pickCrop;
    // Sends the edits (path, body, idempotency key); empty: POST through the session's client.
    std::function<Task<>(QString path, Json body, QString key)> send;

    // The options a page opened by name is given: {"pages": [base64 pictures]} for pages mode, else
    // {"document": record}.
    static DocumentPageEditorOptions fromArgs(const Json &args);
};

class DocumentPageEditorController : public PageController {
    Q_OBJECT

public:
    DocumentPageEditorController(
        PageContext context, DocumentPageEditorOptions options, QObject *parent = nullptr);

    // Loads the pages; once, when the editor opens.
    void open();

    bool pagesMode() const { return options_.pictures.has_value(); }
    bool working() const { return working_; }
    bool edited() const { return edited_; }
    int selected() const { return selected_; }
    const std::vector<EditableDocumentPage> &pages() const { return pages_; }
    QImage thumbnail(int page) const;
    const QString &error() const { return error_; }
    // Pages done and pages in all while a PDF loads; {0, 0} when not counted.
    std::pair<int, int> progress() const { return progress_; }
    // The one idempotency key of this editor's saves.
    const QString &requestKey() const { return requestKey_; }

    bool canMove(int step) const;
    bool canRemove() const { return pagesMode() && !working_ && pages_.size() > 1; }
    // The action button: not working, and in document mode only after a change.
    bool canSave() const { return !working_ && (pagesMode() || edited_); }

    void select(int page);
    void rotate();
    void crop();
    void move(int step);
    void remove();
    void save();

    // The current pictures in their order, as pages mode answers them.
    QList<QByteArray> currentPictures() const;

Q_SIGNALS:
    // The editor is done: true after a saved new version, the pictures (base64 texts) in pages mode.
    void finished(const Json &answer);

private:
    Task<> load();
    Task<std::vector<PreparedPage>> documentPages();
    Task<> cropSelected();
    // Applies edit to the selected page and renders its picture again on a worker.
    Task<> updatePage(std::function<void(EditableDocumentPage &)> edit);
    Task<> saveEdits();
    void setWorking(bool working);

    DocumentPageEditorOptions options_;
    bool working_ = true;
    bool edited_ = false;
    int selected_ = 0;
    std::vector<EditableDocumentPage> pages_;
    std::vector<QImage> thumbnails_;
    QString error_;
    std::pair<int, int> progress_;
    QString requestKey_;
};

// The texts of the editor that its tests and its opener read.
namespace page_editor_texts {
QString previewUnavailable(bool arabic);
QString pageEditFailed(bool arabic);
QString couldNotSave(bool arabic);
} // namespace page_editor_texts

} // namespace rarade
