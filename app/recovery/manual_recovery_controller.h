#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/offline/recovery_queue.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/strings.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The state and the actions of the "Add a file manually" dialog: the files chosen for upload with
// their titles, the case or client they belong to and their metadata, and the user's recovery queue
// below them. Every file is queued encrypted before it is sent; what the server does not confirm
// stays queued and is listed, and can be resumed or removed later. Results that arrive after the
// dialog went change nothing; a submit in progress still queues every file.
namespace rarade {

class AppSession;

namespace manual_recovery {

inline constexpr int fileLimit = 8;
inline constexpr qint64 fileByteLimit = 16'777'216;
inline constexpr int titleLength = 180;
inline constexpr int typeLength = 80;
inline constexpr int notesLength = 4000;

// The file picker's filter: the extensions a manual file may have.
QString pickerFilter();
// True for a name ending in ".pdf", ".docx", ".png", ".jpg" or ".jpeg" in any letter case.
bool acceptedName(const QString &name);

} // namespace manual_recovery

struct ManualRecoveryOptions {
    std::optional<QString> caseId;
    std::optional<QString> clientId;
    std::optional<QString> accessScope;
    // A file to preselect (from the upload dialog), taken without any check.
    std::optional<QString> initialName;
    std::optional<QString> initialTitle;
    std::optional<QByteArray> initialBytes;
    // The queue's files when the queue is made; none: the user's recovery folder.
    std::optional<offline::RecoveryStore> store;
};

// Today's date comes from the context's clock.
class ManualRecoveryController : public PageController {
    Q_OBJECT
public:
    struct SelectedFile {
        QString name;
        QByteArray bytes;
        QString title;
    };

    ManualRecoveryController(PageContext context, ManualRecoveryOptions options, QObject *parent = nullptr);

    const Strings &strings() const { return context().strings(); }
    AppSession &session() const { return context().session(); }
    const std::shared_ptr<offline::RecoveryQueue> &queue() const { return queue_; }

    const std::vector<SelectedFile> &files() const { return files_; }
    const std::optional<QString> &message() const { return message_; }
    bool busy() const { return busy_; }
    bool dragging() const { return dragging_; }
    bool done() const { return done_; }
    const QString &accessScope() const { return accessScope_; }
    const std::optional<QString> &linkedCaseId() const { return linkedCaseId_; }
    const std::optional<QString> &linkedClientId() const { return linkedClientId_; }
    const QString &documentType() const { return documentType_; }
    const QString &documentDate() const { return documentDate_; }
    const QString &notes() const { return notes_; }
    // The local date when the dialog opened.
    QDate today() const { return today_; }
    // A case was given: it cannot be changed and no client can be picked.
    bool caseFixed() const { return options_.caseId.has_value(); }
    bool clientPickable() const;
    QString caseLabel() const;
    QString clientLabel() const;
    // The scopes offered, in order: "case", then "finance", "hr" and "owner" as the user may.
    QStringList allowedScopes() const;
    std::vector<offline::RecoveryItem> queuedItems() const;
    // A queued item as its row draws it: its title (the file's name when it has none) and the
    // text of its state.
    struct QueuedRow {
        QString operation;
        QString title;
        QString state;
    };
    std::vector<QueuedRow> queuedRows() const;

    void setTitle(int index, const QString &title);
    void setDocumentType(const QString &text);
    void setDocumentDate(const QString &text);
    void setNotes(const QString &text);
    void setAccessScope(const QString &scope);
    void setDragging(bool dragging);
    void linkCase(const Json &record);
    void linkClient(const Json &record);

    // One file into the selection, after the name and size checks.
    void add(const QString &name, const QByteArray &bytes);
    // Files from the picker (an error ends the loop) or from a drop (an error skips that file).
    Task<> take(std::vector<PickedFile> picked, bool fromDrop);
    // The actions of the dialog's buttons; each runs to its end on its own.
    void save();
    void resume();
    void discard(const QString &operation);

    // The texts of the five item states, by the state's name.
    QString stateText(const QString &state) const { return strings().call(state); }

Q_SIGNALS:
    // The selection or the queue's items changed: their rows are to be drawn again.
    void listsChanged();
    // A submit emptied the queue: the dialog closes with true.
    void emptied();

private:
    Task<> load();
    Task<> saveNow();
    Task<> resumeNow();
    Task<> discardNow(QString operation);
    void setMessageKey(const char *key);
    void failed(std::exception_ptr error);
    // The end of a submit or a resume: the message, the selection and `done` as the queue now is.
    void settle(std::exception_ptr failure, bool submitted);
    Json fieldsFor(const SelectedFile &file) const;
    bool valid() const;

    ManualRecoveryOptions options_;
    std::shared_ptr<offline::RecoveryQueue> queue_;
    std::vector<SelectedFile> files_;
    QDate today_;
    QString documentType_;
    QString documentDate_;
    QString notes_;
    std::optional<QString> linkedCaseId_;
    std::optional<QString> linkedClientId_;
    std::optional<QString> message_;
    QString caseTitle_;
    QString clientTitle_;
    QString accessScope_;
    bool busy_ = true;
    bool dragging_ = false;
    bool done_ = false;
};

} // namespace rarade
