#pragma once

#include "app/core/json.h"
#include "app/ui/page/page_result.h"

#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The full page in which a manager writes template drafts by hand or from Word files: a new type's
// three templates, or a new revision of one template of an existing type. It closes itself once the
// drafts are saved; the library that pushed it loads again then.
namespace rarade {
class PageContext;
}

namespace rarade::templates {

class TemplateDraftEditorController;

class TemplateDraftEditor : public QWidget, public PageResult {
    Q_OBJECT

public:
    // type: the type to add a revision to (absent: a new type); revision: a revision to start from,
    // in slot (1-based).
    TemplateDraftEditor(const PageContext &context, std::optional<Json> type, std::optional<Json> revision,
        std::optional<qint64> slot, QWidget *parent = nullptr);

    TemplateDraftEditorController &controller() const { return *controller_; }

    // Not while a save is on its way, whose outcome the user would never learn, nor while a slot
    // loads.
    bool canLeave() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Card {
        QWidget *card = nullptr;
        QLineEdit *title = nullptr;
        QPlainTextEdit *wording = nullptr;
        std::vector<QPushButton *> buttons;
        // Whether the user put the caret into the wording since the last field went in: a field goes
        // at the caret then, else at the end.
        bool caretPlaced = false;
    };

    QWidget *makeCard(int slot, QWidget *parent);
    void wordingEdited(int slot);
    void refresh();

    TemplateDraftEditorController *controller_;
    bool arabic_;
    QLineEdit *name_;
    QComboBox *selector_ = nullptr;
    QLabel *message_;
    std::array<Card, 3> cards_;
    QPushButton *save_;
    // Set while the page writes the controller's texts into its fields, which is no user's edit.
    bool syncing_ = false;
};

} // namespace rarade::templates
