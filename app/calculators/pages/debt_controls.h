#pragma once

#include "app/calculators/debt_workspace.h"
#include "app/calculators/pages/debt_values.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/layout_widget.h"
#include "app/ui/kit/office_icons.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The shared controls of the debt calculator's tabs. Inputs are named by the workspace's form
// revision and their key, and a rebuild hands an input of the same name back instead of making a
// new one: a typed edit keeps the control being typed in, a structural edit (a new revision)
// builds every input afresh from the portfolio, but for the parts kept because what they show is
// the same (their inputs take the new revision's names).
namespace rarade {

// An office icon (its artwork when the kit has one) as a button icon.
QIcon debtOfficeIcon(const IconGlyph &glyph, double size, const QWidget *widget);

// A full-width notice: the accent red at 8 % behind the text, a 3-unit bar of it on the right edge.
class DebtNote : public QWidget {
    Q_OBJECT
public:
    explicit DebtNote(const QString &text, QWidget *parent = nullptr);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *label_;
};

// Controls side by side in two columns when wider than 580, else one under another; gaps of 14.
class DebtFields : public LayoutWidget {
    Q_OBJECT
public:
    static constexpr int gap = 14;
    static constexpr int twoColumnsAbove = 580;

    explicit DebtFields(const std::vector<QWidget *> &controls, QWidget *parent = nullptr);

protected:
    int arrange(int width, bool apply) const override;
    int preferredWidth() const override { return 720; }

private:
    std::vector<QWidget *> controls_;
};

// A row with a title and a subtitle that opens to show its body; closed at first.
class DebtExpandable : public QWidget {
    Q_OBJECT
public:
    DebtExpandable(const QString &title, const QString &subtitle, bool open, QWidget *parent = nullptr);
    // Where the body's widgets go.
    QBoxLayout *body() const { return body_; }
    bool isOpen() const;
    void setOpen(bool open);

Q_SIGNALS:
    void toggled(bool open);

private:
    QPushButton *header_;
    QWidget *bodyWidget_;
    QBoxLayout *body_;
};

// A part of a tab kept from one build to the next while what it shows stays the same: a widget
// joining the page's styled tree is styled again with every widget inside it, so a choice builds
// only the parts it changed.
struct DebtKeptPart {
    QPointer<QWidget> widget;
    QString signature;
    std::vector<std::function<void()>> refreshers;
};
using DebtKeptParts = std::map<QString, DebtKeptPart>;

// Builds the inputs of one build of the tabs. The static pieces hold no state and may be made later,
// in a live slot.
class DebtForm {
public:
    // retained: the inputs of the last build by name, for those of the same name to be reused;
    // kept: the last build's parts of the same tab.
    DebtForm(DebtWorkspace &workspace, std::map<QString, QLineEdit *> retained, DebtKeptParts kept = {});

    DebtWorkspace &workspace() const { return workspace_; }

    // A one-line input; digits and left to right unless text is true. onText gets the whole text
    // after each keystroke.
    QWidget *field(const QString &key, const QString &label, const QString &value,
        std::function<void(const QString &)> onText, bool text = false);
    QWidget *dateField(const QString &key, const QString &label, const QString &value,
        std::function<void(const QString &)> onText);
    // A drop-down showing value (the first option when value is not one of them). onChoice gets
    // the code chosen, and only when it differs from value: a list opened and closed again
    // on the same entry changes nothing.
    QWidget *select(const QString &key, const QString &label, const QString &value,
        const DebtChoices &options, std::function<void(const QString &)> onChoice);
    // Disabled when onClick is empty.
    static QPushButton *button(const QString &label, std::function<void()> onClick, bool primary = false,
        const QString &key = QString());
    // A small button showing only an office icon, with a tooltip.
    static QPushButton *iconButton(
        const IconGlyph &glyph, const QString &tooltip, std::function<void()> onClick);
    // A text computed again after every typed edit, without building the tab again.
    QLabel *liveText(std::function<QString()> text, bool small = false);
    // A slot whose widget (none when build gives null) is built again after every typed edit.
    QWidget *live(std::function<QWidget *()> build);
    // Runs after every typed edit.
    void onTyped(std::function<void()> refresh);
    // What a typed edit changes of this build: run instead of building the tab again.
    std::vector<std::function<void()>> takeRefreshers() { return std::move(refreshers_); }

    // The last build's part under key when its signature is the same, its inputs named for this
    // revision and its refreshers taken again; else the part make() builds.
    QWidget *kept(const QString &key, const QString &signature, const std::function<QWidget *()> &make);
    // A column of parts: the last build's under key, laid out again with these parts, when there is one.
    QWidget *keptColumn(const QString &key, const std::vector<QWidget *> &parts);
    // The parts of this build, for the next one.
    DebtKeptParts takeKept() { return std::move(current_); }
    // Lays layout out again with parts (null ones left out); the widgets it held that are not among
    // them leave the page at once and are deleted when the loop next turns.
    static void refill(QBoxLayout *layout, const std::vector<QWidget *> &parts);

    static QWidget *fields(const std::vector<QWidget *> &controls);
    // Widgets one under another; null entries are left out.
    static QWidget *column(const std::vector<QWidget *> &widgets);
    static QWidget *note(const QString &text);
    static QLabel *heading(const QString &text);
    static QLabel *text(const QString &text, bool small = false);
    static QWidget *divider();
    // A row of widgets from the reading start, the rest of the row empty.
    static QWidget *row(const std::vector<QWidget *> &widgets);

private:
    QLineEdit *lineEdit(
        const QString &key, const QString &value, std::function<void(const QString &)> onText);
    QWidget *labelled(const QString &label, QWidget *control);

    DebtWorkspace &workspace_;
    std::map<QString, QLineEdit *> retained_;
    std::vector<std::function<void()>> refreshers_;
    DebtKeptParts previous_;
    DebtKeptParts current_;
};

} // namespace rarade
