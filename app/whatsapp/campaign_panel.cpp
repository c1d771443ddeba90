/*
 * Builds the manual campaign card and redraws it from a shared WhatsAppAssistantState, which holds
 * the category, the template key and the preview language. A pick or click calls the state and
 * changes no other control of the panel; the new look arrives when render() runs again and copies
 * the state into the controls. The constructor makes the widgets once, a form and a sample bubble
 * side by side or stacked, and ends with a first render(). The state is held by reference, so it
 * has to outlive the panel.
 */
#include "app/whatsapp/campaign_panel.h"

#include "app/ui/kit/flow_grid.h"
#include "app/ui/kit/inline_text.h"
#include "app/whatsapp/message_template.h"
#include "app/whatsapp/whatsapp_assistant_state.h"
#include "app/whatsapp/whatsapp_card.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Changes one role in a copy of the label's palette, so the other roles stay as they were.
// WindowText is the role a QLabel paints its text with.
void tint(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

CampaignPanel::CampaignPanel(WhatsAppAssistantState &state, QWidget *parent)
    : QWidget(parent)
    , state_(state)
{
    setObjectName(QStringLiteral("wa-campaign-panel"));
    const bool ar = state.context().isArabic();
    const auto t
        = [ar](const char16_t *arabic, const char16_t *english) { return inlineText(ar, arabic, english); };
    const WhatsAppAssistantColours c = assistant::colours(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(assistant::section(t(u"حملة يدوية", u"Manual campaign"),
        t(u"لرسالة لا يغطيها المساعد", u"For a message outside the automatic queue"), this));
    auto *card = new detail::WaCard(12, false, this);
    card->setObjectName(QStringLiteral("wa-campaign-card"));
    // At a grid width of 696 the sum below is 720 and the form and the bubble stand in two
    // columns; at 695 they stack in one.
    FlowGrid::Options options;
    // Side by side from a card of 720: the grid and the card's inner spacing on both sides.
    options.columns = [](int width) { return width + 2 * 12 >= 720 ? 2 : 1; };
    options.gap = 18;
    options.weights = { 6, 5 };
    grid_ = new FlowGrid(options, card);
    grid_->setObjectName(QStringLiteral("wa-campaign-grid"));

    auto *form = new QWidget(grid_);
    form->setObjectName(QStringLiteral("wa-campaign-form"));
    auto *lines = new QVBoxLayout(form);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->addWidget(assistant::label(t(u"نوع الرسالة", u"Message category"), form, 12, true));
    category_ = new QComboBox(form);
    category_->setObjectName(QStringLiteral("wa-campaign-category"));
    // The visible text follows the app's language, the item data does not: "utility" and
    // "marketing" are what the state receives and what render() looks up with findData.
    category_->addItem(t(u"منفعة وتذكير", u"Utility and reminders"), QStringLiteral("utility"));
    category_->addItem(
        t(u"تسويقية بموافقة مستقلة", u"Marketing with separate consent"), QStringLiteral("marketing"));
    // activated fires on a user's pick and not on setCurrentIndex, so render() can move the
    // drop-down without writing back into the state. The template drop-down relies on the same.
    connect(category_, &QComboBox::activated, this,
        [this](int index) { state_.setCampaignCategory(category_->itemData(index).toString()); });
    lines->addWidget(category_);
    lines->addWidget(assistant::label(t(u"القالب المعتمد", u"Approved template"), form, 12, true));
    template_ = new QComboBox(form);
    template_->setObjectName(QStringLiteral("wa-campaign-template"));
    template_->setPlaceholderText(t(u"أضف قالبًا أولًا", u"Add a template first"));
    // The width hint comes from 12 characters instead of the longest item, so a long template name
    // cannot push the form wider.
    template_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    template_->setMinimumContentsLength(12);
    connect(template_, &QComboBox::activated, this,
        [this](int index) { state_.setCampaignTemplateKey(template_->itemData(index).toString()); });
    lines->addWidget(template_);
    lines->addWidget(assistant::label(t(u"لغة المعاينة · الإرسال يعتمد لغة كل موكل",
                                          u"Preview language · sending follows each client’s preference"),
        form, 12));
    // One chip per table language whose code is "ar": the office previews in Arabic.
    const whatsapp::TemplateLanguage &arabic = whatsapp::templateLanguages[0];
    language_ = new QPushButton(QString::fromUtf16(arabic.label), form);
    language_->setObjectName(QStringLiteral("wa-campaign-language-ar"));
    language_->setCheckable(true);
    // The capture is a QLatin1String, a view of the language table's text and not a copy, so the
    // table has to live as long as the button.
    connect(language_, &QPushButton::clicked, this,
        [this, code = QLatin1String(arabic.code)] { state_.setPreviewLanguage(code); });
    lines->addWidget(language_, 0, Qt::AlignLeading);
    auto *note
        = assistant::label(t(u"يُستبعد من لا يملك موافقة صالحة أو قالبًا معتمدًا بلغته. يظهر العدد والتكلفة "
                             u"المتاحة في خطوة المعاينة.",
                               u"Clients without valid consent or an approved template in their language are "
                               u"excluded. Eligibility and available costs appear in the preview."),
            form, 12);
    tint(note, c.muted);
    lines->addWidget(note);
    auto *buttons = new QHBoxLayout();
    start_ = assistant::button(t(u"اختيار الجمهور ومعاينة الإرسال", u"Choose audience and preview"),
        outlinedIcon("send"), true, form);
    start_->setObjectName(QStringLiteral("wa-campaign-start"));
    // The key is worked out at the click instead of being captured, so it fits the choices of that
    // moment. Without a key the click does nothing, even if the button was last drawn enabled.
    connect(start_, &QPushButton::clicked, this, [this] {
        const std::optional<QString> key
            = campaign::chosenKey(state_.campaignChoices(), state_.campaignTemplateKey());
        if (key) {
            state_.campaign(key, state_.campaignCategory());
        }
    });
    buttons->addWidget(start_);
    addTemplate_ = assistant::button(t(u"إضافة قالب", u"Add template"), outlinedIcon("add"), false, form);
    addTemplate_->setObjectName(QStringLiteral("wa-campaign-add-template"));
    connect(addTemplate_, &QPushButton::clicked, this, [this] { state_.editTemplate(std::nullopt); });
    buttons->addWidget(addTemplate_);
    buttons->addStretch(1);
    lines->addLayout(buttons);
    lines->addStretch(1);
    grid_->add(form);

    auto *box = new detail::WaCard(10, true, grid_);
    box->setObjectName(QStringLiteral("wa-campaign-preview-box"));
    box->setMinimumHeight(168);
    // The cast is unchecked and relies on WaCard having a QVBoxLayout as its layout. Alignment and
    // stretch, used below, are calls a plain QLayout does not offer.
    auto *boxColumn = static_cast<QVBoxLayout *>(box->layout());
    auto *handle = new QFrame(box);
    handle->setFixedSize(44, 4);
    // A plain QFrame does not fill itself with its Window colour; without this the bar would not
    // show. The alpha of 90 out of 255 lets about two thirds of the box through.
    handle->setAutoFillBackground(true);
    QPalette handlePalette = handle->palette();
    QColor handleColour = c.onDark;
    handleColour.setAlpha(90);
    handlePalette.setColor(QPalette::Window, handleColour);
    handle->setPalette(handlePalette);
    boxColumn->addWidget(handle, 0, Qt::AlignHCenter);
    auto *caption = assistant::label(t(u"واتساب المكتب", u"Office WhatsApp"), box, 12, true);
    tint(caption, c.onDark);
    boxColumn->addWidget(caption);
    bubble_ = assistant::label({}, box, 13);
    bubble_->setObjectName(QStringLiteral("wa-campaign-bubble"));
    bubble_->setAutoFillBackground(true);
    bubble_->setMargin(10);
    QPalette bubblePalette = bubble_->palette();
    bubblePalette.setColor(QPalette::Window, c.onDark);
    bubble_->setPalette(bubblePalette);
    boxColumn->addWidget(bubble_);
    auto *footnote = assistant::label(t(u"معاينة القالب · تُستكمل البيانات قبل الإرسال",
                                          u"Template preview · values confirmed before sending"),
        box, 11);
    tint(footnote, c.onDark);
    boxColumn->addWidget(footnote);
    boxColumn->addStretch(1);
    grid_->add(box);

    card->layout()->addWidget(grid_);
    column->addWidget(card);
    // Comes last because render() reaches into the controls made above.
    render();
}

void CampaignPanel::render()
{
    const bool ar = state_.context().isArabic();
    const std::vector<campaign::Choice> &choices = state_.campaignChoices();
    // An empty key runs through the whole redraw: no current item in the drop-down, start_
    // disabled and the prompt in the bubble.
    const std::optional<QString> key = campaign::chosenKey(choices, state_.campaignTemplateKey());
    // Refilled when the key or the load count differs, so a redraw for another reason leaves the
    // list alone. Changed choices therefore show here only together with a new key or a new load
    // count.
    if (key != drawnKey_ || drawnLoads_ != state_.loads()) {
        drawnKey_ = key;
        drawnLoads_ = state_.loads();
        // Made afresh: the list and its choice are the state's, never the drop-down's own.
        template_->clear();
        for (const campaign::Choice &choice : choices) {
            template_->addItem(choice.label, choice.key);
        }
        // Index -1 selects nothing and lets the placeholder text show; findData gives the same -1
        // for a key that is not in the list.
        template_->setCurrentIndex(key ? template_->findData(*key) : -1);
    }
    template_->setEnabled(!choices.empty());
    // A category that is not in the list gives -1, which max turns into 0, the utility entry.
    category_->setCurrentIndex(std::max(0, category_->findData(state_.campaignCategory())));
    // A checkable button flips itself on each click; this sets it back to what the state says.
    language_->setChecked(state_.previewLanguage() == u"ar");

    const bool may = state_.mayWrite() && state_.manage() && !state_.busy();
    start_->setEnabled(may && key.has_value());
    // Needs no key, unlike start_: with an empty list this button is the way to a first template.
    addTemplate_->setEnabled(may);

    std::optional<QString> body;
    for (const campaign::Choice &choice : choices) {
        if (key && choice.key == *key) {
            body = choice.previewBody;
        }
    }
    bubble_->setText(body.value_or(
        inlineText(ar, u"اختر قالبًا لمعاينة نص الرسالة", u"Choose a template to preview its message")));
    // The bubble follows the preview language and not the app's, so an Arabic body reads from the
    // right inside an English window. AlignLeading then means the right edge for it and the left
    // edge for a left-to-right body.
    const bool rtl = campaign::rightToLeft(state_.previewLanguage());
    bubble_->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    bubble_->setAlignment(Qt::AlignLeading | Qt::AlignTop);
}

} // namespace rarade

#include "moc_campaign_panel.cpp"
