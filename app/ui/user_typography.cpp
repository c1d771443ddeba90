/*
 * Keeps the bound account's heading and body fonts, moves them to and from the vault, and shows
 * the dialog that edits them. Binding an account puts the defaults in force, then replaces them
 * once the stored record has been read and checked; a save writes the vault first and the members
 * after. The account may change during either wait, so both paths compare their key with the bound
 * one before applying anything. The dialog finds its typography by walking up the widget tree and
 * edits copies held by a controller.
 */
#include "app/ui/user_typography.h"

#include "app/core/json.h"
#include "app/net/session/token_vault.h"
#include "app/ui/reading_direction.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// Starting font, reset font and fallback alike. It has to stay in allowedFonts(), or saving the
// defaults would be refused.
const QString defaultFont = QStringLiteral("NotoSansArabic");
const char scopeProperty[] = "raradeTypography";
// The fonts dialog's column.
constexpr int columnWidth = 460;

bool allowed(const QString &font)
{
    return UserTypography::allowedFonts().contains(font);
}

} // namespace

const QStringList &UserTypography::allowedFonts()
{
    static const QStringList fonts { QStringLiteral("NotoSansArabic"), QStringLiteral("Arial"),
        QStringLiteral("Tahoma"), QStringLiteral("Segoe UI"), QStringLiteral("Times New Roman"),
        QStringLiteral("Calibri"), QStringLiteral("Georgia") };
    return fonts;
}

// scope_ is declared before abort_ in the class, so the signal is taken from a scope that already
// exists.
UserTypography::UserTypography(TokenVault &vault, QObject *parent)
    : QObject(parent)
    , abort_(scope_.signal())
    , vault_(vault)
    , headingFont_(defaultFont)
    , bodyFont_(defaultFont)
{
}

UserTypography::~UserTypography()
{
    // Whatever awaits the vault wakes while the members still stand, only to end.
    scope_.abortAll();
}

void UserTypography::resetToDefaults()
{
    headingFont_ = bodyFont_ = defaultFont;
    headingBold_ = true;
    bodyBold_ = false;
    custom_ = false;
}

Task<> UserTypography::bind(std::optional<QString> accountKey)
{
    if (accountKey == accountKey_) {
        co_return;
    }
    accountKey_ = accountKey;
    // The defaults go out before the read starts, so listeners do not keep showing the previous
    // account's fonts while the vault answers.
    resetToDefaults();
    emit changed();
    if (!accountKey) {
        co_return;
    }
    const QString key = *accountKey;
    std::optional<QString> stored;
    try {
        auto value = co_await untilAborted(vault_.read(vaultKey(key)), abort_);
        stored = std::move(value);
    } catch (const AbortError &) {
        // An abort means the object is going away, so it is passed on ahead of the general handler
        // and no member is touched.
        throw;
    } catch (const std::exception &) {
        // A vault that cannot be read leaves the defaults in force; nothing is reported.
        co_return;
    }
    // With A bound and its read still waiting, a bind to B sets accountKey_ to B; A's read then
    // wakes, finds B and ends without effect. An account with nothing stored also ends here,
    // already on the defaults.
    if (accountKey_ != key || !stored) {
        co_return;
    }
    try {
        const auto record = nlohmann::ordered_json::parse(stored->toStdString());
        if (!record.is_object()) {
            co_return;
        }
        const auto heading = record.find("heading");
        const auto body = record.find("body");
        if (heading == record.end() || body == record.end() || !heading->is_string() || !body->is_string()) {
            co_return;
        }
        const QString headingFont = QString::fromStdString(heading->get<std::string>());
        const QString bodyFont = QString::fromStdString(body->get<std::string>());
        // One font outside the list discards the whole record, so a stored pair is applied
        // together or not at all.
        if (!allowed(headingFont) || !allowed(bodyFont)) {
            co_return;
        }
        // A missing flag, or one that is not a boolean, reads as false and not as the default:
        // {"heading":"Arial","body":"Tahoma"} gives a heading that is not bold, though
        // resetToDefaults() makes it bold.
        auto isTrue = [&record](const char *name) {
            const auto it = record.find(name);
            return it != record.end() && it->is_boolean() && it->get<bool>();
        };
        headingFont_ = headingFont;
        bodyFont_ = bodyFont;
        headingBold_ = isTrue("headingBold");
        bodyBold_ = isTrue("bodyBold");
        custom_ = true;
    } catch (const nlohmann::json::exception &) {
        co_return;
    }
    emit changed();
}

