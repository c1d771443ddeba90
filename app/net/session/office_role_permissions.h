#pragma once

#include <QString>

#include <map>
#include <set>

// The permission sets of the office roles, from which the preview sessions take theirs. A signed-in
// user's permissions never come from here: they are the list the server sent with the principal.
namespace rarade {

// "OFFICE_OWNER" (34 names), "LAWYER" (19) and "SECRETARY" (the lawyer's without "zeziv.ai"); no
// other role has an entry.
const std::map<QString, std::set<QString>> &officeRolePermissions();

} // namespace rarade
