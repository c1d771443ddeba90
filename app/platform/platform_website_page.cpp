/*
 * Builds the form for the website's settings and keeps it in step with its controller. Edits go
 * straight to the controller as they are made, and the buttons start its load() or save(), which
 * work from the controller's values and not from the widgets. Each changed signal comes back to
 * redraw(), which writes texts, switch, message and busy state into the widgets. One index ties a
 * label, a content key, an input and the controller's text together, so their orders must agree.
 */
#include "app/platform/platform_website_page.h"

#include "app/platform/platform_page_top.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

using namespace platform_website;

namespace {

// In the order of contentKeys, since the constructor pairs the two by index; a new field needs an
// entry in both.
constexpr const char16_t *contentLabels[fieldCount] = {
    u"العنوان الرئيسي",
    u"التعريف بالبرنامج",
    u"رقم الهاتف العام",
    u"رقم واتساب العام",
    u"البريد العام",
};

// The page's texts are Arabic whatever the interface language.
QString arabic(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

PlatformWebsitePage::PlatformWebsitePage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , controller_(new PlatformWebsiteController(context, this))
{
    setObjectName(QStringLiteral("platform-website"));
    // Fixed for the whole page, as its texts are Arabic in either interface language; child
    // widgets inherit it unless they set their own.
    setLayoutDirection(Qt::RightToLeft);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ScrollingPart body = platform_page::body(this, "website-body");
    outer->addWidget(body.scroll);
    QVBoxLayout *layout = body.column;
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(8);

    PlainLabelOptions heading;
    heading.name = "website-title";
    heading.role = TextRole::headlineSmall;
    QLabel *title = plainLabel(arabic(u"إدارة الموقع التعريفي"), body.content, heading);
    // The font is copied from the label after plainLabel() has applied its role, so only the
    // weight changes.
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(
        tintedLabel(arabic(u"عدّل النص الرئيسي وبيانات نافذة تواصل معنا. الأرقام بصيغة دولية تبدأ "
                           u"بعلامة +. الحفظ يحتفظ بمسودة، والاعتماد يحدّث المحتوى العام."),
            Tint::muted, body.content, { .name = "website-instructions" }));

    for (size_t i = 0; i < fieldCount; ++i) {
        layout->addWidget(plainLabel(arabic(contentLabels[i]), body.content, nullptr));
        auto *input = new QPlainTextEdit(body.content);
        input->setObjectName(QString::fromLatin1(contentKeys[i]));
        // Numbers in international form and an e-mail address read left to right: in a right-to-left
        // paragraph "+968..." would show its plus at the far end.
        if (i >= 2) {
            input->setLayoutDirection(Qt::LeftToRight);
        }
        alignAtReadingStart(input);
        // Index 1 is the description, the one field meant for longer text.
        const int lines = i == 1 ? 8 : 2;
        const QFontMetrics metrics(input->font());
        // The height is the text lines plus the frame and document margin on both sides and 4
        // spare pixels. With a line spacing of 20, a frame of 1 and a margin of 4, two lines need
        // 40 + 2 + 8 + 4 = 54.
        input->setFixedHeight(metrics.lineSpacing() * lines + 2 * input->frameWidth()
            + 2 * int(input->document()->documentMargin()) + 4);
        // Only the introduction takes new lines; Tab moves on elsewhere.
        input->setTabChangesFocus(true);
        // Each edit is stored at once, so a save needs no collecting of texts from the fields. The
        // index and the pointer are captured by value, because both are local to the loop.
        connect(input, &QPlainTextEdit::textChanged, this,
            [this, i, input] { controller_->setInput(i, input->toPlainText()); });
        inputs_[i] = input;
        layout->addWidget(input);
    }

    download_ = new QCheckBox(arabic(u"إتاحة أحدث إصدار ويندوز مستقر للتنزيل العام"), body.content);
    download_->setObjectName(QStringLiteral("website-download"));
    layout->addWidget(download_);
    layout->addWidget(
        tintedLabel(arabic(u"عند التفعيل يتبع الموقع آخر حزمة ZIP موقعة ومعتمدة في سجل التحديثات "
                           u"تلقائياً. لا تظهر النسخ غير المعتمدة."),
            Tint::muted, body.content, { .name = "website-download-note" }));

    BusyBarOptions busy;
    busy.name = "website-loading";
    busy.thin = true;
    busy_ = busyBar(body.content, busy);
    layout->addWidget(busy_);
    message_ = plainLabel(QString(), body.content, "website-message");
    // An empty message still takes up one line, so the buttons below do not jump when a text
    // appears.
    message_->setMinimumHeight(QFontMetrics(message_->font()).lineSpacing());
    layout->addWidget(message_);

    auto *buttons = new QHBoxLayout;
    draft_ = new QPushButton(arabic(u"حفظ مسودة"), body.content);
    draft_->setObjectName(QStringLiteral("website-draft"));
    setButtonVariant(draft_, "outlined");
    approve_ = new QPushButton(arabic(u"اعتماد للموقع"), body.content);
    approve_->setObjectName(QStringLiteral("website-approve"));
    setButtonVariant(approve_, "filled");
    reload_ = new QPushButton(arabic(u"إعادة تحميل"), body.content);
    reload_->setObjectName(QStringLiteral("website-reload"));
    setButtonVariant(reload_, "text");
    buttons->addWidget(draft_);
    buttons->addWidget(approve_);
    buttons->addWidget(reload_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);

    connect(download_, &QCheckBox::toggled, this, [this](bool on) { controller_->setDownload(on); });
    // save(false) keeps a draft and save(true) approves; both send the same content.
    connect(draft_, &QPushButton::clicked, this, [this] { controller_->run(controller_->save(false)); });
    connect(approve_, &QPushButton::clicked, this, [this] { controller_->run(controller_->save(true)); });
    connect(reload_, &QPushButton::clicked, this, [this] { controller_->run(controller_->load()); });
    connect(controller_, &PageController::changed, this, &PlatformWebsitePage::redraw);
    // The controller starts in its loading state, so this first drawing disables the controls and
    // shows the busy bar until the first read ends.
    redraw();
}

void PlatformWebsitePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Called at each showing, but the controller ignores it after the first, so coming back to the
    // page does not overwrite unsaved typing.
    controller_->start();
}

void PlatformWebsitePage::redraw()
{
    const bool loading = controller_->loading();
    for (size_t i = 0; i < fieldCount; ++i) {
        // setPlainText() resets the cursor and the undo history, so it runs only when the text
        // differs, as after a reload. The textChanged it causes ends in setInput(), which emits
        // nothing, so no second redraw follows.
        if (inputs_[i]->toPlainText() != controller_->inputs()[i]) {
            inputs_[i]->setPlainText(controller_->inputs()[i]);
        }
        inputs_[i]->setEnabled(!loading);
    }
    {
        // Keeps setChecked() from emitting toggled, which would send the controller's own value
        // back to it. The block ends with this scope, so the user's clicks are still heard.
        const QSignalBlocker quiet(download_);
        download_->setChecked(controller_->download());
    }
    // Locking the buttons along with the fields keeps a reload from starting during a save, since
    // load() does not test loading_ itself.
    for (QWidget *control : std::initializer_list<QWidget *> { download_, draft_, approve_, reload_ }) {
        control->setEnabled(!loading);
    }
    busy_->setVisible(loading);
    message_->setText(controller_->message());
}

} // namespace rarade

#include "moc_platform_website_page.cpp"
