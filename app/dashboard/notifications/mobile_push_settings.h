#pragma once

#include "app/core/task.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

// The platform owner's push settings kept on the server for the phone apps: the Firebase project's
// identifiers and a service account. The account's text lives only in this controller's memory
// between its import and a save; the server only ever says whether one is stored.
namespace rarade {

class MobilePushSettingsController : public PageController {
    Q_OBJECT
public:
    // The identifiers in the order the page shows them; each field is labelled with its key.
    static constexpr std::array<const char *, 4> kFields { "project_id", "sender_id", "android_app_id",
        "ios_app_id" };
    using Fields = std::array<QString, kFields.size()>;
    static constexpr qint64 kMaxAccountBytes = 30000;

    // The platform's picker of one ".json" file; nothing chosen: an empty list.
    using FilePicker = std::function<Task<std::vector<PickedFile>>(QWidget *parent)>;
    // Asks for the platform owner's password over parent; none when declined or dismissed.
    using PasswordPrompt = std::function<Task<std::optional<QString>>(QWidget *parent)>;

    explicit MobilePushSettingsController(PageContext context, QObject *parent = nullptr);
    ~MobilePushSettingsController() override;

    // Loads when the page opens; dialogs and notices show over host.
    void open(QWidget *host);
    void setFilePicker(FilePicker picker) { picker_ = std::move(picker); }
    void setPasswordPrompt(PasswordPrompt prompt) { prompt_ = std::move(prompt); }

    bool busy() const { return busy_; }
    qint64 version() const { return version_; }
    bool stored() const { return stored_; }
    bool clearChoice() const { return clear_; }
    bool imported() const { return imported_.has_value(); }
    const std::optional<QString> &errorText() const { return errorText_; }
    // What the server holds, as last loaded; raised generation tells the page to refill its fields.
    const Fields &fields() const { return fields_; }
    int loadGeneration() const { return loads_; }

    void setClearChoice(bool clear);
    void importAccount();
    // Saves the fields as typed.
    void save(Fields typed);

private:
    Task<> load();
    Task<> pick();
    Task<> send(Fields typed);
    void refused(const ApiFailure &failure);
    void setBusy(bool busy);

    FilePicker picker_;
    PasswordPrompt prompt_;
    bool busy_ = false;
    qint64 version_ = 0;
    bool stored_ = false;
    bool clear_ = false;
    std::optional<QString> imported_;
    std::optional<QString> errorText_;
    Fields fields_;
    int loads_ = 0;
};

namespace mobile_push {

// The file's text when it may be imported, else the notice that refuses it. The size is taken from
// the file system before anything is read, so that an oversized file is never read.
struct ImportResult {
    std::optional<QString> text;
    QString refusal;
};
ImportResult readAccountFile(const PickedFile &file, bool arabic);

} // namespace mobile_push

} // namespace rarade
