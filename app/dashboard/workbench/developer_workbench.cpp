/*
 * Builds the developer mode page: a loading bar, an error row, a toolbar and below them a live
 * preview of the app. The buttons mostly call the controller in state_, which holds the session,
 * the design and the editing state. Its changed() signal and the design's notified() both run
 * refresh(), which brings the toolbar up to date, while sessionChanged() runs rebuildPreview() to
 * replace the preview. askToSaveDesign() is a separate question whose answer is returned as a
 * number.
 */
#include "app/dashboard/workbench/developer_workbench.h"

#include "app/dashboard/design/design_catalog_editor.h"
#include "app/dashboard/design/design_panel_dialog.h"
#include "app/dashboard/design/design_scope.h"
#include "app/dashboard/design/developer_design.h"
#include "app/net/demo/developer_preview_session.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/navigator.h"
#include "app/ui/reading_direction.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace developer_workbench {

// Resolves to one of the leaving values. The chosen button passes its value to done(), which makes
// it the dialog's own result, so leaving::stay has to equal QDialog::Rejected, which is 0, for a
// rejected dialog to mean Stay.
Task<int> askToSaveDesign(QWidget *parent, bool arabic)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("developer-leave-question"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setLayoutDirection(readingDirection(arabic));
    const QString question = inlineText(arabic, u"هل تحفظ تعديلات التصميم؟", u"Save design changes?");
    dialog->setWindowTitle(question);
    auto *layout = new QVBoxLayout(dialog);
    auto *title = new UserText(question, TextStyle { .size = 16, .weight = 700 }, dialog);
    title->setTextFormat(Qt::PlainText);
    alignAtReadingStart(title);
    layout->addWidget(title);
    auto *buttons = new QDialogButtonBox(dialog);
    const struct {
        const char *name;
        const char16_t *arabic;
        const char16_t *english;
        int choice;
    } rows[] = {
        { "developer-leave-stay", u"البقاء", u"Stay", leaving::stay },
        { "developer-leave-discard", u"الخروج دون حفظ", u"Discard and exit", leaving::discard },
        { "developer-leave-save", u"حفظ وخروج", u"Save and exit", leaving::save },
    };
    // Buttons with ActionRole do not make the button box emit accepted or rejected, so each one
    // needs its own connection that closes the dialog.
    for (const auto &row : rows) {
        QPushButton *button
            = buttons->addButton(inlineText(arabic, row.arabic, row.english), QDialogButtonBox::ActionRole);
        button->setObjectName(QLatin1String(row.name));
        const int choice = row.choice;
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, choice] { dialog->done(choice); });
        if (choice == leaving::save) {
            // Enter chooses saving unless another button has the focus.
            button->setDefault(true);
        }
    }
    layout->addWidget(buttons);
    dialog->open();
    // Escape or the window's close button reject, which is Stay.
    co_return co_await awaitDialog(dialog);
}

} // namespace developer_workbench

namespace {

QPushButton *toolButton(
    const char *name, const QString &text, QWidget *parent, const char *variant = "outlined")
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    setButtonVariant(button, variant);
    return button;
}

} // namespace

