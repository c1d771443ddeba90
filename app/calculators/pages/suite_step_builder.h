#pragma once

#include "app/calculators/pages/suite_page.h"
#include "app/calculators/pages/suite_page_controller.h"

#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAbstractItemModel;
class QVBoxLayout;
class QWidget;

// The controls a calculator's question step is made of, each bound to a value of the scenario or of
// one record in a list of it, and carrying the key a test or a redraw finds it by.
namespace rarade {

using SuiteOptions = std::vector<std::pair<std::string, QString>>;

struct SuiteFieldOptions {
    int lines = 1;
    bool numeric = false;
    SuiteRecord record;
};

class SuiteStepBuilder {
public:
    SuiteStepBuilder(ZezivSuitePage &page, QVBoxLayout *layout, QWidget *parent);

    // A text value of the scenario; empty when it is none.
    std::string value(const std::string &key) const;
    QWidget *parent() const { return parent_; }

    QWidget *field(const std::string &key, const QString &label, SuiteFieldOptions options = {});
    // model: a shared list of choices (its items' user data the keys) in place of options.
    QWidget *select(const std::string &key, const QString &label, const SuiteOptions &options,
        SuiteRecord record = {}, QAbstractItemModel *model = nullptr);
    QWidget *check(const std::string &key, const QString &label, SuiteRecord record = {});
    QWidget *note(const QString &text);
    QWidget *itemCard(
        const QString &title, const std::vector<QWidget *> &controls, std::function<void()> remove);
    QWidget *addButton(const char *objectName, const QString &label, const char *glyph,
        std::function<void(SuiteWizard &)> append);
    // A collapsible section of the step.
    QWidget *section(
        const QString &key, const QString &title, const std::function<void(SuiteStepBuilder &)> &fill);
    // Places a control in the step, after those placed before.
    void add(QWidget *control);
    // Places the control of the last draw under id, else the one make makes.
    QWidget *place(const QString &id, const std::function<QWidget *()> &make);
    // Puts the placed controls into the layout; the builder is done.
    void finish();
    // Removes the record through the wizard's list change.
    std::function<void()> remover(const std::string &list, int index);
    int count(const std::string &list) const;
    QAbstractItemModel *allTargets() const;
    QAbstractItemModel *monthTargets() const;

private:
    SuitePageController &controller() const;
    // The control the last draw of this step made under id; its key is then taken for this draw.
    ZezivSuitePage::KeptControl *kept(const QString &id);
    void keep(const QString &id, ZezivSuitePage::KeptControl control);
    QString recordTag(const SuiteRecord &record) const;

    ZezivSuitePage &page_;
    QVBoxLayout *layout_;
    QWidget *parent_;
    std::vector<QWidget *> placed_;
};

// The calculator's controls of the open question step (0 to 2).
void buildSuiteQuestions(const std::string &code, int step, SuiteStepBuilder &b);

inline const SuiteOptions threeWay = { { "yes", QStringLiteral("نعم") }, { "no", QStringLiteral("لا") },
    { "unknown", QStringLiteral("غير محسوم") } };

} // namespace rarade
