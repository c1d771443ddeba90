#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/kit/option_list_dialog.h"
#include "app/ui/page/page_controller.h"
#include "app/whatsapp/template_rows.h"

#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// One WhatsApp message for one client, prepared from an office template: the server previews the
// text, its delivery and what blocks it, and the user confirms exactly that preview (its hash goes
// back with the confirmation). The client's consent may be recorded on the way.
namespace rarade {

// Whether any office template's key begins with "ready_": the ready catalogue is installed.
bool hasReadyTemplate(const std::vector<whatsapp::TemplateRow> &office);
// The office's Arabic templates as key and name, in the order first met; a repeated key keeps its
// place and takes the later name.
std::vector<ListOption> composeTemplateChoices(const std::vector<whatsapp::TemplateRow> &office);
// The template of key in language with the greatest "revision"; none without such a version.
std::optional<whatsapp::TemplateRow> composeTemplate(
    const std::vector<whatsapp::TemplateRow> &office, const QString &key, const QString &language);
// The label of a value field; an unknown variable is its own label.
QString composeValueLabel(const QString &variable, bool arabic);
// The text of a blocking reason; empty when nothing blocks.
QString composeReasonText(const QString &reason, bool arabic);
// Variables the server fills itself: they get no field and are never sent.
bool composeFilledByServer(const QString &variable);

class WhatsAppCompose : public PageController {
    Q_OBJECT
public:
    // office: the office templates read with the panel; noticeOver: where failures are told.
    WhatsAppCompose(
        PageContext context, std::vector<whatsapp::TemplateRow> office, QWidget *noticeOver, QWidget *parent);

    // Opens the dialog and completes when it has closed.
    Task<int> exec();

    void chooseClient();
    void setCase(const QString &caseKey);
    void setTemplate(const QString &templateKey);
    void setValue(const QString &variable, const QString &text);
    void setConsent(bool given);
    void setEvidence(const QString &text);
    // The primary button: the preview, or the confirmation of the preview shown.
    void press();

    QDialog *dialog() const { return dialog_; }
    const QString &requestId() const { return requestId_; }
    const std::optional<Json> &preview() const { return preview_; }
    bool busy() const { return busy_; }
    // The preview and confirmation body, without the hash.
    Json body() const;

private:
    bool sameSession() const;
    bool open() const;
    void renew();
    void dropPreview();
    Task<> pickNow();
    Task<> pressNow();
    Task<> post(QString path, Json body);
    void rebuildTemplates();
    void rebuildValues();
    void showState();

    std::vector<whatsapp::TemplateRow> office_;
    QPointer<QWidget> noticeOver_;
    QString identity_;
    std::optional<Json> client_;
    std::optional<whatsapp::TemplateRow> template_;
    std::optional<Json> preview_;
    QString caseKey_ = QStringLiteral("general");
    QString requestId_;
    bool busy_ = false;
    bool consent_ = false;
    QString evidence_;
    std::vector<std::pair<QString, QString>> values_;
    std::vector<ListOption> choices_;

    QPointer<QDialog> dialog_;
    QPushButton *clientLine_ = nullptr;
    QComboBox *cases_ = nullptr;
    QVBoxLayout *templateSlot_ = nullptr;
    QComboBox *templates_ = nullptr;
    QVBoxLayout *valueSlot_ = nullptr;
    QCheckBox *consentBox_ = nullptr;
    QLineEdit *evidenceField_ = nullptr;
    QWidget *previewArea_ = nullptr;
    QLabel *previewBody_ = nullptr;
    QLabel *previewDelivery_ = nullptr;
    QLabel *previewReason_ = nullptr;
    QPushButton *close_ = nullptr;
    QPushButton *primary_ = nullptr;
};

} // namespace rarade
