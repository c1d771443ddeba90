#pragma once

#include "app/core/json.h"

#include <QDate>
#include <QString>

// The sample data of the public demo office: nine record sets generated from each record's index
// and the demo date, with fixed Arabic sample texts. Each generator builds its whole set, index by
// index from 0, and returns it as a JSON array of records whose keys are in answer order.
namespace rarade::demo {

inline constexpr int clientCount = 32;
inline constexpr int caseCount = 28;
inline constexpr int openCaseCount = 18;
inline constexpr int taskCount = 25;
inline constexpr int executionCount = 14;
inline constexpr int hearingCount = 12;
inline constexpr int documentCount = 18;
inline constexpr int templateCount = 8;
inline constexpr int deadlineActionCount = 21;

// The demo date as text: YYYY-MM-DD.
QString dateText(QDate date);

Json clients(QDate today);
// Case i belongs to client i / 2.
Json cases(QDate today, const Json &clients);
// Task, execution file, hearing and document i belong to case i.
Json tasks(QDate today, const Json &cases);
Json executions(QDate today, const Json &cases);
Json hearings(QDate today, const Json &cases);
Json documents(QDate today, const Json &cases);
Json revisions();
Json templates(const Json &revisions);
// Action i belongs to case i mod 12; its due date is counted in calendar days from today.
Json deadlineActions(QDate today, const Json &cases);

} // namespace rarade::demo
