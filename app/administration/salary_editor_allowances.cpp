/*
 * Keeps the typed allowances of a salary form as plain data and shows them as cards, with an
 * integer id as the link between the two. SalaryAllowances hands out the id and AllowanceCards
 * files the widgets under it, so an edit or a removal reaches the right entry whatever its
 * position. The cards only emit signals carrying the id and never touch the list; their listener
 * passes the text on to setName or setAmount and calls drop after a removal. Names and amounts
 * stay as typed here, without parsing.
 */
#include "app/administration/salary_editor_allowances.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade {

int SalaryAllowances::add(QString name, QString amount)
{
    // Ids count up and are not reused: add, add, remove(1), add hands out 0, 1 and 2. An id kept
    // from a removed entry therefore matches nothing later. The limit is not applied here; callers
    // ask full() first.
    const int id = nextId_++;
    entries_.push_back({ id, std::move(name), std::move(amount) });
    return id;
}

void SalaryAllowances::remove(int id)
{
    std::erase_if(entries_, [id](const SalaryAllowance &entry) { return entry.id == id; });
}

SalaryAllowance *SalaryAllowances::find(int id)
{
    const auto at = std::find_if(
        entries_.begin(), entries_.end(), [id](const SalaryAllowance &entry) { return entry.id == id; });
    // The pointer leads into the vector, so it holds only until the next add or remove; the
    // setters use it at once.
    return at == entries_.end() ? nullptr : &*at;
}

bool SalaryAllowances::setName(int id, const QString &text)
{
    SalaryAllowance *found = find(id);
    if (found) {
        found->name = text;
    }
    return found;
}

bool SalaryAllowances::setAmount(int id, const QString &text)
{
    SalaryAllowance *found = find(id);
    if (found) {
        found->amount = text;
    }
    return found;
}

QString figureText(const QString &text, bool arabic)
{
    // An embedding rather than an isolate: a button's text honours only the first.
    return arabic ? QChar(0x202A) + text + QChar(0x202C) : text;
}

QLineEdit *amountEdit(const QString &text, bool arabic, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Set on the field itself, so an Arabic parent's direction is not inherited and Qt does not
    // mirror the alignment below: AlignRight means the physical right edge.
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setAlignment(arabic ? Qt::AlignRight : Qt::AlignLeft);
    return edit;
}

AllowanceCards::AllowanceCards(Texts texts, bool arabic, QWidget *parent)
    : QWidget(parent)
    , texts_(std::move(texts))
    , arabic_(arabic)
{
    setObjectName(QStringLiteral("allowanceCards"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
}

void AllowanceCards::add(const SalaryAllowance &allowance)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Appends a hidden refusal line at the point where it is called, so it must run right after
    // its field is added. Without texts_.checks it gives null, which users of nameCheck and
    // amountCheck must test for.
    const auto check = [&]() -> QLabel * {
        if (!texts_.checks) {
            return nullptr;
        }
        QLabel *line = plainLabel(QString(), TextStyle { .color = Theme::of(this).scheme.error }, content);
        line->hide();
        column->addWidget(line);
        return line;
    };
    Card card {};
    column->addWidget(plainLabel(texts_.name, content));
    card.name = new QLineEdit(allowance.name, content);
    card.name->setObjectName(QStringLiteral("allowanceName"));
    if (texts_.nameLength > 0) {
        card.name->setMaxLength(texts_.nameLength);
    }
    column->addWidget(card.name);
    card.nameCheck = check();
    column->addWidget(plainLabel(texts_.amount, content));
    card.amount = amountEdit(allowance.amount, arabic_, content);
    card.amount->setObjectName(QStringLiteral("allowanceAmount"));
    column->addWidget(card.amount);
    card.amountCheck = check();
    card.remove = new QPushButton(texts_.remove, content);
    card.remove->setObjectName(QStringLiteral("removeAllowance"));
    // In a dialog a push button is auto-default, and Enter in a field could then press it and
    // remove an allowance.
    card.remove->setAutoDefault(false);
    column->addWidget(card.remove, 0, Qt::AlignLeading);
    card.card = new ReferenceCard(content, false, true, {}, QMargins(12, 12, 12, 12), this);
    layout()->addWidget(card.card);

    // The id is copied because the lambdas outlive the reference. textEdited fires for typing
    // only, not for setText, so filling a field from code emits nothing.
    const int id = allowance.id;
    connect(card.name, &QLineEdit::textEdited, this,
        [this, id](const QString &text) { Q_EMIT nameEdited(id, text); });
    connect(card.amount, &QLineEdit::textEdited, this,
        [this, id](const QString &text) { Q_EMIT amountEdited(id, text); });
    connect(card.remove, &QPushButton::clicked, this, [this, id] { Q_EMIT removeClicked(id); });
    cards_[id] = card;
}

void AllowanceCards::drop(int id)
{
    const auto at = cards_.find(id);
    if (at != cards_.end()) {
        retire(at->second.card);
        cards_.erase(at);
    }
}

std::vector<std::pair<QLineEdit *, QLineEdit *>> AllowanceCards::fields(
    const std::vector<SalaryAllowance> &order) const
{
    std::vector<std::pair<QLineEdit *, QLineEdit *>> out;
    // The order comes from the argument, as cards_ itself is sorted by id. An allowance without a
    // card is skipped, so the result can be shorter than the argument.
    for (const SalaryAllowance &allowance : order) {
        const auto at = cards_.find(allowance.id);
        if (at != cards_.end()) {
            out.emplace_back(at->second.name, at->second.amount);
        }
    }
    return out;
}

} // namespace rarade

#include "moc_salary_editor_allowances.cpp"
