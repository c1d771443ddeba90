#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/ui/kit/record_picker_controller.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// Choosing a server record (a case, a client, a user) in a small searchable, paged list instead of
// typing its id.
namespace rarade {

// The picker dialog: title, search field, the rows (or a spinner, the failure text, "noResults"),
// the pager past 20 records, and cancel. A tapped row closes it with that record.
class RecordPicker : public QDialog {
    Q_OBJECT
public:
    RecordPicker(
        const PageContext &context, QString source, url::QueryItems filters = {}, QWidget *parent = nullptr);

    RecordPickerController &controller() const { return *controller_; }
    // The record of the tapped row; null before a choice.
    std::shared_ptr<const Json> chosen() const { return chosen_; }
    QLineEdit *searchField() const { return field_; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void rebuild();
    void choose(const Json &record);

    Strings strings_;
    RecordPickerController *controller_;
    bool opened_ = false;
    std::shared_ptr<const Json> chosen_;
    QLineEdit *field_;
    QStackedWidget *body_;
    QLabel *message_;
    QWidget *listPage_;
    QVBoxLayout *rows_;
    QWidget *pager_;
    QPushButton *previous_;
    QLabel *pageLabel_;
    QPushButton *next_;
};

namespace forms {

struct PickRecordOptions {
    url::QueryItems filters;
};

// Opens the picker over parent and completes with the chosen record, or none when it was closed
// without a choice.
Task<std::optional<Json>> pickRecord(
    QWidget *parent, PageContext context, QString source, PickRecordOptions options = {});

} // namespace forms

} // namespace rarade
