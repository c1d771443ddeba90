#pragma once

// The fixed Arabic texts of the shared case folders. These pages are Arabic whatever the program's
// language, so their texts live here rather than in the catalogue.
namespace rarade::shared_folder_text {

// The model's refusals, each carried by a SharedFolderRefusal.
inline constexpr const char *officeUnavailable = "رقم المكتب غير متاح للربط.";
inline constexpr const char *alreadyLinked = "توجد دعوة معلّقة أو مجلد مشترك لهذا المكتب.";
inline constexpr const char *decisionForReceivingOwner = "قرار الدعوة متاح لمالك المكتب المستلم.";
inline constexpr const char *folderUnavailable = "المجلد المشترك غير متاح.";
inline constexpr const char *chooseOwnCase = "اختر قضية من قضايا مكتبك.";
inline constexpr const char *caseAlreadyAdded = "هذه القضية مضافة إلى المجلد.";
inline constexpr const char *removeOwnCasesOnly = "يمكن إزالة القضايا التي أضافها مكتبك فقط.";
inline constexpr const char *closeForOwner = "حذف المجلد متاح لمالك المكتب.";
inline constexpr const char *wrongPassword = "كلمة المرور غير صحيحة.";

} // namespace rarade::shared_folder_text
