#pragma once

#include <QString>
#include <QWidget>

#include <map>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

// The named allowances of a salary form, shared by the salary editor and the employee
// registration: the list as typed, and one card per allowance that keeps its fields while others
// come and go.
namespace rarade {

struct SalaryAllowance {
    // Names the allowance's card while others come and go.
    int id;
    QString name;
    QString amount;
};

class SalaryAllowances {
public:
    static constexpr int limit = 50;

    const std::vector<SalaryAllowance> &entries() const { return entries_; }
    bool full() const { return int(entries_.size()) >= limit; }
    // The new allowance's id.
    int add(QString name = {}, QString amount = {});
    void remove(int id);
    // False when no allowance has the id.
    bool setName(int id, const QString &text);
    bool setAmount(int id, const QString &text);

private:
    SalaryAllowance *find(int id);

    std::vector<SalaryAllowance> entries_;
    int nextId_ = 0;
};

// An amount with its currency, or a date, as one left-to-right run inside an Arabic line; English
// text as it is.
QString figureText(const QString &text, bool arabic);

// A field for an amount: a decimal keyboard, and digits left to right in either language.
QLineEdit *amountEdit(const QString &text, bool arabic, QWidget *parent);

class AllowanceCards : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString name;
        QString amount;
        QString remove;
        // The most characters of a name; 0 for no limit.
        int nameLength = 0;
        // A refusal line under each field.
        bool checks = false;
    };
    struct Card {
        QWidget *card;
        QLineEdit *name;
        QLineEdit *amount;
        QPushButton *remove;
        QLabel *nameCheck = nullptr;
        QLabel *amountCheck = nullptr;
    };

    AllowanceCards(Texts texts, bool arabic, QWidget *parent = nullptr);

    void add(const SalaryAllowance &allowance);
    // Takes the card out at once; the fields of the others stay as typed.
    void drop(int id);
    const std::map<int, Card> &cards() const { return cards_; }
    // The name and amount fields of these allowances, in their order.
    std::vector<std::pair<QLineEdit *, QLineEdit *>> fields(const std::vector<SalaryAllowance> &order) const;

Q_SIGNALS:
    void nameEdited(int id, const QString &text);
    void amountEdited(int id, const QString &text);
    void removeClicked(int id);

private:
    Texts texts_;
    bool arabic_;
    std::map<int, Card> cards_;
};

} // namespace rarade
