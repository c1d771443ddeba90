#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The work of the Word document view: it opens the document in the desktop's editor, as a copy the
// session's autosave follows when the user may edit it and as a reading copy otherwise, and lets a
// followed copy go. The autosave manager outlives the view; the view only reads its entry.
namespace rarade::offline {
struct WordAutoSaveEntry;
class WordAutoSaveManager;
} // namespace rarade::offline

namespace rarade {

class WordDocumentViewController : public PageController {
    Q_OBJECT

public:
    // Asks whether to let go of edits the server does not have; true lets them go.
    using AskDiscard = std::function<Task<bool>()>;

    WordDocumentViewController(PageContext context, QByteArray bytes, QString name, bool writable,
        Json document, AskDiscard askDiscard, QObject *parent = nullptr);

    // Whether the opener, the user's permission and the record all allow editing.
    static bool editableFor(const PageContext &context, bool writable, const Json &document);

    bool editable() const { return editable_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &error() const { return error_; }
    // The file name the reading copy is opened under.
    const QString &name() const { return name_; }
    // The manager's entry of this document; null while it is not followed (always for a reading copy).
    std::shared_ptr<const offline::WordAutoSaveEntry> entry() const;
    // The autosave state line of an editable document; empty for a reading copy.
    QString stateLine() const;
    bool canStop() const { return !busy_ && entry() != nullptr; }

    // Opens the document, unless an opening or a stop is under way.
    void open();
    void stopFollowing();

    // The text of a failed opening.
    static QString openFailureText(bool arabic, const Error &failure);

private:
    Task<> openNow();
    Task<> stopNow(QString id);
    void ended(std::optional<QString> error);
    offline::WordAutoSaveManager &manager() const;

    QByteArray bytes_;
    QString name_;
    Json document_;
    AskDiscard askDiscard_;
    bool editable_;
    bool busy_ = false;
    std::optional<QString> error_;
};

} // namespace rarade
