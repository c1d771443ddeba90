/*
 * Builds the page's fixed widgets once in the constructor and fills the changing parts from the
 * controller in redraw(). Buttons call the controller, which emits changed(), and redraw() then
 * reads the state back, so the page keeps no copy of the office data. The office cards are rebuilt
 * on each redraw, with shown_ remembering the ones to remove next time. Reading starts when the
 * page is first shown, not when it is built.
 */
#include "app/platform/managed_offices_page.h"

#include "app/platform/platform_page_top.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

// The controller is a child of the page and is created in the initialiser list, before the
// connections and the first redraw() that need it.
ManagedOfficesPage::ManagedOfficesPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , arabic_(context.isArabic())
    , controller_(new ManagedOfficesController(context, this))
{
    setObjectName(QStringLiteral("ManagedOfficesPage"));
    const bool ar = arabic_;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The scroll area goes into the outer layout, while the widgets below take content as parent
    // and column as their layout.
    ScrollingPart part = platform_page::body(this, "managed-body");
    outer->addWidget(part.scroll);
    QWidget *content = part.content;
    QVBoxLayout *column = part.column;
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(10);

    column->addWidget(
        platform_page::line(inlineText(ar, u"المكاتب والتحديثات", u"Office monitoring and updates"), content,
            "managed-title", TextRole::titleLarge));
    column->addWidget(plainLabel(inlineText(ar, u"أضف ملف إدارة المكتب المخصص لهذا المكتب.",
                                     u"Import the management file issued for this office."),
        content, "managed-hint"));
    BusyBarOptions bar;
    bar.name = "managed-loading";
    bar.thin = true;
    // The bar and the error line always keep their place in the column; redraw() only shows or
    // hides them.
    busyBar_ = busyBar(content, bar);
    column->addWidget(busyBar_);
    PlainLabelOptions errorOptions;
    errorOptions.name = "managed-error";
    error_ = errorLine(content, errorOptions);
    column->addWidget(error_);

    column->addWidget(plainLabel(
        inlineText(ar, u"اسم المكتب في لوحة المتابعة", u"Office label"), content, "managed-label-caption"));
    label_ = new QLineEdit(content);
    label_->setObjectName(QStringLiteral("managed-label"));
    column->addWidget(label_);
    auto *buttons = new QHBoxLayout;
    enroll_ = new QPushButton(
        inlineText(ar, u"إضافة ملف إدارة المكتب", u"Import management connection"), content);
    enroll_->setObjectName(QStringLiteral("managed-enroll"));
    refresh_ = new QPushButton(inlineText(ar, u"تحديث الحالة", u"Refresh status"), content);
    refresh_->setObjectName(QStringLiteral("managed-refresh"));
    buttons->addWidget(enroll_);
    buttons->addWidget(refresh_);
    buttons->addStretch(1);
    column->addLayout(buttons);

    column->addWidget(dividerLine(content));
    column->addWidget(platform_page::line(
        inlineText(ar, u"نشر حزمة Windows المجهزة محليًا", u"Publish the locally prepared Windows package"),
        content, "managed-publish-title", TextRole::titleSmall));
    auto *fields = new QHBoxLayout;
    // Builds a caption above an input, appends the pair to the row with equal stretch and returns
    // the input, so that the caller can keep it for reading at the click. It captures locals by
    // reference and must not outlive the constructor.
    const auto field
        = [&](const char16_t *arabic, const char16_t *english, const char *name, const QString &initial) {
              auto *box = new QVBoxLayout;
              box->addWidget(plainLabel(inlineText(ar, arabic, english), content));
              auto *input = new QLineEdit(initial, content);
              input->setObjectName(QString::fromLatin1(name));
              // Versions and numbers read left to right in both faces.
              input->setLayoutDirection(Qt::LeftToRight);
              box->addWidget(input);
              fields->addLayout(box, 1);
              return input;
          };
    version_ = field(u"الإصدار", u"Version", "managed-version", QStringLiteral("R4.1"));
    sequence_ = field(
        u"رقم النشر المتزايد", u"Increasing release sequence", "managed-sequence", QStringLiteral("1"));
    // This is only a hint to input methods such as on-screen keyboards and does not stop other
    // characters; managed_offices::sequence() does the actual check.
    sequence_->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addLayout(fields);
    publish_ = new QPushButton(inlineText(ar, u"نشر الحزمة المجهزة", u"Publish prepared package"), content);
    publish_->setObjectName(QStringLiteral("managed-publish"));
    column->addWidget(publish_, 0, Qt::AlignLeading);

    column->addWidget(dividerLine(content));
    empty_ = plainLabel(
        inlineText(ar, u"لم يُربط مكتب بعد", u"No office enrolled yet"), content, "managed-empty");
    column->addWidget(empty_);
    // The cards get a layout of their own, so redraw() can append to it and they still land
    // between the empty note and the closing stretch.
    cards_ = new QVBoxLayout;
    cards_->setSpacing(8);
    column->addLayout(cards_);
    column->addStretch(1);

    ManagedOfficesController *controller = controller_;
    // The label is read at the moment of the click, not when the connection is made; publish below
    // does the same with its two fields.
    connect(enroll_, &QPushButton::clicked, controller,
        [this, controller] { controller->enroll(label_->text()); });
    // The same load() that the timer uses, so a click during a read does nothing.
    connect(refresh_, &QPushButton::clicked, controller, &ManagedOfficesController::load);
    connect(publish_, &QPushButton::clicked, controller,
        [this, controller] { controller->publish(version_->text(), sequence_->text()); });
    connect(controller, &PageController::changed, this, &ManagedOfficesPage::redraw);
    // No signal has come yet, so this call sets the first state: bar and error hidden, buttons
    // enabled, the empty note visible.
    redraw();
}

void ManagedOfficesPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events repeat each time the page comes back; start() acts on the first one only.
    controller_->start();
}

void ManagedOfficesPage::redraw()
{
    const ManagedOfficesController &controller = *controller_;
    const bool ar = arabic_;
    const bool busy = controller.busy();
    // The bar stands for either kind of work, a read or an operation.
    busyBar_->setVisible(busy || controller.loading());
    error_->setText(controller.error());
    error_->setVisible(!controller.error().isEmpty());
    // Only an operation locks the buttons. Locking them on loading() as well would grey them out
    // at every 30 s read.
    enroll_->setEnabled(!busy);
    // load() tests loading_ but not busy_, so this is what holds back a read by hand during an
    // operation. The timer's reads still go on.
    refresh_->setEnabled(!busy);
    publish_->setEnabled(!busy);
    // A click on a card's own sync button can reach this loop before the click returns, through
    // sync(), action() and changed(). The card is therefore handed to retire() and not deleted
    // directly, as its button is still in the middle of its signal.
    for (QWidget *card : shown_) {
        retire(card);
    }
    // Emptied at once, so that no card is retired twice.
    shown_.clear();
    const RecordListModel &offices = controller.offices();
    // The row count alone decides, so the note also shows before the first answer has arrived.
    empty_->setVisible(offices.rowCount() == 0);
    const QString colon = QStringLiteral(": ");
    for (int i = 0; i < offices.rowCount(); ++i) {
        // Created without a parent because the card that receives it is made last, once the rows
        // are filled.
        auto *body = new QWidget;
        auto *rows = new QVBoxLayout(body);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->addWidget(platform_page::line(
            offices.value(i, "label").toString(), body, "managed-office-label", TextRole::titleMedium));
        rows->addWidget(plainLabel(inlineText(ar, u"آخر فحص", u"Last checked") + colon
                + platform_page::leftToRight(offices.value(i, "last_checked").toString(), ar),
            body, "managed-office-checked"));
        if (offices.value(i, "attention").toBool()) {
            QLabel *attention = plainLabel(inlineText(ar, u"الاتصال أو المزامنة يحتاج متابعة",
                                               u"Connection or synchronization needs attention"),
                body, "managed-office-attention");
            tint(attention, Theme::of(this).platform.orange);
            rows->addWidget(attention);
        }
        rows->addWidget(plainLabel(inlineText(ar, u"الإصدار المتاح", u"Available version") + colon
                + platform_page::leftToRight(offices.value(i, "version").toString(), ar),
            body, "managed-office-version"));
        const QStringList titles = offices.value(i, "device_titles").toStringList();
        const QStringList lines = offices.value(i, "device_lines").toStringList();
        // Titles and lines are parallel lists, where index d is the same device in both. The
        // shorter list sets the end: 3 titles and 2 lines would draw 2 devices.
        for (qsizetype d = 0; d < titles.size() && d < lines.size(); ++d) {
            auto *device = new QWidget(body);
            device->setObjectName(QStringLiteral("managed-device"));
            auto *deviceRows = new QVBoxLayout(device);
            deviceRows->setContentsMargins(8, 2, 8, 2);
            deviceRows->setSpacing(0);
            deviceRows->addWidget(
                plainLabel(platform_page::leftToRight(titles[d], ar), device, "managed-device-id"));
            QLabel *line
                = plainLabel(platform_page::leftToRight(lines[d], ar), device, "managed-device-line");
            tint(line, Tint::muted);
            deviceRows->addWidget(line);
            rows->addWidget(device);
        }
        auto *sync = new QPushButton(
            inlineText(ar, u"إرسال التحديث والتصميم وفحص الأجهزة", u"Send update, design and check devices"),
            body);
        sync->setObjectName(QStringLiteral("managed-sync"));
        // The button is new on each redraw, so it must be given the current lock when it is made.
        sync->setEnabled(!busy);
        // The row number is captured by value. It stays right because loadNow() emits changed()
        // straight after it resets the model, which replaces the cards, and sync() checks the
        // range again.
        connect(sync, &QPushButton::clicked, controller_, [this, i] { controller_->sync(i); });
        rows->addWidget(sync, 0, Qt::AlignLeading);
        auto *card = new ReferenceCard(body, false, false, {}, QMargins(16, 12, 16, 12), this);
        card->setObjectName(QStringLiteral("managed-office"));
        cards_->addWidget(card);
        // Recorded so that the next redraw can take the card away.
        shown_.push_back(card);
    }
}

} // namespace rarade

#include "moc_managed_offices_page.cpp"
