#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QPushButton;
class QToolButton;

// The small dialogs of design editing: a few limited text fields, Cancel and a save button that
// does nothing while the first field is blank; and the panel dialog built on it, which retitles a
// panel or adds one of the owner's own.
namespace rarade {

class DeveloperDesign;

struct DesignTextField {
    QString key;
    QString label;
    int limit = 160;
    // 1: a line; more: a plain text field of that many lines.
    int lines = 1;
    QString initial;
};

class DesignTextDialog : public QDialog {
    Q_OBJECT
public:
    struct Options {
        QString title;
        int width = 440;
        std::vector<DesignTextField> fields;
        QString saveText;
        bool arabic = false;
        bool scrollable = false;
    };
    explicit DesignTextDialog(Options options, QWidget *parent = nullptr);

    // Each field's text trimmed, by key.
    QString value(const QString &key) const;
    QWidget *editor(const QString &key) const;
    QPushButton *saveButton() const { return save_; }

private:
    struct Entry {
        QString key;
        QWidget *editor;
    };
    QString text(const Entry &entry) const;

    std::vector<Entry> entries_;
    QPushButton *save_;
};

// Opens the dialog over parent and completes, once it has closed, with its trimmed texts when saved.
Task<std::optional<std::vector<QString>>> askDesignTexts(QWidget *parent, DesignTextDialog::Options options);

// The small icon button of the design views' rows and headers; tip is its tooltip and its name for
// accessibility.
QToolButton *designToolButton(const char *icon, const QString &tip, const QString &name, QWidget *parent);

namespace design_panel {

// The panel the dialog adds: "custom-" + a new v4 UUID, width 3, height 190, visible.
Json newCustomPanel(const QString &title, const QString &content);
// Whether the dialog offers "Content": when adding, or for an owner's own panel.
bool editsContent(const std::optional<Json> &panel);

} // namespace design_panel

// The "Trial panel" dialog over parent: adds an owner's panel without one, else retitles the given
// panel (and changes the content of an owner's own); the design is told when something changed.
Task<> editDesignPanel(QWidget *parent, DeveloperDesign *design, bool arabic, std::optional<Json> panel);

} // namespace rarade
