#pragma once

// The controller holds the whole ticket record, and the upload seams hold whole records too.
#include <nlohmann/json.hpp>

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/documents/upload/document_upload.h"
#include "app/support_desk/support_center_controller.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// One support request as its dialog works on it: the load of the ticket and of the user's recovery
// queue, the posts of the forms, the assignment, the attachment that goes up at once or is kept
// encrypted on the device until the office confirms it, and the preview of a stored attachment.
namespace rarade {

class RecordListModel;

namespace offline {
class RecoveryQueue;
}

namespace support_ticket {

// The largest attachment, as the queue holds support files too.
inline constexpr qint64 fileByteLimit = 8'388'608;

// The states a processor may move a ticket to from this one, in the form's order; none for a state
// the table lacks.
QStringList nextStates(const QString &state);

} // namespace support_ticket

struct SupportTicketOptions {
    // Runs the connection test for the ticket; none: no "runDiagnostics".
    DiagnoseTicket diagnose;
    // One file for an attachment; none: the platform's picker for pdf, docx, png and jpeg.
    DocumentUploadSeams::FilePicker picker;
};

class SupportTicketController : public PageController {
    Q_OBJECT
public:
    SupportTicketController(
        PageContext context, QString ticketId, SupportTicketOptions options = {}, QObject *parent = nullptr);
    ~SupportTicketController() override;

    const QString &ticketId() const { return ticketId_; }

    // The first load; later calls do nothing.
    void start();
    void load();
    // The action button of this catalog key, as the table of actions() names them.
    void act(const QString &action);
    void preview(int attachment);
    void resumeUploads();

    bool busy() const { return busy_; }
    const QString &error() const { return error_; }
    const std::optional<QString> &queueNotice() const { return queueNotice_; }
    bool loaded() const { return ticket_.has_value(); }
    int queued() const;
    bool pendingFile() const { return pendingBytes_.has_value(); }
    const QString &attachmentKey() const { return attachmentKey_; }

    // What the loaded ticket shows, as its lines read.
    QString title() const;
    QString stateLine() const;
    QString description() const;
    QString causeLine() const;
    QString confidenceLine() const;
    // The catalog keys of the action buttons shown, in their order.
    QStringList actions() const;

    RecordListModel &messages() const { return *messages_; }
    RecordListModel &attachments() const { return *attachments_; }
    RecordListModel &transitions() const { return *transitions_; }

private:
    bool current(int generation) const { return generation == generation_ && shown(); }
    bool owner() const;
    bool processor() const;
    QString ticketState() const;
    QString path(const char *tail) const;
    void setBusy(bool busy);
    void fail(const QString &text);
    void setQueuePending();
    Task<> loadNow();
    Task<> formNow(QString action);
    Task<> diagnoseNow();
    Task<> assignNow();
    Task<> attachmentNow();
    Task<> manualNow();
    Task<> resumeNow();
    Task<> previewNow(Json attachment);
    void runFlow(Task<> flow);

    QString ticketId_;
    SupportTicketOptions options_;
    std::shared_ptr<offline::RecoveryQueue> queue_;
    bool started_ = false;
    std::optional<Json> ticket_;
    QString error_;
    bool busy_ = true;
    int generation_ = 0;
    std::optional<QString> queueNotice_;
    std::optional<QByteArray> pendingBytes_;
    QString pendingName_;
    QString attachmentKey_;
    RecordListModel *messages_;
    RecordListModel *attachments_;
    RecordListModel *transitions_;
};

} // namespace rarade
