#pragma once

#include "app/clients/sharing/whatsapp_consent_controller.h"
#include "app/ui/page/page_context.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

// Whether the office may send one client WhatsApp messages of a kind ("utility": case messages and
// reminders; "marketing"), recorded per number: the profile's panel asks the server for the
// client's valid numbers and opens a dialog in which the user allows or stops the kind for one of
// them. The panel keeps nothing and shows no consent on record.
namespace rarade {

class ClientConsentPanel : public QWidget {
    Q_OBJECT
public:
    ClientConsentPanel(const PageContext &context, QString clientId, QWidget *parent = nullptr);

    // Reads the client's numbers and opens the dialog for the scope.
    void choose(const QString &scope);
    // Choices that came to an end: no numbers, a changed session, or a closed dialog.
    int endedChoices() const { return controller_->endedChoices(); }

private:
    ClientConsentController *controller_;
};

// The dialog of one choice: a number of the client's, then "Stop messages" or "Allow messages". It
// closes after a saved choice or by Cancel; Escape cancels except while saving.
class ConsentDialog : public QDialog {
    Q_OBJECT
public:
    ConsentDialog(const PageContext &context, QString clientId, QString scope, QStringList numbers,
        whatsapp_consent::Snapshot snapshot, QWidget *parent = nullptr);

    const std::optional<QString> &chosen() const { return controller_->chosen(); }
    bool saving() const { return controller_->saving(); }
    // Records the choice for the chosen number; nothing while saving, without a number, or once the
    // session changed since the numbers were read.
    void save(const QString &status) { controller_->save(status); }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void refresh();

    QStringList numbers_;
    ConsentDialogController *controller_;
    QComboBox *number_ = nullptr;
    QProgressBar *progress_;
    QLabel *errorLabel_;
    QPushButton *cancel_;
    QPushButton *revoke_;
    QPushButton *grant_;
};

} // namespace rarade
