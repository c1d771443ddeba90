#pragma once

#include "app/core/json.h"

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The state of the inheritance questionnaire: the case being built, which answers the user really
// gave, which steps were passed, the four gate answers, the current step and whether the result is
// shown. It decides which steps apply to the family so far, what a changed answer reopens, and what
// the engine finally receives. The page asks it what to show and calls one operation per action.
namespace rarade {

struct InheritanceStep {
    std::string key;
    QString title;
};

struct InheritanceRelative {
    std::string key;
    QString label;
};

// The eleven steps in their fixed order; this order, not the route, decides before and after.
const std::vector<InheritanceStep> &inheritanceSteps();
// The title of a step key, empty for any other key.
QString inheritanceStepTitle(std::string_view step);
// The five sibling counts with the labels the page gives them.
const std::vector<InheritanceRelative> &inheritanceSiblings();
// The eighteen distant-kindred counts with their labels, in the table's order.
std::vector<InheritanceRelative> inheritanceDhawiRelatives();

class InheritanceFlow {
public:
    InheritanceFlow();

    const Json &answers() const { return answers_; }
    bool isTouched(std::string_view key) const { return touched_.contains(std::string(key)); }
    bool isVisited(std::string_view step) const { return visited_.contains(std::string(step)); }
    // The gate's answer ("yes", "no" or "unknown"), none while the gate is unanswered.
    std::optional<std::string> gate(std::string_view key) const;
    const std::string &step() const { return step_; }
    bool showResult() const { return showResult_; }

    std::vector<std::string> route() const;
    bool valid(std::string_view step) const;
    // The first route step before review that is not passed or not complete.
    std::optional<std::string> missing() const;
    bool amountValid() const;
    // Whether every listed answer is a whole count (a finite whole number from 0 to 30).
    bool counts(const std::vector<std::string> &keys) const;

    // Records an answer (or, with gate, a gate answer) and clears or reopens what it affects.
    void change(const std::string &key, const Json &value, bool gate = false);
    // Reopens the step and every later one, and withdraws the confirmation and the result.
    void invalidate(std::string_view step);
    void edit(const std::string &step);
    void next();
    void back();
    // Replaces the case with an example and lands on review, unconfirmed. False, with nothing
    // changed, when the example is not a map.
    bool load(const Json &example);
    // Back from the result view to the review step, all answers kept.
    void closeResult() { showResult_ = false; }

    // The copy of the answers the engine receives.
    Json effective() const;
    // The division, or a review result naming what to complete.
    Json calculate() const;

    // Far-agnate groups and maternal links, edited in place. A new or removed group and a new
    // strength reopen the far step; a count or chain link typed into a group reopens the current
    // step; a link choice reopens the special step.
    void addFarGroup(const Json &group);
    void removeFarGroup(std::size_t index);
    void setFarGroupStrength(std::size_t index, const std::string &strength);
    void setFarGroupNumber(std::size_t index, const std::string &field, double value);
    // "no" removes the link of that maternal sibling; "full" or "paternal" sets it.
    void setMaternalLink(int index, const std::string &strength);
    // The strength of sibling index's link, or "no".
    std::string maternalLink(int index) const;

    // The family predicates.
    bool male() const;
    bool desc() const;
    bool asc() const;
    bool residual() const;
    bool dhawi() const;

private:
    double number(std::string_view key) const;
    bool is(std::string_view key, std::string_view text) const;
    void touch(const std::string &key) { touched_.insert(key); }
    void untouch(const std::string &key) { touched_.erase(key); }

    Json answers_;
    std::set<std::string> touched_;
    std::set<std::string> visited_;
    std::map<std::string, std::string> gates_;
    std::string step_ = "sex";
    bool showResult_ = false;
};

} // namespace rarade