Task<> UserTypography::save(QString headingFont, QString bodyFont, bool headingBold, bool bodyBold)
{
    if (!accountKey_ || !allowed(headingFont) || !allowed(bodyFont)) {
        co_return;
    }
    const QString key = *accountKey_;
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["heading"] = headingFont.toStdString();
    record["body"] = bodyFont.toStdString();
    record["headingBold"] = headingBold;
    record["bodyBold"] = bodyBold;
    // Vault first, members after: a write that throws leaves the fonts in force as they were and
    // the error reaches the caller.
    co_await untilAborted(vault_.write(vaultKey(key), QString::fromStdString(record.dump())), abort_);
    // The account changed during the write. The record stays under its own key for that account's
    // next bind(), but must not be applied to the one bound now.
    if (accountKey_ != key) {
        co_return;
    }
    headingFont_ = headingFont;
    bodyFont_ = bodyFont;
    headingBold_ = headingBold;
    bodyBold_ = bodyBold;
    custom_ = true;
    emit changed();
}

TextTheme UserTypography::theme(const TextTheme &base) const
{
    if (!custom_) {
        return base;
    }
    TextTheme out = base;
    // The index serves both as the role's value and as its place in styles, so the two must keep
    // the same order. Only family, fallback and weight are replaced; the rest comes from base.
    for (int i = 0; i < textRoleCount; ++i) {
        const bool heading = isHeadingRole(static_cast<TextRole>(i));
        TextStyle &style = out.styles[i];
        style.family = heading ? headingFont_ : bodyFont_;
        style.fallback = QStringList { defaultFont };
        style.weight = (heading ? headingBold_ : bodyBold_) ? 700 : 400;
    }
    return out;
}

void UserTypography::dispose()
{
    // Clearing the key also stops a bind() or save() that is still waiting: its key no longer
    // matches, so it ends without applying anything.
    accountKey_.reset();
    disconnect(this, &UserTypography::changed, nullptr, nullptr);
}

void TypographyScope::set(QWidget *root, UserTypography *typography)
{
    // Stored as a QObject pointer, the very type of() asks the variant for. The widget does not
    // own the typography, which has to outlive the lookups.
    root->setProperty(scopeProperty, QVariant::fromValue(static_cast<QObject *>(typography)));
}

UserTypography *TypographyScope::of(const QWidget *place)
{
    for (const QWidget *w = place; w; w = w->parentWidget()) {
        const QVariant value = w->property(scopeProperty);
        // A scope set with a null typography still holds a valid variant, so the search stops
        // there with null instead of going on to an outer scope.
        if (value.isValid()) {
            return qobject_cast<UserTypography *>(value.value<QObject *>());
        }
    }
    return nullptr;
}

TypographySettingsController::TypographySettingsController(
    UserTypography &typography, bool arabic, QObject *parent)
    : QObject(parent)
    , headingFont(typography.headingFont())
    , bodyFont(typography.bodyFont())
    , headingBold(typography.headingBold())
    , bodyBold(typography.bodyBold())
    , abort_(scope_.signal())
    , typography_(typography)
    , arabic_(arabic)
{
}

TypographySettingsController::~TypographySettingsController()
{
    scope_.abortAll();
}

void TypographySettingsController::defaults()
{
    headingFont = bodyFont = defaultFont;
    headingBold = true;
    bodyBold = false;
    emit stateChanged();
}

void TypographySettingsController::save()
{
    // Set before the launch, so the refresh that follows disables the controls and the dialog
    // cannot start a second save.
    saving_ = true;
    message_.clear();
    emit stateChanged();
    launch(this, saving(headingFont, bodyFont, headingBold, bodyBold), [this](const std::exception &) {
        saving_ = false;
        message_ = Strings::forLanguage(arabic_)(QStringLiteral("typographySaveFailed"));
        emit stateChanged();
    });
}

Task<> TypographySettingsController::saving(QString heading, QString body, bool boldHeading, bool boldBody)
{
    co_await untilAborted(typography_.save(heading, body, boldHeading, boldBody), abort_);
    // Reached only if the save did not throw. The saved signal closes the dialog, so no
    // stateChanged is sent for the cleared flag.
    saving_ = false;
    emit saved();
}

