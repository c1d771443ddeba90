#pragma once

#include "app/ui/page/record_list_model.h"

#include <vector>

// The short lists of the office home and its plain board as models: each row's texts are read
// once, when the list is made, and the record stays for the tap that opens it.
namespace rarade::dashboard {

// The first four records of a list. Row values: "title" (the record's title), "date" (the office
// day of a hearing or task when dated, else the day it was made).
RecordListModel *miniRows(
    const Strings &strings, const std::vector<Json> &records, bool dated, QObject *parent);

// The priority court decisions. Row values: "urgent" (its priority is "urgent"), "case_number",
// "decision" (each in its text form, empty when missing).
RecordListModel *decisionRows(const Strings &strings, std::vector<Json> records, QObject *parent);

// The first four recent cases. Row values: "title" (number and title, the ones there, joined by
// " · "), "client", "court" (as the record tables show them), "status" (its text form).
RecordListModel *recentCaseRows(const Strings &strings, const std::vector<Json> &records, QObject *parent);

} // namespace rarade::dashboard
