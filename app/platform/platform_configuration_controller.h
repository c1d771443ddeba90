#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/ui/forms/form_field.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

// The platform owner's configuration registry: the typed settings per category with their
// effective values, changes staged per scope, and the one road to the server: a stage the server
// computes, reviewed by the owner and applied with a fresh authenticator code. Staged changes live
// only in the panel and go with it.
namespace rarade {

namespace platform_configuration {

// The proof the apply asks for: the proof id, or none when the owner cancelled.
using Proof = std::function<Task<std::optional<QString>>(
    QWidget *parent, PageContext context, QString purpose, QString requestId, QString scopeHash)>;

// The staged change the form's values make for the definition, by the registry's rules; a failed
// rule throws ApiFailure "validateInput" 422, an integer setting without numeric bounds a
// StateError (the form's general failure).
Json stagedChange(const Json &definition, const url::QueryItems &values);

} // namespace platform_configuration

struct PlatformConfigurationOptions {
    // Null: the governance layer's authenticator proof.
    platform_configuration::Proof proof;
};

// The registry's reads, the changes staged on this page and the road from a stage to its apply.
class PlatformConfigurationController : public PageController {
    Q_OBJECT
public:
    PlatformConfigurationController(
        PageContext context, PlatformConfigurationOptions options, QObject *parent = nullptr);

    bool authorized() const;
    // The first showing: loads when authorized.
    void start();
    void load();
    void select(const QString &category);
    void editSetting(int visibleIndex);
    void removeStaged(int index);
    void previewChanges();
    void resetPreview();
    void rollbackPreview(int historyIndex);
    void historyDetail(int historyIndex);

    bool busy() const { return busy_; }
    const std::optional<QString> &error() const { return error_; }
    qint64 revision() const { return revision_; }
    const QString &category() const { return category_; }
    // The rows the panel draws, each a "title" and a "detail": the selected category's settings,
    // the applied revisions, and the changes staged so far (their records are the changes sent).
    const RecordListModel &settings() const { return *settingsModel_; }
    const RecordListModel &history() const { return *historyModel_; }
    const RecordListModel &staged() const { return *stagedModel_; }
    QStringList invariantTexts() const;
    bool hasVisibleDefinitions() const;
    int loads() const { return generation_; }

private:
    Task<> loadNow(int generation);
    Task<> stage(Json definition);
    Task<> preview(QString title, QString previewText, std::vector<FieldSpec> fields,
        std::function<Json(const url::QueryItems &)> body, QString path);
    Task<> approveStage(Json stage);
    Task<> detailNow(Json entry);
    std::vector<const Json *> visibleDefinitions() const;
    Json currentValue(const Json &definition) const;
    void setBusy(bool busy);
    // The models follow the state, then the panel hears of it.
    void publish();

    PlatformConfigurationOptions options_;
    qint64 revision_ = 0;
    int generation_ = 0;
    bool busy_ = true;
    QString category_ = QStringLiteral("general");
    std::vector<Json> definitions_;
    std::vector<Json> history_;
    std::vector<Json> staged_;
    QStringList invariants_;
    Json effective_ = Json::object();
    std::optional<QString> error_;
    RecordListModel *settingsModel_;
    RecordListModel *historyModel_;
    RecordListModel *stagedModel_;
};

} // namespace rarade