Task<> showTypographySettings(QWidget *place, bool arabic)
{
    UserTypography *typography = TypographyScope::of(place);
    if (!typography) {
        co_return;
    }
    const Strings strings = Strings::forLanguage(arabic);
    auto t = [&strings](const char *key) { return strings(QLatin1String(key)); };
    auto *dialog = new QDialog(place);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setLayoutDirection(readingDirection(arabic));
    dialog->setWindowTitle(t("typographyTitle"));
    auto *controller = new TypographySettingsController(*typography, arabic, dialog);
    const Theme &theme = Theme::of(place);

    auto *outer = new QVBoxLayout(dialog);
    auto *title = new QLabel(dialog->windowTitle(), dialog);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(theme.font(TextRole::headlineSmall));
    outer->addWidget(title);
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The column shows whole across; only a short screen makes it scroll, downwards.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    content->setFixedWidth(columnWidth);
    // Leaves room for the vertical scroll bar beside the column: a bar 17 pixels wide makes the
    // minimum 477, and the column keeps its 460 when the bar appears.
    scroll->setMinimumWidth(
        columnWidth + scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll));
    auto *column = new QVBoxLayout(content);
    auto fontBox = [&](const QString &label, const char *key) {
        column->addWidget(new QLabel(label, content));
        auto *box = new QComboBox(content);
        box->setObjectName(QString::fromLatin1(key));
        for (const QString &font : UserTypography::allowedFonts()) {
            box->addItem(font);
            QFont itemFont = theme.font(TextStyle { .family = font });
            box->setItemData(box->count() - 1, itemFont, Qt::FontRole);
        }
        column->addWidget(box);
        auto *bold = new QCheckBox(t("typographyBold"), content);
        column->addWidget(bold);
        return std::pair { box, bold };
    };
    auto [headingBox, headingBold] = fontBox(t("typographyHeadingFont"), "heading-font");
    auto [bodyBox, bodyBold] = fontBox(t("typographyBodyFont"), "body-font");
    auto *line = new QFrame(content);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    auto *headingPreview = new QLabel(t("typographyHeadingPreview"), content);
    auto *bodyPreview = new QLabel(t("typographyBodyPreview"), content);
    column->addWidget(headingPreview);
    column->addWidget(bodyPreview);
    column->addSpacing(12);
    auto *note = new QLabel(t("typographyNote"), content);
    note->setWordWrap(true);
    note->setFont(theme.font(TextStyle { .size = 12 }));
    column->addWidget(note);
    auto *message = new QLabel(content);
    QPalette red = message->palette();
    red.setColor(QPalette::WindowText, theme.scheme.error);
    message->setPalette(red);
    column->addWidget(message);
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll);

    auto *buttons = new QDialogButtonBox(dialog);
    auto *defaultsButton = buttons->addButton(t("typographyDefaults"), QDialogButtonBox::ResetRole);
    auto *cancelButton = buttons->addButton(t("cancel"), QDialogButtonBox::RejectRole);
    auto *saveButton = buttons->addButton(t("save"), QDialogButtonBox::AcceptRole);
    setButtonVariant(defaultsButton, "text");
    setButtonVariant(cancelButton, "text");
    setButtonVariant(saveButton, "filled");
    outer->addWidget(buttons);

    // Copies the controller's state into the widgets. It captures by value because the handlers
    // call it later, so theme is a copy from the opening of the dialog. Setting a widget can emit
    // its change signal and call refresh again; the inner run finds that widget already at its
    // value, so the nesting ends.
    auto refresh = [=] {
        headingBox->setCurrentText(controller->headingFont);
        bodyBox->setCurrentText(controller->bodyFont);
        headingBold->setChecked(controller->headingBold);
        bodyBold->setChecked(controller->bodyBold);
        headingPreview->setFont(theme.font(TextStyle { .family = controller->headingFont,
            .fallback = { QStringLiteral("NotoSansArabic") },
            .size = 22,
            .weight = controller->headingBold ? 700 : 400 }));
        bodyPreview->setFont(theme.font(TextStyle { .family = controller->bodyFont,
            .fallback = { QStringLiteral("NotoSansArabic") },
            .weight = controller->bodyBold ? 700 : 400 }));
        message->setText(controller->message());
        message->setVisible(!controller->message().isEmpty());
        for (QWidget *w : std::initializer_list<QWidget *> {
                 headingBox, bodyBox, headingBold, bodyBold, defaultsButton, cancelButton, saveButton }) {
            w->setEnabled(!controller->saving());
        }
        // Another font or the message may need more room.
        fitDialogToContent(dialog, scroll, QWIDGETSIZE_MAX);
    };
    // First fill, before the connections exist, so it cannot come back through the handlers.
    refresh();
    QObject::connect(controller, &TypographySettingsController::stateChanged, dialog, refresh);
    QObject::connect(controller, &TypographySettingsController::saved, dialog, &QDialog::accept);
    QObject::connect(headingBox, &QComboBox::currentTextChanged, controller, [=](const QString &v) {
        controller->headingFont = v;
        refresh();
    });
    QObject::connect(bodyBox, &QComboBox::currentTextChanged, controller, [=](const QString &v) {
        controller->bodyFont = v;
        refresh();
    });
    QObject::connect(headingBold, &QCheckBox::toggled, controller, [=](bool on) {
        controller->headingBold = on;
        refresh();
    });
    QObject::connect(bodyBold, &QCheckBox::toggled, controller, [=](bool on) {
        controller->bodyBold = on;
        refresh();
    });
    QObject::connect(
        defaultsButton, &QPushButton::clicked, controller, &TypographySettingsController::defaults);
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
    // Save is wired to the controller and not to accept(), so the dialog stays open while the
    // write runs and after a failed one.
    QObject::connect(saveButton, &QPushButton::clicked, controller, &TypographySettingsController::save);
    dialog->open();
    // The dialog deletes itself on close, so nothing after this wait may use it or its children.
    const int result = co_await awaitDialog(dialog);
    (void)result;
}

} // namespace rarade

#include "moc_user_typography.cpp"