// Only previewApp and onClose are moved out of options, so the body can still read isArabic and
// ownerSession. The order in the body matters as well: the widgets are made first, then the
// connections, and state_ is opened last.
DeveloperWorkbench::DeveloperWorkbench(
    const PageContext &context, DeveloperWorkbenchOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , previewApp_(std::move(options.previewApp))
    , state_(new DeveloperWorkbenchController(context,
          DeveloperWorkbenchSettings {
              .isArabic = options.isArabic,
              .onClose = std::move(options.onClose),
              .ownerSession = options.ownerSession,
          },
          this))
{
    const bool arabic = options.isArabic;
    setObjectName(QStringLiteral("DeveloperWorkbench"));
    setLayoutDirection(readingDirection(arabic));
    setWindowTitle(context_.text(u"وضع المطور", u"Developer mode"));
    state_->setView(this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    loadingBar_ = busyBar(this, { .name = "developer-loading" });
    loadingBar_->setMaximumHeight(3);
    outer->addWidget(loadingBar_);

    errorRow_ = new QWidget(this);
    errorRow_->setObjectName(QStringLiteral("developer-error"));
    auto *errorLayout = new QHBoxLayout(errorRow_);
    errorLayout->setContentsMargins(12, 6, 12, 6);
    errorText_ = plainLabel(
        QString(), TextStyle { .size = 13, .weight = 600, .color = context.theme().scheme.error }, errorRow_);
    errorText_->setObjectName(QStringLiteral("developer-error-text"));
    errorLayout->addWidget(errorText_, 1);
    QPushButton *retry
        = toolButton("developer-retry", context_.strings()(QStringLiteral("retry")), errorRow_, "text");
    errorLayout->addWidget(retry);
    outer->addWidget(errorRow_);

    toolbar_ = new QWidget(this);
    toolbar_->setObjectName(QStringLiteral("developer-toolbar"));
    QPalette tint = toolbar_->palette();
    tint.setColor(QPalette::Window, context.theme().scheme.surfaceHigh);
    toolbar_->setPalette(tint);
    // A plain child widget does not paint its Window colour by itself; without this the tint set
    // above would not show.
    toolbar_->setAutoFillBackground(true);
    auto *toolbarLayout = new QVBoxLayout(toolbar_);
    toolbarLayout->setContentsMargins(12, 8, 12, 8);
    tools_ = new WrappingRow(8, toolbar_);
    toolbarLayout->addWidget(tools_);
    outer->addWidget(toolbar_);

    mode_ = new UserText(QString(), TextStyle { .size = 14, .weight = 700 }, tools_);
    mode_->setObjectName(QStringLiteral("developer-mode"));
    mode_->setTextFormat(Qt::PlainText);
    mode_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    tools_->add(mode_);

    roles_ = new QComboBox(tools_);
    roles_->setObjectName(QStringLiteral("developer-role-selector"));
    for (const auto &role : developer_workbench::roles) {
        // The role key is kept as item data. select() is given that key and refresh() looks it up
        // again, so neither depends on the position in the list.
        roles_->addItem(context_.text(role.arabic, role.english), QString::fromLatin1(role.key));
    }
    tools_->add(roles_);

    edit_ = toolButton("developer-start-edit", context_.text(u"تعديل", u"Edit"), tools_, "filled");
    tools_->add(edit_);
    // The publish button exists only for an owner session, so the later code tests publish_ before
    // using it.
    if (options.ownerSession) {
        publish_ = toolButton("developer-publish",
            context_.text(u"نشر على الخادم المتصل", u"Publish on connected server"), tools_);
        tools_->add(publish_);
    }
    catalog_ = toolButton("developer-catalog", context_.text(u"محتوى التجربة", u"Trial content"), tools_);
    catalog_->setIcon(glyphIcon(filledIcon("edit_note"), 18, context.theme().scheme.primary));
    tools_->add(catalog_);
    addPanel_ = toolButton("developer-add-panel", context_.text(u"إضافة لوحة", u"Add panel"), tools_);
    tools_->add(addPanel_);
    restore_ = toolButton(
        "developer-restore", context_.text(u"إظهار لوحة مخفية", u"Restore hidden panel"), tools_);
    // setMenu() does not take ownership, so the menu gets the button as its parent. It starts
    // empty and is filled by fillRestoreMenu() just before it opens.
    auto *restoreMenu = new QMenu(restore_);
    restoreMenu->setObjectName(QStringLiteral("developer-restore-menu"));
    restore_->setMenu(restoreMenu);
    tools_->add(restore_);
    reset_
        = toolButton("developer-reset", context_.text(u"استعادة الترتيب الافتراضي", u"Reset layout"), tools_);
    tools_->add(reset_);
    finish_ = toolButton(
        "developer-finish-edit", context_.text(u"إنهاء التعديل", u"Finish editing"), tools_, "filled");
    tools_->add(finish_);
    // Has no text yet because the wording depends on the mode; the refresh() at the end of the
    // constructor sets it.
    exit_ = toolButton("exit-developer-mode", QString(), tools_);
    tools_->add(exit_);
    // As tall as the buttons beside it, so that its text stands in their middle.
    mode_->setMinimumHeight(edit_->sizeHint().height());

    auto *previewSlot = new QWidget(this);
    previewSlot->setObjectName(QStringLiteral("developer-preview"));
    previewLayout_ = new QVBoxLayout(previewSlot);
    previewLayout_->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the preview the height that the rows above leave over.
    outer->addWidget(previewSlot, 1);

    connect(retry, &QPushButton::clicked, state_, &DeveloperWorkbenchController::retry);
    // activated is emitted for a choice by the user and not for setCurrentIndex(). With
    // currentIndexChanged, the selection made in refresh() would call select() again.
    connect(roles_, &QComboBox::activated, state_,
        [this](int index) { state_->select(roles_->itemData(index).toString()); });
    connect(edit_, &QPushButton::clicked, state_, &DeveloperWorkbenchController::startEditing);
    if (publish_) {
        connect(publish_, &QPushButton::clicked, state_, &DeveloperWorkbenchController::publish);
    }
    connect(catalog_, &QPushButton::clicked, this, [this, arabic] {
        // Asked again at the click, since the button's enabled state dates from the last
        // refresh().
        if (!state_->ready()) {
            return;
        }
        auto *editor = new DesignCatalogEditor(context_, state_->design(), arabic);
        state_->run(untilPopped(context_.pushPage(QString(), editor)), [](const ApiFailure &) {});
    });
    connect(addPanel_, &QPushButton::clicked, this, [this, arabic] {
        if (state_->ready()) {
            state_->run(
                editDesignPanel(this, state_->design(), arabic, std::nullopt), [](const ApiFailure &) {});
        }
    });
    connect(restoreMenu, &QMenu::aboutToShow, this, &DeveloperWorkbench::fillRestoreMenu);
    // The design is fetched at the click and not captured, because design() may return another one
    // after a session change, as rebuildPreview() also allows for.
    connect(reset_, &QPushButton::clicked, this, [this] { state_->design()->reset(); });
    connect(finish_, &QPushButton::clicked, state_, &DeveloperWorkbenchController::finishEditing);
    connect(exit_, &QPushButton::clicked, state_, &DeveloperWorkbenchController::leave);
    connect(state_, &DeveloperWorkbenchController::sessionChanged, this, &DeveloperWorkbench::rebuildPreview);
    connect(state_, &PageController::changed, this, &DeveloperWorkbench::refresh);
    connect(state_, &DeveloperWorkbenchController::published, this, [this] {
        context_.notice(this,
            context_.text(u"نُشر التصميم على الخادم المتصل؛ الربط بالخوادم الأخرى لم يكتمل بعد",
                u"Published on the connected server; other servers are not connected yet"));
    });
    // Must follow the connections, or signals emitted while opening would find no receiver. The
    // refresh() after it sets the first state even if opening emits nothing.
    state_->open();
    refresh();
}

// The previews were given the design and the session held by state_, so they are deleted before
// it; leaving both to Qt's deletion of children would not keep that order. trees_ also covers
// replaced previews whose deleteLater() has not run yet. For those already gone the QPointer is
// null, and deleting null does nothing.
DeveloperWorkbench::~DeveloperWorkbench()
{
    for (const QPointer<QWidget> &tree : trees_) {
        delete tree.data();
    }
    delete state_;
}

void DeveloperWorkbench::fillRestoreMenu()
{
    QMenu *menu = restore_->menu();
    // Removes the actions of the last opening, which the menu owns, so the list matches the panels
    // hidden at this moment.
    menu->clear();
    for (const HiddenDesignPanel &panel : state_->hiddenPanels()) {
        // The handler needs its own copy of the id, because panel refers to a list that ends with
        // this loop while the action can be triggered later.
        const QString id = panel.id;
        QAction *action = menu->addAction(panel.title);
        action->setObjectName(id);
        connect(
            action, &QAction::triggered, this, [this, id] { state_->design()->panel(id, "visible", true); });
    }
}

// Swaps the old preview for one built on the current session and design. If previewApp_ is set,
// session() must point to a session when this runs, as it is dereferenced.
void DeveloperWorkbench::rebuildPreview()
{
    if (preview_) {
        preview_->hide();
        previewLayout_->removeWidget(preview_);
        // Deletion is put off so that an event handler still running inside the old preview can
        // return first. Hiding it and taking it out of the layout makes it disappear at once.
        preview_->deleteLater();
    }
    DeveloperDesign *design = state_->design();
    // Drops the link to the previous design, so that its notifications no longer cause a refresh
    // and links do not pile up with repeated session changes. On the first run the connection is
    // empty and this does nothing.
    QObject::disconnect(designConnection_);
    designConnection_ = connect(design, &DeveloperDesign::notified, this, &DeveloperWorkbench::refresh);
    auto *scope = new DesignScope(design, nullptr, this);
    scope->setObjectName(QStringLiteral("developer-preview-scope"));
    if (previewApp_) {
        scope->setChild(previewApp_(context_, *state_->session(), state_->isArabic(), scope));
    }
    previewLayout_->addWidget(scope);
    scope->show();
    preview_ = scope;
    // Clears out previews that have since been destroyed, so the list does not grow with each
    // session change. One still awaiting deletion stays in it for the destructor.
    std::erase_if(trees_, [](const QPointer<QWidget> &tree) { return tree.isNull(); });
    trees_.emplace_back(scope);
}

// Derives the toolbar, the error row and the loading bar from the controller alone, so it can be
// run repeatedly and in whatever order the signals arrive.
void DeveloperWorkbench::refresh()
{
    const DeveloperWorkbenchController &state = *state_;
    const bool editing = state.design()->editing();
    loadingBar_->setVisible(state.loading());
    errorRow_->setVisible(state.errorText().has_value());
    errorText_->setText(state.errorText().value_or(QString()));
    mode_->setText(editing ? context_.text(u"وضع المطور — التعديل نشط", u"Developer mode — editing active")
                           : context_.text(u"وضع المطور — معاينة", u"Developer mode — preview"));
    // If no item carries the selected role, the box keeps its current entry.
    for (int i = 0; i < roles_->count(); ++i) {
        if (roles_->itemData(i).toString() == state.selectedRole()) {
            roles_->setCurrentIndex(i);
        }
    }
    // Edit and the five editing tools below trade places: one side is hidden while the other is
    // shown. Publish, the role box and Exit stay visible in both modes.
    edit_->setVisible(!editing);
    edit_->setEnabled(state.ready());
    if (publish_) {
        publish_->setEnabled(state.canPublish());
    }
    for (QWidget *piece : { static_cast<QWidget *>(catalog_), static_cast<QWidget *>(addPanel_),
             static_cast<QWidget *>(restore_), static_cast<QWidget *>(reset_),
             static_cast<QWidget *>(finish_) }) {
        piece->setVisible(editing);
    }
    catalog_->setEnabled(state.ready());
    addPanel_->setEnabled(state.ready());
    finish_->setEnabled(state.ready());
    exit_->setText(editing ? context_.text(u"حفظ التجربة والخروج", u"Save trial and exit")
                           : context_.text(u"العودة لإدارة المنصة", u"Return to platform management"));
    // Leaving depends on busy() and not on ready(), so a preview that is not ready does not in
    // itself lock the exit.
    exit_->setEnabled(!state.busy());
}

} // namespace rarade

#include "moc_developer_workbench.cpp"
