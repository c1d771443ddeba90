#pragma once

#include "app/core/json.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <array>
#include <optional>

namespace rarade {

namespace agreement_editor {
inline constexpr char path[] = "/platform/usage-agreement";
inline constexpr size_t fieldCount = 5;
// The operator's keys, in the order the page shows them.
extern const std::array<const char *, fieldCount> operatorKeys;
using OperatorTexts = std::array<QString, fieldCount>;

// One answer of the server, as the page uses it.
struct Agreement {
    // Sent back unchanged: the draft's revision and the preview's digest.
    Json revision;
    Json digest;
    OperatorTexts operatorTexts;
    QString arabicText;
    QString englishText;
    QString privacyText;
    // "published"."version" as text, none while unpublished.
    std::optional<QString> publishedVersion;
    // "missing_fields" is an empty list: nothing stands in the way of publishing.
    bool complete = false;
};

// The answer when every operator key holds a text; none otherwise.
std::optional<Agreement> read(const Json &answer);
} // namespace agreement_editor

// The agreement's draft as typed, the server's preview of it and its publication.
class AgreementEditorController : public PageController {
    Q_OBJECT
public:
    enum class Mode { load, save, publish };

    explicit AgreementEditorController(PageContext context, QObject *parent = nullptr);

    void start();
    // One request of the mode; nothing while one runs, and save and publish only once a record is
    // there.
    Task<> update(Mode mode);
    // The owner typed into an operator input: the preview no longer matches.
    void edit(size_t field, const QString &text);
    void setConfirmed(bool confirmed);

    const agreement_editor::OperatorTexts &inputs() const { return inputs_; }
    const std::optional<agreement_editor::Agreement> &record() const { return record_; }
    bool loading() const { return loading_; }
    bool edited() const { return edited_; }
    bool confirmed() const { return confirmed_; }
    const QString &message() const { return message_; }
    bool canPublish() const;

private:
    // The mode's request on the last answer's record.
    Task<Json> request(Mode mode);

    agreement_editor::OperatorTexts inputs_;
    std::optional<agreement_editor::Agreement> record_;
    bool loading_ = false;
    bool edited_ = false;
    bool confirmed_ = false;
    bool started_ = false;
    QString message_;
};

} // namespace rarade
